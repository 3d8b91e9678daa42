// ReportTextBuffer: separators, centred and label-and-value lines at both
// widths, and joining a header and a body.
#include "reporttextbuffer.h"

#include "reportutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decodes UTF-8 so each Polish letter counts as one character in the width arithmetic below.
wxString WxText(const char* utf8) { return wxString::FromUTF8(utf8); }

// Lines become UTF-8 std::strings so gtest vector comparisons print readable diffs.
std::vector<std::string> Dump(const wxArrayString& lines) {
  std::vector<std::string> out;
  for (const wxString& l : lines) out.push_back(std::string(l.utf8_str()));
  return out;
}

std::vector<std::string> Dump(const ReportTextBuffer& buffer) { return Dump(buffer.lines); }

std::string S(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace

// A new buffer uses the narrow width of 40 until SetWidth changes it.
TEST(ReportTextBuffer, StartsNarrowAndEmpty) {
  ReportTextBuffer buffer;
  EXPECT_EQ(buffer.GetWidth(), 40);
  EXPECT_TRUE(buffer.lines.IsEmpty());
  buffer.SetWidth(56);
  EXPECT_EQ(buffer.GetWidth(), 56);
}

// AddSeparator skips adding when the last line already equals the separator for the current width;
// passing true forces it. After "x" the last line is text, so the next separator is added.
TEST(ReportTextBuffer, SeparatorsAreNotDoubledUnlessForced) {
  const std::string sep40 = S(SeparatorLine(40));
  ReportTextBuffer buffer;
  buffer.AddSeparator();
  buffer.AddSeparator();
  EXPECT_EQ(Dump(buffer), (std::vector<std::string>{sep40}));
  buffer.AddSeparator(true);
  EXPECT_EQ(Dump(buffer), (std::vector<std::string>{sep40, sep40}));
  buffer.AddLine("x");
  buffer.AddSeparator();
  EXPECT_EQ(Dump(buffer), (std::vector<std::string>{sep40, sep40, "x", sep40}));

  // A separator of another width is not "exactly that separator".
  ReportTextBuffer wide;
  // The 40-wide separator is added as plain text before the width becomes 56, so the last line no
  // longer matches and a 56-wide one is appended.
  wide.AddLine(SeparatorLine(40));
  wide.SetWidth(56);
  wide.AddSeparator();
  ASSERT_EQ(wide.lines.GetCount(), 2u);
  // The expected line is "- " followed by the 54-wide separator, and its length must equal the new
  // width.
  EXPECT_EQ(wide.lines[1], wxString("- ") + wxString(SeparatorLine(54)));
  EXPECT_EQ(wide.lines[1].length(), 56u);
}

// Left padding is half the spare room, rounded down, with no trailing blanks: 17 characters at 40
// leave 23, giving 11 blanks; at 56 they leave 39, giving 19. Text at or over the width is left as
// is.
TEST(ReportTextBuffer, CentredLines) {
  struct Case {
    const char* story;
    int width;
    wxString text;
    wxString expected;
  };
  // 15 characters of Polish text plus 25 dots, exactly 40.
  const wxString exact = WxText(u8"ŁĄCZNA SPRZEDAŻ") + wxString('.', 25);  // 40 characters
  const Case cases[] = {
      {"Polish text at 40", 40, WxText(u8"RAPORT OKRESOWY Ż"),
       wxString(' ', 11) + WxText(u8"RAPORT OKRESOWY Ż")},
      {"same text at 56", 56, WxText(u8"RAPORT OKRESOWY Ż"),
       wxString(' ', 19) + WxText(u8"RAPORT OKRESOWY Ż")},
      {"exactly the width", 40, exact, exact},
      {"longer than the width", 40, exact + WxText(u8"ś"), exact + WxText(u8"ś")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportTextBuffer buffer;
    buffer.SetWidth(c.width);
    buffer.AddCentred(c.text);
    EXPECT_EQ(Dump(buffer), (std::vector<std::string>{S(c.expected)}));
  }
}

// One line is used only while label, at least one blank and value fit the width: 12+1+27 = 40
// fits, and "Gotówka" (7) with "12,50 zł" (8) gets 25 blanks. At 12+28 there is no room for the
// blank, so the label is padded to 40 and the value right-aligned on a second line. Parts already
// too long still get one blank each.
TEST(ReportTextBuffer, LabelValueLines) {
  const wxString label12 = WxText(u8"Kwota PTU A:");  // 12 characters
  struct Case {
    const char* story;
    int width;
    wxString label;
    wxString value;
    std::vector<wxString> expected;
  };
  const Case cases[] = {
      {"12 + 27 fill 40 with one blank", 40, label12, wxString('1', 27), {label12 + " " + wxString('1', 27)}},
      {"12 + 28 reach 40: label padded, then value right-aligned",
       40,
       label12,
       wxString('1', 28),
       {label12 + wxString(' ', 28), wxString(' ', 12) + wxString('1', 28)}},
      {"short pair padded between",
       40,
       WxText(u8"Gotówka"),
       WxText(u8"12,50 zł"),
       {WxText(u8"Gotówka") + wxString(' ', 25) + WxText(u8"12,50 zł")}},
      {"12 + 28 fit in 56",
       56,
       label12,
       wxString('1', 28),
       {label12 + wxString(' ', 16) + wxString('1', 28)}},
      {"label and value each too long for the line",
       40,
       wxString('L', 40),
       wxString('V', 41),
       {wxString('L', 40) + " ", " " + wxString('V', 41)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportTextBuffer buffer;
    buffer.SetWidth(c.width);
    buffer.AddLabelValue(c.label, c.value);
    std::vector<std::string> expected;
    for (const wxString& l : c.expected) expected.push_back(S(l));
    EXPECT_EQ(Dump(buffer), expected);
  }
}

// Prepend places the header's lines before the body's. If the header ends with the same separator
// the body starts with, only one copy is kept; separators of different widths both stay. The body
// keeps its own width, and the header is not changed.
TEST(ReportTextBuffer, PrependJoinsHeaderAndBodyAtTheSeam) {
  const std::string sep40 = S(SeparatorLine(40));
  const std::string sep56 = S(SeparatorLine(56));
  struct Case {
    const char* story;
    int headerWidth;
    std::vector<wxString> header;
    int bodyWidth;
    std::vector<wxString> body;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"shared separator kept once",
       40,
       {"H", SeparatorLine(40)},
       40,
       {SeparatorLine(40), "B"},
       {"H", sep40, "B"}},
      {"header at 40, body at 56: both separators stay",
       40,
       {"H", SeparatorLine(40)},
       56,
       {SeparatorLine(56), "B"},
       {"H", sep40, sep56, "B"}},
      {"both at 56", 56, {"H", SeparatorLine(56)}, 56, {SeparatorLine(56), "B"}, {"H", sep56, "B"}},
      {"body starts with other text",
       40,
       {"H", SeparatorLine(40)},
       40,
       {"B", SeparatorLine(40)},
       {"H", sep40, "B", sep40}},
      {"header of only a separator", 40, {SeparatorLine(40)}, 40, {SeparatorLine(40)}, {sep40}},
      {"empty header", 40, {}, 40, {SeparatorLine(40), "B"}, {sep40, "B"}},
      {"empty body", 40, {"H", SeparatorLine(40)}, 40, {}, {"H", sep40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportTextBuffer header;
    header.SetWidth(c.headerWidth);
    for (const wxString& l : c.header) header.AddLine(l);
    ReportTextBuffer body;
    body.SetWidth(c.bodyWidth);
    for (const wxString& l : c.body) body.AddLine(l);
    const std::vector<std::string> headerBefore = Dump(header);

    body.Prepend(header);
    EXPECT_EQ(Dump(body), c.expected);
    EXPECT_EQ(Dump(header), headerBefore);  // the other buffer is not changed
    EXPECT_EQ(body.GetWidth(), c.bodyWidth);
  }
}

// CopyLines appends after whatever the target already holds, returns that same array by reference,
// and leaves the buffer's own lines in place.
TEST(ReportTextBuffer, CopyLinesAppends) {
  ReportTextBuffer buffer;
  buffer.AddLine(WxText(u8"żółw"));
  buffer.AddSeparator();
  wxArrayString target;
  target.Add("before");
  EXPECT_EQ(&buffer.CopyLines(target), &target);
  EXPECT_EQ(Dump(target), (std::vector<std::string>{"before", u8"żółw", S(SeparatorLine(40))}));
  EXPECT_EQ(buffer.lines.GetCount(), 2u);
}
