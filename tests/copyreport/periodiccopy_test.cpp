// The periodic report from the electronic copy over hand-written report
// rows: the command's messages and sections, the choice of layout, and the
// totals of both layouts.
#include "clock.h"
#include "copyreport_fixture.h"
#include "periodiccopy.h"
#include "reportutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using copytest::DailyRow;
using copytest::Day;
using copytest::kEscChar;
using copytest::kSep40;
using copytest::kSep56;
using copytest::RamResetRow;
using copytest::RateChangeRow;
using copytest::Utf8;
using copytest::Volume;

namespace {

// The tests expect the two dot-separated parts swapped in print: the title ends "XY AB", and
// second-layout footers and first-layout runs with a low passed code print "PL XY AB".
const char* const kUniqnum = "AB.XY";  // printed "XY 0000000331" for codes above 11
// The unique-number line as it stands in the stored first-layout printouts; the expected
// first-layout section does not carry it into the copied lines.
const char* const kUniqnumText = "XY 0000000331";

// `label`, blanks, `value`: `width` characters together (the layouts'
// label-and-value line as the report prints it).
std::string Row(const std::string& label, const std::string& value, int width = 40) {
  // Counts characters through wxString, not UTF-8 bytes, so letters such as "Ł" take one column.
  // Example: "PTU A" and "22,00 %" use 5 + 7 = 12, leaving 28 blanks for a 40-column line.
  const int used = static_cast<int>(wxString::FromUTF8(label).length() + wxString::FromUTF8(value).length());
  // At least one blank is kept even when label and value together reach or pass the width.
  return label + std::string(used < width ? width - used : 1, ' ') + value;
}

// Pads only on the left with half the free columns, rounded down, and adds nothing on the right.
// Example: "NIP 526-025-02-74" has 17 characters, so (40 - 17) / 2 = 11 blanks; an empty text
// gives 20 blanks.
std::string Centred(const std::string& text, int width = 40) {
  const int length = static_cast<int>(wxString::FromUTF8(text).length());
  // A text as wide as the line or wider comes back unchanged.
  return length >= width ? text : std::string((width - length) / 2, ' ') + text;
}

// A volume source that hands out fixed rows (or fails) and counts its calls.
struct Volumes {
  // Rows appended to the caller's output on each successful call.
  std::vector<NKEStorageVolDesc> rows;
  // Status returned by every call; nonzero makes the source add nothing, as the "volumes
  // unreadable" case does with 1002.
  int result = 0;
  // Lets tests check that the command ended before it asked for volumes.
  int calls = 0;
  // The function holds `this`, so this object must outlive every report built with it; the fixture
  // asks for a fresh function on each run.
  CopyReportVolumeSource Source() {
    return [this](const wxString&, std::vector<NKEStorageVolDesc>* out) {
      ++calls;
      // Appends rather than replaces, so anything already in `out` stays ahead of these rows.
      if (result == 0) out->insert(out->end(), rows.begin(), rows.end());
      return result;
    };
  }
};

// Uses the same "caption: text" form as the fixture's question recorder, so questions and messages
// compare as one kind of string list.
std::vector<std::string> Texts(const PeriodicCopyResult& result) {
  std::vector<std::string> out;
  for (const CopyReportMessage& m : result.messages)
    out.push_back(m.caption.utf8_string() + ": " + m.text.utf8_string());
  return out;
}

// Matches `text` anywhere in a line, so centred lines and indented framed lines are counted too.
int CountLines(const wxArrayString& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const wxString& line) {
    return line.utf8_string().find(text) != std::string::npos;
  }));
}

// The value of the first line that starts with `label` (trailing part after
// the blanks); empty when there is none.
std::string ValueOf(const wxArrayString& lines, const std::string& label) {
  // Only the first matching line counts; later lines with the same label are never looked at.
  for (const wxString& line : lines) {
    const std::string s = line.utf8_string();
    // A prefix match, so a label needs its trailing blank to tell "KWOTA PTU A " from "KWOTA PTU
    // AFV".
    if (s.compare(0, label.size(), label) != 0) continue;
    // The value is the part after the last blank, so a value that holds blanks yields only its
    // last word: "PTU A 23,00 %" would give "%".
    const size_t at = s.find_last_of(' ');
    return at == std::string::npos ? std::string() : s.substr(at + 1);
  }
  return std::string();
}

// A prefix test only; unlike CountLines, an indented or centred line does not match.
bool HasLineStarting(const wxArrayString& lines, const std::string& label) {
  return std::any_of(lines.begin(), lines.end(), [&](const wxString& line) {
    return line.utf8_string().compare(0, label.size(), label) == 0;
  });
}

// Every test here runs with the clock fixed and a volume source that the test can preset, fail or
// leave to Run's default.
class PeriodicCopy : public testing::Test {
 protected:
  // The fixed moment shows up as "2024-04-02" in section headers and as "2024-04-02 10:15" or
  // "10:15" in the footers.
  void SetUp() override { ClockSetFixed(wxDateTime(2, wxDateTime::Apr, 2024, 10, 15, 42)); }
  // Without the reset the fixed clock would leak into tests that run later in the same process.
  void TearDown() override { ClockReset(); }

  // Each question the command asks is recorded in `asked` and answered with `answer`.
  PeriodicCopyResult Run(const CopyReportRows& rows, const std::vector<int>& selected, int code,
                         bool answer = true) {
    // Adds one volume covering reports 1 to 99 whose device code is `code`, which chooses the
    // layout. It fills only an empty, succeeding source, so after the first run a test keeps that
    // volume, and its code, until it resets `volumes`; loops therefore reset it before each run.
    if (volumes.rows.empty() && volumes.result == 0) volumes.rows = {Volume(1, 1, 99, code, 0)};
    return BuildPeriodicCopyReport(
        rows, selected, kUniqnum, code,
        [this, answer](const wxString& caption, const wxString& text) {
          asked.push_back(caption.utf8_string() + ": " + text.utf8_string());
          return answer;
        },
        volumes.Source());
  }

  // Kept between runs of one test; see Run's default volume.
  Volumes volumes;
  // Every question from every run of a test, in order; a test clears it itself when needed.
  std::vector<std::string> asked;
};

// One receipt of 123,00 (12300 in hundredths) on letter A. The day of the month is number % 28 +
// 1, so report 1 is dated 2024-03-02, report 27 2024-03-28 and report 28 2024-03-01.
Day DayNumbered(int number, const std::string& currency = "PLN") {
  Day day;
  day.number = number;
  const int dayOfMonth = number % 28 + 1;
  day.time = "2024-03-" + std::string(dayOfMonth < 10 ? "0" : "") + std::to_string(dayOfMonth) + " 21:00";
  day.currency = currency;
  day.bi[0] = 12300;
  day.biCO = 1;
  return day;
}

// Every row here is a daily report, so a gap in `numbers` is what makes the report incomplete.
CopyReportRows Dailies(const std::vector<int>& numbers) {
  CopyReportRows rows;
  for (int n : numbers) rows.push_back(DailyRow(DayNumbered(n)));
  return rows;
}

// ---- The command's flow ----

TEST_F(PeriodicCopy, NothingSelectedAsksAndYesTakesEveryRow) {
  const CopyReportRows rows = Dailies({1, 2, 3});
  // Answering No builds nothing, adds no message and leaves the volume source uncalled.
  const PeriodicCopyResult no = Run(rows, {}, 0, false);
  EXPECT_FALSE(no.built);
  EXPECT_TRUE(no.messages.empty());
  EXPECT_EQ(volumes.calls, 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u8"Pytanie: Nie wybrano zakresu raportów. Czy wykorzystać wszystkie widoczne pozycje?");

  // Answering Yes takes all three rows, so the range runs from report 1 to 3.
  const PeriodicCopyResult yes = Run(rows, {}, 0, true);
  EXPECT_TRUE(yes.built);
  EXPECT_EQ(ValueOf(yes.lines, "Od raportu:"), "1");
  EXPECT_EQ(ValueOf(yes.lines, "Do raportu:"), "3");
  // The title ends with the unique number's parts swapped: "AB.XY" becomes "XY AB".
  EXPECT_EQ(yes.title.utf8_string(), "RAPORT OKRESOWY Z KOPII ELEKTR. / XY AB");

  // A selection is taken as it is, without the question.
  asked.clear();
  // Row indexes 1 and 2 hold reports 2 and 3, so the range starts at 2.
  const PeriodicCopyResult two = Run(rows, {1, 2}, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(ValueOf(two.lines, "Od raportu:"), "2");
}

TEST_F(PeriodicCopy, MessagesInTheOrderOfTheCommand) {
  Day broken = DayNumbered(3);
  NKEStorageDocDesc unparsable = DailyRow(broken);
  // A cut-off summary; the message names the daily report by its number, 3, not by its row.
  unparsable.recdata = "JSON45{\"RT\":69,";
  // `complete` is 1 when the chosen daily reports are numbered one after another, 0 otherwise;
  // `noVolumes` makes the source succeed with no rows.
  const struct {
    const char* name;
    CopyReportRows rows;
    std::vector<int> selected;
    int volumeResult;
    bool noVolumes;
    std::vector<std::string> messages;
    bool built;
    int complete;
  } cases[] = {
      {"clean", Dailies({1, 2}), {0, 1}, 0, false, {}, true, 1},
      {"only other reports",
       {RateChangeRow(7, "2024-03-02 07:00", {"2200"}), RamResetRow(8, "2024-03-02 08:00")},
       {0, 1},
       0,
       false,
       {u8"Informacja: We wskazanym zestawie danych brak raportów dobowych."},
       false,
       1},
      {"last row not a daily report",
       {DailyRow(DayNumbered(1)), DailyRow(DayNumbered(2)), RamResetRow(8, "2024-03-04 08:00")},
       {0, 1, 2},
       0,
       false,
       {u8"Informacja: Ostatnim dokumentem w wybranym zakresie nie jest raport dobowy. Raport okresowy "
        u8"będzie "
        u8"wykonany do ostatniego raportu dobowego poprzedzającego wybrany rekord końcowy."},
       true,
       1},
      {"gap noticed once",
       Dailies({5, 6, 8, 9, 11}),
       {0, 1, 2, 3, 4},
       0,
       false,
       {u8"Informacja: We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport "
        u8"okresowy będzie niekompletny."},
       true,
       0},
      {"numbers falling",
       Dailies({3, 2, 1}),
       {0, 1, 2},
       0,
       false,
       {u8"Informacja: We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport "
        u8"okresowy będzie niekompletny."},
       true,
       0},
      {"non-daily rows between do not break the numbering",
       {DailyRow(DayNumbered(1)), RateChangeRow(7, "2024-03-02 07:00", {"2200"}), DailyRow(DayNumbered(2))},
       {0, 1, 2},
       0,
       false,
       {},
       true,
       1},
      {"volumes unreadable",
       Dailies({1, 2}),
       {0, 1},
       1002,
       false,
       {u8"Błąd: Brak danych o dacie fiskalizacji [0]."},
       false,
       1},
      {"no volume",
       Dailies({1, 2}),
       {0, 1},
       0,
       true,
       {u8"Błąd: Brak danych o dacie fiskalizacji [1]."},
       false,
       1},
      {"notices before the volume error",
       {DailyRow(DayNumbered(1)), DailyRow(DayNumbered(4)), RamResetRow(8, "2024-03-05 08:00")},
       {0, 1, 2},
       1004,
       false,
       {u8"Informacja: Ostatnim dokumentem w wybranym zakresie nie jest raport dobowy. Raport okresowy "
        u8"będzie "
        u8"wykonany do ostatniego raportu dobowego poprzedzającego wybrany rekord końcowy.",
        u8"Informacja: We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport "
        u8"okresowy będzie niekompletny.",
        u8"Błąd: Brak danych o dacie fiskalizacji [0]."},
       false,
       0},
      {"a summary that does not parse",
       {DailyRow(DayNumbered(1)), DailyRow(DayNumbered(2)), unparsable},
       {0, 1, 2},
       0,
       false,
       {u8"Błąd: Błąd dekodowania danych raportu dobowego nr 3."},
       false,
       1},
      {"the first summary does not parse",
       {unparsable, DailyRow(DayNumbered(4))},
       {0, 1},
       0,
       false,
       {u8"Błąd: Błąd dekodowania danych raportu dobowego nr 3."},
       false,
       1},
  };
  // The cases show the messages collecting in order: the notices about the last row and about gaps
  // come first and stay even when a volume error then stops the build.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh source per case, so neither rows nor the call count carry over from the previous
    // case.
    volumes = Volumes();
    volumes.result = c.volumeResult;
    // Setting the volume here, with code 0, keeps Run's default away; a failing or empty source
    // keeps no rows.
    if (!c.noVolumes && c.volumeResult == 0) volumes.rows = {Volume(1, 1, 99, 0, 0)};
    // The empty-volume case goes straight to the command, because Run would fill the empty source
    // with its default volume; no question comes since rows are selected, so a null question is
    // passed.
    const PeriodicCopyResult result =
        c.noVolumes ? BuildPeriodicCopyReport(c.rows, c.selected, kUniqnum, 0, nullptr, volumes.Source())
                    : Run(c.rows, c.selected, 0);
    EXPECT_EQ(Texts(result), c.messages);
    EXPECT_EQ(result.built, c.built);
    EXPECT_EQ(result.complete, c.complete);
    if (c.built) {
      // A built incomplete report carries the notice once in its lines as well, even when several
      // numbers are missing (5, 6, 8, 9, 11).
      EXPECT_EQ(CountLines(result.lines, "We wskazanym zestawie danych nie ma"), c.complete ? 0 : 1);
    } else {
      EXPECT_TRUE(result.lines.empty());
    }
  }
}

// With no daily report among the chosen rows the command stops before it reads any volume.
TEST_F(PeriodicCopy, NoDailyReportEndsBeforeTheVolumesAreRead) {
  const PeriodicCopyResult result = Run({RateChangeRow(7, "2024-03-02 07:00", {"2200"})}, {0}, 0);
  EXPECT_FALSE(result.built);
  EXPECT_EQ(volumes.calls, 0);
}

// Indexes -1 and 7 lie outside the two rows and are ignored, while 0 and 1 still give reports 1 to
// 2.
TEST_F(PeriodicCopy, SelectionOutsideTheRowsIsPassedOver) {
  const PeriodicCopyResult result = Run(Dailies({1, 2}), {-1, 0, 1, 7}, 0);
  EXPECT_TRUE(result.built);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(ValueOf(result.lines, "Do raportu:"), "2");
}

// "currency from-to" of every section, read from its number lines and its
// currency line.
std::vector<std::string> SectionsOf(const wxArrayString& lines) {
  // Reads both layouts: the second prints "Od raportu:" and "Do raportu:" on lines of their own,
  // the first prints "Od raportu N ... Do raportu M" on one line.
  std::vector<std::string> sections;
  std::string from, to;
  for (const wxString& line : lines) {
    const std::string s = line.utf8_string();
    // When a line has no blank, npos + 1 wraps to 0 and the whole line is taken.
    const std::string last = s.substr(s.find_last_of(' ') + 1);
    if (s.compare(0, 11, "Od raportu:") == 0) from = last;
    if (s.compare(0, 11, "Do raportu:") == 0) to = last;
    // The word right after "Od raportu " is the first number; the line's last word is the last.
    if (s.compare(0, 11, "Od raportu ") == 0) {
      from = s.substr(11, s.find(' ', 11) - 11);
      to = last;
    }
    // The currency line closes a section's record; the totals block repeats the number lines just
    // before it, so those are the ones recorded.
    if (s.compare(0, 9, "EWIDENCJA") == 0 || s.compare(0, 18, "WALUTA EWIDENCYJNA") == 0)
      sections.push_back(last + " " + from + "-" + to);
  }
  // Example "A B A": reports 1, 2 and 3 in PLN, EUR and PLN give "PLN 1-1", "EUR 2-2" and "PLN
  // 3-3", as a change of currency opens a new section.
  return sections;
}

TEST_F(PeriodicCopy, SectionsFollowTheCurrency) {
  const struct {
    const char* name;
    std::vector<const char*> currencies;
    std::vector<std::string> sections;
  } cases[] = {
      {"A A B B", {"PLN", "PLN", "EUR", "EUR"}, {"PLN 1-2", "EUR 3-4"}},
      {"A B A", {"PLN", "EUR", "PLN"}, {"PLN 1-1", "EUR 2-2", "PLN 3-3"}},
      {"one currency", {"PLN", "PLN", "PLN"}, {"PLN 1-3"}},
  };
  // Code 0 gives the second layout and 20 the first, so both layouts split sections the same way.
  for (int code : {0, 20}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", code " + std::to_string(code));
      CopyReportRows rows;
      std::vector<int> selected;
      for (size_t i = 0; i < c.currencies.size(); ++i) {
        rows.push_back(DailyRow(DayNumbered(static_cast<int>(i) + 1, c.currencies[i])));
        selected.push_back(static_cast<int>(i));
      }
      // A reset source so Run adds its default volume with this loop's code.
      volumes = Volumes();
      const PeriodicCopyResult result = Run(rows, selected, code);
      ASSERT_TRUE(result.built);
      EXPECT_EQ(SectionsOf(result.lines), c.sections);
      // Each section has its own header and footer.
      const int count = static_cast<int>(c.sections.size());
      EXPECT_EQ(CountLines(result.lines, "RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ"), count);
      // Both footers, "PL XY 0000000331" and "PL XY AB", contain "PL XY", so this counts one
      // footer per section in either layout.
      EXPECT_EQ(CountLines(result.lines, "PL XY"), count);
    }
  }
}

TEST_F(PeriodicCopy, RowsAfterASectionsLastDailyReportBelongToIt) {
  // A rate change between the last PLN and the first EUR report: its block
  // (code 20) is written in the PLN section, before the EUR header.
  const CopyReportRows rows = {
      DailyRow(DayNumbered(1, "PLN")),
      RateChangeRow(7, "2024-03-02 07:00", {"2200", "800", "500", "0", "EEEE", "FFFF", "FFFF"}),
      DailyRow(DayNumbered(2, "EUR"))};
  // Code 20 gives the first layout, which writes rate-change blocks.
  const PeriodicCopyResult result = Run(rows, {0, 1, 2}, 20);
  ASSERT_TRUE(result.built);
  const std::vector<std::string> lines = Utf8(result.lines);
  const auto block = std::find(lines.begin(), lines.end(), Row("2024-03-02", "07:00"));
  const auto pln = std::find(lines.begin(), lines.end(), Row("WALUTA EWIDENCYJNA", "PLN"));
  // Searching from the PLN currency line onwards finds the header of the EUR section, not the PLN
  // one.
  const auto eurHeader = std::find(pln, lines.end(), Centred("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ"));
  ASSERT_NE(block, lines.end());
  // The currency line belongs to the PLN totals, so a block before it lies inside the PLN section.
  EXPECT_LT(block, pln);
  EXPECT_NE(eurHeader, lines.end());
}

// The checked codes give the first layout for 12 to 26, 28, 34 and 38, and the second for 0, 11,
// 27, 35 to 37 and 39.
TEST_F(PeriodicCopy, LayoutFollowsTheFirstVolumesDeviceCode) {
  const struct {
    int code;
    bool first;
  } cases[] = {{0, false}, {11, false}, {12, true},  {26, true},  {27, false}, {28, true},
               {34, true}, {35, false}, {36, false}, {37, false}, {38, true},  {39, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    volumes = Volumes();
    const PeriodicCopyResult result = Run(Dailies({1}), {0}, c.code);
    ASSERT_TRUE(result.built);
    // "DATA FISKALIZACJI" is printed only by the second layout and "WALUTA EWIDENCYJNA" only by
    // the first.
    EXPECT_EQ(HasLineStarting(result.lines, "DATA FISKALIZACJI"), !c.first);
    EXPECT_EQ(HasLineStarting(result.lines, "WALUTA EWIDENCYJNA"), c.first);
  }
  // The layout is the first volume's; the device code passed prints the
  // unique number.
  volumes = Volumes();
  // Two volumes with codes 20 and 0: the first volume's code 20 picks the first layout.
  volumes.rows = {Volume(1, 1, 9, 20, 0), Volume(2, 10, 99, 0, 0)};
  // Passed code 5 is not above 11, so the footer shows "PL XY AB" even in the first layout.
  const PeriodicCopyResult mixed = Run(Dailies({1}), {0}, 5);
  EXPECT_TRUE(HasLineStarting(mixed.lines, "WALUTA EWIDENCYJNA"));
  EXPECT_EQ(CountLines(mixed.lines, "PL XY AB"), 1);
}

TEST_F(PeriodicCopy, NipAndLastRamResetComeFromEveryDailyReportOfTheList) {
  // Row 0 is not chosen but gives the NIP and the highest reset number;
  // blank lines between "ZEROWANIE RAM" and its number do not count.
  CopyReportRows rows = {
      DailyRow(DayNumbered(1),
               {"Sklep", "   NIP 111-222-33-44  ", "ZEROWANIE RAM", "", "11 2024-02-01", "koniec"}),
      DailyRow(DayNumbered(2), {"  NIP 999-999-99-99", "ZEROWANIE RAM", "7", "koniec"}),
  };
  // Only row 1 is chosen, yet row 0 is still searched for the NIP and the reset numbers.
  PeriodicCopyResult result = Run(rows, {1}, 0);
  ASSERT_TRUE(result.built);
  // The NIP comes from the first daily report of the list, trimmed of its blanks and centred,
  // although row 1 holds its own NIP.
  EXPECT_EQ(result.lines[0].utf8_string(), Centred("NIP 111-222-33-44"));
  // After "ZEROWANIE RAM" the blank line is passed over and the first word of "11 2024-02-01" is
  // read; 11 beats 7 and is above the limit, so the limit line prints it.
  EXPECT_EQ(ValueOf(result.lines, "PRZEKROCZONO LIMIT"), "11");

  // 10 is not above the limit.
  rows[0] = DailyRow(DayNumbered(1), {"ZEROWANIE RAM", "10", "x"});
  volumes = Volumes();
  result = Run(rows, {1}, 0);
  EXPECT_FALSE(HasLineStarting(result.lines, "PRZEKROCZONO"));
  // With row 0 holding no NIP, row 1's NIP is the one printed.
  EXPECT_EQ(result.lines[0].utf8_string(), Centred("NIP 999-999-99-99"));
}

// The NIP line and the reset numbers are read from the lines as stored:
// a double-width "NIP" line (ESC '!' first) is no NIP line, and a line that
// holds only a control pair after "ZEROWANIE RAM" is the line whose number
// is read (0), not the one after it. Both layouts print the NIP found; the
// second also the highest reset number.
TEST_F(PeriodicCopy, NipAndResetNumbersComeFromTheLinesAsStored) {
  // The escape pair that marks a double-width line.
  const std::string wide = std::string(1, kEscChar) + "!";
  // The wide NIP line comes first, then a plain one; the first reset is followed by a line holding
  // only the control pair, the second by "14".
  const CopyReportRows rows = {
      DailyRow(DayNumbered(1), {"Sklep", wide + "NIP 111-222-33-44", "   NIP 999-999-99-99", "ZEROWANIE RAM",
                                wide, "20 2024-02-01", "ZEROWANIE RAM", "14", "koniec"}),
  };
  const struct {
    int code;
    int width;         // the first layout is widened by the double-width lines
    bool printsLimit;  // the limit line: second layout only
  } layouts[] = {{0, 40, true}, {20, 56, false}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.code);
    volumes = Volumes();
    const PeriodicCopyResult result = Run(rows, {0}, layout.code);
    ASSERT_TRUE(result.built);
    ASSERT_FALSE(result.lines.empty());
    // The double-width NIP line is passed over, so the plain NIP line is printed in both layouts.
    EXPECT_EQ(result.lines[0].utf8_string(), Centred("NIP 999-999-99-99", layout.width));
    EXPECT_EQ(CountLines(result.lines, "111-222-33-44"), 0);
    // The first reset reads 0 from the control-pair line and never reaches "20"; the second reads
    // 14, which is the highest.
    EXPECT_EQ(ValueOf(result.lines, "PRZEKROCZONO LIMIT"), layout.printsLimit ? "14" : "");
  }
}

// ---- First layout ----

const std::vector<std::string> kFirstDay = {
    "      NIP 526-025-02-74",
    "RAPORT FISKALNY",
    "DOBOWY",
    "Raport dobowy nr 0001",
    kSep40,
    "PTU A                            23,00 %",
    "PTU B                             8,00 %",
    kSep40,
    u8"SPRZEDAŻ OPODATKOWANA A           123,00",
    "KWOTA PTU AFV                       4,60",
    u8"TOTALIZERY NARASTAJĄCE",
    u8"SUMA TOTALIZERÓW                 9999,00",
    kSep40,
    "   #0012   2024-03-01 21:00",
    kUniqnumText,
    "SHA1 A1B2C3",
    "koniec",
};

// Day 2 has a new rate for A only; the rate change row between the two days already holds these
// rates, so the first layout drops these rate lines from the copy.
const std::vector<std::string> kSecondDay = {
    "      NIP 526-025-02-74",
    "RAPORT FISKALNY",
    "DOBOWY",
    "Raport dobowy nr 0002",
    kSep40,
    "PTU A                            22,00 %",
    kSep40,
    u8"SPRZEDAŻ OPODATKOWANA A            11,00",
    "ZEROWANIE RAM",
    "3",
    u8"TOTALIZERY NARASTAJĄCE",
    u8"SUMA TOTALIZERÓW                10010,00",
    kSep40,
    "   #0013   2024-03-02 21:00",
    kUniqnumText,
    "SHA1 D4E5F6",
    "koniec",
};

// Two daily reports with a rate change (document 77) between them, worked through by the
// first-layout section test.
CopyReportRows FirstLayoutRows() {
  Day first;
  first.number = 1;
  first.time = "2024-03-01 21:00";
  // Gross sales for letters A to G in hundredths: A 123,00, B 10,80, D 5,00 and E 2,00.
  first.bi = {12300, 1080, 0, 500, 200, 0, 0};
  first.biCO = 3;
  first.biCC = 1;
  first.biCA = 450;
  // Invoice gross for A, 24,60, giving the VAT 4,60 and net 20,00 in the totals.
  first.fv = {2460, 0, 0, 0, 0, 0, 0};
  first.fvCO = 1;
  first.CH = 2;
  Day second;
  second.number = 2;
  second.time = "2024-03-02 21:00";
  // Rate strings in hundredths of a percent: "2200" prints 22,00 %, "EEEE" the exempt letter and
  // "FFFF" an inactive one.
  second.rates = {"2200", "800", "500", "0", "EEEE", "FFFF", "FFFF"};
  second.bi = {1100, 0, 0, 0, 0, 0, 0};
  second.biCO = 1;
  return {DailyRow(first, kFirstDay),
          RateChangeRow(77, "2024-03-02 07:00", {"2200", "800", "500", "0", "EEEE", "FFFF", "FFFF"}),
          DailyRow(second, kSecondDay)};
}

TEST_F(PeriodicCopy, FirstLayoutSection) {
  // Code 20 selects the first layout.
  const PeriodicCopyResult result = Run(FirstLayoutRows(), {0, 1, 2}, 20);
  ASSERT_TRUE(result.built);
  EXPECT_TRUE(result.messages.empty());
  // No double-width line is in either printout, so the section stays at 40 columns.
  EXPECT_FALSE(result.wide);
  const std::vector<std::string> expected = {
      // header
      Centred("NIP 526-025-02-74"),
      "2024-04-02",
      Centred("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ"),
      Row("Od: 2024-03-01", "Do: 2024-03-02"),
      Row("Od raportu 1", "Do raportu 2"),
      // the first daily report with its rates
      kSep40,
      "Raport dobowy 2024-03-01 21:00",
      kSep40,
      "PTU A                            23,00 %",
      "PTU B                             8,00 %",
      kSep40,
      u8"SPRZEDAŻ OPODATKOWANA A           123,00",
      "KWOTA PTU AFV                       4,60",
      u8"TOTALIZERY NARASTAJĄCE",
      u8"SUMA TOTALIZERÓW                 9999,00",
      kSep40,
      "SHA1 A1B2C3",
      // the rate change
      kSep40,
      Row("2024-03-02", "07:00"),
      kSep40,
      Row("PTU A", "22,00 %"),
      Row("PTU B", "8,00 %"),
      Row("PTU C", "5,00 %"),
      Row("PTU D", "0,00 %"),
      Row("E", "SPRZED.ZW.PTU"),
      Row("PTU F", "NIEAKTYWNA"),
      Row("PTU G", "NIEAKTYWNA"),
      // the second daily report: its rate lines left out up to the second
      // separator
      kSep40,
      "Raport dobowy 2024-03-02 21:00",
      kSep40,
      u8"SPRZEDAŻ OPODATKOWANA A            11,00",
      "ZEROWANIE RAM",
      "3",
      u8"TOTALIZERY NARASTAJĄCE",
      u8"SUMA TOTALIZERÓW                10010,00",
      kSep40,
      "SHA1 D4E5F6",
      // totals
      kSep40,
      Centred(u8"ŁĄCZNY RAPORT OKRESOWY"),
      Row("Od 2024-03-01", "Do 2024-03-02"),
      Row("Od raportu 1", "Do raportu 2"),
      kSep40,
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU A", "109,02"),  // 134,00 gross, VAT 23,00 + 1,98
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU B", "10,00"),
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU C", "0,00"),
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU D", "5,00"),
      // day 1 showed invoices, day 2 did not: they stay in
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU AFV", "20,00"),
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU BFV", "0,00"),
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU CFV", "0,00"),
      Row(u8"SPRZEDAŻ OPODATKOWANA PTU DFV", "0,00"),
      Row(u8"SPRZEDAŻ ZWOLNIONA E", "2,00"),
      Row(u8"SPRZEDAŻ ZWOLNIONA EFV", "0,00"),
      Row("KWOTA PTU A+", "24,98"),
      Row("KWOTA PTU B ", "0,80"),
      Row("KWOTA PTU C ", "0,00"),
      Row("KWOTA PTU D ", "0,00"),
      Row("KWOTA PTU AFV+", "4,60"),
      Row("KWOTA PTU BFV ", "0,00"),
      Row("KWOTA PTU CFV ", "0,00"),
      Row("KWOTA PTU DFV ", "0,00"),
      Row(u8"ŁĄCZNA KWOTA PTU", "30,38"),
      Row(u8"ŁĄCZNA NALEŻNOŚĆ", "176,40"),
      Row("WALUTA EWIDENCYJNA", "PLN"),
      Row("WYKONANO ZMIANY W BAZIE TOWAROWEJ", "2"),
      Row(u8"ILOŚĆ ZEROWAŃ RAM", "1"),
      Row(u8"ILOŚĆ PARAGONÓW", "4"),
      Row(u8"ILOŚĆ PARAGONÓW ANULOWANYCH", "1"),
      Row(u8"KWOTA PARAGONÓW ANULOWANYCH", "4,50"),
      Row(u8"ILOŚĆ FAKTUR", "1"),
      Row(u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH", "1"),
      Row(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "0"),
      kSep40,
      // footer
      Row("", "2024-04-02 10:15"),
      Centred("PL XY 0000000331"),
      " ",
      " ",
      " ",
      " ",
      " ",
  };
  // A traced total: A is 134,00 gross; VAT is 23,00 at 23 % plus 11,00 × 22/122 = 1,98, giving net
  // 109,02. The PTU total is 24,98 + 0,80 + 4,60 = 30,38 and the gross total 134,00 + 10,80 + 5,00
  // + 2,00 + 24,60 = 176,40. Compared with the stored printouts, the copy starts at the first
  // separator and drops the NIP, title, number, "#" line, unique-number line and "koniec".
  EXPECT_EQ(Utf8(result.lines), expected);
}

TEST_F(PeriodicCopy, FirstLayoutDoubleWidthMakesTheWholeSectionWide) {
  std::vector<std::string> printout = kFirstDay;
  // A double-width title in day 1's printout.
  printout[1] = std::string(1, kEscChar) + "!RAPORT FISKALNY";
  // Days 1 and 3 leave report 2 missing, so the section is incomplete; their dates are 2024-03-02
  // and 2024-03-04.
  CopyReportRows rows = {DailyRow(DayNumbered(1), printout), DailyRow(DayNumbered(3), kSecondDay)};
  const PeriodicCopyResult result = Run(rows, {0, 1}, 20);
  ASSERT_TRUE(result.built);
  EXPECT_TRUE(result.wide);
  // The header range line is laid out at 56 columns once the section is wide.
  EXPECT_EQ(result.lines[3].utf8_string(), Row("Od: 2024-03-02", "Do: 2024-03-04", 56));
  EXPECT_EQ(CountLines(result.lines, kSep56), 5);
  const std::string stars(40, '*');
  // The incomplete notice is framed by 40 stars placed (56 - 40) / 2 = 8 blanks in.
  EXPECT_EQ(CountLines(result.lines, std::string(8, ' ') + stars), 2);
  // The footer date line sits seven from the end: before the unique number and the five blank
  // lines.
  EXPECT_EQ(result.lines[result.lines.size() - 7].utf8_string(), Row("", "2024-04-02 10:15", 56));
}

// One section through the first layout's builders, for the rules that
// depend on the device code.
struct FirstLayoutRun {
  // Lines written by the first layout's totals builder.
  wxArrayString lines;
  // Messages the layouts object adds while building.
  std::vector<CopyReportMessage> messages;
};

// Runs only the totals builder for a fixed range, 1 to 2 March and reports 1 to 2 in PLN, without
// selection, questions or volume reading; with no volumes given the media counts print 0.
FirstLayoutRun BuildFirst(int code, const CopyReportRows& rows,
                          const std::vector<NKEStorageVolDesc>& volumes = {}) {
  FirstLayoutRun run;
  // The layouts object writes its messages into the run's vector, which must outlive it.
  PeriodicCopyLayouts layouts(code, volumes, run.messages);
  ReportTextBuffer body;
  // The range passed is the same for every case, so only the code and the rows change what is
  // printed.
  layouts.BuildPeriodicTotals(body, rows.begin(), rows.end(), wxDateTime(1, wxDateTime::Mar, 2024),
                              wxDateTime(2, wxDateTime::Mar, 2024), 1, 2, "PLN", kUniqnum);
  body.CopyLines(run.lines);
  return run;
}

// TT 5 and TW 2 are the ticket counts the case table expects under the generic and the
// code-dependent ticket lines.
TEST_F(PeriodicCopy, FirstLayoutTitleTicketsAndMediaWordingByDeviceCode) {
  Day day = DayNumbered(1);
  day.TX = 1;
  day.TT = 5;
  day.TW = 2;
  const CopyReportRows rows = {DailyRow(day)};
  const struct {
    int code;
    const char* title;
    const char* tickets;  // empty: no ticket lines
    const char* media;
  } cases[] = {
      {12, u8"ŁĄCZNY RAPORT OKRESOWY", u8"ILOŚĆ BILETÓW MIĘDZYNARODOWYCH",
       u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
      {23, u8"ŁĄCZNY RAPORT OKRESOWY", u8"ILOŚĆ BILETÓW MIĘDZYNARODOWYCH",
       u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
      {24, "RAPORT OKRESOWY PODSUMOWANIE", u8"ILOŚĆ BILETÓW MIĘDZYNARODOWYCH",
       u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
      {26, "RAPORT OKRESOWY PODSUMOWANIE", u8"ILOŚĆ BILETÓW ZAGRANICZNYCH",
       u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
      {33, "RAPORT OKRESOWY PODSUMOWANIE", u8"ILOŚĆ BILETÓW ZAGRANICZNYCH",
       u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
      {34, "RAPORT OKRESOWY PODSUMOWANIE", u8"ILOŚĆ BILETÓW MIĘDZYNARODOWYCH", u8"ILOŚĆ EL. NOŚNIKÓW DANYCH"},
      {11, u8"ŁĄCZNY RAPORT OKRESOWY", "", u8"ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const FirstLayoutRun run = BuildFirst(c.code, rows);
    EXPECT_EQ(CountLines(run.lines, Centred(c.title)), 1);
    // An empty ticket wording means the code prints no ticket lines at all.
    if (*c.tickets) {
      EXPECT_EQ(ValueOf(run.lines, u8"ILOŚĆ BILETÓW "), "5");
      EXPECT_EQ(ValueOf(run.lines, c.tickets), "2");
    } else {
      EXPECT_FALSE(HasLineStarting(run.lines, u8"ILOŚĆ BILETÓW"));
    }
    // BuildFirst passes no volumes, so the media line reads 0.
    EXPECT_EQ(ValueOf(run.lines, c.media), "0");
  }
}

TEST_F(PeriodicCopy, FirstLayoutVatLinesForZeroAndExemptLetters) {
  // D is taxed at 0 % and then becomes exempt; E is exempt and then taxed.
  Day first = DayNumbered(1);
  // Day 1: D at 0 % and E exempt; day 2 swaps them, with D exempt and E at 8 %.
  first.rates = {"2300", "FFFF", "FFFF", "0", "EEEE", "FFFF", "FFFF"};
  // A 123,00, D 10,00 and E 5,00 on day 1; D 7,00 and E 10,80 on day 2.
  first.bi = {12300, 0, 0, 1000, 500, 0, 0};
  Day second = DayNumbered(2);
  second.rates = {"2300", "FFFF", "FFFF", "EEEE", "800", "FFFF", "FFFF"};
  second.bi = {0, 0, 0, 700, 1080, 0, 0};
  const CopyReportRows rows = {DailyRow(first), DailyRow(second)};

  // With feature bit 0 (every first-layout code) a letter taxed only at
  // 0 % keeps its VAT line although its current rate is exempt.
  FirstLayoutRun run = BuildFirst(20, rows);
  EXPECT_EQ(ValueOf(run.lines, u8"SPRZEDAŻ OPODATKOWANA PTU D"), "10,00");
  EXPECT_EQ(ValueOf(run.lines, u8"SPRZEDAŻ OPODATKOWANA PTU E"), "10,00");  // 10,80 less 0,80 VAT
  EXPECT_EQ(ValueOf(run.lines, u8"SPRZEDAŻ ZWOLNIONA D,E"), "12,00");       // 5,00 + 7,00
  EXPECT_TRUE(HasLineStarting(run.lines, "KWOTA PTU D "));
  EXPECT_EQ(ValueOf(run.lines, "KWOTA PTU E "), "0,80");
  // B is inactive on both days and gets no VAT line.
  EXPECT_FALSE(HasLineStarting(run.lines, "KWOTA PTU B"));
  // 123,00 + 10,00 + 5,00 + 7,00 + 10,80 = 155,80.
  EXPECT_EQ(ValueOf(run.lines, u8"ŁĄCZNA NALEŻNOŚĆ"), "155,80");
  EXPECT_FALSE(HasLineStarting(run.lines, u8"SPRZEDAŻ OPODATKOWANA PTU AFV"));  // no invoice lines printed

  // Without it (a code outside the first layout's) the 0 % letter whose
  // current rate is exempt has no VAT line.
  run = BuildFirst(11, rows);
  EXPECT_FALSE(HasLineStarting(run.lines, "KWOTA PTU D"));
  EXPECT_TRUE(HasLineStarting(run.lines, "KWOTA PTU E "));
}

TEST_F(PeriodicCopy, FirstLayoutRateChangeBlocks) {
  // The block prints these as "PTU A 22,00 %" and so on, with E exempt and F and G inactive.
  const std::vector<std::string> rates = {"2200", "800", "500", "0", "EEEE", "FFFF", "FFFF"};
  const NKEStorageDocDesc change = RateChangeRow(77, "2024-03-02 07:00", rates);
  // Each rate-change block starts with this date-and-time line.
  const std::string blockDate = Row("2024-03-02", "07:00");
  const struct {
    const char* name;
    int code;
    CopyReportRows rows;
    int blocks;
  } cases[] = {
      {"between daily reports", 25, {DailyRow(DayNumbered(1)), change, DailyRow(DayNumbered(2))}, 1},
      {"after the last daily report, code 24", 24, {DailyRow(DayNumbered(1)), change}, 1},
      {"after the last daily report, code 25", 25, {DailyRow(DayNumbered(1)), change}, 0},
      {"before any rate set", 20, {change, DailyRow(DayNumbered(1))}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the case of a change after the last daily report depends on the code: 24 writes the
    // block, 25 does not; a change before any daily report writes none.
    EXPECT_EQ(CountLines(BuildFirst(c.code, c.rows).lines, blockDate), c.blocks);
  }
}

TEST_F(PeriodicCopy, FirstLayoutSummaryThatDoesNotParseEndsTheBuilder) {
  NKEStorageDocDesc change = RateChangeRow(77, "2024-03-02 07:00", {"2200"});
  // A summary for document 77 that the builder cannot decode; its message names the document
  // number, not a daily report number.
  change.recdata = "JSON46{\"RT\":70,\"DT\":0,\"VA\":5}";
  const FirstLayoutRun run =
      BuildFirst(20, {DailyRow(DayNumbered(1), kFirstDay), change, DailyRow(DayNumbered(2))});
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0].caption.utf8_string(), u8"Błąd");
  EXPECT_EQ(run.messages[0].text.utf8_string(), u8"Błąd dekodowania danych dokumentu nr 77.");
  // The builder stops at the bad row; day 1's copied lines stay and no totals follow.
  EXPECT_EQ(run.lines.Last().utf8_string(), "SHA1 A1B2C3");  // the lines written stay, no totals

  // Through the command the report is still output, with the message.
  volumes = Volumes();
  // Through the command the section is still output, with the builder's message in the result.
  const PeriodicCopyResult result =
      Run({DailyRow(DayNumbered(1), kFirstDay), change, DailyRow(DayNumbered(2))}, {0, 1, 2}, 20);
  EXPECT_TRUE(result.built);
  EXPECT_EQ(Texts(result), (std::vector<std::string>{u8"Błąd: Błąd dekodowania danych dokumentu nr 77."}));
  EXPECT_FALSE(HasLineStarting(result.lines, u8"ŁĄCZNA NALEŻNOŚĆ"));
  // The footer date line, which Row lays out as 24 blanks and 16 characters.
  EXPECT_TRUE(HasLineStarting(result.lines, std::string(24, ' ') + "2024-04-02 10:15"));
}

TEST_F(PeriodicCopy, FirstLayoutFees) {
  Day day = DayNumbered(1);
  day.FA = 1;
  day.QU = 4;
  day.PA = 1234;
  // FA with QU 4 and PA 1234 prints a valuation count and a fee of 12,34 with no per-letter lines.
  FirstLayoutRun run = BuildFirst(20, {DailyRow(day)});
  EXPECT_EQ(ValueOf(run.lines, u8"ILOŚĆ WYCEN"), "4");
  EXPECT_EQ(ValueOf(run.lines, u8"OPŁATA"), "12,34");
  EXPECT_FALSE(HasLineStarting(run.lines, u8"OPŁATA OPODATKOWANA"));

  // With FX set the fee is split by letter: A 2,46 gross at 23 % gives VAT 0,46 and net 2,00, and
  // E 3,00 is exempt.
  day.FX = 1;
  day.px = {246, 0, 0, 0, 300, 0, 0};
  run = BuildFirst(20, {DailyRow(day)});
  EXPECT_EQ(ValueOf(run.lines, u8"OPŁATA OPODATKOWANA PTU A"), "2,00");
  EXPECT_EQ(ValueOf(run.lines, u8"OPŁATA ZWOLNIONA E"), "3,00");
  EXPECT_EQ(ValueOf(run.lines, u8"OPŁATA KWOTA PTU A "), "0,46");
  EXPECT_EQ(ValueOf(run.lines, u8"OPŁATA ŁĄCZNA KWOTA PTU"), "0,46");
  // The fee total 2,00 + 0,46 + 3,00 = 5,46 is expected fourth from the end.
  EXPECT_EQ(run.lines[run.lines.size() - 4].utf8_string(), Row(u8"OPŁATA", "5,46"));
}

TEST(PeriodMedia, CountsVolumesOverlappingTheNumbers) {
  // Volume arguments run number, first report, last report, device code, then a state; in these
  // cases only the state 2 counts as damaged.
  const std::vector<NKEStorageVolDesc> volumes = {Volume(1, 1, 10, 20, 1), Volume(2, 11, 20, 20, 2),
                                                  Volume(3, 21, 30, 20, 2), Volume(4, 31, 40, 20, 0)};
  const struct {
    int first, last, volumes, damaged;
  } cases[] = {
      {5, 5, 1, 0}, {10, 11, 2, 1}, {1, 40, 4, 2}, {12, 35, 3, 2}, {41, 50, 0, 0}, {22, 22, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    const PeriodMediaCount count = CountPeriodMedia(volumes, c.first, c.last);
    EXPECT_EQ(count.volumes, c.volumes);
    EXPECT_EQ(count.damaged, c.damaged);
  }
}

// ---- Second layout ----

TEST_F(PeriodicCopy, SecondLayoutTotals) {
  Day first = DayNumbered(1);
  // C is inactive, so the second layout prints no C lines at all, unlike the first layout.
  first.rates = {"2300", "800", "FFFF", "0", "EEEE", "FFFF", "FFFF"};
  // A 123,00 at 23 % gives VAT 23,00 and net 100,00; D 10,00 is taxed at 0 % and E 2,00 is exempt.
  first.bi = {12300, 0, 0, 1000, 200, 0, 0};
  first.biCC = 2;
  first.biCA = 990;
  first.CH = 5;
  first.MO = 1;
  first.RC = 3;
  first.fv = {1230, 0, 0, 0, 0, 0, 0};
  first.fvCO = 2;
  Day second = DayNumbered(2);
  second.rates = first.rates;
  // B 10,80 at 8 % on day 2 gives VAT 0,80 and net 10,00.
  second.bi = {0, 1080, 0, 0, 0, 0, 0};
  const std::vector<std::string> printout1 = {"PTU A 23,00 %",      "PTU B 8,00 %",  kSep40,
                                              "KWOTA PTU AFV 2,30", "ZEROWANIE RAM", "2",
                                              u8"ILOŚĆ POZYCJI 9"};
  const std::vector<std::string> printout2 = {"PTU A 23,00 %", kSep40, "SUMA",  u8"ILOŚĆ POZYCJI 1",
                                              "SHA-1 12AB",    "34CD", "koniec"};
  const PeriodicCopyResult result = Run({DailyRow(first, printout1), DailyRow(second, printout2)}, {0, 1}, 0);
  ASSERT_TRUE(result.built);
  // Totals traced: PTU 23,00 + 0,80 + 2,30 = 26,10 and gross 123,00 + 10,80 + 10,00 + 2,00 + 12,30
  // = 158,10. Neither printout has a NIP line, so the first line is 20 blanks.
  const std::vector<std::string> expected = {
      Centred(""),
      "2024-04-02",
      Centred("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ"),
      Row("Od:", "2024-03-02"),
      Row("Do:", "2024-03-03"),
      Row("Od raportu:", "1"),
      Row("Do raportu:", "2"),
      Row("DATA FISKALIZACJI", "2024-01-02"),
      // report 1: new rates
      kSep40,
      "PTU A 23,00 %",
      "PTU B 8,00 %",
      kSep40,
      "KWOTA PTU AFV 2,30",
      "ZEROWANIE RAM",
      "2",
      Row(u8"ILOŚĆ POZYCJI", "5"),
      kSep40,
      // report 2: the same rates
      kSep40,
      "SUMA",
      Row(u8"ILOŚĆ POZYCJI", "1"),
      kSep40,
      "SHA-1 12AB",
      "34CD",
      // totals
      kSep40,
      Centred(u8"ŁĄCZNY RAPORT OKRESOWY"),
      Row("Od:", "2024-03-02"),
      Row("Do:", "2024-03-03"),
      Row("Od raportu:", "1"),
      Row("Do raportu:", "2"),
      kSep40,
      Row("SPRZED. OPODATK. PTU A", "100,00"),
      Row("SPRZED. OPODATK. PTU B", "10,00"),
      Row("SPRZED. OPODATK. PTU D", "10,00"),
      Row("SPRZED. OPODATK. PTU AFV", "10,00"),
      Row("SPRZED. OPODATK. PTU BFV", "0,00"),
      Row("SPRZED. OPODATK. PTU DFV", "0,00"),
      Row("SPRZED. ZWOLN. E", "2,00"),
      Row("SPRZED. ZWOLN. EFV", "0,00"),
      Row("KWOTA PTU A ", "23,00"),  // D at 0 %: no VAT line
      Row("KWOTA PTU B ", "0,80"),
      Row("KWOTA PTU AFV ", "2,30"),
      Row("KWOTA PTU BFV ", "0,00"),
      Row(u8"ŁĄCZNA KWOTA PTU", "26,10"),
      Row(u8"ŁĄCZNA NALEŻNOŚĆ", "158,10"),
      Row("EWIDENCJA", "PLN"),
      Row("ZEROWANIE RAM", "1"),
      Row("ZMIANY W BAZIE TOWAROWEJ", "1"),  // days with a change
      Row(u8"ILOŚĆ PARAGONÓW", "2"),
      Row(u8"ILOŚĆ PARAGONÓW ANULOWANYCH", "2"),
      Row(u8"KWOTA PARAGONÓW ANULOWANYCH", "9,90"),
      Row(u8"ILOŚĆ ANULOWANYCH KWITÓW", "3"),
      Row(u8"ILOŚĆ FAKTUR", "2"),
      Row(u8"ILOŚĆ El. NOŚNIKÓW DANYCH", "1"),
      Row(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "0"),
      kSep40,
      Row("", "10:15"),
      Centred("PL XY AB"),
      " ",
      " ",
      " ",
      " ",
      " ",
  };
  // Report 2 has the same rates as report 1, so its rate lines up to the separator are left out;
  // "koniec" is dropped while the two SHA-1 lines stay.
  EXPECT_EQ(Utf8(result.lines), expected);
}

TEST_F(PeriodicCopy, SecondLayoutStaysNarrowAndDropsEmptyCounters) {
  // The double-width line is the first of the printout, so every copied line after it is widened.
  const std::vector<std::string> printout = {std::string(1, kEscChar) + "!RAPORT DOBOWY",
                                             "PTU A 23,00 %",
                                             kSep40,
                                             "SUMA",
                                             u8"ILOŚĆ POZYCJI 1",
                                             "koniec"};
  const PeriodicCopyResult result = Run({DailyRow(DayNumbered(1), printout)}, {0}, 0);
  ASSERT_TRUE(result.built);
  // The copied lines after the double-width one are 56 columns wide, the
  // totals stay at 40.
  EXPECT_TRUE(result.wide);
  EXPECT_EQ(CountLines(result.lines, kSep56), 2);
  // Exactly four 40-column separators: the totals block and the section around it keep 40 columns.
  EXPECT_EQ(std::count(result.lines.begin(), result.lines.end(), wxString::FromUTF8(kSep40)), 4);
  EXPECT_TRUE(std::count(result.lines.begin(), result.lines.end(),
                         wxString::FromUTF8(Row(u8"ŁĄCZNA NALEŻNOŚĆ", "123,00"))));
  // Counters that stay at zero are left out of the second layout's totals rather than printed as
  // 0.
  EXPECT_FALSE(HasLineStarting(result.lines, "ZEROWANIE RAM"));
  EXPECT_FALSE(HasLineStarting(result.lines, "ZMIANY W BAZIE"));
  EXPECT_FALSE(HasLineStarting(result.lines, u8"ILOŚĆ PARAGONÓW ANULOWANYCH"));
  EXPECT_FALSE(HasLineStarting(result.lines, u8"ILOŚĆ FAKTUR"));
  EXPECT_EQ(ValueOf(result.lines, u8"ŁĄCZNA NALEŻNOŚĆ"), "123,00");
}

TEST_F(PeriodicCopy, SecondLayoutIncompleteFooter) {
  // Reports 1 and 3 leave 2 missing, so the second layout adds the incomplete notice before its
  // footer.
  const PeriodicCopyResult result = Run(Dailies({1, 3}), {0, 1}, 0);
  ASSERT_TRUE(result.built);
  const std::vector<std::string> lines = Utf8(result.lines);
  // The last 11 lines: the framed notice of four lines, the time, the unique number and five blank
  // lines.
  const std::vector<std::string> tail(lines.end() - 11, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      std::string(40, '*'), Centred("We wskazanym zestawie danych nie ma"),
                      Centred(u8"wszystkich kolejnych raportów dobowych"), std::string(40, '*'),
                      Row("", "10:15"), Centred("PL XY AB"), " ", " ", " ", " ", " "}));
}

}  // namespace
