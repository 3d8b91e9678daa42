// The device simulator as the device classes will meet it: each staged
// stand-in bound by full path through the program's binding tables, a
// scenario written per test, and the call log read back.
#include "makerbinding.h"
#include "simulator.h"
#include "text8.h"

#include "cp1250.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

// Binds each library's table once per process and skips one the program has already bound. The
// path is the staged directory plus the library's file name.
void Bind(MakerLibrary library) {
  if (IsMakerLibraryBound(library)) return;
  // One flag per library, indexed by the enum's integer value, kept across tests.
  static bool bound[3] = {false, false, false};
  bool& done = bound[static_cast<int>(library)];
  if (done) return;
  size_t rows = 0;
  const LibraryEntry* table = MakerLibraryTable(library, &rows);
  const wxString path = wxString::FromUTF8(testsupport::StageDir()) + "/" + MakerLibraryFileName(library);
  // A failed ASSERT_TRUE returns from Bind before done is set, so the next test tries to bind
  // again.
  ASSERT_TRUE(BindLibrary(path, table, rows)) << path;
  done = true;
}

// Reads the whole file at call time; a file that cannot be opened gives an empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scenario and a call log in a fresh directory, named to the simulator
// through the environment (read again at every device session).
class Session {
 public:
  // Both variables are overwritten (third argument 1). Construct the Session before opening any
  // device, because the simulator reads them when a session starts; declared first, it is also
  // destroyed last, after the device is closed.
  explicit Session(const std::string& scenario) {
    WriteFileText(dir_ / "scenario.json", scenario);
    setenv("DEVSIM_SCENARIO", (dir_ / "scenario.json").c_str(), 1);
    setenv("DEVSIM_LOG", (dir_ / "calls.log").c_str(), 1);
  }
  // Unsetting lets later code that has no Session of its own fall back to the simulator's
  // defaults.
  ~Session() {
    unsetenv("DEVSIM_SCENARIO");
    unsetenv("DEVSIM_LOG");
  }
  // Returns only what the simulator has logged so far, so call it after the calls being checked.
  std::string Log() const { return ReadText(dir_ / "calls.log"); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// ---- libdunmar ------------------------------------------------------------

struct DunmarDevice {
  // Stays null if the simulator refuses to create a handle; device then stays null too.
  QEL_HANDLE handle = nullptr;
  QEL_DEVICE device = nullptr;
  // Creates a serial handle, sets its line settings and opens it; if open fails, device is null
  // and tests check it before use.
  DunmarDevice() {
    handle = g_dunmar.CreateDeviceHandle(QEL_KIND_SERIAL);
    if (handle != nullptr) {
      g_dunmar.SetDeviceParam(handle, QEL_PARAM_SERIAL, "COM1,9600,8,N,1,H,");
      device = g_dunmar.OpenDevice(handle);
    }
  }
  // Closes the device before destroying its handle, the reverse of creation.
  ~DunmarDevice() {
    if (device != nullptr) g_dunmar.CloseDevice(device);
    if (handle != nullptr) g_dunmar.DestroyDeviceHandle(handle);
  }
  // Posts, waits and returns the request (status in *status).
  QEL_REQUEST Single(int command, int* status) {
    // The caller owns the returned request and must destroy it, or the simulator logs it as a
    // request not destroyed.
    QEL_REQUEST r = g_dunmar.CreateRequest(device, command);
    g_dunmar.PostRequest(r, 0);
    // Waits up to 5000 ms of the simulator's clock.
    g_dunmar.WaitForRequestCompleted(r, 5000);
    *status = g_dunmar.GetRequestStatus(r);
    return r;
  }
};

std::string PopString(QEL_REQUEST r) {
  char buffer[1024];
  if (g_dunmar.PopResponseValueString(r, buffer, sizeof buffer) != 0) return "<none>";
  return buffer;
}

class DunmarTest : public ::testing::Test {
 protected:
  // Binding in SetUp makes each Dunmar test usable on its own.
  void SetUp() override { Bind(MakerLibrary::Dunmar); }
};

TEST_F(DunmarTest, SingleRequestsAnswerTheIdentity) {
  Session s(R"({"device":{"uniqueNumber":"ABC1234567","modelCode":17,
               "header":[{"attribute":3,"text":"Sklep \u0141\u0105ka"},"NIP 1"]}})");
  DunmarDevice d;
  ASSERT_NE(d.device, nullptr);
  int status = -1;

  // Five values: a byte 2, one per header entry, then an attribute byte and a text for each entry;
  // the plain-string entry still yields an attribute byte.
  QEL_REQUEST header = d.Single(QEL_CMD_HEADER, &status);
  EXPECT_EQ(status, 0);
  uint8_t b = 0;
  ASSERT_EQ(g_dunmar.GetResponseValueCount(header), 5);
  EXPECT_EQ(g_dunmar.GetResponseValueType(header), 'B');
  ASSERT_EQ(g_dunmar.PopResponseValueByte(header, &b), 0);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(g_dunmar.PopResponseValueByte(header, &b), 0);
  EXPECT_EQ(b, 3);
  // Texts come in Windows-1250; a popped value of the wrong type is refused
  // and not taken.
  uint16_t w = 0;
  // The next value is a text, so the word pop fails and the text is still there for PopString.
  EXPECT_NE(g_dunmar.PopResponseValueWord(header, &w), 0);
  // In Windows-1250 Ł is 0xA3 and ą is 0xB9.
  EXPECT_EQ(PopString(header), "Sklep \xA3\xB9ka");
  ASSERT_EQ(g_dunmar.PopResponseValueByte(header, &b), 0);
  EXPECT_EQ(PopString(header), "NIP 1");
  // Type 0 once every value has been popped.
  EXPECT_EQ(g_dunmar.GetResponseValueType(header), 0);
  g_dunmar.DestroyRequest(header);

  QEL_REQUEST unique = d.Single(QEL_CMD_UNIQUE_NUMBER, &status);
  EXPECT_EQ(status, 0);
  // Cut to the caller's buffer.
  char small[4];
  // Four bytes hold three characters and the terminator, so "ABC1234567" comes back as "ABC" and
  // the call still succeeds.
  ASSERT_EQ(g_dunmar.PopResponseValueString(unique, small, sizeof small), 0);
  EXPECT_STREQ(small, "ABC");
  g_dunmar.DestroyRequest(unique);

  QEL_REQUEST model = d.Single(QEL_CMD_MODEL, &status);
  ASSERT_EQ(g_dunmar.PopResponseValueByte(model, &b), 0);
  EXPECT_EQ(b, 17);
  g_dunmar.DestroyRequest(model);

  // A command the device does not know, and a known one with parameters it
  // does not take, fail with the simulator's own statuses.
  QEL_REQUEST unknown = d.Single(77, &status);
  // Command 77 is not in the device's command set.
  EXPECT_EQ(status, devsim::kStatusUnknownCommand);
  g_dunmar.DestroyRequest(unknown);
  // Record requests take one word, as the pipeline test pushes; a long is refused.
  QEL_REQUEST wrong = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
  g_dunmar.PushRequestParamLong(wrong, 5);
  g_dunmar.PostRequest(wrong, 0);
  g_dunmar.WaitForRequestCompleted(wrong, 5000);
  EXPECT_EQ(g_dunmar.GetRequestStatus(wrong), devsim::kStatusBadParams);
  g_dunmar.DestroyRequest(wrong);
}

TEST_F(DunmarTest, ErrorTextsComeFromTheScenarioInTheSystemCodePage) {
  // Error keys may be written in hex ("0x430033") or decimal ("17").
  Session s(R"({"errors":{"0x430033":"Uszkodzony rekord \u017c\u00f3\u0142ty","17":"Brak papieru"}})");
  // Every device session reads the scenario again.
  DunmarDevice d;
  // In Windows-1250 ż is 0xBF, ó 0xF3 and ł 0xB3.
  EXPECT_STREQ(g_dunmar.GetErrorString(0x430033, "pl"), "Uszkodzony rekord \xBF\xF3\xB3ty");
  EXPECT_STREQ(g_dunmar.GetErrorString(17, "pl"), "Brak papieru");
  // 0x10003 is not in the scenario, yet a text containing "czas" comes back, so the simulator has
  // its own texts for numbers the scenario lacks.
  const char* timeout = g_dunmar.GetErrorString(0x10003, "pl");
  ASSERT_NE(timeout, nullptr);
  EXPECT_NE(std::string(timeout).find("czas"), std::string::npos);
  // The texts stay valid: the same number gives the same pointer.
  EXPECT_EQ(g_dunmar.GetErrorString(0x10003, "pl"), timeout);
}

// Records 0..3 exist but 2, which is damaged once; index 4 has no record.
// Four requests in flight at once with the latency of the scenario; the
// virtual clock moves only when a response poll finds nothing.
TEST_F(DunmarTest, RecordPipelineWithLatencyAndFaults) {
  // The test relies on QEL_CMD_RECORD being command 405, which the fault names with key 2, the
  // record index.
  Session s(R"({
    "records":[
      {"index":0,"type":1,"date":"2024-01-02 08:15","fields":[["S","ABC"],["V",7]]},
      {"index":1,"type":2,"date":"2024-01-02 21:05","fields":[["L",123456],["N","2830"],["X",1]]},
      {"index":2,"type":2,"date":"2024-01-03 21:10"},
      {"index":3,"values":[["V",9]]}
    ],
    "latencyMs":40, "idleStepMs":25,
    "faults":[{"command":405,"key":2,"status":"0x430033","count":1}]})");
  DunmarDevice d;
  ASSERT_NE(d.device, nullptr);
  std::vector<QEL_REQUEST> posted;
  for (uint16_t index = 0; index < 5; ++index) {
    QEL_REQUEST r = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
    g_dunmar.PushRequestParamWord(r, index);
    g_dunmar.PostRequest(r, 0);
    posted.push_back(r);
  }
  // All five posted requests are counted as outstanding.
  EXPECT_EQ(g_dunmar.GetRequestCount(d.device, 1), 5);
  // Nothing is ready before the latency has passed: the first poll moves the
  // clock by one idle step, the second to the completion.
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), nullptr);
  // The first empty poll moves the clock by idleStepMs, 25.
  EXPECT_EQ(g_dunmar.GetRequestAge(posted[0]), 25);
  EXPECT_EQ(g_dunmar.GetRequestStatus(posted[0]), QEL_STATUS_PENDING);
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), nullptr);
  // The second poll moves to 40, the latency, not to 50: a step stops at the next completion.
  EXPECT_EQ(g_dunmar.GetRequestAge(posted[0]), 40);

  std::vector<int> statuses;
  // Drains every ready response; all five are due at 40 ms, so one pass takes them all.
  for (QEL_REQUEST r; (r = g_dunmar.GetNextResponse(d.device)) != nullptr;) {
    EXPECT_EQ(r, posted[statuses.size()]) << "responses in posting order";
    statuses.push_back(g_dunmar.GetRequestStatus(r));
  }
  // Index 2 gets its scripted status once, index 4 has no record and gets 0x4303EF, index 3
  // answers normally.
  EXPECT_EQ(statuses, (std::vector<int>{0, 0, 0x430033, 0, 0x4303EF}));
  EXPECT_EQ(g_dunmar.GetRequestCount(d.device, 1), 0);

  // Record 1: V type, B day, B month, V year, B hour, B minute, fields.
  QEL_REQUEST r1 = posted[1];
  // Nine values: the type word, five date values and the three fields L, N and X.
  ASSERT_EQ(g_dunmar.GetResponseValueCount(r1), 9);
  uint16_t w = 0;
  uint8_t b = 0;
  uint32_t l = 0;
  ASSERT_EQ(g_dunmar.PopResponseValueWord(r1, &w), 0);
  EXPECT_EQ(w, 2);
  std::vector<int> date;
  for (char type : {'B', 'B', 'V', 'B', 'B'}) {
    if (type == 'B') {
      ASSERT_EQ(g_dunmar.PopResponseValueByte(r1, &b), 0);
      date.push_back(b);
    } else {
      ASSERT_EQ(g_dunmar.PopResponseValueWord(r1, &w), 0);
      date.push_back(w);
    }
  }
  // "2024-01-02 21:05" comes out as day 2, month 1, year 2024, hour 21, minute 5.
  EXPECT_EQ(date, (std::vector<int>{2, 1, 2024, 21, 5}));
  ASSERT_EQ(g_dunmar.PopResponseValueLong(r1, &l), 0);
  EXPECT_EQ(l, 123456u);
  char text[1024];
  ASSERT_EQ(g_dunmar.PopResponseValueNumeric(r1, text, sizeof text), 0);
  EXPECT_STREQ(text, "2830");
  // A type the program does not know is announced but cannot be popped.
  EXPECT_EQ(g_dunmar.GetResponseValueType(r1), 'X');
  // The X value stays unpopped, so a currency pop fails on it.
  EXPECT_NE(g_dunmar.PopResponseValueCurrency(r1, text, sizeof text), 0);
  // Record 3 gives only its "values" list, with no type or date.
  EXPECT_EQ(g_dunmar.GetResponseValueCount(posted[3]), 1);

  // The damaged record was damaged once: posted again it answers.
  QEL_REQUEST again = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
  g_dunmar.PushRequestParamWord(again, 2);
  g_dunmar.PostRequest(again, 0);
  g_dunmar.WaitForRequestCompleted(again, 5000);
  EXPECT_EQ(g_dunmar.GetRequestStatus(again), 0);
  // Record 2 has a type and a date but no fields: 1 + 5 = 6 values.
  EXPECT_EQ(g_dunmar.GetResponseValueCount(again), 6);
  g_dunmar.DestroyRequest(again);
  // Each posted request is destroyed exactly once, so the log below shows no MISUSE.
  for (QEL_REQUEST r : posted) g_dunmar.DestroyRequest(r);

  const std::string log = s.Log();
  EXPECT_NE(log.find("QEL_PushRequestParamWord R"), std::string::npos);
  EXPECT_NE(log.find("cmd 405 key 2 fault status 0x430033"), std::string::npos) << log;
  EXPECT_NE(log.find("QEL_GetRequestStatus R"), std::string::npos);
  EXPECT_EQ(log.find("MISUSE"), std::string::npos) << log;
}

TEST_F(DunmarTest, CompletionOrderAndHangingRequests) {
  // Record 1 hangs on its first request and record 2 takes 3000 ms instead of 10; idle steps are
  // 1000 ms.
  Session s(R"({"latencyMs":10,"idleStepMs":1000,"completionOrder":"reversed",
               "records":[{"index":0,"values":[]},{"index":1,"values":[]},{"index":2,"values":[]}],
               "faults":[{"command":405,"key":1,"hang":true,"count":1},
                         {"command":405,"key":2,"latencyMs":3000}]})");
  DunmarDevice d;
  std::vector<QEL_REQUEST> posted;
  for (uint16_t index = 0; index < 3; ++index) {
    QEL_REQUEST r = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
    g_dunmar.PushRequestParamWord(r, index);
    g_dunmar.PostRequest(r, 0);
    posted.push_back(r);
  }
  // Waiting on a hanging request moves the clock by the whole time-out and
  // leaves it pending; its age is what the caller compares with its limit.
  g_dunmar.WaitForRequestCompleted(posted[1], 5000);
  EXPECT_EQ(g_dunmar.GetRequestStatus(posted[1]), QEL_STATUS_PENDING);
  // The age equals the full 5000 ms the wait gave up after.
  EXPECT_EQ(g_dunmar.GetRequestAge(posted[1]), 5000);
  // Both others are ready now; reversed order hands out the newest first.
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), posted[2]);
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), posted[0]);
  // This empty poll moves the clock by a 1000 ms idle step, so the hanging request is now 6000 ms
  // old.
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), nullptr);
  EXPECT_EQ(g_dunmar.GetRequestAge(posted[1]), 6000);
  // Only the hanging request is still outstanding.
  EXPECT_EQ(g_dunmar.GetRequestCount(d.device, 1), 1);
  // The caller gives up on it and posts it again: the hang was scripted once.
  g_dunmar.DestroyRequest(posted[1]);
  QEL_REQUEST again = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
  g_dunmar.PushRequestParamWord(again, 1);
  g_dunmar.PostRequest(again, 0);
  // The first poll finds nothing and moves the clock by the 10 ms latency, the nearer of the step
  // and the completion; the second poll returns the request.
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), nullptr);
  EXPECT_EQ(g_dunmar.GetNextResponse(d.device), again);
  EXPECT_EQ(g_dunmar.GetRequestStatus(again), 0);
  g_dunmar.DestroyRequest(again);
  g_dunmar.DestroyRequest(posted[0]);
  g_dunmar.DestroyRequest(posted[2]);
  EXPECT_NE(s.Log().find("cmd 405 key 1 fault hang"), std::string::npos);
}

// Request 5000 reads 64 bytes of the memory image; the scripted answer
// faults change the hex text the way a bad line would.
TEST_F(DunmarTest, MemoryBlocksAndGarbledAnswers) {
  struct Case {
    const char* answer;
    std::string expected;  // "<none>": no text value at all
  };
  // The eight patched bytes as 16 hex digits, then 56 bytes of FF as 112 digits: 128 digits for 64
  // bytes.
  const std::string good = "0102030405060708" + std::string(112, 'F');
  // short drops the last two digits, long adds one more pair, garbled replaces the second pair
  // with ZZ, noText leaves no text value.
  const Case cases[] = {
      {"", good},
      {"short", good.substr(0, 126)},
      {"long", good + "00"},
      {"garbled", "01ZZ" + good.substr(4)},
      {"noText", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // An empty answer means no faults member; key 4096 is the address read.
    std::string faults = *c.answer ? R"(,"faults":[{"command":5000,"key":4096,"answer":")" +
                                         std::string(c.answer) + R"(","pair":1}])"
                                   : "";
    Session s(
        R"({"memory":{"size":8192,"base":4096,"patches":[{"offset":0,"hex":"01 02 03 04 05 06 07 08"}]})" +
        faults + "}");
    DunmarDevice d;
    QEL_REQUEST r = g_dunmar.CreateRequest(d.device, QEL_CMD_READ_MEMORY);
    g_dunmar.PushRequestParamByte(r, 3);
    // The address equals the memory base, so the read starts at image offset 0, where the patch
    // lies.
    g_dunmar.PushRequestParamLong(r, 4096);
    g_dunmar.PushRequestParamWord(r, 64);
    g_dunmar.PushRequestParamByte(r, 0x80);
    g_dunmar.PushRequestParamByte(r, 3);
    g_dunmar.PostRequest(r, 0);
    g_dunmar.WaitForRequestCompleted(r, 5000);
    EXPECT_EQ(g_dunmar.GetRequestStatus(r), 0);
    EXPECT_EQ(PopString(r), c.expected);
    g_dunmar.DestroyRequest(r);
  }
  // Blanks between the pairs.
  Session s(R"({"memory":{"size":64,"fill":0},"faults":[{"command":5000,"answer":"spaced"}]})");
  DunmarDevice d;
  QEL_REQUEST r = g_dunmar.CreateRequest(d.device, QEL_CMD_READ_MEMORY);
  for (uint8_t v : {3}) g_dunmar.PushRequestParamByte(r, v);
  g_dunmar.PushRequestParamLong(r, 0);
  g_dunmar.PushRequestParamWord(r, 64);
  g_dunmar.PushRequestParamByte(r, 0x80);
  g_dunmar.PushRequestParamByte(r, 3);
  g_dunmar.PostRequest(r, 0);
  g_dunmar.WaitForRequestCompleted(r, 5000);
  const std::string spaced = PopString(r);
  EXPECT_EQ(spaced.size(), 128u + 63u);
  EXPECT_EQ(spaced.substr(0, 6), "00 00 ");
  g_dunmar.DestroyRequest(r);
}

TEST_F(DunmarTest, FailedOpensAndUnusableScenarios) {
  {
    // count 1 makes only the first open fail.
    Session s(R"({"faults":[{"function":"QEL_OpenDevice","error":"0x20002","count":1}]})");
    QEL_HANDLE h = g_dunmar.CreateDeviceHandle(QEL_KIND_TCPIP);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g_dunmar.OpenDevice(h), nullptr);
    // The error of a failed open is read from the handle.
    EXPECT_EQ(g_dunmar.GetError(h), 0x20002);
    // Once only: the next open works.
    QEL_DEVICE dev = g_dunmar.OpenDevice(h);
    EXPECT_NE(dev, nullptr);
    g_dunmar.CloseDevice(dev);
    g_dunmar.DestroyDeviceHandle(h);
    EXPECT_NE(s.Log().find("QEL_OpenDevice H"), std::string::npos);
  }
  {
    Session s(R"({"faults":[{"function":"QEL_CreateDeviceHandle"}]})");
    EXPECT_EQ(g_dunmar.CreateDeviceHandle(QEL_KIND_SERIAL), nullptr);
  }
  {
    // The fault only matches command 406, so this test relies on QEL_CMD_UNIQUE_NUMBER having that
    // number; the error then sits on the device.
    Session s(R"({"faults":[{"function":"QEL_CreateRequest","command":406,"error":99}]})");
    DunmarDevice d;
    EXPECT_EQ(g_dunmar.CreateRequest(d.device, QEL_CMD_UNIQUE_NUMBER), nullptr);
    EXPECT_EQ(g_dunmar.GetError(d.device), 99);
  }
  // A scenario that is no JSON, or names a member of the wrong kind, opens
  // no device at all.
  for (const char* bad : {"{", R"({"latencyMs":"soon"})", R"({"faults":[{"answer":"short"}]})",
                          R"({"memory":{"size":99999999999}})"}) {
    // Cases: text that does not parse, a latency given as a string, an answer fault naming no
    // command or function, and a memory size too large; each also writes ERROR to the log.
    SCOPED_TRACE(bad);
    Session s(bad);
    EXPECT_EQ(g_dunmar.CreateDeviceHandle(QEL_KIND_SERIAL), nullptr);
    EXPECT_NE(s.Log().find("ERROR"), std::string::npos);
  }
  // A scenario file that does not exist also prevents opening.
  setenv("DEVSIM_SCENARIO", "/nonexistent/scenario.json", 1);
  EXPECT_EQ(g_dunmar.CreateDeviceHandle(QEL_KIND_SERIAL), nullptr);
  unsetenv("DEVSIM_SCENARIO");
}

// The request is destroyed twice and a second one never, and both show up in the log once the
// device and handle are gone.
TEST_F(DunmarTest, MisuseIsLogged) {
  Session s(R"({"records":[{"index":0,"values":[]}]})");
  QEL_HANDLE h = g_dunmar.CreateDeviceHandle(QEL_KIND_SERIAL);
  QEL_DEVICE dev = g_dunmar.OpenDevice(h);
  QEL_REQUEST r = g_dunmar.CreateRequest(dev, QEL_CMD_UNIQUE_NUMBER);
  g_dunmar.DestroyRequest(r);
  g_dunmar.DestroyRequest(r);
  g_dunmar.CreateRequest(dev, QEL_CMD_UNIQUE_NUMBER);  // never destroyed
  g_dunmar.CloseDevice(dev);
  g_dunmar.DestroyDeviceHandle(h);
  const std::string log = s.Log();
  EXPECT_NE(log.find("MISUSE destroyed twice"), std::string::npos) << log;
  EXPECT_NE(log.find("MISUSE 1 requests not destroyed"), std::string::npos) << log;
}

// ---- libvextal ------------------------------------------------------------

TEST(Vextal, NamedRequestsAndTheShiftedMemory) {
  // Vextal and Quorin tests have no fixture, so each test binds on its own.
  Bind(MakerLibrary::Vextal);
  Session s(
      R"({"device":{"model":"MURVA QT","firmware":"2.01","header":["Apteka \u0179r\u00f3d\u0142o","ul. Kr\u00f3tka 1"],
                          "printerStatus":3,"printerStatus2":7},
               "memory":{"size":512,"base":"0x100000","patches":[{"offset":256,"hex":"ABCD"}]},
               "faults":[{"command":"!peekmem","key":1048832,"status":"0x30001","count":1}]})");
  QEL_HANDLE h = g_vextal.CreateDeviceHandle(QEL_KIND_TCPIP);
  g_vextal.SetDeviceParam(h, QEL_PARAM_HOST, "127.0.0.1");
  g_vextal.SetDeviceParam(h, QEL_PARAM_PORT, "6001");
  QEL_DEVICE dev = g_vextal.OpenDevice(h);
  ASSERT_NE(dev, nullptr);
  const int timeout = 20000;
  // The time-out is set on the handle after open and passed by pointer; the log shows it as
  // 0x2000A 20000.
  g_vextal.SetDeviceParam(h, QEL_PARAM_TIMEOUT, &timeout);
  int status = -1, second = -1;
  EXPECT_EQ(g_vextal.GetPrnDeviceStatus(dev, 1, &status, &second), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(second, 7);

  auto single = [&](const char* command) {
    QEL_REQUEST r = g_vextal.CreateRequest(dev, command);
    g_vextal.PostRequest(r, 0);
    g_vextal.WaitForRequestCompleted(r, 5000);
    return r;
  };
  char buffer[4096];
  QEL_REQUEST hdr = single("hdrget");
  ASSERT_EQ(g_vextal.GetRequestStatus(hdr), 0);
  // The header lines come back as one text joined by a newline. The literal is split so that d is
  // not read as part of the \xF3 escape.
  ASSERT_EQ(g_vextal.GetResponseValue(hdr, "tx", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer,
               "Apteka \x8Fr\xF3"
               "d\xB3o\nul. Kr\xF3tka 1");
  // hdrget answers no nm value.
  EXPECT_NE(g_vextal.GetResponseValue(hdr, "nm", buffer, sizeof buffer), 0);
  g_vextal.DestroyRequest(hdr);
  QEL_REQUEST sid = single("sid");
  ASSERT_EQ(g_vextal.GetResponseValue(sid, "nm", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "MURVA QT");
  ASSERT_EQ(g_vextal.GetResponseValue(sid, "vr", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "2.01");
  g_vextal.DestroyRequest(sid);

  // Device offset 1 MB + 256 is image byte 256: failed once, then answered.
  auto peek = [&](const char* offset, const char* length) {
    QEL_REQUEST r = g_vextal.CreateRequest(dev, "!peekmem");
    g_vextal.PushRequestParam(r, "id", "1");
    g_vextal.PushRequestParam(r, "ln", length);
    g_vextal.PushRequestParam(r, "of", offset);
    g_vextal.PostRequest(r, 0);
    g_vextal.WaitForRequestCompleted(r, 5000);
    return r;
  };
  // 1048832 is 0x100000 + 256, image byte 256, where ABCD was patched; the fault keyed on it fires
  // once.
  QEL_REQUEST first = peek("1048832", "256");
  EXPECT_EQ(g_vextal.GetRequestStatus(first), 0x30001);
  g_vextal.DestroyRequest(first);
  QEL_REQUEST block = peek("1048832", "256");
  ASSERT_EQ(g_vextal.GetRequestStatus(block), 0);
  // 256 bytes give 512 hex digits, which with the terminator fit the 1024 passed.
  ASSERT_EQ(g_vextal.GetResponseValue(block, "dt", buffer, 1024), 0);
  EXPECT_EQ(std::string(buffer).size(), 512u);
  EXPECT_EQ(std::string(buffer).substr(0, 6), "ABCDFF");
  g_vextal.DestroyRequest(block);
  // Below the image base the memory reads as erased.
  QEL_REQUEST low = peek("0", "256");
  // Offset 0 lies below the 0x100000 base, so every byte reads as FF.
  ASSERT_EQ(g_vextal.GetResponseValue(low, "dt", buffer, 1024), 0);
  EXPECT_EQ(std::string(buffer), std::string(512, 'F'));
  g_vextal.DestroyRequest(low);
  // A length of 64 is refused here, while 256 is served.
  QEL_REQUEST wrong = peek("0", "64");
  EXPECT_EQ(g_vextal.GetRequestStatus(wrong), devsim::kStatusBadParams);
  g_vextal.DestroyRequest(wrong);

  g_vextal.CloseDevice(dev);
  g_vextal.DestroyDeviceHandle(h);
  const std::string log = s.Log();
  EXPECT_NE(log.find("QEL_SetDeviceParam H"), std::string::npos);
  EXPECT_NE(log.find("0x2000A 20000"), std::string::npos) << log;
  EXPECT_NE(log.find("0x20005 \"127.0.0.1\""), std::string::npos) << log;
  EXPECT_NE(log.find("QEL_PushRequestParam R"), std::string::npos);
  // Named parameters appear in the log as name="value".
  EXPECT_NE(log.find("of=\"1048832\""), std::string::npos);
  EXPECT_EQ(log.find("MISUSE"), std::string::npos) << log;
}

// ---- libQuorinServiceLibrary ----------------------------------------------

TEST(Quorin, PortCommandsAndMemoryRetries) {
  Bind(MakerLibrary::Quorin);
  Session s(
      R"({"device":{"model":"QUORIN O","firmware":"1.10","header":["Ksi\u0119garnia","\u0141\u00f3d\u017a"],
                          "statusWord3":1,"lbserm":-25},
               "memory":{"size":1024,"patches":[{"offset":256,"hex":"5A"}]},
               "latencyMs":2,
               "faults":[{"function":"SVCRDMEM","key":256,"error":7,"count":2},
                         {"function":"SVCRDMEM","key":512,"answer":"short","count":1}]})");
  const char* text = nullptr;
  // Nothing works before the port is open.
  EXPECT_EQ(g_quorin.LBGETHDR(&text), devsim::kErrorPortNotOpen);
  // Closing a port that is not open must not stop the open that follows.
  g_quorin.Port_Close();
  // 9600 is 0x2580; with the two flags the log shows 0x90002580.
  ASSERT_EQ(g_quorin.Port_Open("COM3", 9600u | QSL_HANDSHAKE_HARDWARE | QSL_PARITY_EVEN), 0);

  QslCashRegisterStatus status{};
  ASSERT_EQ(g_quorin.GetStatus_CashRegister(&status), 0);
  // statusWord3 of the scenario lands in word[2].
  EXPECT_EQ(status.word[2], 1u);
  EXPECT_EQ(g_quorin.LBSERM(3), -25);
  ASSERT_EQ(g_quorin.LBGETHDR(&text), 0);
  // The header lines are joined by a newline; the literal is split so that d is not read as part
  // of the \xA2 escape.
  EXPECT_STREQ(text,
               "Ksi\x91garnia\n\x9C\xA2"
               "d\xA6");
  QslIdentity id{};
  ASSERT_EQ(g_quorin.LBIDRQ(&id), 0);
  EXPECT_STREQ(id.modelName, "QUORIN O");
  EXPECT_STREQ(id.version, "1.10");

  // Block 256 fails twice, then answers; block 512 is short once.
  EXPECT_EQ(g_quorin.SVCRDMEM(256, 256, &text), 7);
  EXPECT_EQ(g_quorin.SVCRDMEM(256, 256, &text), 7);
  ASSERT_EQ(g_quorin.SVCRDMEM(256, 256, &text), 0);
  // Byte 256 was patched to 5A; the rest reads FF.
  EXPECT_EQ(std::string(text).substr(0, 4), "5AFF");
  EXPECT_EQ(std::string(text).size(), 512u);
  ASSERT_EQ(g_quorin.SVCRDMEM(512, 256, &text), 0);
  // The short answer drops one byte's two digits: 510 instead of 512.
  EXPECT_EQ(std::string(text).size(), 510u);
  ASSERT_EQ(g_quorin.SVCRDMEM(512, 256, &text), 0);
  EXPECT_EQ(std::string(text).size(), 512u);
  g_quorin.Port_Close();
  g_quorin.Port_LoggingStop();

  const std::string log = s.Log();
  // Each call is logged with its arguments and, after ->, its result in hex.
  EXPECT_NE(log.find("Port_Open \"COM3\" 0x90002580 -> 0x0"), std::string::npos) << log;
  EXPECT_NE(log.find("SVCRDMEM 256 256 -> 0x7"), std::string::npos) << log;
  EXPECT_NE(log.find("SVCRDMEM 512 256 -> 0x0 fault answer short"), std::string::npos) << log;
  EXPECT_NE(log.find("Port_LoggingStop"), std::string::npos);
}

// A failed open leaves the port closed, so the status call still reports the port not open.
TEST(Quorin, PortOpenFault) {
  Bind(MakerLibrary::Quorin);
  Session s(R"({"faults":[{"function":"Port_Open","error":3}]})");
  EXPECT_EQ(g_quorin.Port_Open("COM9", 9600), 3);
  EXPECT_EQ(g_quorin.GetDeviceError(), 3);
  QslCashRegisterStatus status{};
  EXPECT_EQ(g_quorin.GetStatus_CashRegister(&status), devsim::kErrorPortNotOpen);
}

// ---- code pages -------------------------------------------------------------

TEST(DevsimText, Cp1250AgreesWithTheProgramsTable) {
  // Each byte from 0x80 up is mapped to Unicode by the program's table, then both simulator
  // conversions must agree with it.
  for (int b = 0x80; b < 0x100; ++b) {
    const wchar_t code = Cp1250ToUnicode(static_cast<unsigned char>(b));
    const std::string utf8(wxString(code).utf8_str());
    EXPECT_EQ(devsim::Utf8ToCp1250(utf8), std::string(1, static_cast<char>(b))) << std::hex << b;
    EXPECT_EQ(devsim::Cp1250ToUtf8(std::string(1, static_cast<char>(b))), utf8) << std::hex << b;
  }
  // A character with no Windows-1250 byte becomes '?'.
  EXPECT_EQ(devsim::Utf8ToCp1250(u8"€ x 中"), "\x80 x ?");  // euro; a CJK sign has no byte
  // A UTF-8 sequence cut short also becomes '?'.
  EXPECT_EQ(devsim::Utf8ToCp1250("a\xC3"), "a?");           // cut sequence
}

}  // namespace

namespace {

// Without DEVSIM_SCENARIO each staged library follows its demo scenario in
// stage/devsim/, so the staged installation reads every device family.
TEST(DemoScenarios, StagedLibrariesServeTheirDemoDevices) {
  // All three libraries are bound and the variables cleared, so each library follows its demo
  // scenario.
  Bind(MakerLibrary::Dunmar);
  Bind(MakerLibrary::Vextal);
  Bind(MakerLibrary::Quorin);
  unsetenv("DEVSIM_SCENARIO");
  unsetenv("DEVSIM_LOG");

  {
    DunmarDevice d;
    ASSERT_NE(d.device, nullptr);
    int status = -1;
    QEL_REQUEST unique = d.Single(QEL_CMD_UNIQUE_NUMBER, &status);
    EXPECT_EQ(status, 0);
    // The demo scenario's unique number.
    EXPECT_EQ(PopString(unique), "ZEL1234567");
    g_dunmar.DestroyRequest(unique);
    QEL_REQUEST record = g_dunmar.CreateRequest(d.device, QEL_CMD_RECORD);
    g_dunmar.PushRequestParamWord(record, 0);
    g_dunmar.PostRequest(record, 0);
    g_dunmar.WaitForRequestCompleted(record, 5000);
    EXPECT_EQ(g_dunmar.GetRequestStatus(record), 0);
    EXPECT_GE(g_dunmar.GetResponseValueCount(record), 6);
    g_dunmar.DestroyRequest(record);
  }
  {
    QEL_HANDLE h = g_vextal.CreateDeviceHandle(QEL_KIND_SERIAL);
    ASSERT_NE(h, nullptr);
    QEL_DEVICE dev = g_vextal.OpenDevice(h);
    ASSERT_NE(dev, nullptr);
    QEL_REQUEST sid = g_vextal.CreateRequest(dev, "sid");
    g_vextal.PostRequest(sid, 0);
    g_vextal.WaitForRequestCompleted(sid, 5000);
    char buffer[4096];
    ASSERT_EQ(g_vextal.GetResponseValue(sid, "nm", buffer, sizeof buffer), 0);
    EXPECT_STRNE(buffer, "");
    g_vextal.DestroyRequest(sid);
    g_vextal.CloseDevice(dev);
    g_vextal.DestroyDeviceHandle(h);
  }
  {
    ASSERT_EQ(g_quorin.Port_Open("COM1", 9600), 0);
    const char* header = nullptr;
    ASSERT_EQ(g_quorin.LBGETHDR(&header), 0);
    EXPECT_STRNE(header, "");
    ASSERT_EQ(g_quorin.SVCRDMEM(0, 256, &header), 0);
    // 256 bytes come back as 512 hex digits.
    EXPECT_EQ(std::string(header).size(), 512u);
    g_quorin.Port_Close();
  }
}

}  // namespace
