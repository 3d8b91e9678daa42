// Golden image reports: every scenario under tests/golden/image/<name>/
// (image.json for the generator, hdr.txt as the .hdr beside the image,
// request.json, expected.txt and expected.json, written by hand from the
// report's rules) is run the way the report program loads and reports a
// file: the device object of the scenario's class from the device factory
// (its catalogue group must name that class), the plain image with its
// header loaded by the device, its report operation with "now" fixed; the
// result is compared with the expected report line by line.
#include "devicefactory.h"
#include "golden_report.h"
#include "golden_support.h"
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

  const wxString deviceClass = wxString::FromUTF8(Member(request, "deviceClass"));
  bool groupNamesClass = false;
  for (const DeviceClassGroup& g : DeviceClassGroups())
    groupNamesClass =
        groupNamesClass || (Member(request, "catalogGroup") == g.groupKey && deviceClass == g.deviceClass);
  EXPECT_TRUE(groupNamesClass) << Member(request, "catalogGroup");

  DeviceDesc entry;
  entry.className = deviceClass;
  std::string flags;
  if (request.HasMember("flags") && request["flags"].IsArray())
    for (const auto& f : request["flags"].GetArray())
      if (f.IsString()) flags += std::string(flags.empty() ? "" : ",") + f.GetString();
  ASSERT_TRUE(DeviceFlagsFromText(flags.empty() ? "0" : wxString::FromUTF8(flags), entry.flags)) << flags;
  wxString error;
  std::unique_ptr<BaseDevice> device = CreateDevice(deviceClass, entry, DeviceMode::kFile, error);
  ASSERT_TRUE(device) << error;
  ASSERT_EQ(device->Load(wxString::FromUTF8(dir / "image.bin")), 0) << device->GetErrorText();

  const bool detailed = (IntMember(request, "detailed", 0) & 1) != 0;
  ReportRequest reportRequest;
  if (IntMember(request, "kind", 0) == 1) {
    CalendarDay from, to;
    ASSERT_TRUE(goldentest::ParseDay(Member(request, "fromDate"), from));
    ASSERT_TRUE(goldentest::ParseDay(Member(request, "toDate"), to));
    ASSERT_TRUE(RequestByDates(reportRequest, from, to, detailed));
  } else {
    reportRequest =
        RequestByNumbers(IntMember(request, "fromNumber", -1), IntMember(request, "toNumber", -1), detailed);
  }
  const wxDateTime now = goldentest::ParseLocalTime(Member(request, "now"));
  ASSERT_TRUE(now.IsValid());

  const goldentest::BuiltReport result = goldentest::BuildReportAt(*device, reportRequest, now);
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
