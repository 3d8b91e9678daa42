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
#include "reading_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
  d.className = className;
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

}  // namespace
