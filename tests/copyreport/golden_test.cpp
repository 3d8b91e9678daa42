// Golden periodic reports from the electronic copy: every folder under
// tests/golden/copy/<case>/ (format in tests/golden/copy/README.md) is run
// the way the archiver's window runs the report:
//   1. its medium descriptions (medium.json, or medium1.json, medium2.json,
//      ... in name order) are written as signed media by the medium
//      generator with the build's test keys;
//   2. each medium is imported into a fresh archive through the storage's
//      add operations (start, poll, finish), as tools/import_driver does;
//   3. the register's report rows are listed through the storage's reports
//      query with the request's filters ("list"), as the "Raporty" page
//      lists them;
//   4. the request's selection ("select": "all", or row indexes) is handed
//      to the report command with the clock fixed at "now"; a question is
//      answered Yes and recorded as a message box of caption "Pytanie";
//   5. the report lines are compared with expected.txt line by line and the
//      message boxes (caption and text, in order) and the line count with
//      expected.json; a "title" member there, when present, is compared too.
#include "golden_support.h"
#include "import_fixture.h"
#include "medium_fixture.h"

#include "clock.h"
#include "nkestorage.h"
#include "periodiccopy.h"
#include "test_support.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using goldentest::IntMember;
using goldentest::Member;
using goldentest::ReadText;

namespace {

std::string GoldenDir() { return testsupport::SourceDir() + "/tests/golden/copy"; }

std::vector<std::string> Cases() { return goldentest::ScenarioNames(GoldenDir(), "request.json"); }

// medium.json, or medium1.json, medium2.json, ... sorted by name.
std::vector<std::string> MediumDescriptions(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 6, "medium") == 0 && name.size() >= 11 &&
        name.compare(name.size() - 5, 5, ".json") == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A local date from "YYYY-MM-DD".
bool ParseDay(const rapidjson::Value& value, wxDateTime& day) {
  if (!value.IsString()) return false;
  wxString::const_iterator end;
  const wxString text = wxString::FromUTF8(value.GetString());
  return day.ParseFormat(text, "%Y-%m-%d", &end) && end == text.end();
}

struct ListFilter {
  int subtype = -1;
  int volume = -1;
  bool useNumbers = false;
  int numberFrom = 0;
  int numberTo = 0;
  bool useDates = false;
  wxDateTime dateFrom;
  wxDateTime dateTo;
};

::testing::AssertionResult ReadListFilter(const rapidjson::Value& request, ListFilter& filter) {
  if (!request.HasMember("list") || !request["list"].IsObject())
    return ::testing::AssertionFailure() << "request.json: no \"list\" object";
  const rapidjson::Value& list = request["list"];
  filter.subtype = IntMember(list, "subtype", -1);
  filter.volume = IntMember(list, "volume", -1);
  if (list.HasMember("numbers") && !list["numbers"].IsNull()) {
    const rapidjson::Value& n = list["numbers"];
    if (!n.IsArray() || n.Size() != 2 || !n[0].IsInt() || !n[1].IsInt())
      return ::testing::AssertionFailure() << "\"numbers\" is not [from, to]";
    filter.useNumbers = true;
    filter.numberFrom = n[0].GetInt();
    filter.numberTo = n[1].GetInt();
  }
  if (list.HasMember("dates") && !list["dates"].IsNull()) {
    const rapidjson::Value& d = list["dates"];
    if (!d.IsArray() || d.Size() != 2 || !ParseDay(d[0], filter.dateFrom) || !ParseDay(d[1], filter.dateTo))
      return ::testing::AssertionFailure() << "\"dates\" is not [\"YYYY-MM-DD\", \"YYYY-MM-DD\"]";
    filter.useDates = true;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReadSelection(const rapidjson::Value& request, std::vector<int>& selected) {
  if (!request.HasMember("select")) return ::testing::AssertionFailure() << "request.json: no \"select\"";
  const rapidjson::Value& select = request["select"];
  if (select.IsString() && std::string(select.GetString()) == "all") return ::testing::AssertionSuccess();
  if (!select.IsArray() || select.Empty())
    return ::testing::AssertionFailure() << "\"select\" is neither \"all\" nor a list of row indexes";
  for (const auto& index : select.GetArray()) {
    if (!index.IsInt()) return ::testing::AssertionFailure() << "a row index is not a number";
    selected.push_back(index.GetInt());
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> ExpectedMessages(const rapidjson::Value& expected) {
  std::vector<std::string> out;
  if (!expected.HasMember("messages") || !expected["messages"].IsArray()) return out;
  for (const auto& m : expected["messages"].GetArray()) {
    if (m.IsObject()) out.push_back(Member(m, "caption") + ": " + Member(m, "text"));
  }
  return out;
}

class GoldenCopyReport : public testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { ClockReset(); }
};

TEST_P(GoldenCopyReport, MatchesExpectedReport) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  const std::string folder = GoldenDir() + "/" + GetParam();
  rapidjson::Document request;
  request.Parse(ReadText(folder + "/request.json").c_str());
  ASSERT_TRUE(request.IsObject()) << "request.json does not parse";
  rapidjson::Document expected;
  expected.Parse(ReadText(folder + "/expected.json").c_str());
  ASSERT_TRUE(expected.IsObject()) << "expected.json does not parse";

  // 1. The media.
  testsupport::TempDir media;
  std::vector<mediumtest::Job> jobs;
  for (const std::string& name : MediumDescriptions(folder)) {
    std::string description = ReadText(folder + "/" + name);
    description.erase(0, description.find_first_not_of(" \t\r\n"));
    jobs.push_back({media / name.substr(0, name.size() - 5), description, {}});
  }
  ASSERT_FALSE(jobs.empty()) << "no medium.json";
  ASSERT_EQ(mediumtest::GenerateAll(jobs), "");

  // 2. A fresh archive holding them.
  importtest::Archive archive;
  for (const mediumtest::Job& job : jobs) {
    const importtest::AddOutcome add = importtest::Add(job.out);
    ASSERT_EQ(add.result, 0) << job.out << "\n" << add.AllMessages();
  }
  wxArrayString registers;
  ASSERT_EQ(NKEStorage::EnumCashregs(&registers), NKE_OK);
  ASSERT_EQ(registers.size(), 1u) << "the media must be of one cash register";
  const wxString uniqnum = registers[0];

  // 3. The reports list.
  ListFilter filter;
  ASSERT_TRUE(ReadListFilter(request, filter));
  std::vector<NKEStorageDocDesc> rows;
  int count = 0;
  ASSERT_EQ(NKEStorage::GetDocumentReportsList(uniqnum, filter.dateFrom, filter.dateTo, filter.useDates,
                                               filter.numberFrom, filter.numberTo, filter.useNumbers,
                                               filter.subtype, filter.volume, false, &rows, &count),
            NKE_OK);

  // 4. The report.
  std::vector<int> selected;
  ASSERT_TRUE(ReadSelection(request, selected));
  wxDateTime now;
  wxString::const_iterator end;
  const wxString nowText = wxString::FromUTF8(Member(request, "now"));
  ASSERT_TRUE(now.ParseFormat(nowText, "%Y-%m-%d %H:%M:%S", &end) && end == nowText.end())
      << "\"now\" is not \"YYYY-MM-DD HH:MM:SS\"";
  ClockSetFixed(now);

  std::vector<std::string> messages;
  const CopyReportQuestion ask = [&messages](const wxString& caption, const wxString& text) {
    messages.push_back(caption.utf8_string() + ": " + text.utf8_string());
    return true;
  };
  const CopyReportVolumeSource volumes = StorageVolumeSource();
  const PeriodicCopyResult result =
      BuildPeriodicCopyReport(rows, selected, uniqnum, RegisterDeviceCode(uniqnum, volumes), ask, volumes);
  for (const CopyReportMessage& m : result.messages)
    messages.push_back(m.caption.utf8_string() + ": " + m.text.utf8_string());

  // 5. Comparison.
  EXPECT_EQ(messages, ExpectedMessages(expected));
  const wxArrayString noLines;
  const wxArrayString& lines = result.built ? result.lines : noLines;
  EXPECT_EQ(static_cast<int>(lines.size()), IntMember(expected, "lineCount", -1));
  if (expected.HasMember("title")) {
    EXPECT_EQ(result.title.utf8_string(), Member(expected, "title"));
  }
  goldentest::ExpectSameLines(goldentest::SplitLines(ReadText(folder + "/expected.txt")),
                              goldentest::Utf8Lines(lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCopyReport, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenCopyReportSet, CasesPresent) { EXPECT_FALSE(Cases().empty()); }

}  // namespace
