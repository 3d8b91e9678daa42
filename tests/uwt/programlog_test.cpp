// The periodic-report program's log target: only errors and warnings reach
// the target that shows boxes; every lesser message, also one logged by a
// device's worker thread, goes to the stream.
#include "programlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

class RecordingLog : public wxLog {
 public:
  std::vector<wxString> seen;

 protected:
  void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
    seen.push_back(message);
  }
};

std::string StreamText(FILE* stream) {
  std::string text;
  std::rewind(stream);
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
  return text;
}

TEST(ProgramLog, OnlyErrorsAndWarningsReachTheBoxes) {
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  auto* boxes = new RecordingLog;
  wxLog* previous = wxLog::SetActiveTarget(new ProgramLog(boxes, stream));
  const bool wasVerbose = wxLog::GetVerbose();
  wxLog::SetVerbose(true);

  wxLogMessage("plain message");
  wxLogInfo("information");
  wxLogVerbose("verbose note");
  // The devices log from their worker thread; the GUI thread flushes it.
  std::thread worker([] { wxLogInfo("Invalid record length"); });
  worker.join();
  wxLog::FlushActive();
  EXPECT_TRUE(boxes->seen.empty());

  wxLogWarning("a warning");
  wxLogError("an error");
  wxLog::FlushActive();

  wxLog::SetVerbose(wasVerbose);
  delete wxLog::SetActiveTarget(previous);

  EXPECT_EQ(boxes->seen, (std::vector<wxString>{"a warning", "an error"}));
  const std::string text = StreamText(stream);
  std::fclose(stream);
  for (const char* message : {"plain message", "information", "verbose note", "Invalid record length"})
    EXPECT_NE(text.find(message), std::string::npos) << message;
  EXPECT_EQ(text.find("an error"), std::string::npos);
}

}  // namespace
