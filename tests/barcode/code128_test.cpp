// Code 128 as the program draws it: the symbols emitted for the data (read
// back from the image's columns), the check value, the width, and the data
// that are refused.
#include "barcodeimage.h"
#include "barcoderenderer.h"
#include "code128drawer.h"
#include "cp1250.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The image's top row as modules ('b' dark, 's' light), after checking that
// every column is one colour from top to bottom.
std::string Modules(const documentImage& image) {
  std::string modules;
  for (int x = 0; x < image.width; ++x) {
    const bool black = barcodeimage::IsBlack(image, x, 0);
    for (int y = 1; y < image.height; ++y)
      EXPECT_EQ(barcodeimage::IsBlack(image, x, y), black) << x << "," << y;
    modules += black ? 'b' : 's';
  }
  return modules;
}

std::string PatternsOf(const std::vector<int>& values) {
  std::string modules;
  for (int v : values) modules += Code128Drawer::PatternOf(v);
  return modules;
}

TEST(Code128, PatternsAreTheStandardSymbolShapes) {
  // Every symbol: six elements (seven for stop) starting with a bar, eleven
  // modules (thirteen), an even number of bar modules, all different.
  std::set<std::string> seen;
  for (int v = 0; v <= 106; ++v) {
    SCOPED_TRACE(v);
    const std::string& p = Code128Drawer::PatternOf(v);
    ASSERT_EQ(p.size(), v == 106 ? 13u : 11u);
    EXPECT_EQ(p.front(), 'b');
    EXPECT_EQ(p.back(), v == 106 ? 'b' : 's');
    int elements = 1, bars = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      bars += p[i] == 'b';
      if (i > 0 && p[i] != p[i - 1]) ++elements;
    }
    EXPECT_EQ(elements, v == 106 ? 7 : 6);
    EXPECT_EQ(bars % 2, 0);
    EXPECT_TRUE(seen.insert(p).second);
  }
  EXPECT_TRUE(Code128Drawer::PatternOf(-1).empty());
  EXPECT_TRUE(Code128Drawer::PatternOf(107).empty());
}

struct DrawCase {
  const char* story;
  std::string data;         // Windows-1250 bytes
  std::vector<int> values;  // start, data values, check, stop
  int width;
};

TEST(Code128, SymbolsCheckAndWidth) {
  const std::vector<DrawCase> cases = {
      // 104 + 1*33 + 2*34 + 3*35 = 310 = 1 (mod 103); as wide as 11 * 3 + 35.
      {"set B throughout", "ABC", {104, 33, 34, 35, 1, 106}, 68},
      // 104 + 99 + 2*12 + 3*34 + 4*56 + 5*78 = 943 = 16; narrower than 11 * 9 + 35.
      {"code 199 then digit pairs",
       "\xc7"
       "12345678",
       {104, 99, 12, 34, 56, 78, 16, 106},
       90},
      // FNC1 in set C is emitted and weighted as 102:
      // 104 + 99 + 2*12 + 3*102 + 4*34 = 669 = 51.
      {"FNC1 in set C",
       "\xc7"
       "12\xca"
       "34",
       {104, 99, 12, 102, 34, 51, 106},
       79},
      // Set C back to B (200), then B to A (201): 104 + 99 + 2*5 + 3*100 + 4*33 + 5*101 + 6*73 = 1588 = 43.
      {"switches chosen by the data",
       "\xc7"
       "05\xc8"
       "A\xc9\t",
       {104, 99, 5, 100, 33, 101, 73, 43, 106},
       101},
      // Set C pairs read like atoi: " 7" is 7, "3x" is 3, "+4" is 4.
      // 104 + 99 + 2*7 + 3*3 + 4*4 = 242 = 36.
      {"set C pairs read as atoi reads them", "\xc7 73x+4", {104, 99, 7, 3, 4, 36, 106}, 79},
      // FNC4 (200 in set B) and shift (198) are emitted without a switch:
      // 104 + 100 + 2*98 + 3*33 = 499 = 87.
      {"FNC4 and shift change no set",
       "\xc8\xc6"
       "A",
       {104, 100, 98, 33, 87, 106},
       68},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.story);
    Code128Drawer drawer;
    documentImage image;
    ASSERT_TRUE(drawer.Draw(Cp1250ToString(c.data), image));
    EXPECT_EQ(drawer.ComputeCheck(), c.values[c.values.size() - 2]);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(Modules(image), PatternsOf(c.values));
  }
}

TEST(Code128, DataThatCannotBeEncodedDrawNothing) {
  const std::vector<std::pair<const char*, wxString>> cases = {
      {"code 127 has no symbol in set B", wxString("AB\x7f")},
      {"a Polish letter has no symbol in set B", wxString::FromUTF8("ż")},
      {"a control character in set B", wxString("A\tB")},
      {"code 96 in set A", wxString::FromUTF8("É`")},  // 201 then 96
      {"a code above 206", wxString::FromUTF8("Ď")},   // 207
      {"a negative pair in set C", wxString::FromUTF8("Ç-5")},
      {"a character outside Windows-1250", wxString::FromUTF8("A中")},
      {"wider than a page", wxString('A', 400)},
  };
  for (const auto& [story, text] : cases) {
    SCOPED_TRACE(story);
    wxLogNull quiet;
    Code128Drawer drawer;
    documentImage image;
    image.width = 7;
    EXPECT_FALSE(drawer.Draw(text, image));
    EXPECT_EQ(image.width, 7);
    EXPECT_TRUE(image.rgb.empty());
  }
}

TEST(Code128, TheRecordsDataAreWindows1250Bytes) {
  // 199 and 202 are the record's bytes, which Windows-1250 shows as
  // U+00C7 and U+0118; the renderer reads them back as 199 and 202.
  documentLine line;
  line.type = kRecCode;
  line.codeKind = kCodeKind128Alt;
  const std::string data =
      "\xc7"
      "12\xca"
      "34";
  line.codeData.assign(data.begin(), data.end());
  documentImage image;
  ASSERT_TRUE(RenderBarcodeImage(line, image));
  EXPECT_EQ(Modules(image), PatternsOf({104, 99, 12, 102, 34, 51, 106}));
}

}  // namespace
