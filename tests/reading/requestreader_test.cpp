// The request scheme with a block client of the test's own over the
// simulated libdunmar.so: a response that belongs to no table entry is
// destroyed and ignored, and the options of the other request devices (pace
// from the speed on every connection, the time-out parameter after opening)
// reach the library.
#include "reading_fixture.h"
#include "requestreader.h"

#include <gtest/gtest.h>

#include <set>

using namespace readingtest;

namespace {

// Reads keys with request 405; for key 2 it also posts a request of its own
// that it never keeps, which the library then hands out among the answers.
class StrayDevice : public BaseDevice, private BlockClient {
 public:
  StrayDevice(const DeviceDesc& entry, const RequestReaderOptions& options)
      : BaseDevice(entry), options_(options) {}
  int GetProtocolKind() const override { return PROTO_CASH; }
  int GetReportCount() override { return 0; }
  wxString GetUniqueNumber() const override { return wxString(); }
  signed char Save(const wxString&, bool) override { return -1; }
  signed char Load(const wxString&) override { return 101; }

  std::set<int64_t> stored;
  RequestPacing pacing;

 protected:
  ExitCode Entry() override {
    RequestReader reader(*this, QelLibraryOf(g_dunmar), options_);
    if (reader.Open()) {
      pacing = reader.pacing();
      (void)reader.ReadBlocks({1, 2, 3}, *this);
    }
    reader.Close();
    return nullptr;
  }
  wxString BuildReportLines(wxArrayString&, ReportRequest&) override { return "-"; }

 private:
  QEL_REQUEST CreateBlockRequest(QEL_DEVICE device, int64_t key) override {
    if (key == 2) {
      QEL_REQUEST stray = g_dunmar.CreateRequest(device, QEL_CMD_RECORD);
      g_dunmar.PushRequestParamWord(stray, 9);
      g_dunmar.PostRequest(stray, 0);
    }
    QEL_REQUEST request = g_dunmar.CreateRequest(device, QEL_CMD_RECORD);
    g_dunmar.PushRequestParamWord(request, static_cast<uint16_t>(key));
    return request;
  }
  bool StoreAnswer(QEL_REQUEST, int64_t key) override {
    stored.insert(key);
    return true;
  }
  wxString UnusableAnswerText(int64_t) const override { return "unusable"; }
  int ProgressPercent(size_t left) const override { return static_cast<int>((3 - left) * 100 / 3); }

  RequestReaderOptions options_;
};

const char* kScenario =
    "{\"records\": [{\"index\": 1, \"type\": 1, \"date\": \"2024-01-01 10:00\"}, {\"index\": 2, \"type\": 1, "
    "\"date\": \"2024-01-01 10:00\"}, {\"index\": 3, \"type\": 1, \"date\": \"2024-01-01 10:00\"}, "
    "{\"index\": 9, "
    "\"type\": 1, \"date\": \"2024-01-01 10:00\"}], \"latencyMs\": 5}";

}  // namespace

TEST(RequestReader, ResponseOfNoEntryIsDestroyedAndIgnored) {
  UseStagedLibraries();
  BindCashRegisterLibrary();
  SimSession session(kScenario);
  StrayDevice device(SerialEntry(), RequestReaderOptions());
  device.SetReadTiming(FastTiming());
  RecordingMonitor monitor;
  EXPECT_EQ(device.ReadWith(SerialEntry(), monitor), 0) << Utf8(device.GetErrorText());
  EXPECT_EQ(device.stored, (std::set<int64_t>{1, 2, 3}));
  EXPECT_EQ(session.CountLines({"QEL_PostRequest", "cmd 405 key 9"}), 1);
  ExpectNoLeak(session);  // the stray request too was destroyed
}

TEST(RequestReader, OptionsOfTheOtherRequestDevices) {
  UseStagedLibraries();
  BindCashRegisterLibrary();
  struct Case {
    const char* story;
    DeviceDesc entry;
    RequestReaderOptions options;
    int timeoutMs;
    int depth;
    int timeoutParam;  // 0: not sent
  } cases[] = {
      {"TCP/IP paced from the (absent) speed, time-out sent",
       TcpEntry("10.0.0.5:6001"),
       {true, true},
       5000,
       3,
       20000},
      {"TCP/IP keeps the fast pace by default", TcpEntry("10.0.0.5:6001"), {false, false}, 5000, 10, 0},
      {"serial at 2400 with the time-out sent",
       SerialEntry("COM3,2400,8,N,1,N,"),
       {false, true},
       15000,
       3,
       60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    SimSession session(kScenario);
    StrayDevice device(c.entry, c.options);
    device.SetReadTiming(FastTiming());
    RecordingMonitor monitor;
    EXPECT_EQ(device.ReadWith(c.entry, monitor), 0);
    EXPECT_EQ(device.pacing.timeoutMs, c.timeoutMs);
    EXPECT_EQ(device.pacing.depth, c.depth);
    EXPECT_EQ(session.CountLines({"QEL_SetDeviceParam", "0x2000A"}), c.timeoutParam != 0 ? 1 : 0);
    if (c.timeoutParam != 0) {
      EXPECT_EQ(session.CountLines({"QEL_SetDeviceParam", "0x2000A " + std::to_string(c.timeoutParam)}), 1);
    }
    ExpectNoLeak(session);
  }
}
