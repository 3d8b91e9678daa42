// Readers of devices.jz and caps.jz, and the device list built from them.
// Texts other than devName are taken from the JSON bytes in the devices'
// 8-bit code page (Windows-1250), like the caps class names they are
// compared with; devName is UTF-8.
#include "devicecatalog.h"

#include "capsfile.h"
#include "cp1250.h"
#include "jsontext.h"
#include "signedfile.h"

#include <rapidjson/document.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>

namespace {

// A name from the catalogue file paired with the constant it stands for.
struct NamedValue {
  const char* name;
  uint32_t value;
};

// Each name is spelled exactly like its constant, because the lookup is an exact, case-sensitive
// comparison.
const NamedValue kFlags[] = {
    {"FLAG_RTSCTS_ONLY", FLAG_RTSCTS_ONLY},
    {"FLAG_NO_EJ", FLAG_NO_EJ},
    {"FLAG_NO_FV_PRN", FLAG_NO_FV_PRN},
    {"FLAG_NO_FV_MF", FLAG_NO_FV_MF},
    {"FLAG_KWITY_PARKING", FLAG_KWITY_PARKING},
    {"FLAG_APTEKA", FLAG_APTEKA},
    {"FLAG_APTEKA_EXT", FLAG_APTEKA_EXT},
    {"FLAG_HEAD_SEKCJA", FLAG_HEAD_SEKCJA},
    {"FLAG_ONLY_ACTIVE_TOTALS", FLAG_ONLY_ACTIVE_TOTALS},
    {"FLAG_KOD_ZEROWANIA", FLAG_KOD_ZEROWANIA},
    {"FLAG_ALWAYS_8_BIT", FLAG_ALWAYS_8_BIT},
    {"FLAG_DATA_STARTSTOP", FLAG_DATA_STARTSTOP},
    {"FLAG_ID_SET2", FLAG_ID_SET2},
    {"FLAG_FM_1MEG", FLAG_FM_1MEG},
    {"FLAG_MULTIMODE", FLAG_MULTIMODE},
    {"FLAG_FREE_IS_ZERO", FLAG_FREE_IS_ZERO},
    {"FLAG_HOMOL_2015", FLAG_HOMOL_2015},
    {"FLAG_ENABLE_STOP_BITS", FLAG_ENABLE_STOP_BITS},
    {"FLAG_BILET_2015", FLAG_BILET_2015},
    {"FLAG_FM_512K_2015", FLAG_FM_512K_2015},
    {"FLAG_FM_256K", FLAG_FM_256K},
    {"FLAG_FM_START_1MEG", FLAG_FM_START_1MEG},
    {"FLAG_CLOSURE_SHORT_DATE", FLAG_CLOSURE_SHORT_DATE},
    {"FLAG_RO_SHORT_ELEKTR", FLAG_RO_SHORT_ELEKTR},
};

const NamedValue kProtocols[] = {
    {"PROTO_DUNMAR", PROTO_DUNMAR},
    {"PROTO_QUORIN", PROTO_QUORIN},
    {"PROTO_CASH", PROTO_CASH},
};

const NamedValue kWorkModes[] = {
    {"WORKMODE_STANDARD", WORKMODE_STANDARD},
    {"WORKMODE_PHARMACY", WORKMODE_PHARMACY},
    {"WORKMODE_TAXFREE", WORKMODE_TAXFREE},
    {"WORKMODE_BILET", WORKMODE_BILET},
};

// The length is taken from the JSON value, so the text is not cut short at an embedded NUL byte.
std::string Bytes(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// The value of `text` in `table` (exact comparison); false when absent.
template <size_t N>
bool Lookup(const NamedValue (&table)[N], const std::string& text, uint32_t* out) {
  // A linear scan of the table; the first entry with the same name wins.
  for (const NamedValue& entry : table) {
    if (text == entry.name) {
      *out = entry.value;
      return true;
    }
  }
  return false;
}

// A member that is present and a string; null otherwise. The catalogue's
// texts are strings by format; any other kind is treated as missing.
const rapidjson::Value* StringMember(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return nullptr;
  return &it->value;
}

// A device is kept only when className, devName, connection and protocolType are all strings. On
// failure `out` is left as it was.
bool ReadDevice(const rapidjson::Value& d, DeviceDesc* out) {
  if (!d.IsObject()) return false;
  const rapidjson::Value* className = StringMember(d, "className");
  const rapidjson::Value* devName = StringMember(d, "devName");
  const rapidjson::Value* connection = StringMember(d, "connection");
  const rapidjson::Value* protocol = StringMember(d, "protocolType");
  if (className == nullptr || devName == nullptr || connection == nullptr || protocol == nullptr)
    return false;

  DeviceDesc entry;
  entry.className = Cp1250ToString(Bytes(*className));
  entry.devName = wxString::FromUTF8(devName->GetString(), devName->GetStringLength());
  entry.connection = Cp1250ToString(Bytes(*connection));
  uint32_t value = 0;
  // A protocol name outside the table leaves a kind that names no protocol.
  entry.protocolType = Lookup(kProtocols, Bytes(*protocol), &value) ? static_cast<int>(value) : -1;
  // defParams and reqMode are optional, and when they are absent the defaults of DeviceDesc stay.
  // An unknown reqMode name becomes -1.
  if (const rapidjson::Value* params = StringMember(d, "defParams")) {
    entry.defParams = Cp1250ToString(Bytes(*params));
  }
  if (const rapidjson::Value* mode = StringMember(d, "reqMode")) {
    entry.reqMode = Lookup(kWorkModes, Bytes(*mode), &value) ? static_cast<int>(value) : -1;
  }
  auto flags = d.FindMember("flags");
  // Entries that are not strings are skipped, and unknown names add 0. For example, ["FLAG_NO_EJ",
  // "X"] sets only FLAG_NO_EJ.
  if (flags != d.MemberEnd() && flags->value.IsArray()) {
    for (const auto& name : flags->value.GetArray()) {
      if (name.IsString()) entry.flags |= DeviceFlagFromName(Bytes(name));
    }
  }
  *out = entry;
  return true;
}

}  // namespace

// An unknown name gives 0, which sets no bit when ORed in.
uint32_t DeviceFlagFromName(const std::string& name) {
  uint32_t bit = 0;
  return Lookup(kFlags, name, &bit) ? bit : 0;
}

bool DeviceFlagsFromText(const wxString& text, uint32_t& flags) {
  // The flags are reset first, so a failed parse can leave only the bits of the names read before
  // the unknown one.
  flags = 0;
  unsigned long number = 0;
  // Base 0 accepts a number with a 0x prefix (hex), a leading 0 (octal) or plain decimal: "0x10"
  // gives 16. Otherwise the text is read as names split by ',', '|' or blanks, and each name is
  // ORed in.
  if (text.ToULong(&number, 0)) {
    flags = static_cast<uint32_t>(number);
    return true;
  }
  wxStringTokenizer names(text, ",| ", wxTOKEN_STRTOK);
  while (names.HasMoreTokens()) {
    const uint32_t bit = DeviceFlagFromName(std::string(names.GetNextToken().utf8_str()));
    if (bit == 0) return false;
    flags |= bit;
  }
  return true;
}

bool DeviceCatalog::ReadDeviceCatalog(const wxString& fileName) {
  std::vector<char> text;
  if (!ReadGzipFile(fileName, text)) return false;
  // ReadGzipFile ends the text with a NUL byte.
  return ParseDeviceCatalog(text.data());
}

bool DeviceCatalog::ParseDeviceCatalog(const char* text) {
  rapidjson::Document doc;
  // Input that is null or does not parse as a JSON object is rejected, and the catalogue is left
  // untouched.
  if (text == nullptr || !ParseJsonObject(text, std::strlen(text), doc)) return false;
  auto catalog = doc.FindMember("catalog");
  // With no "catalog" member the call returns false before anything is cleared, so the earlier
  // catalogue survives.
  if (catalog == doc.MemberEnd()) return false;

  m_catalogue.clear();
  // A "catalog" that is not an array leaves the catalogue empty, and the call still succeeds.
  if (!catalog->value.IsArray()) return true;
  for (const auto& group : catalog->value.GetArray()) {
    // Groups without a string type or a devices array are skipped without failing the read.
    if (!group.IsObject()) continue;
    const rapidjson::Value* type = StringMember(group, "type");
    auto devices = group.FindMember("devices");
    if (type == nullptr || devices == group.MemberEnd() || !devices->value.IsArray()) continue;
    for (const auto& d : devices->value.GetArray()) {
      DeviceDesc entry;
      // Devices are grouped under the raw bytes of the type. A group gets a key only once one of
      // its devices has been read successfully.
      if (ReadDevice(d, &entry)) m_catalogue[Bytes(*type)].push_back(entry);
    }
  }
  return true;
}

bool DeviceCatalog::ReadCapsFile(const wxString& fileName) {
  CapsData caps;
  // On failure, or when the caps data has no devices, none of the caps members change.
  if (!ReadCapsData(fileName, caps) || !caps.hasDevices) return false;
  m_capsVersion = caps.version;
  m_capsBrand = caps.brand;
  // Device class names are appended, so several caps files add up, while the version and brand
  // come from the last one read.
  m_capsDevices.insert(m_capsDevices.end(), caps.devices.begin(), caps.devices.end());
  return true;
}

void DeviceCatalog::BuildDeviceList() {
  std::vector<DeviceDesc> all;
  // Groups are joined in the order of m_catalogue, then sorted by a case-sensitive devName
  // comparison. The sort is stable, so equal names keep that order.
  for (const auto& group : m_catalogue) all.insert(all.end(), group.second.begin(), group.second.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const DeviceDesc& a, const DeviceDesc& b) { return a.devName.compare(b.devName) < 0; });
  std::vector<wxString> allowed;
  // The caps names are decoded with the same code page as className, so the comparison below is
  // exact.
  for (const std::string& name : m_capsDevices) allowed.push_back(Cp1250ToString(name));
  for (const DeviceDesc& entry : all) {
    // Only devices whose class name appears in the caps list are kept. Entries are appended to
    // whatever m_deviceList already holds.
    if (std::find(allowed.begin(), allowed.end(), entry.className) != allowed.end()) {
      m_deviceList.push_back(entry);
    }
  }
  for (const DeviceDesc& entry : m_deviceList) {
    // Names are compared without regard to case, so the first spelling in sorted order is the one
    // kept.
    const bool known =
        std::any_of(m_deviceNames.begin(), m_deviceNames.end(),
                    [&entry](const wxString& name) { return name.IsSameAs(entry.devName, false); });
    if (!known) m_deviceNames.push_back(entry.devName);
  }
}
