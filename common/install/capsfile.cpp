// Reader of the installation data file caps.jz (see capsfile.h).
#include "capsfile.h"

#include "jsontext.h"
#include "signedfile.h"

#include <cstring>

namespace {

// Builds the string from the value's stored length rather than stopping at a NUL, so a JSON string
// holding an escaped NUL keeps its whole content; the value must be a string.
wxString Utf8Member(const rapidjson::Value& v) {
  return wxString::FromUTF8(v.GetString(), v.GetStringLength());
}

}  // namespace

bool ParseCapsText(const char* text, CapsData& out) {
  if (text == nullptr) return false;
  rapidjson::Document doc;
  if (!ParseJsonObject(text, std::strlen(text), doc)) return false;
  const auto version = doc.FindMember("version");
  const auto brand = doc.FindMember("brand");
  if (version == doc.MemberEnd() || !version->value.IsString()) return false;
  if (brand == doc.MemberEnd() || !brand->value.IsString()) return false;

  // Filled as a local copy so that `out` changes only after both required members have passed
  // their checks.
  CapsData caps;
  caps.version = Utf8Member(version->value);
  caps.brand = Utf8Member(brand->value);
  const auto devices = doc.FindMember("devices");
  if (devices != doc.MemberEnd()) {
    // Records presence alone: a "devices" member that is not an array still sets it, leaving the
    // list empty.
    caps.hasDevices = true;
    if (devices->value.IsArray()) {
      for (const auto& d : devices->value.GetArray())
        if (d.IsString()) caps.devices.emplace_back(d.GetString(), d.GetStringLength());
    }
  }
  out = std::move(caps);
  return true;
}

bool ReadCapsData(const wxString& fileName, CapsData& out) {
  // ReadGzipFile appends a NUL, so data() ends a string for the strlen in ParseCapsText; a text
  // with an embedded NUL is parsed only up to it.
  std::vector<char> text;
  if (!ReadGzipFile(fileName, text)) return false;
  return ParseCapsText(text.data(), out);
}
