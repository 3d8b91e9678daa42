// Golden reports of tests/golden/zelka: every scenario's record file is made
// with the record-file writer, loaded and reported as the report program
// does (the device object for the scenario's catalogue class from the device
// factory over the demo catalogue, its load, its report operation with "now"
// fixed), and compared line by line with expected.txt (result, error text
// and title with expected.json). The same memory read through the device
// simulator, and that read saved and loaded again, must give the same
// report.
#include "devicefactory.h"
#include "golden_report.h"
#include "golden_support.h"
#include "reading_fixture.h"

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

void Compare(const Expected& e, const goldentest::BuiltReport& r) {
  EXPECT_EQ(e.result, r.code);
  EXPECT_EQ(e.errorText, Utf8(r.errorText));
  EXPECT_EQ(e.title, Utf8(r.title));
  const std::vector<std::string> lines = goldentest::Utf8Lines(r.lines);
  goldentest::ExpectSameLines(e.lines, lines);
  EXPECT_EQ(e.lines.size(), lines.size());
}

// A scenario's request.json: the catalogue entry, the report request and
// "now".
struct Scenario {
  DeviceDesc entry;
  ReportRequest request;
  wxDateTime now;
};

Scenario LoadRequest(const std::string& dir) {
  Scenario scenario;
  rapidjson::Document doc;
  doc.Parse(ReadText(dir + "/request.json").c_str());
  EXPECT_TRUE(doc.IsObject()) << dir;
  if (!doc.IsObject()) return scenario;
  const bool detailed = (IntMember(doc, "detailedValue", 0) & 1) != 0;
  if (IntMember(doc, "kindValue", 0) == 1) {
    CalendarDay from, to;
    EXPECT_TRUE(goldentest::ParseDay(Member(doc, "from"), from));
    EXPECT_TRUE(goldentest::ParseDay(Member(doc, "to"), to));
    EXPECT_TRUE(RequestByDates(scenario.request, from, to, detailed));
  } else {
    scenario.request =
        RequestByNumbers(IntMember(doc, "fromNumber", -1), IntMember(doc, "toNumber", -1), detailed);
  }
  scenario.entry.className = wxString::FromUTF8(Member(doc, "className").c_str());
  EXPECT_TRUE(
      DeviceFlagsFromText(wxString::FromUTF8(Member(doc, "flagsValue").c_str()), scenario.entry.flags));
  scenario.now = goldentest::ParseLocalTime(Member(doc, "now"));
  EXPECT_TRUE(scenario.now.IsValid());
  return scenario;
}

// A device for the scenario's catalogue class, from the factory.
std::unique_ptr<BaseDevice> MakeDevice(const DeviceDesc& entry, DeviceMode mode) {
  wxString error;
  std::unique_ptr<BaseDevice> device = CreateCatalogueDevice(goldentest::DemoCatalogue(), entry, mode, error);
  EXPECT_TRUE(device) << Utf8(error);
  return device;
}

// The report of a data file loaded by a device of the scenario's class.
goldentest::BuiltReport ReportOfFile(const Scenario& scenario, const std::string& path) {
  std::unique_ptr<BaseDevice> device = MakeDevice(scenario.entry, DeviceMode::kFile);
  if (!device) return goldentest::BuiltReport();
  EXPECT_EQ(0, device->Load(wxString::FromUTF8(path.c_str()))) << path;
  return goldentest::BuildReportAt(*device, scenario.request, scenario.now);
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
  const Scenario scenario = LoadRequest(dir_);
  testsupport::TempDir out;
  Compare(LoadExpected(dir_), ReportOfFile(scenario, WriteRecordFile(dir_, out)));
}

TEST_P(GoldenReport, AfterASimulatedReadAndAfterSaveAndLoad) {
  const Scenario scenario = LoadRequest(dir_);
  const Expected expected = LoadExpected(dir_);
  readingtest::SimSession session(SimulatorScenario(ReadText(dir_ + "/records.json")));
  DeviceDesc entry = readingtest::SerialEntry("COM1,115200,8,N,1,H,", scenario.entry.flags);
  entry.className = scenario.entry.className;
  readingtest::UseStagedLibraries();
  std::unique_ptr<BaseDevice> device = MakeDevice(entry, DeviceMode::kRead);
  ASSERT_TRUE(device);
  ASSERT_NE(dynamic_cast<DevZelka*>(device.get()), nullptr);
  device->SetReadTiming(readingtest::FastTiming());
  readingtest::RecordingMonitor monitor;
  const int readResult = device->ReadWith(entry, monitor);
  ASSERT_EQ(0, readResult) << Utf8(device->GetErrorText());
  {
    SCOPED_TRACE("after the read");
    Compare(expected, goldentest::BuildReportAt(*device, scenario.request, scenario.now));
  }

  testsupport::TempDir saved;
  ASSERT_EQ(0, device->Save(wxString::FromUTF8(saved.path().c_str()), false));
  SCOPED_TRACE("after save and load");
  Compare(expected, ReportOfFile(scenario, saved.path() + "/" + Utf8(device->GetUniqueNumber()) + ".fm"));
}

INSTANTIATE_TEST_SUITE_P(Zelka, GoldenReport, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenReports, ScenariosArePresent) { EXPECT_FALSE(Scenarios().empty()); }

}  // namespace
