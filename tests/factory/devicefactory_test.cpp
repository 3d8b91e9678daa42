// The device factory: every entry of the staged catalogue (the devices.jz
// the program reads) gives an object of its group's class, for loading a
// file and for reading (the latter binding the staged stand-in libraries);
// the groups are tested in the program's order; a class name no group holds,
// or a name that is no device class, is refused with a text naming it.
#include "devicefactory.h"
#include "devmurvaqt.h"
#include "devoraviej.h"
#include "devquorino.h"
#include "devzelka.h"
#include "dumpfile.h"
#include "imagedevice.h"
#include "reading_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The class of a device object, by its dynamic type.
std::string ClassOf(const BaseDevice* device) {
  if (dynamic_cast<const DevOraviEJ*>(device)) return "DevOraviEJ";
  if (dynamic_cast<const DevMurvaQT*>(device)) return "DevMurvaQT";
  if (dynamic_cast<const DevQuorinO*>(device)) return "DevQuorinO";
  if (dynamic_cast<const DevZelka*>(device)) return "DevZelka";
  return device == nullptr ? "null" : "?";
}

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

DeviceDesc Entry(const char* className) {
  DeviceDesc d;
  d.className = wxString::FromUTF8(className);
  d.devName = "Model";
  return d;
}

TEST(DeviceFactory, EveryStagedCatalogueEntryInBothModes) {
  DeviceCatalog catalog;
  ASSERT_TRUE(catalog.ReadDeviceCatalog(wxString::FromUTF8(testsupport::StageDir() + "/devices.jz")));
  readingtest::UseStagedLibraries();
  std::set<std::string> created;
  for (const DeviceClassGroup& g : DeviceClassGroups()) {
    const auto group = catalog.m_catalogue.find(g.groupKey);
    ASSERT_NE(group, catalog.m_catalogue.end()) << "the demo catalogue lacks group " << g.groupKey;
    for (const DeviceDesc& entry : group->second) {
      SCOPED_TRACE(Utf8(entry.className) + " on " + Utf8(entry.connection));
      EXPECT_EQ(DeviceClassInCatalogue(catalog.m_catalogue, entry.className), g.deviceClass);
      for (const DeviceMode mode : {DeviceMode::kFile, DeviceMode::kRead}) {
        wxString error;
        const std::unique_ptr<BaseDevice> device =
            CreateCatalogueDevice(catalog.m_catalogue, entry, mode, error);
        ASSERT_EQ(ClassOf(device.get()), g.deviceClass) << Utf8(error);
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(device->GetCatalogEntry().className, entry.className);
        EXPECT_EQ(device->GetCatalogEntry().devName, entry.devName);
        EXPECT_EQ(device->GetCatalogEntry().flags, entry.flags);
        created.insert(ClassOf(device.get()));
      }
    }
  }
  EXPECT_EQ(created.size(), DeviceClassGroups().size());
}

TEST(DeviceFactory, DeviceClassesByName) {
  for (const DeviceClassGroup& g : DeviceClassGroups()) {
    wxString error;
    EXPECT_TRUE(IsDeviceClass(g.deviceClass));
    EXPECT_EQ(ClassOf(CreateDevice(g.deviceClass, Entry("X"), DeviceMode::kFile, error).get()),
              g.deviceClass);
  }
  const struct {
    const char* story;
    const char* name;
  } refused[] = {
      {"unknown class", "DevNope"},
      {"case differs", "devzelka"},
      {"a catalogue class name, not a device class", "ZELKA_K10"},
      {"a group key", "zelka"},
      {"empty", ""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.story);
    wxString error;
    EXPECT_FALSE(IsDeviceClass(c.name));
    EXPECT_EQ(CreateDevice(c.name, Entry("X"), DeviceMode::kFile, error), nullptr);
    EXPECT_NE(Utf8(error).find(std::string("\"") + c.name + "\""), std::string::npos) << Utf8(error);
    EXPECT_NE(Utf8(error).find(u8"Nieznana klasa urządzenia"), std::string::npos) << Utf8(error);
  }
}

TEST(DeviceFactory, CatalogueGroupsDecideInTheirOrder) {
  const struct {
    const char* story;
    DeviceCatalogue catalogue;
    const char* className;
    const char* expected;  // "null": refused
  } cases[] = {
      {"one group", {{"quorin", {Entry("Q1")}}}, "Q1", "DevQuorinO"},
      {"listed by two groups: oravi is tested before zelka",
       {{"zelka", {Entry("A")}}, {"oravi", {Entry("A")}}},
       "A",
       "DevOraviEJ"},
      {"listed by two groups: tv is tested before quorin",
       {{"quorin", {Entry("B")}}, {"tv", {Entry("C"), Entry("B")}}},
       "B",
       "DevMurvaQT"},
      {"only in a group of another key", {{"other", {Entry("Z")}}}, "Z", "null"},
      {"class name case differs", {{"zelka", {Entry("ZELKA_K10")}}}, "zelka_k10", "null"},
      {"empty catalogue", {}, "ZELKA_K10", "null"},
      {"empty class name is no entry", {{"zelka", {Entry("ZELKA_K10")}}}, "", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    wxString error;
    const std::unique_ptr<BaseDevice> device =
        CreateCatalogueDevice(c.catalogue, Entry(c.className), DeviceMode::kFile, error);
    EXPECT_EQ(ClassOf(device.get()), c.expected);
    if (!device) {
      EXPECT_NE(Utf8(error).find(std::string("\"") + c.className + "\""), std::string::npos) << Utf8(error);
    }
  }
}

DeviceDesc Named(const char* className, const char* devName) {
  DeviceDesc d = Entry(className);
  d.devName = wxString::FromUTF8(devName);
  return d;
}

// A device made from the catalogue knows every class of it, by its device
// name and family; a dump names the class that saved it, cut to 15 bytes
// when longer: its own family's load (the long name included), another
// family's is refused naming the device, a readable name of no class is
// refused as a device the installation does not serve, naming it as
// stored, and only a name that is no text is damage (-8 in every family,
// the record-reading register's too).
TEST(DeviceFactory, CatalogueDevicesKnowTheClassesOfTheirDumps) {
  const DeviceCatalogue catalogue = {
      {"tv",
       {Named("MURVA_QT", "Murva QT"), Named("MURVA_QT_APTEKA_2015", "Murva QT Apteka 2015"),
        Named(u8"MURVA_ŁÓDŹ", u8"Murva Łódź")}},
      {"oravi", {Named("ORAVI_EJ", "Oravi EJ"), Named("MURVA_QT", "Murva QT (oravi)")}},
      {"zelka", {Named("ZELKA_K10", u8"Żelka K10")}},
  };
  const std::vector<CatalogueClass> classes = CatalogueClasses(catalogue, "DevMurvaQT");
  std::vector<std::string> seen;
  for (const CatalogueClass& c : classes)
    seen.push_back(Utf8(c.className) + "|" + Utf8(c.devName) + "|" + (c.ownFamily ? "own" : "other"));
  // Groups in the factory's order (oravi first): a class listed twice keeps
  // its first device name, its family is the class's by the group order.
  EXPECT_EQ(seen, (std::vector<std::string>{"ORAVI_EJ|Oravi EJ|other", "MURVA_QT|Murva QT (oravi)|other",
                                            "MURVA_QT_APTEKA_2015|Murva QT Apteka 2015|own",
                                            u8"MURVA_ŁÓDŹ|Murva Łódź|own", u8"ZELKA_K10|Żelka K10|other"}));

  testsupport::TempDir dir;
  FMBlob image;
  image.Resize(0x40000);
  std::memset(image.data, 0, 0x40000);
  const auto dumpOf = [&](const char* name, const wxString& className) {
    EXPECT_EQ(SaveImageFile(wxString::FromUTF8(dir.path()), name, false, image, "", className, DumpKey()),
              kImageSaveOk);
    return wxString::FromUTF8(dir / (std::string(name) + ".fm"));
  };
  const wxString longName = dumpOf("long", "MURVA_QT_APTEKA_2015");
  const wxString oravi = dumpOf("oravi", "ORAVI_EJ");
  const wxString unknown = dumpOf("unknown", "MURV@_QT");
  // Stored in Windows-1250, as the save writes every class name.
  const wxString polish = dumpOf("polish", wxString::FromUTF8(u8"MURVA_ŁÓDŹ"));
  const wxString unreadable = dumpOf("unreadable", wxString("MURVA") + wxChar(1));
  const char* const kUnlisted =
      u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia (MURV@_QT), którego ta instalacja programu "
      u8"nie obsługuje - nie ma go w katalogu urządzeń. Wczytaj plik w programie zainstalowanym dla tego "
      u8"urządzenia.";
  const char* const kUnreadable =
      u8"Plik zapisanego obrazu pamięci jest uszkodzony: zapisana w nim nazwa urządzenia jest nieczytelna. "
      u8"Wczytaj inną, nieuszkodzoną kopię tego pliku albo odczytaj dane z urządzenia ponownie.";

  const struct {
    const char* story;
    const char* className;
    wxString path;
    int result;
    const char* text;
  } cases[] = {
      {"a class of 20 characters stored as 15 loads into its own family", "MURVA_QT_APTEKA_2015", longName, 0,
       nullptr},
      {"another family's dump names the device", "MURVA_QT_APTEKA_2015", oravi, kImageLoadOtherDevice,
       u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (Oravi EJ) - wybrano "
       u8"niewłaściwy rodzaj urządzenia."},
      {"the long class refused by another family", "ORAVI_EJ", longName, kImageLoadOtherDevice,
       u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (Murva QT Apteka 2015) - "
       u8"wybrano niewłaściwy rodzaj urządzenia."},
      {"a name in Polish letters loads into its own family", "MURVA_QT_APTEKA_2015", polish, 0, nullptr},
      {"a name in Polish letters refused by another family, named", "ORAVI_EJ", polish, kImageLoadOtherDevice,
       u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (Murva Łódź) - wybrano "
       u8"niewłaściwy rodzaj urządzenia."},
      {"a name of no class", "ORAVI_EJ", unknown, kImageLoadOtherDevice, kUnlisted},
      {"a name that is no text", "MURVA_QT_APTEKA_2015", unreadable, kImageLoadDamagedClass, kUnreadable},
      {"the register: a name of no class", "ZELKA_K10", unknown, kLoadNotRecordFile, kUnlisted},
      {"the register: a name that is no text", "ZELKA_K10", unreadable, kLoadDamagedClassName, kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    wxString error;
    const std::unique_ptr<BaseDevice> device =
        CreateCatalogueDevice(catalogue, Entry(c.className), DeviceMode::kFile, error);
    ASSERT_TRUE(device) << Utf8(error);
    EXPECT_EQ(device->Load(c.path), c.result);
    if (c.text != nullptr) {
      EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    }
  }
  {
    SCOPED_TRACE("a record-reading register names the dump's device as the catalogue lists it");
    wxString error;
    const std::unique_ptr<BaseDevice> device =
        CreateCatalogueDevice(catalogue, Entry("ZELKA_K10"), DeviceMode::kFile, error);
    ASSERT_TRUE(device) << Utf8(error);
    EXPECT_NE(device->Load(oravi), 0);
    EXPECT_NE(Utf8(device->GetErrorText()).find("(Oravi EJ)"), std::string::npos)
        << Utf8(device->GetErrorText());
  }
}

}  // namespace
