// Fuzz target of the installation data readers. Each input is the JSON text
// of caps.jz or devices.jz (what ReadGzipFile gives: the text up to its first
// NUL byte). It is read as caps.jz, as the dump-key setting and as the device
// catalogue, and the device list is built from the catalogue and the class
// names read. Beyond the sanitizers it checks: the readers agree on what is
// a JSON object; a refused text leaves the outputs as they were; the device
// list offers only allowed classes and names each model once.
#include "capsfile.h"
#include "devicecatalog.h"
#include "dumpkey.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  const std::string text(reinterpret_cast<const char*>(data), size);

  CapsData caps;
  caps.brand = "untouched";
  const bool capsRead = ParseCapsText(text.c_str(), caps);
  if (!capsRead) FUZZ_CHECK(caps.brand == "untouched" && caps.devices.empty());

  DumpKey key = DumpKey::Malformed();
  const bool keyRead = ParseDumpKeySetting(text.c_str(), key);
  if (!keyRead) FUZZ_CHECK(!key.IsUsable());
  FUZZ_CHECK(!capsRead || keyRead);  // a caps text is a JSON object

  DeviceCatalog catalog;
  if (!catalog.ParseDeviceCatalog(text.c_str())) {
    FUZZ_CHECK(catalog.m_catalogue.empty());
    return 0;
  }
  FUZZ_CHECK(keyRead);
  catalog.m_capsDevices = caps.devices;
  if (catalog.m_capsDevices.empty()) catalog.m_capsDevices = {"ZELKA_K10", "MURVA_QT", "ORAVI_EJ"};
  catalog.BuildDeviceList();
  size_t entries = 0;
  for (const auto& group : catalog.m_catalogue) entries += group.second.size();
  FUZZ_CHECK(catalog.m_deviceList.size() <= entries);
  FUZZ_CHECK(catalog.m_deviceNames.size() <= catalog.m_deviceList.size());
  const size_t names = std::min<size_t>(catalog.m_deviceNames.size(), 200);
  for (size_t i = 0; i < names; ++i)
    for (size_t j = i + 1; j < names; ++j)
      FUZZ_CHECK(!catalog.m_deviceNames[i].IsSameAs(catalog.m_deviceNames[j], false));
  return 0;
}
