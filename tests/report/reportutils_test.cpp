// Report text utilities: layout helpers with Polish text, control pairs,
// recognition of printed daily-report lines and the naming helpers.
#include "reportutils.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace {

// Converts a UTF-8 literal, so each Polish letter is one character of the wxString and not two
// bytes.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
// Comparisons go through std::string, so a failed expectation prints readable UTF-8 text.
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }
// Builds one control pair: kEsc followed by the given character.
wxString Esc(wxChar c) { return wxString(kEsc) + wxString(c); }
wxString Blanks(size_t n) { return wxString(' ', n); }

// Each literal passes through U, so the array holds characters, not raw bytes.
wxArrayString Lines(std::initializer_list<const char*> lines) {
  wxArrayString out;
  for (const char* l : lines) out.Add(U(l));
  return out;
}

}  // namespace

// ---- Layout ------------------------------------------------------------

TEST(ReportLayout, CentreText) {
  // Polish letters count one column each: "Łódź" is 4 characters (7 bytes).
  const wxString odd = U(u8"Żółć!");                     // 5 characters
  // Nine Polish letters and 31 blanks make exactly 40 characters: text at the width.
  const wxString forty = U(u8"ĄĆĘŁŃÓŚŹŻ") + Blanks(31);  // 40 characters
  struct Case {
    const char* story;
    wxString text;
    int width;
    wxString expected;
  };
  // The expected form is Blanks((width - length) / 2) followed by the text, with no padding after
  // it. For example, "Żółć!" at 56 gets (56 - 5) / 2 = 25 blanks, and empty text at 40 gets 20.
  // Text at least as long as the width comes back unchanged.
  const Case cases[] = {
      {"empty text at 40", "", 40, Blanks(20)},
      {"even length: (40 - 4) / 2", U(u8"Łódź"), 40, Blanks(18) + U(u8"Łódź")},
      {"odd length rounds down: (40 - 5) / 2", odd, 40, Blanks(17) + odd},
      {"odd length at 56", odd, 56, Blanks(25) + odd},
      {"39 characters: (40 - 39) / 2 = 0", wxString('x', 39), 40, wxString('x', 39)},
      {"exactly the width", forty, 40, forty},
      {"longer than the width", forty + "x", 40, forty + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(Utf8(CentreText(c.text, c.width)), Utf8(c.expected));
    // CentreText40 is checked only where the width is 40, and it must give the same line as
    // CentreText(text, 40).
    if (c.width == 40) {
      EXPECT_EQ(Utf8(CentreText40(c.text)), Utf8(c.expected));
    }
  }
}

TEST(ReportLayout, LabelValueLine) {
  const wxString label10 = U(u8"Należność:");  // 10 characters
  struct Case {
    const char* story;
    wxString label;
    wxString value;
    int width;
    wxString expected;
  };
  // Blanks fill the gap so the line reaches the width exactly. For example, a 19-character label
  // and the 6-character "123,00" at 40 get 40 - 25 = 15 blanks. Once label plus value reaches the
  // width, exactly one blank is kept and the line runs past it.
  const Case cases[] = {
      {"Polish label, short value: padded to exactly 40", U(u8"Sprzedaż opodatk. A"), "123,00", 40,
       U(u8"Sprzedaż opodatk. A") + Blanks(15) + "123,00"},
      {"10 + 29: one blank fills the line", label10, wxString('9', 29), 40,
       label10 + " " + wxString('9', 29)},
      {"10 + 30 reaches the width: label, one blank, value (41)", label10, wxString('9', 30), 40,
       label10 + " " + wxString('9', 30)},
      {"overflow keeps one blank", wxString('L', 35), U(u8"ŻÓŁW"), 40, wxString('L', 35) + U(u8" ŻÓŁW")},
      {"empty value: label padded to the width", U(u8"Łącznie"), "", 40, U(u8"Łącznie") + Blanks(33)},
      {"empty label: value right-aligned", "", U(u8"zł"), 40, Blanks(38) + U(u8"zł")},
      {"both empty: only blanks", "", "", 40, Blanks(40)},
      {"wide report", U(u8"Ś"), "1", 56, U(u8"Ś") + Blanks(54) + "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const wxString line = LabelValueLine(c.label, c.value, c.width);
    EXPECT_EQ(Utf8(line), Utf8(c.expected));
  }
  // Lengths count characters, so the Polish label10 counts 10 here, not its byte size.
  EXPECT_EQ(LabelValueLine(label10, wxString('9', 29), 40).length(), 40u);
  EXPECT_EQ(LabelValueLine(label10, wxString('9', 30), 40).length(), 41u);
}

TEST(ReportLayout, SeparatorLines) {
  // The separator repeats "- " width / 2 times, so an odd width loses its last column and width 0
  // gives an empty string.
  EXPECT_EQ(SeparatorLine(40), wxString("- - - - - - - - - - - - - - - - - - - - "));
  EXPECT_EQ(SeparatorLine(56).length(), 56u);
  EXPECT_EQ(SeparatorLine(41), SeparatorLine(40));  // width / 2 pairs
  EXPECT_EQ(SeparatorLine(0), wxString());

  wxArrayString lines = Lines({"a"});
  // The separator is appended after the existing lines, not inserted.
  AddSeparatorLine(lines, 56);
  ASSERT_EQ(lines.GetCount(), 2u);
  EXPECT_EQ(lines[1], SeparatorLine(56));
}

TEST(ReportLayout, AppendAndJoinLines) {
  wxArrayString destination = Lines({u8"pierwsza"});
  const wxArrayString source = Lines({u8"druga", "", u8"trzecia ż"});
  // AppendLines returns the destination it was given, so the result can be used directly.
  EXPECT_EQ(&AppendLines(destination, source), &destination);
  // JoinLines ends every line with "\n", the last included, and keeps empty lines as bare line
  // ends.
  EXPECT_EQ(Utf8(JoinLines(destination)), std::string(u8"pierwsza\ndruga\n\ntrzecia ż\n"));
  EXPECT_EQ(JoinLines(wxArrayString()), wxString());

  // Appending an array to itself doubles it, in order.
  wxArrayString self = Lines({"a", "b", "c"});
  // The result shows the source's three lines copied once, not re-read as they are appended to the
  // same array.
  AppendLines(self, self);
  EXPECT_EQ(JoinLines(self), wxString("a\nb\nc\na\nb\nc\n"));
}

TEST(ReportLayout, SpacedText) {
  struct Case {
    const char* story;
    wxString text;
    size_t index;
    wxString expected;
  };
  // Characters before the index stay as they are, and each character from the index on is followed
  // by one blank. For example, "ABCDEF" from 3 gives "ABC" + "D " + "E " + "F ". An index at or
  // past the length returns the text unchanged.
  const Case cases[] = {
      {"from the start", U(u8"ŁÓD"), 0, U(u8"Ł Ó D ")},
      {"from the middle", "ABCDEF", 3, "ABCD E F "},
      {"last character", "ABC", 2, "ABC "},
      {"index at the length", "ABC", 3, "ABC"},
      {"index beyond the length", "ABC", 10, "ABC"},
      {"empty text", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(Utf8(SpacedText(c.text, c.index)), Utf8(c.expected));
  }
}

// ---- Control pairs -----------------------------------------------------

TEST(ControlPairs, VisibleLength) {
  // The pair ESC "!" shows nothing, so only the five Polish letters count as visible.
  const wxString wideLine = Esc('!') + U(u8"ŻÓŁTY");
  struct Case {
    const char* story;
    wxString text;
    size_t limit;
    size_t expected;
  };
  // Only the first limit characters are read, in pairs from the start. Each ESC and the character
  // after it count zero, and a limit that ends inside a pair counts none of it. For example, "AB"
  // ESC "W" "CD" with limit 6 shows A, B, C and D, which is 4.
  const Case cases[] = {
      {"ESC ! and 5 more characters, full length", wideLine, wideLine.length(), 5},
      {"limit beyond the text", wideLine, 100, 5},
      {"limit inside the pair", wideLine, 1, 0},
      {"limit stops before a pair", "AB" + Esc('W') + "CD", 2, 2},
      {"pair in the middle", "AB" + Esc('W') + "CD", 6, 4},
      {"ESC ESC is one pair; the next character shows", Esc(kEsc) + "x", 3, 1},
      {"lone ESC at the end", wxString("AB") + kEsc, 3, 2},
      {"no pairs", U(u8"ąę"), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(VisibleLength(c.text, c.limit), c.expected);
  }
}

TEST(ControlPairs, StripEscCodes) {
  struct Case {
    const char* story;
    wxString text;
    bool keepLineEnds;
    wxString expected;
  };
  // Every pair is removed, as is a lone ESC at the end. A line end survives only when keepLineEnds
  // is set and it is not the second character of a pair.
  const Case cases[] = {
      {"pairs removed", Esc('!') + U(u8"Ś") + Esc('W') + "T" + Esc('E'), false, U(u8"ŚT")},
      {"lone ESC at the end removed", wxString("ABC") + kEsc, true, "ABC"},
      {"line ends removed", "A\nB\n", false, "AB"},
      {"line ends kept", "A\nB\n", true, "A\nB\n"},
      {"ESC followed by a line end is one pair", "A" + Esc('\n') + "B", true, "AB"},
      {"ESC ESC is one pair", Esc(kEsc) + "W", false, "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(Utf8(StripEscCodes(c.text, c.keepLineEnds)), Utf8(c.expected));
  }
}

// Every reader of control pairs reads a line the same way, in pairs from its
// start: where the first pair ESC "!" stands, how many characters show, and
// what is left when the pairs are removed.
TEST(ControlPairs, OneReadingForEveryReader) {
  // FindControlPair reports npos when no pair has the given second character.
  const size_t none = wxString::npos;
  struct Case {
    const char* story;
    wxString text;
    size_t wideAt;  // FindControlPair(text, '!')
    size_t visible;
    const char* stripped;
  };
  // Reading in pairs from the start decides each case. ESC ESC consumes both characters, so a "!"
  // after it is plain text, while ESC ESC ESC "!" holds the pair ESC "!" at index 2.
  const Case cases[] = {
      {"A ESC ESC ! B: the pair ESC ESC, then a plain !", "A" + Esc(kEsc) + "! B", none, 4, "A! B"},
      {"ESC ESC ESC !: ESC ESC, then the pair ESC !", Esc(kEsc) + Esc('!') + "B", 2, 1, "B"},
      {"ESC ! at the start", Esc('!') + "AB", 0, 2, "AB"},
      {"ESC ! after text", "AB" + Esc('!'), 2, 2, "AB"},
      {"ESC x ! : the ! is the pair's second character only after ESC", Esc('x') + "!A", none, 2, "!A"},
      {"lone ESC at the end", "A!" + wxString(kEsc), none, 2, "A!"},
      {"ESC ! ESC !: the first counts", Esc('!') + Esc('!'), 0, 0, ""},
      {"a plain ! only", "A!B", none, 3, "A!B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(FindControlPair(c.text, '!'), c.wideAt);
    EXPECT_EQ(VisibleLength(c.text, c.text.length()), c.visible);
    EXPECT_EQ(Utf8(StripEscCodes(c.text, true)), c.stripped);
    // What shows is what is left.
    EXPECT_EQ(StripEscCodes(c.text, true).length(), c.visible);
  }
}

TEST(ControlPairs, StripControlChars) {
  // The input is tab, A, ESC, "!ż", CR, LF, code 31, a blank and Z. Every character below 32 is
  // dropped, ESC included, but the "!" after ESC stays, unlike StripEscCodes. The blank (32) is
  // kept.
  const wxString text = wxString("\tA") + kEsc + U(u8"!ż\r\n") + wxUniChar(31) + wxUniChar(32) + "Z";
  EXPECT_EQ(Utf8(StripControlChars(text)), std::string(u8"A!ż Z"));
}

// ---- Recognition of printed lines --------------------------------------

namespace {

// Records every log record so a test can check exactly what was written.
class RecordingLog : public wxLog {
 public:
  struct Entry {
    wxLogLevel level;
    wxString text;
    std::string file;
    std::string func;
  };
  std::vector<Entry> entries;

 protected:
  // Keeps the level, the message and the source file and function from the record, storing an
  // empty string when either name is null.
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    entries.push_back({level, msg, info.filename ? info.filename : "", info.func ? info.func : ""});
  }
};

class LogCapture {
 public:
  // log_ is declared before previous_, so it is already constructed when its address is handed to
  // SetActiveTarget.
  LogCapture() : previous_(wxLog::SetActiveTarget(&log_)) {}
  // The destructor body runs before log_ is destroyed, so the previous target is restored while
  // the recording log still exists.
  ~LogCapture() { wxLog::SetActiveTarget(previous_); }
  RecordingLog& log() { return log_; }

 private:
  RecordingLog log_;
  wxLog* previous_;
};

}  // namespace

TEST(LineMatches, PrintedDailyReportLines) {
  struct Case {
    const char* story;
    const char* pattern;
    const char* line;
    bool expected;
  };
  // Matching ignores case for Polish letters too, searches anywhere in the line unless the pattern
  // is anchored, and does not fold diacritics.
  const Case cases[] = {
      {"lower-case pattern, upper-case Polish line", u8"sprzedaż\\s+opodatk\\.\\s+a",
       u8"SPRZEDAŻ OPODATK. A            123,00", true},
      {"upper-case pattern, lower-case Polish line", u8"ŁĄCZNA KWOTA PTU", u8"Łączna kwota PTU         23,00",
       true},
      {"mixed case both ways", u8"raport\\s+DOBOWY", u8"          Raport dobowy", true},
      {"match anywhere", u8"PTU\\s+A\\s+23,00\\s*%", u8"PTU A 23,00 %                 23,00", true},
      {"anchored pattern does not match an indented line", u8"^RAPORT DOBOWY", u8"    RAPORT DOBOWY", false},
      {"anchored to the end", u8"\\d+,\\d{2}$", u8"SUMA PLN                 1234,56", true},
      {"no folding of diacritics", u8"ZAŻÓŁĆ", u8"ZAZOLC", false},
      {"different Polish letter", u8"kwota ptu ę", u8"KWOTA PTU Ą", false},
      {"alternatives and groups", u8"^(sprzedaż|zwolnione) +(opodatk\\.|sp\\.)",
       u8"Zwolnione sp.                   10,00", true},
      {"empty pattern matches everything", "", u8"cokolwiek", true},
  };
  // Installed before the loop so that valid patterns can be shown to write no log record at all.
  LogCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(LineMatches(U(c.pattern), U(c.line)), c.expected);
  }
  EXPECT_TRUE(capture.log().entries.empty());
}

TEST(LineMatches, BadPatternLogsOnlyItsOwnLine) {
  LogCapture capture;
  // The unclosed group and bracket make the pattern invalid. LineMatches then returns false and
  // writes exactly one message-level record.
  const wxString pattern = U(u8"(sprzedaż[a");
  EXPECT_FALSE(LineMatches(pattern, U(u8"(sprzedaż[a")));
  const auto& entries = capture.log().entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, static_cast<wxLogLevel>(wxLOG_Message));
  EXPECT_EQ(Utf8(entries[0].text),
            std::string(u8"BLAD WEWNETRZNY: Błędny walidator rekordow: '(sprzedaż[a'"));
  EXPECT_EQ(entries[0].file, "utils");
  EXPECT_EQ(entries[0].func, "LineMatches");

  // Counting lines with the built-in pattern logs nothing.
  capture.log().entries.clear();
  // CountNonSeparatorLines matches with its own pattern, and that pattern compiles without any
  // record.
  EXPECT_EQ(CountNonSeparatorLines(Lines({"a"})), 1);
  EXPECT_TRUE(capture.log().entries.empty());
}

TEST(LineMatches, CountNonSeparatorLines) {
  // Only a line starting with at least six "- " pairs counts as a separator. The five-pair line,
  // the indented line and the empty line all count, which gives 7 - 2 = 5.
  const wxArrayString lines = Lines({
      "- - - - - - - - - - - - - - - - - - - - ",  // separator
      u8"     RAPORT DOBOWY FISKALNY",
      "- - - - - -",           // shortest form that counts as a separator
      "- - - - -",             // too short: a plain line
      " - - - - - - - - - -",  // indented: a plain line
      u8"Łączna kwota PTU         23,00",
      "",
  });
  EXPECT_EQ(CountNonSeparatorLines(lines), 5);
  EXPECT_EQ(CountNonSeparatorLines(wxArrayString()), 0);
}

// ---- Names -------------------------------------------------------------

TEST(ReportNames, CacheAndVolumeStates) {
  struct Case {
    // Both name functions share the signature (int, bool). The bool selects the short form, and
    // values outside the known states give an empty string in both forms.
    wxString (*fn)(int, bool);
    int value;
    const char* longForm;
    const char* shortForm;
  };
  const Case cases[] = {
      {CacheStatusName, 0, u8"Nie ładowany", u8"Nie ład."},
      {CacheStatusName, 1, u8"Załadowany", u8"Załadowany"},
      {CacheStatusName, 2, u8"Dane częściowe", u8"Dane częśc."},
      {CacheStatusName, 3, "", ""},
      {CacheStatusName, -1, "", ""},
      {VolumeStateName, 0, "Otwarty", "Otwarty"},
      {VolumeStateName, 1, u8"Zamknięty", "Zamk."},
      {VolumeStateName, 2, "Zamk. Awaryjnie", "Zamk. Awar."},
      {VolumeStateName, 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utf8(c.fn(c.value, false)), std::string(c.longForm));
    EXPECT_EQ(Utf8(c.fn(c.value, true)), std::string(c.shortForm));
  }
}

// ---- Devices and unique numbers ----------------------------------------

TEST(DeviceCodes, ReportFlags) {
  struct Case {
    int code;
    unsigned flags;
  };
  // Codes below 12 and from 35 up give 0. Between 12 and 34 the flags vary by code, for example 26
  // gives 3, 27 gives 0 and 34 gives 5.
  const Case cases[] = {{-1, 0}, {0, 0},  {11, 0}, {12, 1}, {25, 1}, {26, 3}, {27, 0}, {28, 1}, {30, 1},
                        {31, 3}, {32, 1}, {33, 3}, {34, 5}, {35, 0}, {37, 0}, {38, 5}, {39, 0}, {256, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DeviceCodeReportFlags(c.code), c.flags);
  }
}

TEST(UniqueNumbers, Base32AndPadding) {
  EXPECT_EQ(ParseBase32(""), 0u);
  EXPECT_EQ(ParseBase32("ABC"), 10604u);  // 10*1024 + 11*32 + 12
  EXPECT_EQ(ParseBase32("abc"), 10604u);  // upper-cased first
  // "V" is digit 31 in the higher place, so "V0" is 31 * 32 = 992.
  EXPECT_EQ(ParseBase32("V0"), 31u * 32u);
  EXPECT_EQ(ParseBase32("9"), 9u);
  // Characters outside 0-9 and A-V are not rejected: "W" adds 32, "/" wraps
  // below zero (47 - 48).
  EXPECT_EQ(ParseBase32("W"), 32u);
  EXPECT_EQ(ParseBase32("/"), UINT64_MAX);
  // 14 digits overflow 64 bits and wrap: 31 * 32^13 wraps, with the rest.
  uint64_t expected = 0, weight = 1;
  // The expected value is built with the same wrapping unsigned arithmetic: the sum of 31 * 32^i
  // for i from 0 to 13.
  for (int i = 0; i < 14; ++i, weight *= 32) expected += 31 * weight;
  EXPECT_EQ(ParseBase32(wxString('V', 14)), expected);

  // Zeros are added on the left up to the width, and nothing is ever cut off. Value 0 with width 0
  // gives an empty string, not "0".
  EXPECT_EQ(FormatDecimalPadded(0, 0), wxString());
  EXPECT_EQ(FormatDecimalPadded(0, 3), wxString("000"));
  EXPECT_EQ(FormatDecimalPadded(10604, 10), wxString("0000010604"));
  EXPECT_EQ(FormatDecimalPadded(12345, 2), wxString("12345"));
  // UINT64_MAX already has 20 digits, so width 10 adds no zeros.
  EXPECT_EQ(FormatDecimalPadded(UINT64_MAX, 10), wxString("18446744073709551615"));
}

TEST(UniqueNumbers, DisplayText) {
  struct Case {
    const char* uniqnum;
    int code;
    const char* expected;
  };
  // The text is split at dots, and the second token is shown, then a blank, then the first token.
  // For codes 20 and 12 the first token is read as base 32 and shown as ten zero-padded digits
  // (ABC is 10604, shown as 0000010604). For codes 5, 11 and 256 it is shown as written. Text
  // without a dot is the number alone.
  const Case cases[] = {
      {"ABC.XY", 20, "XY 0000010604"},
      {"ABC.XY", 5, "XY ABC"},
      {"ABC.XY", 256, "XY ABC"},
      {"ABC.XY", 11, "XY ABC"},
      {"ABC.XY", 12, "XY 0000010604"},
      {"", 20, "0000000000"},
      {"", 5, ""},
      {"ABC1234567", 5, "ABC1234567"},
      {"ABC.XY.ZZ", 5, "XY ABC"},       // further tokens are ignored
      {".XY", 5, "XY "},                // empty first token
      {"ABC..ZZ", 5, " ABC"},           // empty second token inside the text
      {"ABC.", 20, "0000010604"},       // a trailing dot adds no token
      {"abc.xy", 20, "xy 0000010604"},  // only the number is upper-cased
  };
  for (const Case& c : cases) {
    // The trace names both the text and the code, since the same text appears under several codes.
    SCOPED_TRACE(std::string(c.uniqnum) + " / " + std::to_string(c.code));
    EXPECT_EQ(Utf8(UniqnumDisplayText(c.uniqnum, c.code)), std::string(c.expected));
  }
}
