// Generated images, scenarios and reads for the image-device tests.
#include "imagedev_fixture.h"

#include "fmimage_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace imagetest {

// Gives the device class name of each family, which the tests use as the prefix of their
// SCOPED_TRACE messages; a value outside the enum gives an empty string.
const char* FamilyName(Family family) {
  switch (family) {
    case Family::Murva:
      return "DevMurvaQT";
    case Family::Oravi:
      return "DevOraviEJ";
    case Family::Quorin:
      return "DevQuorinO";
  }
  return "";
}

std::vector<uint8_t> GeneratedImage(const std::string& memory, const std::string& flags) {
  // The generator is deterministic: one run per description and process.
  static std::map<std::string, std::vector<uint8_t>> made;
  // The cache key is the memory text followed by the flags text, e.g. "512K" and "[]" give
  // "512K[]". A hit returns a copy, so callers such as the failing-block test may change their
  // image without touching the cached one.
  const auto found = made.find(memory + flags);
  if (found != made.end()) return found->second;
  fmtest::Generated g;
  // memory goes inside quotes but flags is spliced in raw, so flags must already be JSON array
  // text such as R"(["FLAG_FM_1MEG"])".
  const std::string description = R"({"memory": ")" + memory + R"(", "flags": )" + flags +
                                  R"(, "uniqueSlots": ["PLAB12345678"], "workModes": [5],
      "records": [{"type": "fiscal", "date": "2020-01-02 08:00:00", "number": 1, "text": "NIP 1"}]})";
  // EXPECT rather than ASSERT: a failed generation is recorded and the function goes on to return
  // an empty image, which the callers' size checks then reject.
  EXPECT_TRUE(fmtest::Generate(description, g)) << g.error;
  // An empty blob is returned without being cached, so the next call with the same description
  // runs the generator again.
  if (g.blob.size == 0) return {};
  return made[memory + flags] = Bytes(g.blob);
}

// The Oravi form marks each line with "&c" and drops the padding spaces of the first scenario
// line; the other families keep both lines as served, joined by a newline.
std::string ExpectedHeader(Family family) {
  if (family == Family::Oravi) return u8"&cSklep \"Żak\" Łódź\n&cul. Źródlana 5, ąćęłńóśźż";
  return u8"  Sklep \"Żak\" Łódź \nul. Źródlana 5, ąćęłńóśźż";
}

// deviceExtra is spliced just before "header", so each member it adds must end with a comma;
// faults is spliced between the array brackets. The memory fill of 255 makes bytes the image does
// not cover read as 0xFF. The status 0x123456 is given the text the failing-block tests expect.
std::string ImageScenario(uint32_t base, const std::string& faults, const std::string& deviceExtra) {
  return std::string(
             u8"{\"device\": {\"uniqueNumber\": \"AB12345678\", \"model\": \"M\", \"firmware\": \"1\", ") +
         u8"\"modelCode\": 17, " + deviceExtra +
         u8"\"header\": [\"  Sklep \\\"Żak\\\" Łódź \", \"ul. Źródlana 5, ąćęłńóśźż\"]}, "
         "\"memory\": {\"file\": \"image.bin\", \"base\": " +
         std::to_string(base) +
         ", \"fill\": 255}, "
         u8"\"errors\": {\"0x123456\": \"Błąd testowy\"}, "
         "\"latencyMs\": 5, \"idleStepMs\": 10, \"faults\": [" +
         faults + "]}";
}

// All families share the RS232 connection and the COM1 115200 parameters; only the names and the
// protocol differ.
DeviceDesc Entry(Family family, uint32_t flags) {
  DeviceDesc d;
  d.connection = "RS232";
  d.defParams = "COM1,115200,8,N,1,H,";
  d.flags = flags;
  switch (family) {
    case Family::Murva:
      d.devName = "Murva QT";
      d.className = "MURVA_QT";
      d.protocolType = PROTO_DUNMAR;
      break;
    case Family::Oravi:
      d.devName = "Oravi EJ";
      d.className = "ORAVI_EJ";
      d.protocolType = PROTO_CASH;
      break;
    case Family::Quorin:
      d.devName = "Quorin O";
      d.className = "QUORIN_O";
      d.protocolType = PROTO_QUORIN;
      break;
  }
  return d;
}

std::unique_ptr<ImageDevice> MakeDevice(Family family, const DeviceDesc& entry, int fileMode) {
  // Only fileMode 0, reading from the device, switches to the staged libraries; other modes create
  // the device without that step.
  if (fileMode == 0) readingtest::UseStagedLibraries();
  switch (family) {
    case Family::Murva:
      return std::unique_ptr<ImageDevice>(new DevMurvaQT(entry, fileMode));
    case Family::Oravi:
      return std::unique_ptr<ImageDevice>(new DevOraviEJ(entry, fileMode));
    case Family::Quorin:
      return std::unique_ptr<ImageDevice>(new DevQuorinO(entry, fileMode));
  }
  return nullptr;
}

std::unique_ptr<ImageDevice> Read(Family family, const DeviceDesc& entry,
                                  readingtest::RecordingMonitor& monitor, int* result,
                                  const ReadTiming& timing) {
  // Always mode 0, so the read goes through the staged simulated libraries that the session's
  // scenario drives.
  std::unique_ptr<ImageDevice> device = MakeDevice(family, entry, 0);
  // Timing is set before ReadWith so that the read cycle uses it.
  device->SetReadTiming(timing);
  *result = device->ReadWith(entry, monitor);
  // The device is returned even when the read fails, so callers can check its error text, image
  // and progress.
  return device;
}

std::vector<uint8_t> Bytes(const FMBlob& blob) {
  // Null data gives an empty vector whatever size says; otherwise exactly size bytes are copied.
  return blob.data == nullptr ? std::vector<uint8_t>()
                              : std::vector<uint8_t>(blob.data, blob.data + blob.size);
}

// Murva and Oravi requests are logged by QEL_PostRequest with their memory command, Quorin reads
// as SVCRDMEM calls.
int BlockRequests(const readingtest::SimSession& session, Family family, int64_t key) {
  std::string what;
  std::string where;
  switch (family) {
    case Family::Murva:
      where = "QEL_PostRequest";
      what = "cmd !peekmem key " + std::to_string(key);
      break;
    case Family::Oravi:
      where = "QEL_PostRequest";
      what = "cmd 5000 key " + std::to_string(key);
      break;
    case Family::Quorin:
      where = "SVCRDMEM";
      // The trailing space ends the number, so key 256 does not match a call for 2560.
      what = "SVCRDMEM " + std::to_string(key) + " ";
      break;
  }
  std::istringstream in(session.Log());
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.find(where) == std::string::npos) continue;
    const size_t at = line.find(what);
    if (at == std::string::npos) continue;
    const size_t end = at + what.size();
    // A match counts only when the key ends the line or is followed by a space. For example, "cmd
    // !peekmem key 2560" does not count for key 256, because the character after "256" is '0'.
    if (end == line.size() || line[end] == ' ' || what.back() == ' ') ++n;
  }
  return n;
}

}  // namespace imagetest
