// Report text functions of the report program: marker lines and their
// counting, block closing, label/value splitting, device header formatting,
// and the model and protocol names.
#include "uwtreporttext.h"

#include "reportutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Builds an input array from UTF-8 test strings.
wxArrayString Array(const Lines& lines) {
  wxArrayString out;
  for (const std::string& l : lines) out.Add(wxString::FromUTF8(l.c_str()));
  return out;
}

Lines Dump(const wxArrayString& lines) {
  Lines out;
  for (const wxString& l : lines) out.push_back(std::string(l.utf8_str()));
  return out;
}

// UTF-8 form of a wxString, so comparisons and failure output use plain std::string.
std::string S(const wxString& s) { return std::string(s.utf8_str()); }

const std::string kSep = "- - - - - - - - - - - - - - - - - - - - ";
// The two marker lines exactly as AddMarkerLine writes them: true gives the V form, false the R
// form.
const std::string kMarkV = "$!!$437$!!$V";
const std::string kMarkR = "$!!$437$!!$R";

std::string Blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

TEST(UwtReportText, MarkerAndSeparatorTexts) {
  wxArrayString lines;
  AddMarkerLine(lines, true);
  AddMarkerLine(lines, false);
  EXPECT_EQ(Dump(lines), (Lines{kMarkV, kMarkR}));
  // SeparatorLine40 gives the same text as kSep, 40 characters long.
  EXPECT_EQ(S(SeparatorLine40()), kSep);
  EXPECT_EQ(SeparatorLine40().length(), 40u);
}

TEST(UwtReportText, DropMarkerLinesRemovesEveryMarker) {
  struct Case {
    const char* story;
    Lines in;
    Lines out;
  };
  // Any line holding marker text anywhere is removed, the first line included; other lines,
  // separators among them, keep their order. One wrong character means no match.
  const Case cases[] = {
      {"markers around the rates and the totals",
       {"HEADER", kMarkV, "PTU A", kSep, kMarkR, "SUMA"},
       {"HEADER", "PTU A", kSep, "SUMA"}},
      {"marker text inside a longer line", {"HEADER", "x" + kMarkR + "y", "z"}, {"HEADER", "z"}},
      {"consecutive markers at the end", {"HEADER", kMarkV, kMarkR}, {"HEADER"}},
      // A report without a device header may begin with a marker; it goes too.
      {"marker as the first line", {kMarkV, "PTU A"}, {"PTU A"}},
      {"only markers", {kMarkV, kMarkR}, {}},
      {"no lines", {}, {}},
      {"a near miss stays", {"HEADER", "$!!$437$!$V"}, {"HEADER", "$!!$437$!$V"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    wxArrayString lines = Array(c.in);
    DropMarkerLines(lines);
    EXPECT_EQ(Dump(lines), c.out);
  }
}

TEST(UwtReportText, CountLinesSinceMarker) {
  struct Case {
    const char* story;
    Lines in;
    int withoutSeparators;
    int withSeparators;
  };
  const Case cases[] = {
      {"header, marker, text, separator, text", {"HEADER", kMarkV, "a", kSep, "b"}, 2, 3},
      {"the last marker counts", {"HEADER", kMarkV, "a", kMarkR, "b", "c"}, 2, 2},
      {"marker last", {"HEADER", "a", kMarkR}, 0, 0},
      // Without a marker everything after line 0 counts; line 0 never does.
      {"no marker", {"HEADER", "a", "b"}, 2, 2},
      {"one line", {"a"}, 0, 0},
      {"no lines", {}, 0, 0},
      // Only a line that is exactly the separator is left out.
      {"separator inside a longer line", {"H", kMarkV, kSep + "x", kSep}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const wxArrayString lines = Array(c.in);
    EXPECT_EQ(CountLinesSinceMarker(lines, false), c.withoutSeparators);
    EXPECT_EQ(CountLinesSinceMarker(lines, true), c.withSeparators);
  }
}

TEST(UwtReportText, CloseBlock) {
  struct Case {
    const char* story;
    Lines in;
    bool onlyIfOpen;
    bool appended;
  };
  // With onlyIfOpen, nothing is added when the last non-marker line contains the separator text
  // anywhere; marker lines are looked past, and an empty or markers-only array gets a separator.
  // Without onlyIfOpen one is always added.
  const Case cases[] = {
      {"open block", {"a"}, true, true},
      {"separator, then a marker", {"a", kSep, kMarkV}, true, false},
      {"separator inside a longer line", {"a", "x" + kSep + "y"}, true, false},
      {"separator before the last text line", {kSep, "a"}, true, true},
      {"empty array", {}, true, true},
      {"markers only", {kMarkV, kMarkR}, true, true},
      {"forced after a separator", {"a", kSep}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    wxArrayString lines = Array(c.in);
    CloseBlock(lines, c.onlyIfOpen);
    Lines expected = c.in;
    if (c.appended) expected.push_back(kSep);
    EXPECT_EQ(Dump(lines), expected);
  }
}

TEST(UwtReportText, AddLabelValueLines) {
  struct Case {
    const char* story;
    std::string label, value;
    Lines out;
  };
  const std::string label30(30, 'L');
  const std::string value15(15, 'V');
  // Pieces that fit with one blank share a 40-column line, value right-aligned: 5 + 28 + 7, or 10
  // + 1 + 29. 30 + 15 is 45, so the label is padded to 40 and the value right-aligned on a line of
  // its own, 25 + 15.
  const Case cases[] = {
      {"fits", "PTU A", "23,00 %", {"PTU A" + Blanks(28) + "23,00 %"}},
      {"exactly 40 after one blank",
       std::string(10, 'L'),
       std::string(29, 'V'),
       {std::string(10, 'L') + " " + std::string(29, 'V')}},
      {"30 + 15 characters", label30, value15, {label30 + Blanks(10), Blanks(25) + value15}},
      // Polish letters are one column each.
      {"Polish label", u8"ŁĄCZNIE", "5", {u8"ŁĄCZNIE" + Blanks(32) + "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    wxArrayString lines;
    lines.Add("before");
    AddLabelValueLines(lines, wxString::FromUTF8(c.label.c_str()), wxString::FromUTF8(c.value.c_str()), 40);
    Lines expected{"before"};
    expected.insert(expected.end(), c.out.begin(), c.out.end());
    EXPECT_EQ(Dump(lines), expected);
    // Every added line is exactly 40 characters; "before" is skipped, as it was there already.
    for (size_t i = 1; i < lines.GetCount(); ++i) EXPECT_EQ(lines[i].length(), 40u);
  }
}

TEST(UwtReportText, HeaderCodes) {
  const wxString esc(wxChar(27));
  const wxString so(wxChar(0x0E));
  struct Case {
    const char* story;
    wxString line;
    wxString stripped;
    wxString formatted;
  };
  // StripHeaderCodes removes codes; FormatHeaderLine also applies &c centring and &w or U+000E
  // spacing. "&&" becomes a literal & that never starts a code, so "X&&bY" keeps its Y after the
  // &. &b, &h, &i and &u vanish, ESC goes with the character after it, and upper-case codes are
  // plain text. "A B" centred gets (40 - 3) / 2 = 18 blanks, "SKLEP" 17.
  const Case cases[] = {
      {"centred and wide", "&c&wAB", "AB", wxString(' ', 18) + "A B"},
      {"centred only", "&cSKLEP", "SKLEP", wxString(' ', 17) + "SKLEP"},
      {"wide by U+000E", so + "ABC", "ABC", "A B C"},
      {"doubled ampersand between letters", "A&&B", "A&B", "A&B"},
      {"doubled ampersand before b", "X&&bY", "X&Y", "X&Y"},
      {"bold, italic, high, underline", "&bA&hB&iC&uD", "ABCD", "ABCD"},
      {"ESC ! before the text", esc + "!TEXT", "TEXT", "TEXT"},
      {"lone ESC at the end", "TEXT" + esc, "TEXT", "TEXT"},
      {"ESC ESC pair", esc + esc + "X", "X", "X"},
      {"upper-case codes stay", "&B&C", "&B&C", "&B&C"},
      {"empty", "", "", ""},
      {"centred empty line", "&c", "", wxString(' ', 20)},
      // A wide line of 25 characters takes 49 columns and is not centred.
      {"wide line over 40 columns", "&c&w" + wxString('x', 25), wxString('x', 25),
       SpaceOutLine(wxString('x', 25))},
      {"Polish wide line", wxString::FromUTF8(u8"&wŻÓŁW"), wxString::FromUTF8(u8"ŻÓŁW"),
       wxString::FromUTF8(u8"Ż Ó Ł W")},
      // Control characters a device header carries never reach a report.
      {"an attribute pair with its argument byte and a C1 control",
       esc + "!" + wxString(wxChar(0x10)) + "SKLEP " + wxString(wxChar(0x81)) + "X", "SKLEP X", "SKLEP X"},
      {"C0 controls and DEL", "A" + wxString(wxChar(7)) + "B" + wxString(wxChar(0x7F)) + "C", "ABC", "ABC"},
      {"a tab is a blank", "&cA\tB", "A B", wxString(' ', 18) + "A B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(S(StripHeaderCodes(c.line)), S(c.stripped));
    EXPECT_EQ(S(FormatHeaderLine(c.line)), S(c.formatted));
  }
  // 25 characters spaced out take 2 × 25 - 1 = 49 columns, over 40, so no centring blanks are
  // added.
  EXPECT_EQ(FormatHeaderLine("&c&w" + wxString('x', 25)).length(), 49u);
}

// Terminal escape sequences in a header (a header file written from a
// terminal, a device that passes them on) are removed whole, never half.
TEST(UwtReportText, HeaderEscapeSequences) {
  const wxString esc(wxChar(27));
  const wxString bel(wxChar(7));
  const wxString csi(wxChar(0x9B));
  const wxString osc(wxChar(0x9D));
  struct Case {
    const char* story;
    wxString line;
    wxString stripped;
  };
  // A CSI sequence, ESC [ or 0x9B, goes whole: parameters, intermediate bytes and final letter.
  // Cut off at the line's end it goes to the end; a character that cannot continue it ends it and
  // stays, as Ł does. An OSC, ESC ] or 0x9D, goes with its text up to BEL or ESC \; an ESC ] never
  // ended loses only those two characters.
  const Case cases[] = {
      {"bold on and off around a name", "Apteka " + esc + "[1m\"Zdrowie\"" + esc + "[0m",
       "Apteka \"Zdrowie\""},
      {"several parameters", esc + "[1;31;42mKASA" + esc + "[m 1", "KASA 1"},
      {"an intermediate byte", esc + "[2 qSKLEP", "SKLEP"},
      {"a private parameter and a capital final", esc + "[?25hA" + esc + "[2JB" + esc + "[10;5HC", "ABC"},
      {"cut short at the end of the line", "SKLEP" + esc + "[1;3", "SKLEP"},
      {"cut short by a character that cannot go on", esc + wxString::FromUTF8(u8"[1ŁÓDŹ"),
       wxString::FromUTF8(u8"ŁÓDŹ")},
      {"the C1 form", csi + "1mA" + csi + "0m", "A"},
      {"a title ended by BEL", esc + "]0;Kasa 1" + bel + "SKLEP", "SKLEP"},
      {"a title ended by ESC \\", "A" + esc + "]2;x y" + esc + "\\B", "AB"},
      {"the C1 form of a title", osc + "0;t" + bel + "A", "A"},
      {"a title never ended loses its introducer only", "A" + esc + "]0;B", "A0;B"},
      {"a printer code stays a pair", esc + "!" + esc + "WSKLEP", "SKLEP"},
      {"an escape sequence inside a wide centred line", "&c&w" + esc + "[1mAB", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(S(StripHeaderCodes(c.line)), S(c.stripped));
  }
  // Sequences are stripped before centring and spacing, so "AB" still becomes "A B" at 18 blanks.
  EXPECT_EQ(S(FormatHeaderLine("&c&w" + esc + "[1mAB" + esc + "[0m")), S(wxString(' ', 18) + "A B"));
}

TEST(UwtReportText, SpaceOutLine) {
  EXPECT_EQ(S(SpaceOutLine("")), "");
  EXPECT_EQ(S(SpaceOutLine("A")), "A");
  // One blank between neighbouring characters, so n characters become 2n - 1: "AB C" has 4 and
  // gives 7, its own blank getting a blank on each side.
  EXPECT_EQ(S(SpaceOutLine("AB C")), "A B   C");
}

TEST(UwtReportText, Names) {
  // Codes 1 to 12 each have a name; 0, 13 and -1 give an empty string.
  const std::pair<int, const char*> models[] = {
      {1, "MURVA"},
      {2, "ORAVI 1.01"},
      {3, "MURVA 1.02"},
      {4, "ORAVI 1.02"},
      {5, "ZELKA 3.02"},
      {6, "MURVA 1.03"},
      {7, "ORAVI 1.03"},
      {8, "MURVA EJ 1.01"},
      {9, "ORAVI EJ 1.01"},
      {10, "TREKKA 1.03"},
      {11, "ZELKA JX EJ 4.0x"},
      {12, "TREKKA 1.04"},
      {0, ""},
      {13, ""},
      {-1, ""},
  };
  for (const auto& m : models) EXPECT_EQ(S(DeviceModelName(m.first)), m.second) << m.first;
  const std::pair<int, const char*> kinds[] = {
      {0, "Drukarkowy DUNMAR"}, {1, "Drukarkowy QUORIN"}, {2, "Kasowy"}, {3, ""}, {-1, ""}};
  for (const auto& k : kinds) EXPECT_EQ(S(ProtocolKindName(k.first)), k.second) << k.first;
}
