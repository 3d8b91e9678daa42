// Golden reports of tests/golden/zelka: every scenario's record file is made
// with the record-file writer, loaded and reported through the report
// runner's code path, and compared line by line with expected.txt (result,
// error text and title with expected.json). The same memory read through
// the device simulator, and that read saved and loaded again, must give the
// same report.
#include "clock.h"
#include "golden_support.h"
#include "reading_fixture.h"
#include "recordsource.h"
#include "reportrunner.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <wx/dir.h>

#include <cstdlib>
#include <string>
#include <vector>

using goldentest::IntMember;
using goldentest::Member;
using goldentest::ReadText;
using goldentest::Utf8;

namespace {

std::string GoldenDir() { return testsupport::SourceDir() + "/tests/golden/zelka"; }

std::vector<std::string> Scenarios() { return goldentest::ScenarioNames(GoldenDir(), "request.json"); }

struct Expected {
  int result = 0;
  std::string errorText;
  std::string title;
  std::vector<std::string> lines;
};

Expected LoadExpected(const std::string& dir) {
  Expected e;
  rapidjson::Document doc;
  const std::string json = ReadText(dir + "/expected.json");
  doc.Parse(json.c_str());
  EXPECT_TRUE(doc.IsObject()) << dir;
  if (doc.IsObject()) {
    e.result = IntMember(doc, "result", 0);
    e.errorText = Member(doc, "errorText");
    e.title = Member(doc, "title");
  }
  e.lines = goldentest::SplitLines(ReadText(dir + "/expected.txt"));
  return e;
}

void Compare(const Expected& e, const RunResult& r) {
  EXPECT_EQ(e.result, r.code);
  EXPECT_EQ(e.errorText, Utf8(r.errorText));
  EXPECT_EQ(e.title, Utf8(r.title));
  const std::vector<std::string> lines = goldentest::Utf8Lines(r.lines);
  goldentest::ExpectSameLines(e.lines, lines);
  EXPECT_EQ(e.lines.size(), lines.size());
}

// request.json as the runner's options (the data path is set by the caller).
RunOptions LoadRequest(const std::string& dir) {
  RunOptions options;
  rapidjson::Document doc;
  doc.Parse(ReadText(dir + "/request.json").c_str());
  EXPECT_TRUE(doc.IsObject()) << dir;
  if (!doc.IsObject()) return options;
  const bool detailed = (IntMember(doc, "detailedValue", 0) & 1) != 0;
  if (IntMember(doc, "kindValue", 0) == 1) {
    EXPECT_TRUE(RequestByDates(options.request, wxString::FromUTF8(Member(doc, "from").substr(0, 10).c_str()),
                               wxString::FromUTF8(Member(doc, "to").substr(0, 10).c_str()), detailed));
  } else {
    EXPECT_TRUE(RequestByNumbers(options.request, IntMember(doc, "fromNumber", -1),
                                 IntMember(doc, "toNumber", -1), detailed));
  }
  options.device.className = wxString::FromUTF8(Member(doc, "className").c_str());
  EXPECT_TRUE(ParseFlags(wxString::FromUTF8(Member(doc, "flagsValue").c_str()), options.device.flags));
  options.now = ParseNow(wxString::FromUTF8(Member(doc, "now").c_str()));
  EXPECT_TRUE(options.now.IsValid());
  return options;
}

RunResult RunWithRunner(const RunOptions& options) {
  RunResult result;
  wxString error;
  EXPECT_TRUE(RunReport(options, result, error)) << Utf8(error);
  return result;
}

// The record file made by the writer; its path.
std::string WriteRecordFile(const std::string& dir, const testsupport::TempDir& out) {
  const char* python = std::getenv("RECORDREPORT_PYTHON");
  const std::string command = std::string(python != nullptr ? python : "python3") + " '" +
                              testsupport::SourceDir() + "/tools/recordfile_gen/recordfile_gen.py' '" + dir +
                              "/records.json' '" + out.path() + "'";
  std::string output;
  EXPECT_EQ(0, testsupport::RunCommand(command + " 2>&1", &output)) << output;
  wxDir files(wxString::FromUTF8(out.path().c_str()));
  wxString name;
  EXPECT_TRUE(files.GetFirst(&name, "*.fm", wxDIR_FILES));
  return out.path() + "/" + Utf8(name);
}

// The simulator scenario of a record description: the records as they are
// (index from memidx, the date without seconds), the unique number and the
// header lines.
std::string SimulatorScenario(const std::string& recordsJson) {
  rapidjson::Document in;
  in.Parse(recordsJson.c_str());
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("device");
  w.StartObject();
  w.Key("uniqueNumber");
  w.String(in["uniq"].GetString());
  w.Key("modelCode");
  w.Int(17);
  w.Key("header");
  w.StartArray();
  if (in.HasMember("header")) {
    for (const auto& h : in["header"].GetArray()) w.String(h.GetString());
  }
  w.EndArray();
  w.EndObject();
  w.Key("records");
  w.StartArray();
  for (const auto& r : in["records"].GetArray()) {
    w.StartObject();
    w.Key("index");
    w.Int(r["memidx"].GetInt());
    w.Key("type");
    w.Int(r["type"].GetInt());
    w.Key("date");
    const std::string date = r["date"].GetString();
    w.String(date.substr(0, 16).c_str());
    w.Key("fields");
    r["fields"].Accept(w);
    w.EndObject();
  }
  w.EndArray();
  w.Key("latencyMs");
  w.Int(5);
  w.Key("idleStepMs");
  w.Int(10);
  w.EndObject();
  return buffer.GetString();
}

class GoldenReport : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { dir_ = GoldenDir() + "/" + GetParam(); }
  std::string dir_;
};

TEST_P(GoldenReport, FromTheRecordFile) {
  RunOptions options = LoadRequest(dir_);
  testsupport::TempDir out;
  options.dataPath = wxString::FromUTF8(WriteRecordFile(dir_, out).c_str());
  Compare(LoadExpected(dir_), RunWithRunner(options));
}

TEST_P(GoldenReport, AfterASimulatedReadAndAfterSaveAndLoad) {
  RunOptions options = LoadRequest(dir_);
  const Expected expected = LoadExpected(dir_);
  readingtest::SimSession session(SimulatorScenario(ReadText(dir_ + "/records.json")));
  DeviceDesc entry = readingtest::SerialEntry("COM1,115200,8,N,1,H,", options.device.flags);
  entry.className = options.device.className;
  readingtest::RecordingMonitor monitor;
  int readResult = -1;
  std::unique_ptr<DevZelka> device = readingtest::ReadZelka(entry, monitor, &readResult);
  ASSERT_EQ(0, readResult) << Utf8(device->GetErrorText());
  {
    SCOPED_TRACE("after the read");
    ReportRequest request(options.request);
    RunResult result;
    ClockSetFixed(options.now);
    result.code = BuildDeviceReport(*device, result.lines, request, result.errorText);
    ClockReset();
    if (result.code == 0) result.title = request.title;
    Compare(expected, result);
  }

  testsupport::TempDir saved;
  ASSERT_EQ(0, device->Save(wxString::FromUTF8(saved.path().c_str()), false));
  options.dataPath =
      wxString::FromUTF8((saved.path() + "/" + Utf8(device->GetUniqueNumber()) + ".fm").c_str());
  SCOPED_TRACE("after save and load");
  Compare(expected, RunWithRunner(options));
}

INSTANTIATE_TEST_SUITE_P(Zelka, GoldenReport, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenReports, ScenariosArePresent) { EXPECT_FALSE(Scenarios().empty()); }

}  // namespace
