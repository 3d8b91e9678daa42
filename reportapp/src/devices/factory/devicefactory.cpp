// The device factory (see devicefactory.h).
#include "devicefactory.h"

#include "devmurvaqt.h"
#include "devoraviej.h"
#include "devquorino.h"
#include "devzelka.h"
#include "imagedevice.h"

#include <algorithm>

const std::vector<DeviceClassGroup>& DeviceClassGroups() {
  // The order of this list decides DeviceClassInCatalogue: a class name found in two groups
  // resolves to the group listed first. The list is built once, on first use.
  static const std::vector<DeviceClassGroup> groups{
      {"oravi", "DevOraviEJ"},
      {"tv", "DevMurvaQT"},
      {"quorin", "DevQuorinO"},
      {"zelka", "DevZelka"},
  };
  return groups;
}

bool IsDeviceClass(const wxString& name) {
  const auto& groups = DeviceClassGroups();
  // This compares against device class names, not group keys, so "tv" gives false and "DevMurvaQT"
  // gives true.
  return std::any_of(groups.begin(), groups.end(),
                     [&name](const DeviceClassGroup& g) { return name == g.deviceClass; });
}

bool CatalogGroupHasClass(const std::vector<DeviceDesc>& group, const wxString& className) {
  return std::any_of(group.begin(), group.end(),
                     [&className](const DeviceDesc& entry) { return entry.className == className; });
}

// Returns the device class of the first group, in DeviceClassGroups order, that holds an entry
// with this className. It returns empty when no group does or when the group keys are absent from
// the catalogue.
wxString DeviceClassInCatalogue(const DeviceCatalogue& catalogue, const wxString& className) {
  for (const DeviceClassGroup& g : DeviceClassGroups()) {
    const auto group = catalogue.find(g.groupKey);
    if (group != catalogue.end() && CatalogGroupHasClass(group->second, className)) return g.deviceClass;
  }
  return wxString();
}

// Each distinct className in the known groups is listed once, with the devName of its first entry
// in group-list order, then file order. Groups under keys not in DeviceClassGroups are never
// visited.
std::vector<CatalogueClass> CatalogueClasses(const DeviceCatalogue& catalogue, const wxString& deviceClass) {
  std::vector<CatalogueClass> classes;
  for (const DeviceClassGroup& g : DeviceClassGroups()) {
    const auto group = catalogue.find(g.groupKey);
    if (group == catalogue.end()) continue;
    for (const DeviceDesc& entry : group->second) {
      // The linear search keeps only the first entry of each class, so a model with RS232 and
      // TCP/IP entries contributes one class.
      const bool known = std::any_of(classes.begin(), classes.end(), [&entry](const CatalogueClass& c) {
        return c.className == entry.className;
      });
      if (known) continue;
      classes.push_back(CatalogueClass{entry.className, entry.devName,
                                       DeviceClassInCatalogue(catalogue, entry.className) == deviceClass});
    }
  }
  return classes;
}

std::unique_ptr<BaseDevice> CreateDevice(const wxString& deviceClass, const DeviceDesc& entry,
                                         DeviceMode mode, wxString& error) {
  // Only kFile maps to 1; every other DeviceMode passes 0 to the constructor.
  const int fileMode = mode == DeviceMode::kFile ? 1 : 0;
  if (deviceClass == "DevOraviEJ") return std::make_unique<DevOraviEJ>(entry, fileMode);
  if (deviceClass == "DevMurvaQT") return std::make_unique<DevMurvaQT>(entry, fileMode);
  if (deviceClass == "DevQuorinO") return std::make_unique<DevQuorinO>(entry, fileMode);
  if (deviceClass == "DevZelka") return std::make_unique<DevZelka>(entry, fileMode);
  // An unknown class sets `error` and returns null. On success `error` is left as it was.
  error = wxString::FromUTF8("Nieznana klasa urządzenia: \"") + deviceClass + "\"";
  return nullptr;
}

std::unique_ptr<BaseDevice> CreateCatalogueDevice(const DeviceCatalogue& catalogue, const DeviceDesc& entry,
                                                  DeviceMode mode, wxString& error) {
  // The device class comes from the entry's className looked up in the catalogue, not from a name
  // the caller passes.
  const wxString deviceClass = DeviceClassInCatalogue(catalogue, entry.className);
  if (deviceClass.empty()) {
    error =
        wxString::FromUTF8("Żadna grupa katalogu urządzeń nie obejmuje klasy \"") + entry.className + "\"";
    return nullptr;
  }
  std::unique_ptr<BaseDevice> device = CreateDevice(deviceClass, entry, mode, error);
  // The class list is set only on a device that was created. A failure returns null with `error`
  // already filled in by one of the two steps.
  if (device) device->SetCatalogueClasses(CatalogueClasses(catalogue, deviceClass));
  return device;
}
