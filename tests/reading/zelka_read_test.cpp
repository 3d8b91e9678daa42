// Reading a record device against the simulated libdunmar.so: the opening
// from the connection entry, single requests and their shared retries, the
// pipelined block read with re-posting, time-outs on the virtual clock,
// cancel, the device's own record statuses and the question after them.
// Every read ends with the call log showing each request destroyed.
#include "reading_fixture.h"
#include "requestreader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace readingtest;

namespace {

// Builds one record of type 2 with three fields: V equal to the index, L 123456 and N "2830". The
// full read below checks exactly these values on index 100, so changing them here means changing
// that test as well.
std::string Record(int index, const std::string& date = "2024-01-02 21:05") {
  return "{\"index\": " + std::to_string(index) + ", \"type\": 2, \"date\": \"" + date +
         "\", \"fields\": [[\"V\", " + std::to_string(index) + "], [\"L\", 123456], [\"N\", \"2830\"]]}";
}

// Joins records with ", " and no leading separator. An empty vector gives an empty string, which
// Scenario turns into an empty "records" array.
std::string Records(const std::vector<int>& indexes) {
  std::string out;
  for (int i : indexes) out += (out.empty() ? "" : ", ") + Record(i);
  return out;
}

// A register with a header, a unique number, `records` (JSON objects, comma
// separated) and `faults` (JSON objects, comma separated).
std::string Scenario(const std::string& records, const std::string& faults = "",
                     const std::string& extra = "", int idleStepMs = 10) {
  // `extra` is pasted directly in front of "latencyMs", so it must be empty or end with a comma.
  // The padded first header line with attribute 1 is what the reads expect back as "&c" plus the
  // trimmed text. The error table maps the status texts that the tests compare against
  // GetErrorText.
  return std::string(u8"{\"device\": {\"uniqueNumber\": \"ZEL0001\", \"modelCode\": 17, \"header\": [") +
         u8"{\"attribute\": 1, \"text\": \"  Sklep \\\"Pod Lipą\\\"  \"}, \"ul. Długa 12\"]}," +
         "\"records\": [" + records + "], \"faults\": [" + faults + "]," +
         u8"\"errors\": {\"0x123456\": \"Błąd testowy\", \"0x2222\": \"Port zajęty\", \"0x4242\": \"Brak "
         u8"pamięci\"}," +
         extra + "\"latencyMs\": 30, \"idleStepMs\": " + std::to_string(idleStepMs) + "}";
}

// Keeps the stored order of GetRecords, so comparing against a vector checks both which records
// are present and that they are sorted.
std::vector<int> Indexes(const DevZelka& device) {
  std::vector<int> out;
  for (const FMRecord& r : device.GetRecords()) out.push_back(r.memIdx);
  return out;
}

// Posts of `command` (of its `key` when given) in the call log.
int Posts(const SimSession& session, const std::string& command, int key = -1) {
  // Without a key, this is a plain substring count, so "405" covers every key.
  if (key < 0) return session.CountLines({"QEL_PostRequest", "cmd " + command});
  const std::string what = "cmd " + command + " key " + std::to_string(key);
  std::istringstream in(session.Log());
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    const size_t at = line.find(what);
    if (line.find("QEL_PostRequest") == std::string::npos || at == std::string::npos) continue;
    const size_t end = at + what.size();
    // With a key, the match must end the line or be followed by a space. For example, "cmd 405 key
    // 7" is found inside "cmd 405 key 70", but the next character is '0', so that line is not
    // counted as a post of key 7.
    if (end == line.size() || line[end] == ' ') ++n;
  }
  return n;
}

// These texts are compared exactly. kModelLost differs from kHeaderLost by a double space, and
// that double space must stay.
const char* kHeaderLost = u8"Utrata komunikacji z urządzeniem lub błędny wybór urządzenia.";
const char* kUniqueLost = u8"Utrata komunikacji z urządzeniem.";
const char* kModelLost = u8"Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia.";

}  // namespace

// The expected values follow one rule: 5000 ms plus 5000 for each whole doubling in 9600 divided
// by the speed. For example, 2400 gives 9600 / 2400 = 4, log2 2, so 15000; and 7200 gives 9600 /
// 7200 = 1, so 5000. Depth is 10 from 19200 upward and 3 otherwise, including every fallback to
// 9600.
TEST(RequestPacing, FromSerialSpeed) {
  struct Case {
    const char* params;
    int timeoutMs;
    int depth;
  } cases[] = {
      {"COM1,115200,8,N,1,H,", 5000, 10},
      {"COM1,19200,8,N,1,N,", 5000, 10},
      {"COM1,9600,8,N,1,N,", 5000, 3},
      {"COM1,7200,8,N,1,N,", 5000, 3},
      {"COM1,4800,8,N,1,N,", 10000, 3},
      {"COM1,2400,8,N,1,N,", 15000, 3},
      {"COM1,1200,8,N,1,N,", 20000, 3},
      {"COM1;2400;8", 15000, 3},       // ';' splits too
      {"COM1", 5000, 3},               // only the port: 9600
      {"COM1,,115200", 5000, 3},       // empty second piece: 9600
      {"COM1,fast,8", 5000, 3},        // not a number: 9600
      {"COM1,0,8", 5000, 3},           // below 1: 9600
      {"COM1,-2400,8", 5000, 3},       // below 1: 9600
      {"COM1,1,8", 70000, 3},          // 9600 / 1 = 9600, log2 13
      {"192.168.1.10:6001", 5000, 3},  // a TCP/IP text read as serial
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const RequestPacing p = PacingFromSerialParams(c.params);
    EXPECT_EQ(p.timeoutMs, c.timeoutMs);
    EXPECT_EQ(p.depth, c.depth);
  }
}

TEST(ZelkaRead, FullReadWithLatencyGivesEveryRecordInIndexOrder) {
  const std::string raw =
      // N = 6: a record without fields.
      "{\"index\": 3, \"values\": [[\"V\", 5], [\"B\", 2], [\"B\", 1], [\"V\", 2024], [\"B\", 8], [\"B\", "
      "0]]},"
      // An unknown letter: the record is kept without that value.
      "{\"index\": 4, \"type\": 9, \"date\": \"2024-02-29 23:59\", \"fields\": [[\"B\", 200], [\"X\", 5]]},"
      u8"{\"index\": 5, \"type\": 7, \"date\": \"2030-12-31 00:00\", \"fields\": [[\"S\", \"Żółty ser\"], "
      "[\"L\", 4294967295], [\"V\", 65535], [\"N\", \"-12,50\"]]}";
  // The reversed completion order makes answers arrive out of posting order, so the sorted result
  // shows that the reader orders records by index rather than by arrival.
  SimSession session(
      Scenario(Records({1840, 0, 2, 1, 100, 1839}) + "," + raw, "", "\"completionOrder\": \"reversed\","));
  RecordingMonitor monitor;
  int rc = -99;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);

  EXPECT_EQ(rc, 0) << Utf8(device->GetErrorText());
  // Index 100 is the seventh entry here, which is why the field checks below use position 6.
  EXPECT_EQ(Indexes(*device), (std::vector<int>{0, 1, 2, 3, 4, 5, 100, 1839, 1840}));
  EXPECT_EQ(Utf8(device->GetUniqueNumber()), "ZEL0001");
  EXPECT_EQ(Utf8(device->GetHeaderText()), u8"&cSklep \"Pod Lipą\"\n&cul. Długa 12");
  EXPECT_EQ(device->GetDamagedCount(), 0);

  const FMRecord& r100 = device->GetRecords()[6];
  EXPECT_EQ(r100.type, 2);
  EXPECT_EQ(Utf8(r100.date.DateText() + " " + r100.date.TimeTextSeconds()), "2024-01-02 21:05:00");
  ASSERT_EQ(r100.fields.size(), 3u);
  EXPECT_EQ(r100.fields[0].type, 'V');
  EXPECT_EQ(r100.fields[0].ivalue, 100);
  EXPECT_EQ(r100.fields[1].type, 'L');
  EXPECT_EQ(r100.fields[1].ivalue, 123456);
  EXPECT_EQ(r100.fields[2].type, 'N');
  EXPECT_EQ(Utf8(r100.fields[2].svalue), "2830");

  const std::vector<FMRecord>& r = device->GetRecords();
  // Index 3 comes from raw values, not fields. The test expects type 5 and an empty field list for
  // it.
  EXPECT_TRUE(r[3].fields.empty());
  EXPECT_EQ(r[3].type, 5);
  ASSERT_EQ(r[4].fields.size(), 1u);
  EXPECT_EQ(r[4].fields[0].ivalue, 200);
  EXPECT_EQ(Utf8(r[4].date.DateText()), "2024-02-29");
  ASSERT_EQ(r[5].fields.size(), 4u);
  EXPECT_EQ(Utf8(r[5].fields[0].svalue), u8"Żółty ser");
  // The L value 4294967295 is expected back as -1 in ivalue.
  EXPECT_EQ(r[5].fields[1].ivalue, -1);
  EXPECT_EQ(r[5].fields[2].ivalue, 65535);
  EXPECT_EQ(Utf8(r[5].fields[3].svalue), "-12,50");

  EXPECT_EQ(monitor.started, 1);
  EXPECT_EQ(monitor.finished, 1);
  ASSERT_FALSE(monitor.progress.empty());
  EXPECT_EQ(monitor.progress.back(), 100);
  // Progress may repeat a value but must never go back.
  for (size_t i = 1; i < monitor.progress.size(); ++i)
    EXPECT_GE(monitor.progress[i], monitor.progress[i - 1]);
  EXPECT_TRUE(monitor.questions.empty());
  // Every index was asked once: the absent ones answered "no record".
  EXPECT_EQ(Posts(session, "405"), 1841);
  ExpectNoLeak(session);
}

// Serial entries are expected to create handle kind 1 and TCP/IP entries kind 3. Only the serial
// text goes to 0x20001; host and port go to 0x20005 and 0x20006. The RTS/CTS flag rewrites only
// the H handshake letter to R, and N and S stay as they are.
TEST(ZelkaRead, ConnectionTextReachesTheLibrary) {
  struct Case {
    const char* story;
    DeviceDesc entry;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"RTS/CTS only: H becomes R",
       SerialEntry("COM1,115200,8,N,1,H,", FLAG_RTSCTS_ONLY),
       {"QEL_CreateDeviceHandle 1 -> H", "0x20001 \"COM1,115200,8,N,1,R,\""},
       {"0x20005", "0x20006"}},
      {"without the flag H stays",
       SerialEntry("COM1,115200,8,N,1,H,"),
       {"0x20001 \"COM1,115200,8,N,1,H,\""},
       {}},
      {"N stays",
       SerialEntry("COM2,9600,7,E,2,N,", FLAG_RTSCTS_ONLY),
       {"0x20001 \"COM2,9600,7,E,2,N,\""},
       {}},
      {"S stays",
       SerialEntry("COM2,9600,8,O,1,S,", FLAG_RTSCTS_ONLY),
       {"0x20001 \"COM2,9600,8,O,1,S,\""},
       {}},
      {"host and port",
       TcpEntry("192.168.1.10:6001"),
       {"QEL_CreateDeviceHandle 3 -> H", "0x20005 \"192.168.1.10\"", "0x20006 \"6001\""},
       {"0x20001"}},
      {"host only", TcpEntry("kasa.local"), {"0x20005 \"kasa.local\""}, {"0x20006", "0x20001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The device refuses to open: the read ends right after the parameters.
    SimSession session(Scenario("", "{\"function\": \"QEL_OpenDevice\", \"error\": \"0x2222\"}"));
    RecordingMonitor monitor;
    int rc = 0;
    auto device = ReadZelka(c.entry, monitor, &rc);
    EXPECT_EQ(rc, 0x2222);
    EXPECT_EQ(Utf8(device->GetErrorText()), u8"Port zajęty");
    for (const std::string& p : c.present) EXPECT_EQ(session.CountLines({p}), 1) << p;
    for (const std::string& p : c.absent) EXPECT_EQ(session.CountLines({p}), 0) << p;
    // The handle is destroyed even though the open failed.
    EXPECT_EQ(session.CountLines({"QEL_DestroyDeviceHandle H"}), 1);
    EXPECT_EQ(monitor.started, 1);
    EXPECT_EQ(monitor.finished, 1);
  }
}

// The three single requests wait with the time-out derived from the speed. The block read never
// asks for more than `depth` requests to be in flight.
TEST(ZelkaRead, SpeedSetsTimeOutAndDepth) {
  struct Case {
    const char* params;
    const char* wait;  // the time-out given with the single requests
    int depth;
  } cases[] = {{"COM1,2400,8,N,1,N,", " 15000 ->", 3}, {"COM1,115200,8,N,1,N,", " 5000 ->", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    SimSession session(Scenario(Records({0, 1, 2})));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = ReadZelka(SerialEntry(c.params), monitor, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(session.CountLines({"QEL_WaitForRequestCompleted", c.wait}), 3);
    // Posting stops at the depth: the count asked never exceeds it.
    EXPECT_GT(session.CountLines({"QEL_GetRequestCount", "-> " + std::to_string(c.depth)}), 0);
    EXPECT_EQ(session.CountLines({"QEL_GetRequestCount", "-> " + std::to_string(c.depth + 1)}), 0);
  }
}

// A failed handle creation carries no library code, so the result is -1. The monitor is still
// started and finished once.
TEST(ZelkaRead, NoDeviceHandle) {
  SimSession session(Scenario("", "{\"function\": \"QEL_CreateDeviceHandle\"}"));
  RecordingMonitor monitor;
  int rc = 0;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(Utf8(device->GetErrorText()), u8"Nie można utworzyć urządzenia");
  EXPECT_EQ(monitor.started, 1);
  EXPECT_EQ(monitor.finished, 1);
}

// Single requests draw on one budget of five repetitions. Five header failures give six posts and
// still succeed. Three header failures plus three unique-number failures exhaust the budget at the
// unique number. Creation failures have their own path: two failures still succeed, while
// permanent ones return the library's own code and text.
TEST(ZelkaRead, SingleRequestsShareFiveRepetitions) {
  struct Case {
    const char* story;
    std::string faults;
    std::string extra;
    int rc;
    const char* text;
  } cases[] = {
      {"the header fails five times: sent six times", "{\"command\": 18, \"status\": \"0x99\", \"count\": 5}",
       "", 0, ""},
      {"the header fails six times", "{\"command\": 18, \"status\": \"0x99\", \"count\": 6}", "", -3,
       kHeaderLost},
      {"three and three failures exhaust the shared budget at the unique number",
       "{\"command\": 18, \"status\": \"0x99\", \"count\": 3}, {\"command\": 406, \"status\": \"0x99\", "
       "\"count\": 3}",
       "", -3, kUniqueLost},
      {"the model request never answers", "{\"command\": 501, \"hang\": true}", "", -3, kModelLost},
      {"the model answer lacks its value", "", "\"device\": {\"modelCode\": -1},", -3, kModelLost},
      {"the header request cannot be created twice: two tries",
       "{\"function\": \"QEL_CreateRequest\", \"command\": 18, \"error\": \"0x4242\", \"count\": 2}", "", 0,
       ""},
      {"the header request can never be created",
       "{\"function\": \"QEL_CreateRequest\", \"command\": 18, \"error\": \"0x4242\"}", "", 0x4242,
       u8"Brak pamięci"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    std::string scenario = Scenario(Records({0}), c.faults);
    if (!c.extra.empty()) {
      // A non-empty `extra` replaces the whole scenario with a minimal one without faults, so its
      // device object alone decides the model answer.
      scenario = std::string("{") + c.extra + "\"records\": [" + Records({0}) + "], \"latencyMs\": 5}";
    }
    SimSession session(scenario);
    RecordingMonitor monitor;
    int rc = -99;
    auto device = ReadZelka(SerialEntry(), monitor, &rc);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    if (c.rc == 0) {
      EXPECT_EQ(Indexes(*device), std::vector<int>{0});
    }
    ExpectNoLeak(session);
  }
  {
    // Repeats the five-failure case to show the sixth post and the header text that survives it.
    SimSession session(Scenario(Records({0}), "{\"command\": 18, \"status\": \"0x99\", \"count\": 5}"));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = ReadZelka(SerialEntry(), monitor, &rc);
    EXPECT_EQ(Posts(session, "18"), 6);
    EXPECT_EQ(Utf8(device->GetHeaderText()), u8"&cSklep \"Pod Lipą\"\n&cul. Długa 12");
  }
}

// Each block key gets at most five posts. A status failure on the fifth post ends the read with
// that status. A request that never completes ends with 0x10003 on the virtual clock. Creation
// failures happen before any post, so that case logs only one post of key 7.
TEST(ZelkaRead, BlockRetriesAndTimeOuts) {
  struct Case {
    const char* story;
    std::string fault;
    int rc;
    const char* text;
    int postsOfSeven;
  } cases[] = {
      {"fails four times, then answers",
       "{\"command\": 405, \"key\": 7, \"status\": \"0x123456\", \"count\": 4}", 0, "", 5},
      {"fails five times: the read ends with its status",
       "{\"command\": 405, \"key\": 7, \"status\": \"0x123456\", \"count\": 5}", 0x123456, u8"Błąd testowy",
       5},
      {"pending beyond the time-out four times, then answers",
       "{\"command\": 405, \"key\": 7, \"hang\": true, \"count\": 4}", 0, "", 5},
      {"never completes: time-out on the virtual clock", "{\"command\": 405, \"key\": 7, \"hang\": true}",
       0x10003, u8"Przekroczony czas oczekiwania na odpowiedź urządzenia", 5},
      {"its request cannot be created three times",
       "{\"function\": \"QEL_CreateRequest\", \"command\": 405, "
       "\"error\": \"0x4242\", \"count\": 3}",
       0, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    SimSession session(Scenario(Records({6, 7, 8}), c.fault));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = ReadZelka(SerialEntry(), monitor, &rc);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    // This counts only key 7, not keys 70 and above, thanks to the boundary check in Posts.
    EXPECT_EQ(Posts(session, "405", 7), c.postsOfSeven);
    if (c.rc == 0) {
      EXPECT_EQ(Indexes(*device), (std::vector<int>{6, 7, 8}));
    } else {
      // The records read before the failure stay.
      for (int i : Indexes(*device)) EXPECT_NE(i, 7);
    }
    ExpectNoLeak(session);
  }
}

// The five logged creations returning null show the same repetition limit applied to creating
// block requests. The read then ends with the library's own code.
TEST(ZelkaRead, RequestsThatCanNeverBeCreatedEndTheRead) {
  SimSession session(Scenario(
      Records({0}), "{\"function\": \"QEL_CreateRequest\", \"command\": 405, \"error\": \"0x4242\"}"));
  RecordingMonitor monitor;
  int rc = -99;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);
  EXPECT_EQ(rc, 0x4242);
  EXPECT_EQ(Utf8(device->GetErrorText()), u8"Brak pamięci");
  EXPECT_EQ(session.CountLines({"QEL_CreateRequest", " 405 -> null"}), 5);
  ExpectNoLeak(session);
}

// An idle step of 1 ms keeps the virtual clock slow. Together with the hanging key 50, that keeps
// the block loop running when the monitor cancels at progress 1.
TEST(ZelkaRead, CancelInTheMiddleEndsWithTheCancelCodeAndNoLeak) {
  // Index 50 never answers and the virtual clock creeps, so the read is
  // still in its block loop when the cancel arrives.
  SimSession session(
      Scenario(Records({0, 1, 2, 60, 70}), "{\"command\": 405, \"key\": 50, \"hang\": true}", "", 1));
  RecordingMonitor monitor;
  monitor.cancelAtProgress = 1;  // the block read is under way
  ReadTiming timing;
  timing.pollMs = 5;
  timing.passSleepMs = 1;
  int rc = 0;
  auto device = ReadZelka(SerialEntry(), monitor, &rc, timing);
  // A cancel returns -4 and the cancel text, yet the session still shows every request destroyed.
  EXPECT_EQ(rc, -4);
  EXPECT_EQ(Utf8(device->GetErrorText()), u8"Przerwano na życzenie użytkownika.");
  EXPECT_EQ(monitor.finished, 1);
  EXPECT_GT(session.CountLines({"QEL_PostRequest", "cmd 405"}), 0);
  ExpectNoLeak(session);
}

// Keys 3, 4 and 5 with the first status count as damaged and give the 3 in the question. Key 7
// with the other status is skipped: it is not counted and leaves no record. Neither status is
// retried, so each key is posted once.
TEST(ZelkaRead, DamagedAndSkippedRecords) {
  const std::string faults =
      "{\"command\": 405, \"key\": 3, \"status\": \"0x430033\"}, {\"command\": 405, \"key\": 4, \"status\": "
      "\"0x430033\"}, {\"command\": 405, \"key\": 5, \"status\": \"0x430033\"}, {\"command\": 405, \"key\": "
      "7, "
      "\"status\": \"0x430404\"}";
  const wxString question = wxString::FromUTF8(
      u8"W trakcie odczytu danych napotkano 3 uszkodzone/ych rekordów w pamięci fiskalnej. Czy kontynuować?");
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "Yes" : "No");
    SimSession session(Scenario(Records({1, 3, 4, 5, 7, 8}), faults));
    RecordingMonitor monitor;
    monitor.answer = answer;
    int rc = -99;
    auto device = ReadZelka(SerialEntry(), monitor, &rc);
    EXPECT_EQ(device->GetDamagedCount(), 3);
    ASSERT_EQ(monitor.questions.size(), 1u);
    EXPECT_EQ(monitor.questions[0], question);
    // Answering No turns a successful read into the cancel result -4. Answering Yes leaves it at
    // 0.
    EXPECT_EQ(rc, answer ? 0 : -4);
    EXPECT_EQ(Utf8(device->GetErrorText()), answer ? "" : u8"Przerwano na życzenie użytkownika.");
    // Damaged and skipped indexes are asked once each and leave no record.
    EXPECT_EQ(Indexes(*device), (std::vector<int>{1, 8}));
    EXPECT_EQ(Posts(session, "405", 3), 1);
    EXPECT_EQ(Posts(session, "405", 7), 1);
    ExpectNoLeak(session);
  }
}

// The question about damaged records is still asked when another key has failed the read.
// Answering Yes leaves the failure's status as the result.
TEST(ZelkaRead, QuestionAlsoAfterAFailedRead) {
  SimSession session(Scenario(Records({1, 2}),
                              "{\"command\": 405, \"key\": 2, \"status\": \"0x430033\"}, "
                              "{\"command\": 405, \"key\": 1, \"status\": \"0x123456\"}"));
  RecordingMonitor monitor;
  monitor.answer = true;
  int rc = -99;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);
  EXPECT_EQ(monitor.questions.size(), 1u);
  EXPECT_EQ(rc, 0x123456);  // Yes keeps the read's own failure
}

// Year 1999, month 13, month 0, 30 February and a raw record are all expected to count as damaged.
// That makes five, and only index 1 is kept.
TEST(ZelkaRead, AnswersWithoutAValidDateCountAsDamaged) {
  const std::string records = Record(1) + "," + Record(2, "1999-12-31 10:00") + "," +
                              Record(3, "2024-13-01 10:00") + "," + Record(4, "2024-00-10 10:00") + "," +
                              Record(5, "2024-02-30 10:00") + "," +
                              "{\"index\": 6, \"values\": [[\"V\", 5], [\"B\", 2]]}";
  SimSession session(Scenario(records));
  RecordingMonitor monitor;
  monitor.answer = true;
  int rc = -99;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(device->GetDamagedCount(), 5);
  EXPECT_EQ(Indexes(*device), std::vector<int>{1});
  ExpectNoLeak(session);
}

// A device that has never been read reports work mode -1, no fiscalisation date and no reports.
// The failed report still copies the header into the request and leaves the existing lines
// untouched.
TEST(ZelkaDevice, QueriesAndReportHook) {
  UseStagedLibraries();
  DevZelka device(SerialEntry(), 1);
  EXPECT_EQ(device.GetProtocolKind(), PROTO_CASH);
  EXPECT_EQ(device.GetWorkMode(), -1);
  EXPECT_FALSE(device.GetFiscalisationDate().IsSet());
  EXPECT_EQ(device.GetReportCount(), 0);
  // The report builder's refusal becomes the error text; the request gets
  // the device header either way.
  wxArrayString lines;
  lines.Add("kept");
  ReportRequest request;
  EXPECT_EQ(device.BuildReport(&lines, &request), kReportFailed);
  EXPECT_FALSE(device.GetErrorText().empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(request.deviceHeader, device.GetHeaderText());
}

TEST(ZelkaDevice, ReadsOnlyOnce) {
  SimSession session(Scenario(Records({0})));
  RecordingMonitor monitor;
  int rc = -99;
  auto device = ReadZelka(SerialEntry(), monitor, &rc);
  EXPECT_EQ(rc, 0);
  RecordingMonitor again;
  // A second read on the same device returns -1 without starting the monitor.
  EXPECT_EQ(device->ReadWith(SerialEntry(), again), -1);
  EXPECT_EQ(again.started, 0);
}
