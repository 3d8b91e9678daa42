// The caps.jz reader: JSON members, refusals, and the file path through gzip.
#include "capsfile.h"

#include "fixtures.h"
#include "jsontext.h"

#include <gtest/gtest.h>

using namespace installfixtures;

namespace {

// Each row must be accepted; hasDevices is expected true whenever a "devices" member is present,
// even when its value is not an array, and the devices list then keeps only the string elements in
// their order.
TEST(ParseCapsText, AcceptsTheFormatInAnyOrderAndSpacing) {
  struct Case {
    const char* story;
    const char* json;
    const char* version;
    // Held as a wxString so the UTF-8 row can be compared with wxString::FromUTF8 instead of raw
    // bytes.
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
       u8"{\"version\":\"1\",\"brand\":\"Żółw\"}",
       "1",
       wxString::FromUTF8("Żółw"),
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
    // ASSERT ends the test at the first refusal, since the member checks below mean nothing for a
    // text that was refused.
    ASSERT_TRUE(ParseCapsText(c.json, caps));
    EXPECT_EQ(caps.version, c.version);
    EXPECT_EQ(caps.brand, c.brand);
    EXPECT_EQ(caps.hasDevices, c.hasDevices);
    EXPECT_EQ(caps.devices, c.devices);
  }
}

// Every row must be refused: valid JSON whose root is not an object, text after the root, and
// version or brand missing or of any type other than string.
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
    // A sentinel brand that a refused text must leave as it was, so a parser that fills members
    // before it finds the error fails the check below.
    caps.brand = "untouched";
    EXPECT_FALSE(ParseCapsText(c.json, caps));
    EXPECT_EQ(caps.brand, "untouched");
  }
  CapsData caps;
  // A null text pointer is checked outside the table and must give false as well.
  EXPECT_FALSE(ParseCapsText(nullptr, caps));
}

// 200,000 nesting levels would overflow the stack of a recursive parser;
// far fewer are refused before parsing.
TEST(ParseCapsText, DeepNestingNeverOverflowsTheStack) {
  // Three deep shapes: a bare root array, an unclosed array as a member's value, and a balanced
  // one inside an otherwise valid object; all three are refused and the brand stays as set.
  const std::string open(200000, '['), close(200000, ']');
  CapsData caps;
  caps.brand = "untouched";
  EXPECT_FALSE(ParseCapsText(open.c_str(), caps));
  EXPECT_FALSE(ParseCapsText((R"({"version":"1","brand":"X","devices":)" + open).c_str(), caps));
  EXPECT_FALSE(ParseCapsText((R"({"version":"1","brand":"X","extra":)" + open + close + "}").c_str(), caps));
  EXPECT_EQ(caps.brand, "untouched");
}

// The root object is level 1: a member may nest kMaxInstallJsonDepth - 1
// arrays or objects. Brackets inside strings are text, not nesting.
TEST(ParseCapsText, NestingAndLengthBounds) {
  // Builds a valid caps object whose "extra" member nests `levels` arrays or objects around 1:
  // with levels 2 and '[' the member is [[1]], with '{' it is {"k":{"k":1}}.
  const auto nested = [](int levels, char open, char close) {
    std::string member;
    for (int i = 0; i < levels; ++i) member += open == '[' ? "[" : "{\"k\":";
    member += "1";
    for (int i = 0; i < levels; ++i) member += close;
    return R"({"version":"1","brand":"X","extra":)" + member + "}";
  };
  const std::string head = R"({"version":"1","brand":"X","pad":")";
  const std::string tail = R"("})";
  // Pads the "pad" string with 'a' so the whole text is exactly `total` bytes; total must exceed
  // head.size() + tail.size() for the subtraction to hold.
  const auto padded = [&](size_t total) {
    return head + std::string(total - head.size() - tail.size(), 'a') + tail;
  };
  struct Case {
    const char* story;
    std::string json;
    // In the string rows, depth is counted only outside strings and the escaped quote does not end
    // the string, so the \"{{ that follows stays text; the "x" member then adds two real levels
    // under the root.
    bool accepted;
  } cases[] = {
      {"arrays at the bound", nested(kMaxInstallJsonDepth - 1, '[', ']'), true},
      {"arrays one level past it", nested(kMaxInstallJsonDepth, '[', ']'), false},
      {"objects at the bound", nested(kMaxInstallJsonDepth - 1, '{', '}'), true},
      {"objects one level past it", nested(kMaxInstallJsonDepth, '{', '}'), false},
      {"brackets in a string",
       R"({"version":"1","brand":"X","s":")" + std::string(2 * kMaxInstallJsonDepth, '[') +
           R"(\"{{","x":[[1]]})",
       true},
      {"brackets in a string, then too deep",
       R"({"version":"1","brand":"X","s":"]]]]]]]]","x":)" + std::string(kMaxInstallJsonDepth, '[') +
           std::string(kMaxInstallJsonDepth, ']') + "}",
       false},
      {"text of the longest length", padded(kMaxInstallDataSize), true},
      {"text one byte longer", padded(kMaxInstallDataSize + 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    CapsData caps;
    // Accepted texts yield brand "X"; a refused one leaves the brand of the fresh CapsData empty,
    // which also shows nothing is written on refusal.
    EXPECT_EQ(ParseCapsText(c.json.c_str(), caps), c.accepted);
    EXPECT_EQ(caps.brand, c.accepted ? "X" : "");
  }
}

TEST(ReadCapsData, ReadsThroughGzipAndRefusesDamagedFiles) {
  testsupport::TempDir dir;
  // A version and brand unlike those of the other tests, so the reads below cannot pass on values
  // left from elsewhere.
  const std::string json = R"({"version":"3.0","brand":"Abc","devices":["D1"]})";
  testsupport::WriteFileBytes(dir / "caps.jz", Gzip(json));
  CapsData caps;
  ASSERT_TRUE(ReadCapsData(dir / "caps.jz", caps));
  EXPECT_EQ(caps.version, "3.0");
  EXPECT_EQ(caps.brand, "Abc");

  // A member cut short would inflate to a JSON prefix; it is refused whole.
  Bytes cut = Gzip(json);
  // Dropping four bytes cuts the length field at the end of the gzip trailer while the deflate
  // data and CRC-32 stay whole, so only a reader that checks the whole trailer refuses it.
  cut.resize(cut.size() - 4);
  testsupport::WriteFileBytes(dir / "cut.jz", cut);
  EXPECT_FALSE(ReadCapsData(dir / "cut.jz", caps));
  // A missing file and uncompressed JSON are refused as well: the text is read only through gzip.
  EXPECT_FALSE(ReadCapsData(dir / "missing.jz", caps));
  testsupport::WriteFileText(dir / "plain.jz", json);
  EXPECT_FALSE(ReadCapsData(dir / "plain.jz", caps));
}

// Reads the staged installation's own caps.jz under StageDir rather than a fixture made here.
TEST(StagedInstallation, CapsCarriesVersionAndBrand) {
  CapsData caps;
  ASSERT_TRUE(ReadCapsData(testsupport::StageDir() + "/caps.jz", caps));
  EXPECT_FALSE(caps.version.empty());
  EXPECT_TRUE(caps.hasDevices) << "one file serves both programs; the report program requires \"devices\"";
}

}  // namespace
