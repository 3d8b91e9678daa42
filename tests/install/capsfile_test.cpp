// The caps.jz reader: JSON members, refusals, and the file path through gzip.
#include "capsfile.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace installfixtures;

namespace {

TEST(ParseCapsText, AcceptsTheFormatInAnyOrderAndSpacing) {
  struct Case {
    const char* story;
    const char* json;
    const char* version;
    wxString brand;
    bool hasDevices;
    std::vector<std::string> devices;
  } cases[] = {
      {"shipped form",
       R"({"version":"2.1.0","brand":"Xyz","devices":["DevA","DevB"]})",
       "2.1.0",
       "Xyz",
       true,
       {"DevA", "DevB"}},
      {"members reordered, spaced, extra members",
       "\n{ \"x\" : [1,2],\r\n \"brand\" : \"B\" ,\t\"version\":\"v\" }\n",
       "v",
       "B",
       false,
       {}},
      {"empty brand is accepted", R"({"version":"1","brand":""})", "1", "", false, {}},
      {"brand decoded from UTF-8",
       "{\"version\":\"1\",\"brand\":\"\xC5\xBB\xC3\xB3\xC5\x82w\"}",
       "1",
       wxString::FromUTF8("\xC5\xBB\xC3\xB3\xC5\x82w"),
       false,
       {}},
      {"devices: elements that are not strings skipped",
       R"({"version":"1","brand":"b","devices":[1,"A",null,"B"]})",
       "1",
       "b",
       true,
       {"A", "B"}},
      {"devices not an array: empty list",
       R"({"version":"1","brand":"b","devices":"A"})",
       "1",
       "b",
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    CapsData caps;
    ASSERT_TRUE(ParseCapsText(c.json, caps));
    EXPECT_EQ(caps.version, c.version);
    EXPECT_EQ(caps.brand, c.brand);
    EXPECT_EQ(caps.hasDevices, c.hasDevices);
    EXPECT_EQ(caps.devices, c.devices);
  }
}

TEST(ParseCapsText, RefusesWhatIsNotTheFormat) {
  struct Case {
    const char* story;
    const char* json;
  } cases[] = {
      {"empty text", ""},
      {"not JSON", "version=1 brand=X"},
      {"JSON cut short", R"({"version":"1","brand":)"},
      {"root is an array", R"([{"version":"1","brand":"X"}])"},
      {"root is a string", R"("version")"},
      {"text after the root object", R"({"version":"1","brand":"X"} {})"},
      {"version missing", R"({"brand":"X","devices":[]})"},
      {"brand missing", R"({"version":"1","devices":[]})"},
      {"version is a number", R"({"version":1,"brand":"X"})"},
      {"version is null", R"({"version":null,"brand":"X"})"},
      {"brand is an object", R"({"version":"1","brand":{"name":"X"}})"},
      {"brand is an array", R"({"version":"1","brand":["X"]})"},
      {"brand is false", R"({"version":"1","brand":false})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    CapsData caps;
    caps.brand = "untouched";
    EXPECT_FALSE(ParseCapsText(c.json, caps));
    EXPECT_EQ(caps.brand, "untouched");
  }
  CapsData caps;
  EXPECT_FALSE(ParseCapsText(nullptr, caps));
}

// 200,000 nesting levels would overflow the stack of a recursive parser.
TEST(ParseCapsText, DeepNestingNeverOverflowsTheStack) {
  const std::string open(200000, '['), close(200000, ']');
  CapsData caps;
  caps.brand = "untouched";
  EXPECT_FALSE(ParseCapsText(open.c_str(), caps));
  EXPECT_FALSE(ParseCapsText((R"({"version":"1","brand":"X","devices":)" + open).c_str(), caps));
  EXPECT_EQ(caps.brand, "untouched");
  // Deep but complete: the member is read past like any other.
  ASSERT_TRUE(ParseCapsText((R"({"version":"1","brand":"X","extra":)" + open + close + "}").c_str(), caps));
  EXPECT_EQ(caps.brand, "X");
}

TEST(ReadCapsData, ReadsThroughGzipAndRefusesDamagedFiles) {
  testsupport::TempDir dir;
  const std::string json = R"({"version":"3.0","brand":"Abc","devices":["D1"]})";
  testsupport::WriteFileBytes(dir / "caps.jz", Gzip(json));
  CapsData caps;
  ASSERT_TRUE(ReadCapsData(dir / "caps.jz", caps));
  EXPECT_EQ(caps.version, "3.0");
  EXPECT_EQ(caps.brand, "Abc");

  // A member cut short would inflate to a JSON prefix; it is refused whole.
  Bytes cut = Gzip(json);
  cut.resize(cut.size() - 4);
  testsupport::WriteFileBytes(dir / "cut.jz", cut);
  EXPECT_FALSE(ReadCapsData(dir / "cut.jz", caps));
  EXPECT_FALSE(ReadCapsData(dir / "missing.jz", caps));
  testsupport::WriteFileText(dir / "plain.jz", json);
  EXPECT_FALSE(ReadCapsData(dir / "plain.jz", caps));
}

TEST(StagedInstallation, CapsCarriesVersionAndBrand) {
  CapsData caps;
  ASSERT_TRUE(ReadCapsData(testsupport::StageDir() + "/caps.jz", caps));
  EXPECT_FALSE(caps.version.empty());
  EXPECT_TRUE(caps.hasDevices) << "one file serves both programs; the report program requires \"devices\"";
}

}  // namespace
