// The device catalogue of the periodic-report program: the signed
// `devices.jz` (device models grouped by the device class that reads them),
// the class names that the installation's `caps.jz` allows, and the list of
// devices that may be offered. The main dialog owns one DeviceCatalog and
// forwards to it; the members keep the dialog's names.
//
// devices.jz: gzip, UTF-8 JSON.
//   {"catalog": [ {"type": "<group key>",
//                  "devices": [ {"className", "devName", "connection",
//                                "protocolType" (all four required),
//                                "defParams", "reqMode", "flags" (optional)} ]} ]}
// Group keys: "zelka" (DevZelka), "tv" (DevMurvaQT), "oravi" (DevOraviEJ),
// "quorin" (DevQuorinO). Groups and devices lacking a required member, or of
// the wrong JSON kind, are skipped silently; unknown flag, protocol and
// work-mode names are ignored.
#pragma once

#include "devicedesc.h"

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

// Group key (UTF-8 bytes of "type") -> the group's entries in file order.
using DeviceCatalogue = std::map<std::string, std::vector<DeviceDesc>>;

class DeviceCatalog {
 public:
  // Reads `devices.jz` into m_catalogue (replacing it). False when the file
  // cannot be read or inflated, is not a JSON object, or has no "catalog";
  // the caller then ends the program with exit code 19. The signature is
  // checked by the caller before.
  [[nodiscard]] bool ReadDeviceCatalog(const wxString& fileName = "devices.jz");
  // The same from the NUL-terminated JSON text of devices.jz (parsed
  // iteratively, jsontext.h).
  [[nodiscard]] bool ParseDeviceCatalog(const char* text);

  // Reads `caps.jz` into m_capsVersion, m_capsBrand and m_capsDevices
  // (appending to the last). False when the file cannot be read or inflated,
  // is not a JSON object, or lacks "version", "devices" or "brand" (a
  // "version" or "brand" that is not a string counts as missing).
  [[nodiscard]] bool ReadCapsFile(const wxString& fileName = "caps.jz");

  // Appends to m_deviceList the catalogue entries whose className caps.jz
  // lists (all groups in byte order of their keys, entries in file order,
  // then sorted stably by devName, case-sensitive), and to m_deviceNames each
  // devName of that list not yet there, compared without regard to case: a
  // model offered on both connections is named once.
  void BuildDeviceList();

  DeviceCatalogue m_catalogue;
  // The "devices" strings of caps.jz, as UTF-8 bytes.
  std::vector<std::string> m_capsDevices;
  wxString m_capsVersion;
  wxString m_capsBrand;
  // The entries that may be offered, in display order.
  std::vector<DeviceDesc> m_deviceList;
  // The distinct device names for the device choice, in display order.
  std::vector<wxString> m_deviceNames;
};

// Flag bit of a "flags" name, 0 for a name not in the table.
uint32_t DeviceFlagFromName(const std::string& name);
// Flags written as a number (decimal or 0x...) or as names joined by ",",
// "|" or blanks (for tools and tests); false for an unknown name.
[[nodiscard]] bool DeviceFlagsFromText(const wxString& text, uint32_t& flags);
