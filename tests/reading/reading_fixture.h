// Shared pieces of the reading tests: the staged stand-in libraries bound by
// the devices' own constructors, a simulator session per test (scenario and
// call log in a fresh directory), a recording ReadMonitor and catalogue
// entries.
#pragma once

#include "basedevice.h"
#include "devzelka.h"

#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace readingtest {

// Makes the bare library names the devices bind ("libdunmar.so") resolve
// in the staged installation directory. Call before creating a device with
// file mode 0.
void UseStagedLibraries();

// A scenario and a call log in a fresh directory, named to the simulator
// through the environment (read again at every device handle).
class SimSession {
 public:
  explicit SimSession(const std::string& scenarioJson);
  ~SimSession();
  std::string Log() const;
  // Lines of the call log that contain every one of `parts`.
  int CountLines(const std::vector<std::string>& parts) const;
  const testsupport::TempDir& dir() const { return dir_; }

 private:
  testsupport::TempDir dir_;
};

// What a read showed and asked.
class RecordingMonitor : public ReadMonitor {
 public:
  void Started() override { ++started; }
  void Progress(int percent) override { progress.push_back(percent); }
  bool Cancelled() override {
    ++polls;
    if (cancelAtPoll > 0 && polls >= cancelAtPoll) cancelled = true;
    if (cancelAtProgress > 0 && !progress.empty() && progress.back() >= cancelAtProgress) cancelled = true;
    return cancelled;
  }
  void Finished() override { ++finished; }
  bool AskYesNo(const wxString& question) override {
    questions.push_back(question);
    return answer;
  }

  int cancelAtPoll = 0;      // 0: never; n: from the n-th poll on
  int cancelAtProgress = 0;  // 0: never; n: once a poll showed n percent
  bool answer = true;
  int started = 0;
  int finished = 0;
  int polls = 0;
  bool cancelled = false;
  std::vector<int> progress;
  std::vector<wxString> questions;
};

DeviceDesc SerialEntry(const wxString& params = "COM1,115200,8,N,1,H,", uint32_t flags = 0);
DeviceDesc TcpEntry(const wxString& params);

// Short pacing: no test waits real seconds.
ReadTiming FastTiming();

// Creates a DevZelka for reading and reads it with `monitor`.
std::unique_ptr<DevZelka> ReadZelka(const DeviceDesc& entry, RecordingMonitor& monitor, int* result,
                                    const ReadTiming& timing = FastTiming());

// Every request created in the log was destroyed once, and the simulator saw
// no misuse.
void ExpectNoLeak(const SimSession& session);

std::string Utf8(const wxString& s);

}  // namespace readingtest
