// Test main for GUI tests (run under Xvfb): starts the toolkit with a GUI
// application object, turns asserts into failures and runs the tests on the
// GUI thread.
//
// GTK's own complaints about the windows (a Gtk or Gdk warning or critical:
// a control given less room than it needs, a widget asked what it refuses)
// fail the test that was running. GTK writes them to standard error, some
// through GLib's structured log, which no log handler of ours sees: the
// process's standard error is a pipe that a thread reads, passes on to the
// real standard error line by line, and searches. When a test ends, a
// marker written to the pipe tells when everything the test wrote has been
// read. A complaint made while no test ran fails the run.
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Standard error through a pipe, searched for GTK's complaints.
class StderrWatch {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    original_ = dup(STDERR_FILENO);
    if (original_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) return false;
    close(fds[1]);
    readEnd_ = fds[0];
    reader_ = std::thread([this] { Read(); });
    return true;
  }

  // Ends the capture: the reader reads up to a last marker and ends (other
  // processes, the web view's, may hold the pipe open), and standard error
  // is the real one again.
  void Stop() {
    if (!reader_.joinable()) return;
    std::fflush(stderr);
    const std::string line = std::string(kStop) + "\n";
    if (write(STDERR_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      reader_.join();
    } else {
      reader_.detach();
    }
    dup2(original_, STDERR_FILENO);
    close(readEnd_);
  }

  // The complaints written since the last call, once everything written
  // before this call has been read (bounded).
  std::vector<std::string> Take() {
    if (!reader_.joinable()) return {};
    std::fflush(stderr);
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long marker = ++markersWritten_;
    const std::string line = kMarker + std::to_string(marker) + "\n";
    if (write(STDERR_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
      (void)read_.wait_for(lock, std::chrono::seconds(10), [&] { return markersRead_ >= marker; });
    std::vector<std::string> taken;
    taken.swap(complaints_);
    return taken;
  }

 private:
  static constexpr const char* kMarker = "\x01merak-stderr-marker ";
  static constexpr const char* kStop = "\x01merak-stderr-stop";

  void Read() {
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(readEnd_, buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<size_t>(got));
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end + 1);
        pending.erase(0, end + 1);
        if (line.compare(0, std::char_traits<char>::length(kStop), kStop) == 0) return;
        Line(line);
      }
    }
    if (!pending.empty()) Line(pending);
  }

  void Line(const std::string& line) {
    if (line.compare(0, std::char_traits<char>::length(kMarker), kMarker) == 0) {
      const std::lock_guard<std::mutex> lock(mutex_);
      markersRead_ = std::stoul(line.substr(std::char_traits<char>::length(kMarker)));
      read_.notify_all();
      return;
    }
    (void)!write(original_, line.data(), line.size());
    if (std::regex_search(line, complaint_)) {
      const std::lock_guard<std::mutex> lock(mutex_);
      complaints_.push_back(line.substr(0, line.find_last_not_of('\n') + 1));
    }
  }

  // Members only: the object outlives the process's static objects, which
  // exit() destroys while the reader may still run.
  const std::regex complaint_{R"((Gtk|Gdk)-(WARNING|CRITICAL) \*\*)"};
  int original_ = -1;
  int readEnd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable read_;
  unsigned long markersWritten_ = 0;
  unsigned long markersRead_ = 0;
  std::vector<std::string> complaints_;
};

// Never destroyed: a death test's child process ends through exit(), and
// the reader thread belongs to the parent alone.
StderrWatch& g_stderr = *new StderrWatch;
std::vector<std::string> g_outsideTests;

// Complaints before a test are outside any test; those up to its end are
// its own failures (reported before the result is printed).
class ComplaintsFailTheTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    for (std::string& complaint : g_stderr.Take()) g_outsideTests.push_back(std::move(complaint));
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::string& complaint : g_stderr.Take()) ADD_FAILURE() << "GTK complained: " << complaint;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A death test's own process (which runs one statement and ends) keeps
  // its standard error as the parent test gave it.
  bool deathTestProcess = false;
  for (int i = 1; i < argc; ++i)
    deathTestProcess =
        deathTestProcess || std::string(argv[i]).find("internal_run_death_test") != std::string::npos;
  ::testing::InitGoogleTest(&argc, argv);
  // The watch's thread runs beside the tests: a death test runs its
  // statement in a new process of this program, not in a fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (!deathTestProcess && !g_stderr.Start()) {
    fprintf(stderr, "standard error cannot be watched\n");
    return 1;
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new ComplaintsFailTheTest);
  wxApp::SetInstance(new TestApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    fprintf(stderr, "wxWidgets failed to start (no display?)\n");
    g_stderr.Stop();
    return 1;
  }
  wxTheApp->CallOnInit();
  testsupport::FailTestsOnWxAssert();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  for (std::string& complaint : g_stderr.Take()) g_outsideTests.push_back(std::move(complaint));
  g_stderr.Stop();
  for (const std::string& complaint : g_outsideTests)
    std::fprintf(stderr, "GTK complained outside any test: %s\n", complaint.c_str());
  if (!g_outsideTests.empty() && rc == 0) rc = 1;
  return rc;
}
