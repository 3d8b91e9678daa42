// The image devices' data files: saving after a read and loading into a
// device made for loading, plain images with their encrypted copy, the
// printers' plain images that start at 1 MB, the queries of an empty or
// unrecognised image, and a malformed dump-key setting.
#include "dumpfile.h"
#include "fmimage_fixture.h"
#include "imagedev_fixture.h"
#include "memorydamage.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

using namespace imagetest;
using readingtest::RecordingMonitor;
using readingtest::SimSession;
using readingtest::Utf8;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

constexpr int k1M = 0x100000;

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// For each family, a simulated read of the same 512K generated image is saved under its unique
// number. A device built by MakeDevice with 1 then loads that dump and must give back the same
// bytes, header and derived answers.
TEST(ImageDeviceFiles, SaveAfterAReadAndLoadIntoADeviceMadeForLoading) {
  for (Family family : {Family::Murva, Family::Oravi, Family::Quorin}) {
    SCOPED_TRACE(FamilyName(family));
    SimSession session(ImageScenario(0));
    const std::vector<uint8_t> image = GeneratedImage("512K");
    testsupport::WriteFileBytes(session.dir() / "image.bin", image);
    RecordingMonitor monitor;
    // -99 is not a code Read is expected to return, so the assertion fails if Read never writes
    // rc.
    int rc = -99;
    auto read = Read(family, Entry(family), monitor, &rc);
    ASSERT_EQ(rc, 0) << Utf8(read->GetErrorText());

    TempDir dir;
    // The dump is the image plus a 128-byte head: for 512K that is 524288 + 128 = 524416 bytes,
    // named after the unique number with the .fm extension.
    ASSERT_EQ(read->Save(W(dir.path()), false), kImageSaveOk);
    EXPECT_EQ(ReadFileBytes(dir / "AB12345678.fm").size(), image.size() + 128);
    // Without the overwrite flag, a second save into the same directory is refused with
    // kImageSaveExists. Passing true writes over the existing file and succeeds.
    EXPECT_EQ(read->Save(W(dir.path()), false), kImageSaveExists);
    EXPECT_EQ(read->Save(W(dir.path()), true), kImageSaveOk);

    auto loaded = MakeDevice(family, Entry(family), 1);
    ASSERT_EQ(loaded->Load(W(dir / "AB12345678.fm")), kImageLoadOk);
    EXPECT_EQ(Bytes(loaded->GetImage()), image);
    // The loaded header text is the family's expected header with a newline at its end.
    EXPECT_EQ(Utf8(loaded->GetHeaderText()), ExpectedHeader(family) + "\n");
    // Unique number, report count and work mode are read from the loaded image, so they must equal
    // those of the device that did the read.
    EXPECT_EQ(loaded->GetUniqueNumber(), read->GetUniqueNumber());
    EXPECT_EQ(loaded->GetReportCount(), read->GetReportCount());
    EXPECT_EQ(loaded->GetWorkMode(), read->GetWorkMode());
  }
}

// Loading a plain image also writes an encrypted dump named by its unique number into the same
// directory, and that dump loads back to identical bytes.
TEST(ImageDeviceFiles, PlainImageGetsAnEncryptedCopyBesideIt) {
  const std::vector<uint8_t> image = GeneratedImage("1M");
  for (Family family : {Family::Oravi, Family::Murva, Family::Quorin}) {
    SCOPED_TRACE(FamilyName(family));
    TempDir dir;
    WriteFileBytes(dir / "plain.bin", image);
    auto device = MakeDevice(family, Entry(family), 1);
    ASSERT_EQ(device->Load(W(dir / "plain.bin")), kImageLoadOk);
    EXPECT_EQ(Bytes(device->GetImage()), image);
    // No plain.hdr sits beside the plain image, so the header text stays empty.
    EXPECT_EQ(device->GetHeaderText(), "");
    // The copy written by the load has the same 128-byte head as a saved dump.
    ASSERT_EQ(ReadFileBytes(dir / "AB12345678.fm").size(), image.size() + 128);

    auto again = MakeDevice(family, Entry(family), 1);
    ASSERT_EQ(again->Load(W(dir / "AB12345678.fm")), kImageLoadOk);
    EXPECT_EQ(Bytes(again->GetImage()), image);
  }
  {
    SCOPED_TRACE("an encrypted file of that name is left alone; the load succeeds");
    TempDir dir;
    WriteFileBytes(dir / "plain.bin", image);
    // A three-byte file already holds the dump's name. The load must not replace it and must still
    // report success.
    WriteFileBytes(dir / "AB12345678.fm", {1, 2, 3});
    auto device = MakeDevice(Family::Oravi, Entry(Family::Oravi), 1);
    EXPECT_EQ(device->Load(W(dir / "plain.bin")), kImageLoadOk);
    EXPECT_EQ(ReadFileBytes(dir / "AB12345678.fm"), std::vector<uint8_t>({1, 2, 3}));
  }
}

TEST(ImageDeviceFiles, PrinterPlainImages) {
  const std::vector<uint8_t> image = GeneratedImage("1M");
  const std::vector<uint8_t> high = GeneratedImage("1M", R"(["FLAG_FM_1MEG", "FLAG_FM_START_1MEG"])");
  // Device memory seen from address 0: 1 MB of zeros, then the image with the start-at-1MB flags
  // from offset k1M. Only the second half is expected back.
  std::vector<uint8_t> twoMeg(2 * k1M, 0x00);  // device memory from 0: the first 1 MB is not the image
  std::copy(high.begin(), high.end(), twoMeg.begin() + k1M);
  std::vector<uint8_t> longer = image;  // a 1 MB memory followed by 256 KB
  // 1M + 0x40000 = 1310720 bytes, whose last 262144 bytes are 0xFF and must be cut off by the
  // load.
  longer.resize(k1M + 0x40000, 0xFF);
  // flags go into the Murva entry, rc is the expected Load code, and expected is the image
  // GetImage must give when rc is kImageLoadOk.
  struct Case {
    const char* story;
    uint32_t flags;
    std::vector<uint8_t> file;
    signed char rc;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"memory starting at 1 MB: the second 1 MB is the image", FLAG_FM_START_1MEG | FLAG_FM_1MEG, twoMeg,
       kImageLoadOk, high},
      {"without the flag the same file has no recognisable size",
       FLAG_FM_1MEG,
       std::vector<uint8_t>(2 * k1M, 0),
       kImageLoadNoMemorySize,
       {}},
      {"bytes after the recognised memory are dropped", FLAG_FM_1MEG, longer, kImageLoadOk, image},
      {"no signatures: no memory size", 0, std::vector<uint8_t>(0x80000, 0x00), kImageLoadNoMemorySize, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    WriteFileBytes(dir / "plain.bin", c.file);
    auto device = MakeDevice(Family::Murva, Entry(Family::Murva, c.flags), 1);
    EXPECT_EQ(device->Load(W(dir / "plain.bin")), c.rc);
    // Only a successful load writes the encrypted copy; every refused case must leave no .fm file
    // behind.
    if (c.rc == kImageLoadOk) {
      EXPECT_EQ(Bytes(device->GetImage()), c.expected);
      EXPECT_TRUE(wxFileExists(W(dir / "AB12345678.fm")));
    } else {
      EXPECT_FALSE(wxFileExists(W(dir / "AB12345678.fm")));
    }
  }
}

// A device that has loaded nothing answers with an empty unique number, zero reports, work mode -1
// and a zeroed date. Saving it is refused with kImageSaveNoImage.
TEST(ImageDeviceFiles, QueriesOfAnEmptyOrUnrecognisedImage) {
  for (Family family : {Family::Murva, Family::Oravi, Family::Quorin}) {
    SCOPED_TRACE(FamilyName(family));
    auto device = MakeDevice(family, Entry(family), 1);
    EXPECT_EQ(device->GetUniqueNumber(), "");
    EXPECT_EQ(device->GetReportCount(), 0);
    EXPECT_EQ(device->GetWorkMode(), -1);
    const DateRecord date = device->GetFiscalisationDate();
    EXPECT_EQ(date.seconds, 0u);
    EXPECT_EQ(date.tm_mday, 0);
    TempDir dir;
    EXPECT_EQ(device->Save(W(dir.path()), false), kImageSaveNoImage);

    // A plain file that is no image is refused alike in every family, and
    // nothing answers from the device after it.
    WriteFileBytes(dir / "junk.bin", std::vector<uint8_t>(0x80000, 0x11));
    // 0x80000 bytes of 0x11 carry no recognisable memory, so the load stops with
    // kImageLoadNoMemorySize.
    EXPECT_EQ(device->Load(W(dir / "junk.bin")), kImageLoadNoMemorySize);
    EXPECT_EQ(Utf8(device->GetErrorText()), u8"Plik nie zawiera obrazu pamięci fiskalnej.");
    EXPECT_EQ(device->GetUniqueNumber(), "");
    EXPECT_EQ(device->GetReportCount(), 0);
    // After the failed load, the save is refused with kImageSaveBadName instead of the
    // kImageSaveNoImage returned before it.
    EXPECT_EQ(device->Save(W(dir.path()), false), kImageSaveBadName);
  }
}

// Every malformed file is refused by every family with kImageLoadNoMemorySize and one fixed text.
// A file that does not exist gives kImageLoadCannotOpen instead.
TEST(ImageDeviceFiles, LoadTellsWhatIsWrongWithTheFile) {
  const std::vector<uint8_t> image = GeneratedImage("512K");
  const std::string records = "[INFO]\nUNIQ=ZEL1\nCOUNT=0\n";
  // A dump of a 64 KB image: its device named, too short for any memory.
  TempDir saved;
  // A zeroed 64 KB blob saved with an empty header under the device name MURVA_QT. Its dump is
  // 65536 + 128 = 65664 bytes, the count quoted in its expected text.
  FMBlob small;
  small.Resize(0x10000);
  std::memset(small.data, 0, 0x10000);
  ASSERT_EQ(SaveImageFile(W(saved.path()), "small", false, small, "", "MURVA_QT", DumpKey()), kImageSaveOk);
  const std::vector<uint8_t> smallDump = ReadFileBytes(saved / "small.fm");
  // advice is appended to the texts of empty and too-short files; it is not added for the record
  // file or the image missing its end marker.
  const std::string advice =
      u8" Wybierz plik, który program zapisał po odczycie urządzenia (nazwany jego numerem unikatowym), albo "
      u8"odczytaj dane z urządzenia ponownie.";
  struct Case {
    const char* story;
    std::vector<uint8_t> file;
    // The counts take Polish plural forms, so 3 is followed by "bajty" while 100 and 5000 take
    // "bajtów".
    std::string reason;
  } cases[] = {
      {"empty", {}, u8"Plik jest pusty." + advice},
      {"a record file of the registers", std::vector<uint8_t>(records.begin(), records.end()),
       u8"Plik zawiera rekordy pamięci fiskalnej kasy innego rodzaju, a nie obraz pamięci - wybrano niewłaściwy "
       u8"rodzaj urządzenia."},
      {"a few bytes", std::vector<uint8_t>(100, 0x33),
       u8"Plik jest za krótki na obraz pamięci fiskalnej (100 bajtów)." + advice},
      {"three bytes", std::vector<uint8_t>(3, 0x33),
       u8"Plik jest za krótki na obraz pamięci fiskalnej (3 bajty)." + advice},
      {"an image cut short", std::vector<uint8_t>(image.begin(), image.begin() + 300000),
       u8"Obraz pamięci w pliku jest niepełny lub uszkodzony (brak znacznika końca pamięci)."},
      {"an image cut below the smallest memory", std::vector<uint8_t>(image.begin(), image.begin() + 5000),
       u8"Plik jest za krótki na obraz pamięci fiskalnej (5000 bajtów) - jest niepełny." + advice},
      {"a dump of less than the smallest memory", smallDump,
       u8"Plik zapisanego obrazu pamięci (MURVA_QT) jest za krótki na obraz pamięci fiskalnej (65664 bajty) - "
       u8"jest niepełny." +
           advice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    WriteFileBytes(dir / "x.fm", c.file);
    // Refused alike in every family: the same code and text (an image cut
    // short is recognised by its missing memory size).
    for (Family family : {Family::Murva, Family::Oravi, Family::Quorin}) {
      SCOPED_TRACE(FamilyName(family));
      auto device = MakeDevice(family, Entry(family), 1);
      // The 300000-byte cut is still reported with kImageLoadNoMemorySize, but with the end-marker
      // text rather than the too-short one given for the 5000-byte cut.
      EXPECT_EQ(device->Load(W(dir / "x.fm")), kImageLoadNoMemorySize);
      EXPECT_EQ(Utf8(device->GetErrorText()), c.reason);
    }
  }
  TempDir dir;
  auto device = MakeDevice(Family::Quorin, Entry(Family::Quorin), 1);
  // Nothing is written at missing.fm, so opening fails before any content is examined.
  EXPECT_EQ(device->Load(W(dir / "missing.fm")), kImageLoadCannotOpen);
  EXPECT_EQ(Utf8(device->GetErrorText()), u8"Nie można otworzyć pliku.");
}

// The data load whatever their header file holds: a device header with
// printer codes and control bytes as it stands, a file that is plainly no
// header left out with a warning that names it.
TEST(ImageDeviceFiles, DataLoadWhateverTheHeaderFileHolds) {
  const std::vector<uint8_t> image = GeneratedImage("512K");
  // 1100000 'x' plus CRLF is 1100002 bytes, the size named in the warning, above the 1048576
  // limit.
  const std::string bigLine = std::string(1100000, 'x') + "\r\n";
  struct Case {
    const char* story;
    std::string header;
    std::string loaded;   // the header text loaded (UTF-8)
    // An empty warning means the load must report none.
    const char* warning;  // UTF-8; empty: none
  } cases[] = {
      {"an ESC attribute pair and a byte that is a C1 control", "\x1b!\x10SKLEP \xC2\x81X\n&cNIP 1\r\n",
       "\x1b!\x10SKLEP \xC2\x81X\n&cNIP 1\n", ""},
      {"control bytes and bytes of no character", std::string("\x01\x02\x03\xFF\xFE\x80\r\n", 8),
       u8"\x01\x02\x03\u02D9\u0163\u20AC\n", ""},
      {"NUL bytes", std::string("&cSklep\0\0\r\n", 11), "",
       u8"Plik nagłówka x.hdr nie jest nagłówkiem urządzenia (zawiera bajty zerowe, jak plik binarny) - pominięto "
       u8"go, dane wczytano bez nagłówka."},
      {"a line of 20000 characters", std::string(20000, 'x') + "\r\n", "",
       u8"Plik nagłówka x.hdr nie jest nagłówkiem urządzenia (ma wiersz dłuższy niż 4096 znaków) - pominięto go, "
       u8"dane wczytano bez nagłówka."},
      {"a file over 1 MB", bigLine, "",
       u8"Plik nagłówka x.hdr nie jest nagłówkiem urządzenia (ma 1100002 bajty, więcej niż 1048576) - pominięto "
       u8"go, dane wczytano bez nagłówka."},
  };
  for (const Case& c : cases) {
    for (Family family : {Family::Murva, Family::Oravi, Family::Quorin}) {
      SCOPED_TRACE(std::string(FamilyName(family)) + ": " + c.story);
      TempDir dir;
      WriteFileBytes(dir / "x.fm", image);
      // The header file sits beside x.fm with the same stem, which is how it reaches the load.
      WriteFileBytes(dir / "x.hdr", std::vector<uint8_t>(c.header.begin(), c.header.end()));
      auto device = MakeDevice(family, Entry(family), 1);
      ASSERT_EQ(device->Load(W(dir / "x.fm")), kImageLoadOk) << Utf8(device->GetErrorText());
      EXPECT_EQ(Bytes(device->GetImage()), image);
      EXPECT_EQ(Utf8(device->GetUniqueNumber()), "AB12345678");
      EXPECT_EQ(Utf8(device->GetHeaderText()), c.loaded);
      // A header refused by any rule leaves the header text empty, while the image itself still
      // loads.
      EXPECT_EQ(Utf8(device->GetLoadWarning()), c.warning);
      // The encrypted copy beside it, and what it saved loads again
      // without a word.
      auto again = MakeDevice(family, Entry(family), 1);
      ASSERT_EQ(again->Load(W(dir / "AB12345678.fm")), kImageLoadOk);
      EXPECT_EQ(Utf8(again->GetLoadWarning()), "");
      EXPECT_EQ(Bytes(again->GetImage()), image);
    }
  }
}

// A changed byte of a saved dump turns a 16-byte block of the image into
// noise; inside a daily report's amounts that is damage the report names,
// never figures.
TEST(ImageDeviceFiles, OneChangedByteOfADumpStopsTheReport) {
  // Five daily reports follow the fiscal and VAT records, numbered 1 to 5 and dated January 3 to
  // 7. Report 4 therefore falls on 2017-01-06, the date in the expected error.
  fmtest::Generated g;
  std::string records = R"({"type": "fiscal", "date": "2017-01-02 08:00:00", "number": 1, "text": "NIP 1"},
      {"type": "vat", "date": "2017-01-02 08:05:00", "number": 1,
       "rates": ["0x2300", "0x0800", "0x0500", "0x0000", "0xEEEE", "0xFFFF", "0xFFFF"]})";
  for (int n = 1; n <= 5; ++n)
    records += R"(, {"type": "daily", "date": "2017-01-0)" + std::to_string(n + 2) +
               R"( 20:00:00", "number": )" + std::to_string(n) +
               R"(, "receiptCount": 3, "grossByRate": [12300, 10800, 500, 0, 0, 0, 0]})";
  ASSERT_TRUE(fmtest::Generate(
      R"({"memory": "512K", "uniqueSlots": ["PLAB12345678"], "records": [)" + records + "]}", g))
      << g.error;
  TempDir dir;
  ASSERT_EQ(SaveImageFile(W(dir.path()), "AB12345678", false, g.blob, "&cSklep", "MURVA_QT", DumpKey()),
            kImageSaveOk);
  // Daily report 4 is index entry 5; gross A-G are bytes 4-59 of its
  // payload, which hold a whole cipher block.
  const int payload = fmtest::ManifestEntry(g, 5)["dataOffset"].GetInt();
  // This rounds payload + 4 up to a multiple of 16. For payload 1000: (1004 + 15) / 16 * 16 =
  // 1008, and bytes 1008 to 1023 lie inside the gross amounts at 1004 to 1059.
  const int block = (payload + 4 + 15) / 16 * 16;
  std::vector<uint8_t> dump = ReadFileBytes(dir / "AB12345678.fm");
  // The 128 added bytes skip the dump's head, so the flipped bit lands in the chosen block of the
  // image.
  dump[static_cast<size_t>(128 + block)] ^= 0x01;
  WriteFileBytes(dir / "AB12345678.fm", dump);

  auto device = MakeDevice(Family::Murva, Entry(Family::Murva), 1);
  ASSERT_EQ(device->Load(W(dir / "AB12345678.fm")), kImageLoadOk);
  // The damage does not stop the load, and all five reports are still counted.
  ASSERT_EQ(device->GetReportCount(), 5);
  wxArrayString lines;
  lines.Add("kept");
  ReportRequest request;
  request.detailed = 1;
  request.fromNumber = 1;
  request.toNumber = 5;
  // The report is refused with -9, and lines keeps its single earlier entry rather than being
  // cleared or partly filled.
  EXPECT_EQ(device->BuildReport(&lines, &request), -9);
  EXPECT_EQ(
      Utf8(device->GetErrorText()),
      u8"Uszkodzona pamięć fiskalna: raport dobowy nr 4 z dnia 2017-01-06 zawiera niepoprawną kwotę. Raport "
      u8"nie może zostać wykonany. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik mógł zostać "
      u8"uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia.");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "kept");
}

// A unique number containing path steps must neither be given as the unique number nor name any
// file.
TEST(ImageDeviceFiles, UnsafeUniqueNumberNamesNoFile) {
  const std::vector<uint8_t> image = GeneratedImage("512K");
  std::vector<uint8_t> unsafe = image;
  // Unique-number slot 0 at 256 (32 bytes): "PL../../evil", zero-ended.
  const char text[] = "PL../../evil";
  // The 32-byte slot is zeroed first; the copy leaves out the terminator (sizeof text - 1), so the
  // zero after the text comes from the memset.
  std::memset(&unsafe[256], 0, 32);
  std::memcpy(&unsafe[256], text, sizeof text - 1);
  TempDir dir;
  WriteFileBytes(dir / "plain.bin", unsafe);
  auto device = MakeDevice(Family::Oravi, Entry(Family::Oravi), 1);
  ASSERT_EQ(device->Load(W(dir / "plain.bin")), kImageLoadOk);
  // Slashes and dots in a row are no unique number: none is given, and the
  // load says why.
  EXPECT_EQ(Utf8(device->GetUniqueNumber()), "");
  EXPECT_EQ(device->GetErrorText(), DamagedUniqueNumberText(false));
  EXPECT_EQ(device->Save(W(dir.path()), false), kImageSaveBadName);
  // Only plain.bin remains, so the load wrote no encrypted copy for this image and the save wrote
  // nothing.
  const auto files = std::filesystem::directory_iterator(dir.path());
  EXPECT_EQ(std::distance(std::filesystem::begin(files), std::filesystem::end(files)), 1);
}

// A malformed key makes both directions fail: saving with kImageSaveKeyMalformed and loading with
// kImageLoadKeyMalformed, each with the same text.
TEST(ImageDeviceFiles, MalformedKeySettingRefusesSaveAndLoad) {
  TempDir dir;
  WriteFileBytes(dir / "plain.bin", GeneratedImage("512K"));
  auto device = MakeDevice(Family::Quorin, Entry(Family::Quorin), 1);
  // This load succeeds under the default key and also writes AB12345678.fm. The later refusal of
  // that file therefore comes from the key, not from a missing file.
  ASSERT_EQ(device->Load(W(dir / "plain.bin")), kImageLoadOk);
  device->SetDumpKey(DumpKey::Malformed());
  EXPECT_EQ(device->Save(W(dir.path()), true), kImageSaveKeyMalformed);
  EXPECT_EQ(device->GetErrorText(), MalformedDumpKeyText());
  // The error text must not contain the string "5f1c".
  EXPECT_EQ(device->GetErrorText().Find("5f1c"), wxNOT_FOUND);

  auto other = MakeDevice(Family::Quorin, Entry(Family::Quorin), 1);
  other->SetDumpKey(DumpKey::Malformed());
  EXPECT_EQ(other->Load(W(dir / "AB12345678.fm")), kImageLoadKeyMalformed);
  EXPECT_EQ(other->GetErrorText(), MalformedDumpKeyText());
}

}  // namespace

namespace {

// The report goes through the image model of the loaded image; the header
// reaches the request.
TEST(ImageDeviceReport, BuiltFromTheImage) {
  fmtest::Generated g;
  // One daily report with gross counter 23100, the sum of 12300 and 10800, is placed after the
  // fiscal and VAT records.
  ASSERT_TRUE(fmtest::Generate(R"({"memory": "512K", "flags": [], "uniqueSlots": ["PLAB12345678"],
      "records": [
        {"type": "fiscal", "date": "2017-01-02 08:00:00", "number": 1, "text": "NIP 525-000-00-00"},
        {"type": "vat", "date": "2017-01-02 08:05:00", "number": 1,
         "rates": ["0x2300", "0x0800", "0x0500", "0x0000", "0xEEEE", "0xFFFF", "0xFFFF"]},
        {"type": "daily", "date": "2017-01-02 20:00:00", "number": 1, "receiptCount": 12,
         "grossByRate": [12300, 10800, 0, 0, 0, 0, 0], "grossCounter": 23100}]})",
                               g))
      << g.error;
  TempDir dir;
  WriteFileBytes(dir / "plain.bin", Bytes(g.blob));
  // The header is written with CRLF line ends and a non-ASCII letter, to be checked after the
  // report is built.
  testsupport::WriteFileText(dir / "plain.hdr", u8"&cSklep\r\n&cul. Krótka 1\r\n");
  auto device = MakeDevice(Family::Quorin, Entry(Family::Quorin), 1);
  ASSERT_EQ(device->Load(W(dir / "plain.bin")), kImageLoadOk);
  ASSERT_EQ(device->GetReportCount(), 1);

  ReportRequest request;
  request.fromNumber = 1;
  request.toNumber = 1;
  wxArrayString lines;
  lines.Add("old");
  // BuildReport fills request.deviceHeader from the loaded header with its CRLF turned into LF,
  // and replaces what lines held before.
  const signed char rc = device->BuildReport(&lines, &request);
  EXPECT_EQ(Utf8(request.deviceHeader), u8"&cSklep\n&cul. Krótka 1\n");
  ASSERT_EQ(rc, 0) << Utf8(device->GetErrorText());
  ASSERT_GT(lines.size(), 1u);
  EXPECT_NE(lines[0], "old");
}

}  // namespace
