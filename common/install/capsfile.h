// The installation data file caps.jz: one gzip member whose content is UTF-8
// JSON text, signed by caps.sign (see signedfile.h). The root is an object;
// the members read are
//   "version"  string            version text of the about box (required)
//   "brand"    string            brand word of the window titles and of the
//                                archiver's configuration file name; empty
//                                means the default brand (required)
//   "devices"  array of strings  class names of the device-catalogue entries
//                                that may be offered (the report program's;
//                                elements that are not strings are skipped,
//                                a member that is not an array gives an
//                                empty list)
// Other members are ignored. A "version" or "brand" that is present but not a
// string counts as missing.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct CapsData {
  wxString version;
  wxString brand;
  bool hasDevices = false;           // the "devices" member is present
  std::vector<std::string> devices;  // its strings, as UTF-8 bytes, in file order
};

// Parses the NUL-terminated JSON text (iteratively, jsontext.h). False when
// it is not JSON, when the root is not an object, or when "version" or
// "brand" is missing or not a string; `out` is then left unchanged.
[[nodiscard]] bool ParseCapsText(const char* text, CapsData& out);

// ReadGzipFile of `fileName`, then ParseCapsText. False on either failure.
[[nodiscard]] bool ReadCapsData(const wxString& fileName, CapsData& out);
