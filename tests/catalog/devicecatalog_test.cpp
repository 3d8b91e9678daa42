// The device catalogue: what ReadDeviceCatalog and ReadCapsFile take from
// devices.jz and caps.jz, when they refuse a file, and which entries and
// names BuildDeviceList offers. Fixtures are packed here with zlib and
// signed with openssl under the build's installation key.
#include "devicecatalog.h"
#include "jsontext.h"

#include "signedfile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

std::vector<uint8_t> Gzip(const std::string& text) {
  z_stream zs{};
  // windowBits 15 + 16 makes zlib write a gzip header and trailer rather than a zlib wrapper, and
  // that is the form the .jz readers are given here; level 6 and memLevel 8 are zlib's usual
  // defaults.
  deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The buffer is at least deflateBound's size plus a margin, so the single deflate call with
  // Z_FINISH below can write the whole stream at once.
  std::vector<uint8_t> out(deflateBound(&zs, text.size()) + 32);
  // next_in is a non-const pointer in zlib's interface, but deflate only reads from it, so casting
  // away const leaves the text unchanged.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  // total_out counts the bytes deflate wrote, so the unused tail of the buffer is trimmed off.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

wxString Path(const std::string& p) { return wxString::FromUTF8(p); }

// A caps.jz allowing `classes` (JSON array text).
void WriteCaps(const std::string& path, const std::string& devicesJson) {
  // Version and brand are fixed, and the caller's text becomes the devices member unchanged, so it
  // must be valid JSON, here an array of class names.
  WriteFileBytes(path, Gzip(R"({"version":"2.5","brand":"MERAK","devices":)" + devicesJson + "}"));
}

std::string Device(const std::string& className, const std::string& devName, const std::string& connection,
                   const std::string& extra = "") {
  // Every device gets protocolType PROTO_CASH. extra is pasted just before the closing brace, so
  // it must begin with a comma, as in ,"reqMode":"WORKMODE_BILET".
  return R"({"className":")" + className + R"(","devName":")" + devName + R"(","connection":")" + connection +
         R"(","protocolType":"PROTO_CASH")" + extra + "}";
}

DeviceCatalog ReadCatalogText(const TempDir& dir, const std::string& json, bool* ok) {
  // The file is always named devices.jz in dir, so a second call with the same dir overwrites the
  // first catalogue.
  WriteFileBytes(dir / "devices.jz", Gzip(json));
  DeviceCatalog catalog;
  *ok = catalog.ReadDeviceCatalog(Path(dir / "devices.jz"));
  return catalog;
}

// The one entry of a catalogue holding one group with one device.
DeviceDesc OneEntry(const std::string& deviceJson) {
  TempDir dir;
  bool ok = false;
  DeviceCatalog c =
      ReadCatalogText(dir, R"({"catalog":[{"type":"zelka","devices":[)" + deviceJson + "]}]}", &ok);
  EXPECT_TRUE(ok);
  // On a wrong count this returns a default DeviceDesc instead of indexing past the end, so the
  // caller's checks fail on empty values instead of crashing.
  if (c.m_catalogue["zelka"].size() != 1) {
    ADD_FAILURE() << "no entry taken from " << deviceJson;
    return DeviceDesc();
  }
  return c.m_catalogue["zelka"][0];
}

TEST(DeviceCatalog, ReadsEveryMemberOfAnEntry) {
  const DeviceDesc d = OneEntry(
      R"({"className":"ZelkaKasa","devName":"Kasa \u017belka 2","connection":"RS232","protocolType":"PROTO_QUORIN",)"
      R"("defParams":"COM1,9600,8,N,1,H,","reqMode":"WORKMODE_PHARMACY","flags":["FLAG_NO_EJ","FLAG_APTEKA"]})");
  EXPECT_EQ(d.className, "ZelkaKasa");
  EXPECT_EQ(d.devName, wxString::FromUTF8("Kasa Żelka 2"));
  EXPECT_EQ(d.connection, "RS232");
  EXPECT_EQ(d.protocolType, PROTO_QUORIN);
  EXPECT_EQ(d.defParams, "COM1,9600,8,N,1,H,");
  EXPECT_EQ(d.reqMode, WORKMODE_PHARMACY);
  EXPECT_EQ(d.flags, uint32_t{FLAG_NO_EJ | FLAG_APTEKA});
}

TEST(DeviceCatalog, OptionalMembersAndUnknownNames) {
  // reqMode -1 means no work mode, whether the member is absent or holds an unknown name. flags
  // keeps only known names, by the bit order checked below: FLAG_FM_1MEG (bit 13, 0x2000) plus
  // FLAG_MULTIMODE (bit 14, 0x4000) gives 0x6000, and FLAG_NONE adds nothing. FLAG_RO_SHORT_ELEKTR
  // is bit 23, so 0x800000, with 1 and null skipped.
  struct Case {
    const char* story;
    std::string extra;
    uint32_t flags;
    int reqMode;
  } cases[] = {
      {"nothing optional", "", 0, -1},
      {"work mode not one of the four names", R"(,"reqMode":"WORKMODE_APTEKA")", 0, -1},
      {"every work mode name", R"(,"reqMode":"WORKMODE_BILET")", 0, WORKMODE_BILET},
      {"flags with a text that is no flag name", R"(,"flags":["FLAG_FM_1MEG","FLAG_MULTIMODE","FLAG_NONE"])",
       0x6000, -1},
      {"flags not an array", R"(,"flags":"FLAG_NO_EJ")", 0, -1},
      {"non-string flag elements skipped", R"(,"flags":[1,"FLAG_RO_SHORT_ELEKTR",null])", 0x800000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // Each case reads its own one-device catalogue from a fresh temporary directory through
    // OneEntry.
    const DeviceDesc d = OneEntry(Device("K", "Kasa", "TCP/IP", c.extra));
    EXPECT_EQ(d.flags, c.flags);
    EXPECT_EQ(d.reqMode, c.reqMode);
    // defParams stays empty when the member is absent.
    EXPECT_TRUE(d.defParams.empty());
  }
  // Every one of the 24 flag names ORs its own bit.
  const char* names[] = {"FLAG_RTSCTS_ONLY",
                         "FLAG_NO_EJ",
                         "FLAG_NO_FV_PRN",
                         "FLAG_NO_FV_MF",
                         "FLAG_KWITY_PARKING",
                         "FLAG_APTEKA",
                         "FLAG_APTEKA_EXT",
                         "FLAG_HEAD_SEKCJA",
                         "FLAG_ONLY_ACTIVE_TOTALS",
                         "FLAG_KOD_ZEROWANIA",
                         "FLAG_ALWAYS_8_BIT",
                         "FLAG_DATA_STARTSTOP",
                         "FLAG_ID_SET2",
                         "FLAG_FM_1MEG",
                         "FLAG_MULTIMODE",
                         "FLAG_FREE_IS_ZERO",
                         "FLAG_HOMOL_2015",
                         "FLAG_ENABLE_STOP_BITS",
                         "FLAG_BILET_2015",
                         "FLAG_FM_512K_2015",
                         "FLAG_FM_256K",
                         "FLAG_FM_START_1MEG",
                         "FLAG_CLOSURE_SHORT_DATE",
                         "FLAG_RO_SHORT_ELEKTR"};
  // sizeof names / sizeof names[0] is 24, and position i must give 1 << i, so the list order is
  // the bit order: FLAG_RTSCTS_ONLY is 0x1 and FLAG_RO_SHORT_ELEKTR is 0x800000.
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    EXPECT_EQ(DeviceFlagFromName(names[i]), 1u << i) << names[i];
  }
}

TEST(DeviceCatalog, SkipsGroupsAndDevicesThatLackRequiredMembers) {
  TempDir dir;
  bool ok = false;
  // In file order: a bare string, a group without devices, one without type, one whose devices is
  // no array, then an oravi group holding a device without protocolType, a bare 7, C, and D with a
  // numeric devName, then a second oravi group holding E.
  const std::string json =
      R"({"catalog":[)"
      R"("not a group",)"
      R"({"type":"tv"},)"
      R"({"devices":[)" +
      Device("A", "A", "RS232") +
      R"(]},)"
      R"({"type":"tv","devices":"none"},)"
      R"({"type":"oravi","devices":[)"
      R"({"className":"B","devName":"B","connection":"RS232"},)"  // no protocolType
      R"(7,)" +
      Device("C", "C", "RS232") + "," +
      R"({"className":"D","devName":5,"connection":"RS232","protocolType":"PROTO_CASH"}]},)"
      R"({"type":"oravi","devices":[)" +
      Device("E", "E", "TCP/IP") + "]}]}";
  DeviceCatalog c = ReadCatalogText(dir, json, &ok);
  ASSERT_TRUE(ok);
  // Only oravi becomes a key. The skipped tv groups and the group without a type leave no empty
  // entries behind.
  ASSERT_EQ(c.m_catalogue.size(), 1u);
  const auto& oravi = c.m_catalogue["oravi"];
  ASSERT_EQ(oravi.size(), 2u);  // a repeated group key continues the same group, in file order
  EXPECT_EQ(oravi[0].className, "C");
  EXPECT_EQ(oravi[1].className, "E");
}

TEST(DeviceCatalog, RefusesFilesThatAreNoCatalogue) {
  // An empty catalogue and a catalog member that is no array both read as success with nothing
  // taken. A missing member, an array root, bad JSON or bad gzip each fail.
  struct Case {
    const char* story;
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"empty catalogue", Gzip(R"({"catalog":[]})"), true},
      {"catalog not an array", Gzip(R"({"catalog":{}})"), true},
      {"no catalog member", Gzip(R"({"devices":[]})"), false},
      {"root is an array", Gzip(R"([{"catalog":[]}])"), false},
      {"not JSON", Gzip("catalog: none"), false},
      {"JSON cut short", Gzip(R"({"catalog":[{"type":"tv")"), false},
      {"not gzip", std::vector<uint8_t>{'{', '}'}, false},
      {"gzip member cut short",
       [] {
         auto g = Gzip(R"({"catalog":[]})");
         // A gzip member ends with an 8-byte trailer, a CRC-32 and then the input size. Dropping 6
         // bytes keeps the compressed data whole but cuts the trailer, and the reader must still
         // refuse the file.
         g.resize(g.size() - 6);
         return g;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    WriteFileBytes(dir / "devices.jz", c.bytes);
    DeviceCatalog catalog;
    EXPECT_EQ(catalog.ReadDeviceCatalog(Path(dir / "devices.jz")), c.ok);
    // Accepted or refused, no case leaves an entry in the catalogue.
    EXPECT_TRUE(catalog.m_catalogue.empty());
  }
  DeviceCatalog missing;
  TempDir dir;
  // A file that does not exist is refused as well.
  EXPECT_FALSE(missing.ReadDeviceCatalog(Path(dir / "devices.jz")));
}

// 200,000 nesting levels would overflow the stack of a recursive parser;
// a text nested deeper than kMaxInstallJsonDepth is refused unparsed.
TEST(DeviceCatalog, DeepNestingNeverOverflowsTheStack) {
  const std::string open(200000, '['), close(200000, ']');
  TempDir dir;
  // The catalog value is 200,000 arrays that are never closed, so the file is refused before any
  // group is read.
  WriteFileBytes(dir / "devices.jz", Gzip(R"({"catalog":)" + open));
  DeviceCatalog catalog;
  EXPECT_FALSE(catalog.ReadDeviceCatalog(Path(dir / "devices.jz")));
  // Deep but complete: a group that is no object is skipped while the text
  // keeps to the bound (the root and the catalogue are two levels).
  const auto catalogue = [](int levels) {
    // The depth is levels + 2 (root object, catalog array, then the nested arrays). With levels =
    // kMaxInstallJsonDepth - 2 the text reaches the bound exactly and is accepted. With
    // kMaxInstallJsonDepth - 1 it is one level over and is refused.
    return R"({"catalog":[)" + std::string(levels, '[') + std::string(levels, ']') +
           R"(,{"type":"tv","devices":[{"className":"DevMurvaQT",)"
           R"("devName":"M","connection":"RS232","protocolType":"PROTO_CASH"}]}]})";
  };
  // ParseDeviceCatalog takes the JSON text itself, with no file and no gzip step.
  ASSERT_TRUE(catalog.ParseDeviceCatalog(catalogue(kMaxInstallJsonDepth - 2).c_str()));
  // The nested arrays count as a group that is no object and are skipped, so only tv is kept.
  EXPECT_EQ(catalog.m_catalogue.size(), 1u);
  DeviceCatalog deeper;
  EXPECT_FALSE(deeper.ParseDeviceCatalog(catalogue(kMaxInstallJsonDepth - 1).c_str()));
  EXPECT_FALSE(deeper.ParseDeviceCatalog(catalogue(200000).c_str()));
  // After both refusals deeper holds nothing, even though the tv group after the nesting is valid.
  EXPECT_TRUE(deeper.m_catalogue.empty());

  WriteFileBytes(dir / "caps.jz", Gzip(R"({"version":"1","brand":"B","devices":)" + open));
  // ReadCapsFile keeps the same depth bound, so it fails even though version and brand are
  // present.
  EXPECT_FALSE(catalog.ReadCapsFile(Path(dir / "caps.jz")));
}

TEST(DeviceCatalog, CapsFileNeedsVersionDevicesAndBrand) {
  struct Case {
    const char* story;
    std::string json;
    bool ok;
    // brand may be empty, and non-string elements such as 3 are dropped from devices. A devices
    // member that is no array is accepted but gives an empty list. All three members must be
    // present, and version must be a string.
    std::vector<std::string> devices;
  } cases[] = {
      {"all three", R"({"version":"2.5","brand":"","devices":["A",3,"B"]})", true, {"A", "B"}},
      {"devices not an array", R"({"version":"2.5","brand":"X","devices":"A"})", true, {}},
      {"no devices", R"({"version":"2.5","brand":"X"})", false, {}},
      {"no brand", R"({"version":"2.5","devices":[]})", false, {}},
      {"no version", R"({"brand":"X","devices":[]})", false, {}},
      {"version not a string", R"({"version":2,"brand":"X","devices":[]})", false, {}},
      {"root an array", R"([])", false, {}},
      {"not JSON", "version=2", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    WriteFileBytes(dir / "caps.jz", Gzip(c.json));
    DeviceCatalog catalog;
    EXPECT_EQ(catalog.ReadCapsFile(Path(dir / "caps.jz")), c.ok);
    // This is compared on failure too: a refused file leaves m_capsDevices empty.
    EXPECT_EQ(catalog.m_capsDevices, c.devices);
    if (c.ok) {
      EXPECT_EQ(catalog.m_capsVersion, "2.5");
    }
  }
}

// A catalogue over several groups with names out of order, twin entries on
// both connections, a name differing only in case, and a class caps.jz does
// not allow.
TEST(DeviceCatalog, DeviceListOffersAllowedClassesSortedWithOneNamePerModel) {
  TempDir dir;
  const std::string json = R"({"catalog":[)"
                           R"({"type":"zelka","devices":[)" +
                           Device("ZelkaA", "Kasa Mini", "RS232") + "," +
                           Device("ZelkaA", "Kasa Mini", "TCP/IP") + "," + Device("ZelkaB", "Zeta", "RS232") +
                           "]}," + R"({"type":"oravi","devices":[)" + Device("OraviA", "kasa mini", "RS232") +
                           "," + Device("Hidden", "Aaa Hidden", "RS232") + "]}," +
                           R"({"type":"tv","devices":[)" + Device("TvA", "Drukarka", "TCP/IP") + "," +
                           Device("TvA", "Kasa Mini", "RS232") + "]}]}";
  bool ok = false;
  DeviceCatalog c = ReadCatalogText(dir, json, &ok);
  ASSERT_TRUE(ok);
  // Hidden is not among the allowed classes, so its entry is never offered, although its name
  // would sort first.
  WriteCaps(dir / "caps.jz", R"(["ZelkaA","ZelkaB","OraviA","TvA"])");
  ASSERT_TRUE(c.ReadCapsFile(Path(dir / "caps.jz")));
  // BuildDeviceList runs only after both the catalogue and the caps file are read, as in every
  // test in this file.
  c.BuildDeviceList();

  std::vector<std::string> list;
  for (const DeviceDesc& d : c.m_deviceList) {
    // Each offered entry becomes one line, name/connection/class. TCP/IP adds a slash of its own,
    // which does no harm because whole lines are compared.
    list.push_back(std::string(d.devName.utf8_str()) + "/" + std::string(d.connection.utf8_str()) + "/" +
                   std::string(d.className.utf8_str()));
  }
  // Upper case sorts before lower case; equal names keep the group order
  // (keys in byte order: oravi, tv, zelka) and the file order within one.
  const std::vector<std::string> expected = {
      "Drukarka/TCP/IP/TvA",     "Kasa Mini/RS232/TvA", "Kasa Mini/RS232/ZelkaA",
      "Kasa Mini/TCP/IP/ZelkaA", "Zeta/RS232/ZelkaB",   "kasa mini/RS232/OraviA",
  };
  EXPECT_EQ(list, expected);
  // One name per model: "kasa mini" differs from "Kasa Mini" only in case, so it gets no name of
  // its own, and the spelling kept is the first in list order.
  const std::vector<wxString> names = {"Drukarka", "Kasa Mini", "Zeta"};
  EXPECT_EQ(c.m_deviceNames, names);
}

TEST(DeviceCatalog, EmptyCatalogueOffersNothing) {
  TempDir dir;
  bool ok = false;
  DeviceCatalog c = ReadCatalogText(dir, R"({"catalog":[]})", &ok);
  ASSERT_TRUE(ok);
  WriteCaps(dir / "caps.jz", R"(["ZelkaA"])");
  ASSERT_TRUE(c.ReadCapsFile(Path(dir / "caps.jz")));
  c.BuildDeviceList();
  // With an empty catalogue, an allowed class on its own offers no entry and no name.
  EXPECT_TRUE(c.m_catalogue.empty());
  EXPECT_TRUE(c.m_deviceList.empty());
  EXPECT_TRUE(c.m_deviceNames.empty());
}

// Signed fixtures as the program meets them: the check passes for the
// signed pair and fails for any change to either file; a validly signed
// file that is not JSON passes the check and is refused by the reader.
TEST(DeviceCatalog, SignedFixtures) {
  const char* key = std::getenv("MERAK_INSTALL_PRIVATE_KEY");
  // The key is a file path passed to openssl. Without it the fixtures cannot be signed, so the
  // test is skipped rather than failed.
  if (key == nullptr || *key == '\0') GTEST_SKIP() << "no installation private key in this build";
  TempDir dir;
  auto sign = [&](const std::string& name, const std::string& content) {
    WriteFileBytes(dir / (name + ".jz"), Gzip(content));
    // openssl signs the gzip bytes of the .jz file, not the JSON inside it, so the signature
    // covers the file exactly as written. 2>&1 folds openssl's errors into its standard output.
    ASSERT_EQ(RunCommand("openssl dgst -sha256 -sign '" + std::string(key) + "' -out '" +
                         (dir / (name + ".sign")) + "' '" + (dir / (name + ".jz")) + "' 2>&1"),
              0);
  };
  sign("devices", R"({"catalog":[{"type":"zelka","devices":[)" + Device("ZelkaA", "Kasa", "RS232") + "]}]}");
  sign("caps", R"({"version":"1","brand":"B","devices":["ZelkaA"]})");
  // A complete gzip of an incomplete JSON text, signed like the other files.
  sign("broken", "{\"catalog\":");

  EXPECT_TRUE(VerifyFileSignature(Path(dir / "devices.jz"), Path(dir / "devices.sign")));
  EXPECT_TRUE(VerifyFileSignature(Path(dir / "caps.jz"), Path(dir / "caps.sign")));
  DeviceCatalog c;
  ASSERT_TRUE(c.ReadDeviceCatalog(Path(dir / "devices.jz")));
  ASSERT_TRUE(c.ReadCapsFile(Path(dir / "caps.jz")));
  c.BuildDeviceList();
  ASSERT_EQ(c.m_deviceList.size(), 1u);

  // The signature check looks only at bytes, so it passes here, and the refusal must come from the
  // readers.
  ASSERT_TRUE(VerifyFileSignature(Path(dir / "broken.jz"), Path(dir / "broken.sign")));
  DeviceCatalog broken;
  EXPECT_FALSE(broken.ReadDeviceCatalog(Path(dir / "broken.jz")));
  EXPECT_FALSE(broken.ReadCapsFile(Path(dir / "broken.jz")));

  // One byte changed in the data file, or in its signature.
  for (const std::string file : {"devices.jz", "devices.sign"}) {
    SCOPED_TRACE(file);
    auto bytes = ReadFileBytes(dir / file);
    const auto original = bytes;
    // Flipping the lowest bit of the middle byte is the smallest possible change to the file.
    bytes[bytes.size() / 2] ^= 0x01;
    WriteFileBytes(dir / file, bytes);
    EXPECT_FALSE(VerifyFileSignature(Path(dir / "devices.jz"), Path(dir / "devices.sign")));
    // Restoring the original before the next file keeps each round to one changed file, so each
    // failure comes from that file alone.
    WriteFileBytes(dir / file, original);
  }
  // The signature of another file.
  EXPECT_FALSE(VerifyFileSignature(Path(dir / "devices.jz"), Path(dir / "caps.sign")));
}

// The staged installation's devices.jz is signed by the build and offers the
// demo device of every family that caps.jz allows.
TEST(DeviceCatalog, StagedCatalogue) {
  const std::string stage = testsupport::StageDir();
  ASSERT_FALSE(stage.empty());
  const char* key = std::getenv("MERAK_INSTALL_PRIVATE_KEY");
  // The signature is checked only when the build has the key, but the staged files are read in
  // every build.
  if (key != nullptr && *key != '\0') {
    EXPECT_TRUE(VerifyFileSignature(Path(stage + "/devices.jz"), Path(stage + "/devices.sign")));
  }
  DeviceCatalog c;
  ASSERT_TRUE(c.ReadDeviceCatalog(Path(stage + "/devices.jz")));
  ASSERT_TRUE(c.ReadCapsFile(Path(stage + "/caps.jz")));
  c.BuildDeviceList();
  for (const char* group : {"zelka", "tv", "oravi", "quorin"}) {
    SCOPED_TRACE(group);
    ASSERT_FALSE(c.m_catalogue[group].empty());
    // The first entry of each group stands for its family, and some offered entry must carry its
    // class name.
    const wxString className = c.m_catalogue[group][0].className;
    bool offered = false;
    for (const DeviceDesc& d : c.m_deviceList) offered = offered || d.className == className;
    EXPECT_TRUE(offered);
  }
}

}  // namespace
