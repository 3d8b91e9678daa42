// The one place that creates the report program's device objects: a device
// class name, the catalogue entry and the mode give a new device object.
// The main dialog (through the catalogue groups), the report runner and the
// tests all create their devices here.
//
// Device classes and the catalogue groups that hold their entries, in the
// order the groups are tested:
//   "oravi" DevOraviEJ, "tv" DevMurvaQT, "quorin" DevQuorinO, "zelka" DevZelka.
// A catalogue entry's own className (for example "MURVA_QT") names a model;
// the group that lists it decides the device class.
#pragma once

#include "basedevice.h"
#include "devicecatalog.h"
#include "devicedesc.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// kRead (the constructors' file mode 0) binds the maker library of the
// device's family on first use; a missing library or function ends the
// program after the fatal reporter (makerbinding.h). kFile (1) binds
// nothing: the object serves loading a saved data file.
enum class DeviceMode { kRead = 0, kFile = 1 };

struct DeviceClassGroup {
  const char* groupKey;     // "type" of the catalogue group
  const char* deviceClass;  // the class created for its entries
};

// The four classes with their groups, in the order above.
const std::vector<DeviceClassGroup>& DeviceClassGroups();

// Whether `name` is one of the four device classes (exact, case-sensitive).
bool IsDeviceClass(const wxString& name);

// Whether `group` holds an entry whose className is `className` (exact,
// case-sensitive).
bool CatalogGroupHasClass(const std::vector<DeviceDesc>& group, const wxString& className);

// The device class of a catalogue className: that of the first group, in
// the order above, that holds it; empty when none does (a group missing
// from the catalogue counts as empty; groups of other keys are not looked
// at).
wxString DeviceClassInCatalogue(const DeviceCatalogue& catalogue, const wxString& className);

// Every className of the catalogue once (groups in the order above, entries
// in file order), with the devName of its first entry and whether its
// device class (DeviceClassInCatalogue) is `deviceClass`: what a device of
// `deviceClass` knows of the classes whose data files it meets.
std::vector<CatalogueClass> CatalogueClasses(const DeviceCatalogue& catalogue, const wxString& deviceClass);

// A new object of `deviceClass` constructed with `entry` and `mode`; null,
// with `error` naming the class, when `deviceClass` is not a device class.
[[nodiscard]] std::unique_ptr<BaseDevice> CreateDevice(const wxString& deviceClass, const DeviceDesc& entry,
                                                       DeviceMode mode, wxString& error);

// CreateDevice for a catalogue entry: the class from DeviceClassInCatalogue
// of entry.className; null, with `error` naming the className, when no
// group holds it. The device is told the catalogue's classes
// (CatalogueClasses).
[[nodiscard]] std::unique_ptr<BaseDevice> CreateCatalogueDevice(const DeviceCatalogue& catalogue,
                                                                const DeviceDesc& entry, DeviceMode mode,
                                                                wxString& error);
