// ReportDocument: control pairs turned into drawn text, the wide flag,
// image storage by key and key ordering.
#include "reportdocument.h"

#include "reportutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
// Esc builds a two-character control pair from kEsc and the given character; passing kEsc itself
// gives the pair ESC ESC, which the last four table cases rely on.
wxString Esc(char c) { return wxString(kEsc) + wxString(c); }
std::string S(const wxString& s) { return std::string(s.utf8_str()); }

// A 2-pixel-high image filled with one red level; the width and red value let the key test tell
// which of two images under the same key was kept.
wxImage Solid(int width, unsigned char red) {
  wxImage image(width, 2);
  image.SetRGB(wxRect(0, 0, width, 2), red, 0, 0);
  return image;
}

}  // namespace

TEST(ReportDocument, LinesAreConvertedForDrawing) {
  struct Case {
    const char* story;
    wxString line;
    wxString drawn;
    // The document's wide flag expected after this single line; it is set by ESC ! or by a drawn
    // line longer than 40 characters.
    bool wide;
  };
  // Spacing trace: in "ABC" ESC W "DEF" the pair is removed and every character from its column
  // onward gets a blank after it, so "DEF" becomes "D E F " and the line draws as "ABCD E F ".
  // With ESC B or ESC E present, spacing starts from the first of them, even when ESC W stands
  // earlier.
  const Case cases[] = {
      {"plain Polish line", U(u8"Sprzedaż opodatk. A      23,00"), U(u8"Sprzedaż opodatk. A      23,00"),
       false},
      {"ESC W spaces out from where it stood", "ABC" + Esc('W') + "DEF", "ABCD E F ", false},
      {"ESC B at the start", Esc('B') + U(u8"ŁÓD"), U(u8"Ł Ó D "), false},
      {"ESC E twice: both removed, spacing from the first", "A" + Esc('E') + "B" + Esc('E') + "C", "AB C ",
       false},
      {"earlier pairs count no column", Esc('x') + "AB" + Esc('W') + "CD", "ABC D ", false},
      {"E decides over W when both occur", "A" + Esc('W') + "BC" + Esc('E') + "D", "ABCD ", false},
      {"B decides over W even when W stands later", "AB" + Esc('B') + "CD" + Esc('W') + "E", "ABC D E ",
       false},
      {"ESC ! is removed, nothing spaced, document wide", "AB" + Esc('!') + "CD", "ABCD", true},
      {"other pairs removed, line ends stay", "A" + Esc('x') + "B\nC" + kEsc, "AB\nC", false},
      {"exactly 40 characters stays narrow", wxString('x', 40), wxString('x', 40), false},
      {"41 Polish characters make it wide", wxString(U(u8"ż")) + wxString('x', 40),
       wxString(U(u8"ż")) + wxString('x', 40), true},
      {"20 characters spaced out to 40 stay narrow", Esc('W') + wxString('y', 20),
       SpacedText(wxString('y', 20), 0), false},
      {"21 characters spaced out to 42 make it wide", Esc('W') + wxString('y', 21),
       SpacedText(wxString('y', 21), 0), true},
      {"pairs do not count towards 40", Esc('x') + wxString('x', 40) + Esc('y'), wxString('x', 40), false},
      // Pairs read from the start: ESC ESC is one pair, what follows is text.
      {"A ESC ESC ! B: a pair ESC ESC and a plain !", "A" + Esc(kEsc) + "! B", "A! B", false},
      {"ESC ESC ESC ! holds the pair ESC !", Esc(kEsc) + Esc('!') + "B", "B", true},
      {"ESC ESC W spaces nothing", "ABC" + Esc(kEsc) + "WDEF", "ABCWDEF", false},
      {"ESC ESC ESC W spaces from its place", "AB" + Esc(kEsc) + Esc('W') + "CD", "ABC D ", false},
  };
  // Each case uses a fresh document, because the wide flag is never cleared and would leak from
  // one case into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportDocument doc;
    doc.AddLine(c.line);
    ASSERT_EQ(doc.GetItems().size(), 1u);
    const ReportItem& item = doc.GetItems()[0];
    // Compared as UTF-8 std::string so a failure prints Polish letters readably instead of as
    // wxString internals.
    EXPECT_EQ(S(item.displayText), S(c.drawn));
    // The stored text keeps the control pairs unchanged; only displayText is converted.
    EXPECT_EQ(item.text, c.line);
    EXPECT_EQ(item.kind, ReportItem::kLineOrImage);
    EXPECT_FALSE(item.IsImage());
    EXPECT_FALSE(item.naturalSize);
    EXPECT_EQ(doc.IsWide(), c.wide);
  }
}

// AddLines adds one item per entry in order, and a single wide line in the middle keeps the flag
// set after the short line that follows.
TEST(ReportDocument, WideIsNeverCleared) {
  ReportDocument doc;
  EXPECT_FALSE(doc.IsWide());
  wxArrayString lines;
  lines.Add("short");
  lines.Add(Esc('!') + "x");
  lines.Add("short again");
  doc.AddLines(lines);
  EXPECT_TRUE(doc.IsWide());
  ASSERT_EQ(doc.GetItems().size(), 3u);
  EXPECT_EQ(doc.GetItems()[1].displayText, wxString("x"));
  EXPECT_EQ(doc.GetItems()[2].text, wxString("short again"));
}

// Images live in one map by key, so a second image under an equal key replaces the first, while
// each Add call still appends its own item.
TEST(ReportDocument, ImagesAreStoredOnceByKey) {
  ReportDocument doc;
  const ReportImageKey logo("logo", 7);
  EXPECT_FALSE(doc.HasImage(logo));
  EXPECT_FALSE(doc.GetImage(logo).IsOk());

  doc.AddImageItem(Solid(640, 10), logo, U(u8"Grafika nagłówka"), false);
  doc.AddPageBreak();
  // A freshly built key with the same name and number counts as the same key, so equality is by
  // value.
  doc.AddImageItem(Solid(320, 20), ReportImageKey("logo", 7), "again", true);
  // A reference item names a stored key without supplying pixels; it adds an item but no map
  // entry.
  doc.AddImageRefItem(logo, "ref", false);

  EXPECT_TRUE(doc.HasImage(logo));
  EXPECT_FALSE(doc.HasImage(ReportImageKey("logo", 8)));
  // Key names compare case-sensitively, so "LOGO" is a different key.
  EXPECT_FALSE(doc.HasImage(ReportImageKey("LOGO", 7)));
  ASSERT_EQ(doc.GetImages().size(), 1u);
  EXPECT_EQ(doc.GetImage(logo).GetWidth(), 320);  // the later image replaced the first
  EXPECT_EQ(doc.GetImage(logo).GetRed(0, 0), 20);
  // Images never set the wide flag, even at 640 pixels.
  EXPECT_FALSE(doc.IsWide());

  const std::vector<ReportItem>& items = doc.GetItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, ReportItem::kLineOrImage);
  EXPECT_TRUE(items[0].IsImage());
  EXPECT_FALSE(items[0].naturalSize);
  EXPECT_EQ(S(items[0].text), std::string(u8"Grafika nagłówka"));
  EXPECT_EQ(items[0].displayText, items[0].text);
  EXPECT_TRUE(items[0].image == logo);

  // A page break is its own item kind with empty text and drawn text.
  EXPECT_EQ(items[1].kind, ReportItem::kBreak);
  EXPECT_FALSE(items[1].IsImage());
  EXPECT_TRUE(items[1].text.empty());
  EXPECT_TRUE(items[1].displayText.empty());

  EXPECT_TRUE(items[2].naturalSize);
  EXPECT_EQ(items[2].displayText, wxString("again"));
  EXPECT_TRUE(items[3].IsImage());
  EXPECT_EQ(items[3].text, wxString("ref"));
}

// The copy is taken after two items; later additions to the original, including a wide line and a
// new image, must not appear in the copy, so items, images and the flag are all copied by value.
TEST(ReportDocument, CopyIsIndependent) {
  ReportDocument doc;
  doc.AddImageItem(Solid(4, 1), ReportImageKey("a", 1), "", false);
  doc.AddLine("one");
  ReportDocument copy = doc;
  doc.AddLine(Esc('!') + "two");
  doc.AddImageItem(Solid(4, 2), ReportImageKey("b", 1), "", false);
  EXPECT_EQ(copy.GetItems().size(), 2u);
  EXPECT_EQ(copy.GetImages().size(), 1u);
  EXPECT_FALSE(copy.IsWide());
  EXPECT_TRUE(doc.IsWide());
}

// Keys order by name first and then by the number as a signed 64-bit value, so negative numbers
// precede positive ones and values past 32 bits are not truncated.
TEST(ReportImageKey, Ordering) {
  struct Case {
    const char* story;
    ReportImageKey lower;
    ReportImageKey higher;
  };
  const Case cases[] = {
      {"-1 before 0", {"k", -1}, {"k", 0}},
      {"2^32 - 1 before 2^32", {"k", 0xFFFFFFFFLL}, {"k", 0x100000000LL}},
      {"most negative before most positive", {"k", INT64_MIN}, {"k", INT64_MAX}},
      {"low half unsigned: 0x7FFFFFFF before 0x80000000", {"k", 0x7FFFFFFFLL}, {"k", 0x80000000LL}},
      {"name decides before value", {"a", 100}, {"b", -100}},
      {"prefix first", {"qr", 0}, {"qr1", 0}},
      {"upper case before lower case", {"Z", 0}, {"a", 0}},
      // As UTF-16, a character above U+FFFF (a surrogate pair, 0xD83D...)
      // sorts below U+FFFD, although its code point is higher.
      {"UTF-16 code units, not code points", {U(u8"\U0001F600"), 0}, {U(u8"\uFFFD"), 0}},
      {"Polish letters by code unit", {U(u8"ą"), 0}, {U(u8"ż"), 0}},
  };
  // Each pair is checked in both directions and against itself, which is what a strict weak
  // ordering for map keys requires.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_TRUE(c.lower < c.higher);
    EXPECT_FALSE(c.higher < c.lower);
    EXPECT_FALSE(c.lower < c.lower);
  }
}
