// Staged libraries, simulator sessions and catalogue entries for the
// reading tests.
#include "reading_fixture.h"

#include "dynlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace readingtest {

namespace {

// Installed as the process-wide loader by UseStagedLibraries. It only rewrites the file name and
// leaves opening and symbol lookup to SystemDynLibLoader.
class StagedLoader : public DynLibLoader {
 public:
  void* Open(const wxString& fileName) override {
    wxString path = fileName;
    // A name with no '/' counts as bare and is looked up in the stage directory, so "libdunmar.so"
    // becomes StageDir() + "/libdunmar.so". Any name holding a '/' is opened as given.
    if (path.Find('/') == wxNOT_FOUND) path = wxString::FromUTF8(testsupport::StageDir()) + "/" + fileName;
    return SystemDynLibLoader().Open(path);
  }
  void* Symbol(void* library, const char* name) override {
    return SystemDynLibLoader().Symbol(library, name);
  }
};

}  // namespace

void UseStagedLibraries() {
  // Static, so the loader stays alive for every device bound through it after this returns.
  // Repeated calls install the same object again.
  static StagedLoader loader;
  SetDynLibLoader(&loader);
}

SimSession::SimSession(const std::string& scenarioJson) {
  testsupport::WriteFileText(dir_ / "scenario.json", scenarioJson);
  // Both variables overwrite any earlier value, and the destructor unsets them, so a session that
  // ends inside another leaves the outer one without them.
  setenv("DEVSIM_SCENARIO", (dir_ / "scenario.json").c_str(), 1);
  setenv("DEVSIM_LOG", (dir_ / "calls.log").c_str(), 1);
}

SimSession::~SimSession() {
  unsetenv("DEVSIM_SCENARIO");
  unsetenv("DEVSIM_LOG");
}

std::string SimSession::Log() const {
  std::ifstream in(dir_ / "calls.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line counts when every part occurs in it somewhere, in any order. An empty list counts every
// line of the log.
int SimSession::CountLines(const std::vector<std::string>& parts) const {
  std::istringstream in(Log());
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    bool all = true;
    for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
    if (all) ++n;
  }
  return n;
}

DeviceDesc SerialEntry(const wxString& params, uint32_t flags) {
  DeviceDesc d;
  d.devName = "Zelka Mini";
  d.connection = "RS232";
  d.defParams = params;
  d.className = "DevZelka";
  d.flags = flags;
  d.protocolType = PROTO_CASH;
  return d;
}

DeviceDesc TcpEntry(const wxString& params) {
  DeviceDesc d = SerialEntry(params);
  d.connection = "TCP/IP";
  return d;
}

ReadTiming FastTiming() {
  ReadTiming t;
  t.pollMs = 5;
  t.passSleepMs = 0;
  return t;
}

std::unique_ptr<DevZelka> ReadZelka(const DeviceDesc& entry, RecordingMonitor& monitor, int* result,
                                    const ReadTiming& timing) {
  UseStagedLibraries();
  std::unique_ptr<DevZelka> device(new DevZelka(entry, 0));
  // The device is returned whatever the read gave, so callers can still check GetErrorText after a
  // nonzero *result.
  device->SetReadTiming(timing);
  *result = device->ReadWith(entry, monitor);
  return device;
}

// For requests, opened devices and device handles, compares the log lines that created one and
// returned its handle against the lines that released one. Zero created and zero released also
// passes.
void ExpectNoLeak(const SimSession& session) {
  const std::string log = session.Log();
  EXPECT_EQ(log.find("MISUSE"), std::string::npos) << log.substr(0, 4000);
  const int created = session.CountLines({"QEL_CreateRequest", "-> R"});
  const int destroyed = session.CountLines({"QEL_DestroyRequest R"});
  EXPECT_EQ(created, destroyed);
  EXPECT_EQ(session.CountLines({"QEL_CloseDevice D"}), session.CountLines({"QEL_OpenDevice", "-> D"}));
  EXPECT_EQ(session.CountLines({"QEL_DestroyDeviceHandle H"}),
            session.CountLines({"QEL_CreateDeviceHandle", "-> H"}));
}

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace readingtest
