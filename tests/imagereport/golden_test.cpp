// Golden image reports: every scenario under tests/golden/image/<name>/
// (image.json for the generator, hdr.txt as the .hdr beside the image,
// request.json, expected.txt and expected.json, written by hand from the
// report's rules) is run through the report runner's code path (plain image
// with its header, the device's report operation, "now" fixed) and compared
// with the expected report line by line.
#include "fmquorinqt.h"
#include "golden_support.h"
#include "reportrunner.h"
#include "test_support.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using goldentest::IntMember;
using goldentest::Member;
using goldentest::ReadText;

namespace {

std::string GoldenDir() { return testsupport::SourceDir() + "/tests/golden/image"; }

std::vector<std::string> Scenarios() { return goldentest::ScenarioNames(GoldenDir(), "request.json"); }

class GoldenImageReport : public testing::TestWithParam<std::string> {};

TEST_P(GoldenImageReport, MatchesExpectedReport) {
  const std::string scenario = GoldenDir() + "/" + GetParam();
  rapidjson::Document request;
  request.Parse(ReadText(scenario + "/request.json").c_str());
  ASSERT_TRUE(request.IsObject());
  rapidjson::Document expected;
  expected.Parse(ReadText(scenario + "/expected.json").c_str());
  ASSERT_TRUE(expected.IsObject());

  // The image and its header, as a data file of the device.
  testsupport::TempDir dir;
  const char* python = std::getenv("FMIMAGE_PYTHON");
  const std::string command = std::string("'") + (python && *python ? python : "python3") + "' '" +
                              testsupport::SourceDir() + "/tools/fmimage_gen/fmimage_gen.py' '" + scenario +
                              "/image.json' '" + (dir / "image.bin") + "' 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, &output), 0) << output;
  testsupport::WriteFileBytes(dir / "image.hdr", testsupport::ReadFileBytes(scenario + "/hdr.txt"));

  RunOptions options;
  options.dataPath = wxString::FromUTF8(dir / "image.bin");
  options.device.className = wxString::FromUTF8(Member(request, "deviceClass"));
  std::string flags;
  if (request.HasMember("flags") && request["flags"].IsArray())
    for (const auto& f : request["flags"].GetArray())
      if (f.IsString()) flags += std::string(flags.empty() ? "" : ",") + f.GetString();
  ASSERT_TRUE(ParseFlags(flags.empty() ? "0" : wxString::FromUTF8(flags), options.device.flags)) << flags;
  const bool detailed = (IntMember(request, "detailed", 0) & 1) != 0;
  if (IntMember(request, "kind", 0) == 1) {
    ASSERT_TRUE(
        RequestByDates(options.request, Member(request, "fromDate"), Member(request, "toDate"), detailed));
  } else {
    ASSERT_TRUE(RequestByNumbers(options.request, IntMember(request, "fromNumber", -1),
                                 IntMember(request, "toNumber", -1), detailed));
  }
  options.now = ParseNow(Member(request, "now"));
  ASSERT_TRUE(options.now.IsValid());

  RunResult result;
  wxString error;
  ASSERT_TRUE(RunReport(options, result, error)) << error;
  EXPECT_EQ(result.code, IntMember(expected, "result", 99));
  EXPECT_EQ(std::string(result.errorText.utf8_str()), Member(expected, "message"));
  EXPECT_EQ(std::string(result.title.utf8_str()), Member(expected, "title"));
  EXPECT_EQ(static_cast<int>(result.lines.GetCount()), IntMember(expected, "lineCount", -1));

  goldentest::ExpectSameLines(goldentest::SplitLines(ReadText(scenario + "/expected.txt")),
                              goldentest::Utf8Lines(result.lines));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenImageReport, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenImageReportSet, ScenariosPresent) { EXPECT_FALSE(Scenarios().empty()); }

}  // namespace
