// The daily-report passages copied into the periodic report from the
// electronic copy: the VAT-rates block, the first layout's walk over a
// printed daily report and the second layout's summary walk.
#include "copyreport_fixture.h"
#include "dailylines.h"
#include "reportutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using copytest::kEscChar;
using copytest::kSep40;
using copytest::kSep56;
using copytest::Printed;
using copytest::Utf8;

namespace {

const std::string kWide = std::string(1, kEscChar) + "!";

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// A label-and-value line with `gap` blanks between them.
std::string Lv(const std::string& label, const std::string& value, size_t gap) {
  return label + std::string(gap, ' ') + value;
}

// ---- Helpers ----

TEST(DailyLineHelpers, LeadingWordNumber) {
  const struct {
    const char* line;
    int32_t number;
  } cases[] = {
      {"12", 12},      {"7 2024-02-01", 7}, {"   15 reset", 15},  // blanks before the first word are skipped
      {"0042abc", 42},                                            // digits at the word's start
      {"nr 12", 0},  // the first word does not start with a digit
      {"", 0},         {"-5", 0},           {"99999999999999", INT32_MAX},  // too large for the counters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LeadingWordNumber(c.line), c.number);
  }
}

TEST(DailyLineHelpers, SplitDropsEmptyPiecesAndControlPairsAreReadFromTheStart) {
  EXPECT_EQ(Utf8(SplitPrintedText("A\n\n\nB\n")), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Utf8(SplitPrintedText("\nA")), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(SplitPrintedText("").empty());

  EXPECT_TRUE(HasControlPair(U(kWide + "TITLE"), '!'));
  EXPECT_TRUE(HasControlPair(U("a" + kWide), '!'));
  EXPECT_FALSE(HasControlPair("TITLE !", '!'));
  // ESC ESC is one pair; the '!' after it is plain text.
  EXPECT_FALSE(HasControlPair(U(std::string("A") + kEscChar + kEscChar + "! B"), '!'));
  EXPECT_FALSE(HasControlPair(U(std::string("A") + kEscChar), '!'));
}

// ---- AppendVatRatesBlock ----

TEST(AppendVatRatesBlock, WritesEachKindOfRateAndNoSecondSeparator) {
  ReportTextBuffer body;
  body.AddSeparator(false);
  const VatRates rates{0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF};
  AppendVatRatesBlock(body, rates, wxDateTime(5, wxDateTime::Mar, 2024, 14, 7, 31));
  EXPECT_EQ(Utf8(body.lines), (std::vector<std::string>{
                                  kSep40,
                                  Lv("2024-03-05", "14:07", 25),
                                  kSep40,
                                  Lv("PTU A", "23,00 %", 28),
                                  Lv("PTU B", "8,00 %", 29),
                                  Lv("PTU C", "5,00 %", 29),
                                  Lv("PTU D", "0,00 %", 29),
                                  Lv("E", "SPRZED.ZW.PTU", 26),
                                  Lv("PTU F", "NIEAKTYWNA", 25),
                                  Lv("PTU G", "NIEAKTYWNA", 25),
                              }));
}

TEST(AppendVatRatesBlock, TakesTheBufferWidth) {
  ReportTextBuffer body;
  body.SetWidth(56);
  body.AddLine("x");
  AppendVatRatesBlock(body, VatRates{0x2300, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                      wxDateTime(1, wxDateTime::Jan, 2025, 0, 0, 0));
  ASSERT_EQ(body.lines.size(), 11u);
  EXPECT_EQ(body.lines[1].utf8_string(), kSep56);
  EXPECT_EQ(body.lines[4].utf8_string(), "PTU A" + std::string(44, ' ') + "23,00 %");
}

// ---- CopyDailyReportLines ----

// A daily report as a device prints it: its header, the title in two lines
// (the first double-width), the sales part with the VAT rates at its head,
// the cumulative totalizers and what follows them.
const std::vector<std::string> kDailyPrintout = {
    "          Sklep Testowy",                     //  0
    "      NIP 526-025-02-74",                     //  1
    "ZEROWANIE RAM",                               //  2 counted before the report
    "7 2024-02-01",                                //  3 its number
    kWide + "RAPORT FISKALNY",                     //  4 double width
    "DOBOWY",                                      //  5 title: a separator, then the sales part
    "Raport dobowy nr 0041",                       //  6 gets the report's date and time
    kSep40,                                        //  7 the rates start
    "PTU A                            23,00 %",    //  8
    "PTU B                             8,00 %",    //  9
    u8"SPRZEDAŻ OPODATKOWANA A           123,00",  // 10 the sums start
    "KWOTA PTU A                        23,00",    // 11
    u8"SPRZEDAŻ ZWOLNIONA EFV             10,00",  // 12 invoice exempt sales
    u8"ŁĄCZNA NALEŻNOŚĆ                  133,00",  // 13
    u8"TOTALIZERY NARASTAJĄCE",                    // 14 ends the sales part
    "A                               99999,00",    // 15
    kSep40,                                        // 16 ends the totalizers
    u8"ILOŚĆ WYCEN                            3",  // 17 copied, totalizers again
    kSep40,                                        // 18
    "ZEROWANIE RAM",                               // 19 dropped, not counted
    "12",                                          // 20 skipped
    kSep40,                                        // 21 ends the skipping
    "#0123        ABC 0000012345",                 // 22 the unique number
    "3F2A 99C1 SHA",                               // 23 copied
    "nr wydruku 0456",                             // 24
    "ZEROWANIE RAM",                               // 25 the last line: never examined
};

struct CopyRun {
  ReportTextBuffer body;
  int ramResets = 0;
  int highest = 0;
  int invoice = -1;
};

CopyRun RunCopy(const std::vector<std::string>& printout, bool includeRates, int startResets = 0,
                int startHighest = 0) {
  CopyRun run;
  run.ramResets = startResets;
  run.highest = startHighest;
  CopyDailyReportLines(run.body, Printed(printout), includeRates, run.ramResets, run.highest, run.invoice,
                       "ABC 0000012345", copytest::DeviceSeconds("2024-03-01 21:05"));
  return run;
}

TEST(CopyDailyReportLines, WithRatesCopiesTheSalesPartTotalizersAndTheLineAfterTheUniqueNumber) {
  const CopyRun run = RunCopy(kDailyPrintout, true);
  EXPECT_EQ(run.body.GetWidth(), 56);
  EXPECT_EQ(Utf8(run.body.lines), (std::vector<std::string>{
                                      kSep56,
                                      "Raport dobowy 2024-03-01 21:05",
                                      kSep40,
                                      "PTU A                            23,00 %",
                                      "PTU B                             8,00 %",
                                      u8"SPRZEDAŻ OPODATKOWANA A           123,00",
                                      "KWOTA PTU A                        23,00",
                                      u8"SPRZEDAŻ ZWOLNIONA EFV             10,00",
                                      u8"ŁĄCZNA NALEŻNOŚĆ                  133,00",
                                      u8"TOTALIZERY NARASTAJĄCE",
                                      "A                               99999,00",
                                      kSep40,
                                      u8"ILOŚĆ WYCEN                            3",
                                      kSep40,
                                      "3F2A 99C1 SHA",
                                  }));
  EXPECT_EQ(run.ramResets, 1);
  EXPECT_EQ(run.highest, 7);
  EXPECT_EQ(run.invoice, 1);
}

TEST(CopyDailyReportLines, WithoutRatesASeparatorStandsInForTheRateLines) {
  const CopyRun run = RunCopy(kDailyPrintout, false);
  const std::vector<std::string> lines = Utf8(run.body.lines);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], kSep56);
  EXPECT_EQ(lines[1], "Raport dobowy 2024-03-01 21:05");
  EXPECT_EQ(lines[2], kSep56);  // added before the first sums line
  EXPECT_EQ(lines[3], u8"SPRZEDAŻ OPODATKOWANA A           123,00");
  EXPECT_EQ(lines.size(), 13u);  // the three rate lines (separator included) left out
}

TEST(CopyDailyReportLines, ASecondSeparatorEndsTheLeavingOutAndIsCopied) {
  const std::vector<std::string> printout = {
      "RAPORT FISKALNY",          "DOBOWY", kSep40, "PTU A   23,00 %", kSep40, "razem",
      u8"TOTALIZERY NARASTAJĄCE", "end",
  };
  EXPECT_EQ(Utf8(RunCopy(printout, false).body.lines),
            (std::vector<std::string>{kSep40, kSep40, "razem", u8"TOTALIZERY NARASTAJĄCE"}));
}

TEST(CopyDailyReportLines, TitleLineGetsTheReportTimeAtColumn14) {
  const struct {
    const char* title;
    const char* copied;
  } cases[] = {
      {"RAPORT DOBOWY nr 41", "RAPORT DOBOWY 2024-03-01 21:05"},                     // 19 -> 30
      {"RAPORT DOBOWY xxxxxxxxxxxxxxxx0041", "RAPORT DOBOWY 2024-03-01 21:050041"},  // 16 replaced
      {"raport dobowy 2000-01-01 00:00 #7", "raport dobowy 2024-03-01 21:05 #7"},    // any case
      {"RAPORT DOBOWY ", "RAPORT DOBOWY 2024-03-01 21:05"},                          // exactly 14
      {"RAPORT DOBOWY", "RAPORT DOBOWY 2024-03-01 21:05"},                           // padded to 14
      {"NR RAPORT DOBOWY", "NR RAPORT DOBOWY"},                                      // not at the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const CopyRun run = RunCopy({"RAPORT FISKALNY", "DOBOWY", c.title, "end"}, true);
    ASSERT_EQ(run.body.lines.size(), 2u);
    EXPECT_EQ(run.body.lines[1].utf8_string(), c.copied);
  }
}

TEST(CopyDailyReportLines, WhatTheWalkLeavesAlone) {
  // No "RAPORT FISKALNY": nothing is copied; a double-width line and a RAM
  // reset still count.
  {
    const CopyRun run =
        RunCopy({kWide + "NAGLOWEK", "ZEROWANIE RAM", "12 x", "DOBOWY", u8"SPRZEDAŻ", "end"}, true);
    EXPECT_TRUE(run.body.lines.empty());
    EXPECT_EQ(run.body.GetWidth(), 56);
    EXPECT_EQ(run.ramResets, 1);
    EXPECT_EQ(run.highest, 12);
  }
  // Lower-case words move the pattern states on; one line or none adds
  // nothing.
  EXPECT_EQ(Utf8(RunCopy({"raport fiskalny", "dobowy", "x", "end"}, true).body.lines),
            (std::vector<std::string>{kSep40, "x"}));
  EXPECT_TRUE(RunCopy({"RAPORT FISKALNY"}, true).body.lines.empty());
  EXPECT_TRUE(RunCopy({}, true).body.lines.empty());
  // The last line is not looked at, even when it follows the unique number.
  EXPECT_EQ(Utf8(RunCopy({"RAPORT FISKALNY", "DOBOWY", u8"TOTALIZERY NARASTAJĄCE", kSep40, "inne", kSep40,
                          "ABC 0000012345", "ostatnia"},
                         true)
                     .body.lines),
            (std::vector<std::string>{kSep40, u8"TOTALIZERY NARASTAJĄCE", kSep40}));
}

TEST(CopyDailyReportLines, AfterTheTotalizersOnlyTheCaseSensitiveTextsAreCopied) {
  const std::string head[] = {"RAPORT FISKALNY", "DOBOWY", u8"TOTALIZERY NARASTAJĄCE", kSep40};
  const struct {
    const char* line;
    bool copied;
  } cases[] = {
      {u8"ILOŚĆ WYCEN      3", true},
      {u8"  ZAMKNIĘCIE NOŚNIKA nr 2", true},
      {u8"ROZPOCZĘTO PROWADZENIE KOPII", true},
      {u8"ilość wycen      3", false},
      {u8" ILOŚĆ WYCEN", false},
      {u8"zamknięcie nośnika", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> printout(std::begin(head), std::end(head));
    printout.push_back(c.line);
    printout.push_back("end");
    const CopyRun run = RunCopy(printout, true);
    EXPECT_EQ(run.body.lines.Last().utf8_string(), c.copied ? std::string(c.line) : kSep40);
  }
}

TEST(CopyDailyReportLines, ADroppedLineLooksAheadForASeparatorOrTheUniqueNumber) {
  const std::vector<std::string> head = {"RAPORT FISKALNY", "DOBOWY", u8"TOTALIZERY NARASTAJĄCE", kSep40,
                                         "inne"};
  auto tail = [&](std::vector<std::string> rest) {
    std::vector<std::string> printout = head;
    printout.insert(printout.end(), rest.begin(), rest.end());
    std::vector<std::string> lines = Utf8(RunCopy(printout, true).body.lines);
    return std::vector<std::string>(lines.begin() + 3, lines.end());
  };
  // The unique number comes before any separator: its next line is copied.
  EXPECT_EQ(tail({"x", "ABC 0000012345", "po numerze", "dalej", "end"}),
            (std::vector<std::string>{"po numerze"}));
  // A separator first: skipped up to it, then up to the unique number.
  EXPECT_EQ(tail({"x", "y", kSep40, "z", "ABC 0000012345", "po", "end"}), (std::vector<std::string>{"po"}));
  // Neither: nothing more is copied.
  EXPECT_TRUE(tail({"x", "y", "end"}).empty());
  // The look-ahead reads the last line too: a unique number there leads to
  // the unique-number search, which the walk never reaches.
  EXPECT_TRUE(tail({"x", "ABC 0000012345"}).empty());
}

TEST(CopyDailyReportLines, RamResetsCountOnlyOnLinesTheWalkKeeps) {
  // Counters accumulate over calls; a reset dropped in the leaving-out of
  // the rate lines or after the totalizers does not count.
  const std::vector<std::string> printout = {
      "ZEROWANIE RAM",
      "ZEROWANIE RAM",
      "5",
      "RAPORT FISKALNY",
      "DOBOWY",
      kSep40,
      "ZEROWANIE RAM",
      "13",
      "KWOTA",
      u8"TOTALIZERY NARASTAJĄCE",
      kSep40,
      "ZEROWANIE RAM",
      "20",
      kSep40,
      "ZEROWANIE RAM",
      "9 x",
      "end",
  };
  const CopyRun run = RunCopy(printout, false, 3, 6);
  // Counted: the two leading lines (the second's own first word reads 0)
  // and the one after the skipped passage; "13" and "20" follow dropped
  // lines and raise nothing.
  EXPECT_EQ(run.ramResets, 3 + 3);
  EXPECT_EQ(run.highest, 9);
}

TEST(CopyDailyReportLines, ADroppedLineLeavesAPendingResetNumberAlone) {
  // The separator and the rate line between the reset and its number are
  // dropped: they neither read a number nor end the wait for one.
  const CopyRun run =
      RunCopy({"RAPORT FISKALNY", "DOBOWY", "ZEROWANIE RAM", kSep40, "PTU A", "21 KWOTA", "end"}, false);
  EXPECT_EQ(run.ramResets, 1);
  EXPECT_EQ(run.highest, 21);
}

TEST(CopyDailyReportLines, ASeparatorEndingTheSkippedPassageIsDroppedToo) {
  // The separator that ends the skipping after the totalizers is dropped
  // like the lines before it: the reset before it still waits for "14".
  const CopyRun run = RunCopy({"RAPORT FISKALNY", "DOBOWY", "KWOTA", u8"TOTALIZERY NARASTAJĄCE", kSep40, "x",
                               "ZEROWANIE RAM", kSep40, "14 2024-02-01", "ABC 0000012345", "end"},
                              false);
  EXPECT_EQ(run.ramResets, 1);
  EXPECT_EQ(run.highest, 14);
}

// A line that holds only printer control pairs is empty once they are
// removed, yet it is a line of the printout: after "ZEROWANIE RAM" it is the
// line whose number is read (0), and the number on the line after it is
// not. Both walkers read it so; a line the first walker drops is passed
// over instead.
TEST(RamResetNumbers, ALineOfControlPairsAloneIsTheLineAfterTheReset) {
  const std::string codesOnly = kWide;
  const std::string twoPairs = std::string(1, kEscChar) + "W" + std::string(1, kEscChar) + "!";
  const struct {
    const char* name;
    std::vector<std::string> printout;
    int resets;
    int highest;
  } cases[] = {
      {"control pair alone", {"ZEROWANIE RAM", codesOnly, "20 2024-02-01", "x", "end"}, 1, 0},
      {"two pairs alone", {"ZEROWANIE RAM", twoPairs, "20 2024-02-01", "x", "end"}, 1, 0},
      {"pair before the number", {"ZEROWANIE RAM", kWide + "20 2024-02-01", "x", "end"}, 1, 20},
      {"blank line between", {"ZEROWANIE RAM", "", "20 2024-02-01", "x", "end"}, 1, 20},
      {"reset line in double width", {kWide + "ZEROWANIE RAM", "20", "x", "end"}, 1, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first walker in its sales part, where every line is kept.
    std::vector<std::string> report = {"RAPORT FISKALNY", "DOBOWY", "KWOTA"};
    report.insert(report.end(), c.printout.begin(), c.printout.end());
    const CopyRun run = RunCopy(report, true);
    EXPECT_EQ(run.ramResets, c.resets);
    EXPECT_EQ(run.highest, c.highest);

    int resets = 0, highest = 0, invoice = 0;
    (void)CopyDailyReportSummaryLines(Printed(c.printout), false, resets, highest, invoice);
    EXPECT_EQ(resets, c.resets);
    EXPECT_EQ(highest, c.highest);
  }
}

TEST(CopyDailyReportLines, InvoiceFlagReflectsTheWalkedTextOnly) {
  const struct {
    const char* line;
    int invoice;
  } cases[] = {
      {"KWOTA PTU AFV       2,00", 1}, {"kwota ptu a fv", 1},        {u8"SPRZEDAŻ ZWOLNIONA EFV   1,00", 1},
      {"KWOTA PTU A         2,00", 0}, {u8"SPRZEDAŻ ZWOLN. EFV", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CopyRun run;
    run.invoice = 1;  // a previous report's value is not kept
    CopyDailyReportLines(run.body, Printed({"RAPORT FISKALNY", "DOBOWY", c.line, "end"}), true, run.ramResets,
                         run.highest, run.invoice, "X", 0);
    EXPECT_EQ(run.invoice, c.invoice);
  }
}

// ---- CopyDailyReportSummaryLines ----

const std::vector<std::string> kSummaryPrintout = {
    "      NIP 526-025-02-74",
    "ZEROWANIE RAM",
    "4",
    "PTU A                            23,00 %",
    "PTU B                             8,00 %",
    "E                              SP.ZW.",
    kSep40,
    u8"SPRZEDAŻ OPODATKOWANA A           123,00",
    "KWOTA PTU AFV                      23,00",
    u8"ILOŚĆ POZYCJI                         17",
    u8"ŁĄCZNA NALEŻNOŚĆ                  133,00",
    "ZEROWANIE RAM",
    "11",
    "SHA-1: 3F2A 99C1",
    "E0A1 77B2",
    "nr wydruku 0456",
};

TEST(CopyDailyReportSummaryLines, TakesTheVatLinesSumsItemCountAndSha1Lines) {
  int resets = 1;
  int highest = 0;
  int invoice = -1;
  const wxArrayString lines =
      CopyDailyReportSummaryLines(Printed(kSummaryPrintout), true, resets, highest, invoice);
  EXPECT_EQ(Utf8(lines), (std::vector<std::string>{
                             kSep40,
                             "PTU A                            23,00 %",
                             "PTU B                             8,00 %",
                             "E                              SP.ZW.",
                             kSep40,
                             u8"SPRZEDAŻ OPODATKOWANA A           123,00",
                             "KWOTA PTU AFV                      23,00",
                             u8"ILOŚĆ POZYCJI" + std::string(26, ' ') + "5",
                             kSep40,
                             "SHA-1: 3F2A 99C1",
                             "E0A1 77B2",
                         }));
  EXPECT_EQ(resets, 3);
  EXPECT_EQ(highest, 11);
  EXPECT_EQ(invoice, 1);

  // Without the rates: no separator in front and no VAT lines, but the
  // separator that ends them.
  resets = highest = 0;
  const wxArrayString without =
      CopyDailyReportSummaryLines(Printed(kSummaryPrintout), false, resets, highest, invoice);
  ASSERT_GE(without.size(), 3u);
  EXPECT_EQ(without[0].utf8_string(), kSep40);
  EXPECT_EQ(without[1].utf8_string(), u8"SPRZEDAŻ OPODATKOWANA A           123,00");
  EXPECT_EQ(without[3].utf8_string(), u8"ILOŚĆ POZYCJI" + std::string(26, ' ') + "2");
}

TEST(CopyDailyReportSummaryLines, DoubleWidthWidensOnlyWhatFollows) {
  int resets = 0, highest = 0, invoice = 0;
  const wxArrayString lines =
      CopyDailyReportSummaryLines(Printed({"PTU A  23,00 %", kSep40, kWide + "SUMA", u8"ILOŚĆ POZYCJI 2"}),
                                  true, resets, highest, invoice);
  EXPECT_EQ(Utf8(lines), (std::vector<std::string>{
                             kSep40,  // before the double-width line: 40 columns
                             "PTU A  23,00 %",
                             kSep40,
                             "SUMA",
                             u8"ILOŚĆ POZYCJI" + std::string(42, ' ') + "2",
                             kSep56,
                         }));
}

TEST(CopyDailyReportSummaryLines, ALineThatIsBothAVatAndAnExemptLineGetsOneSeparator) {
  int resets = 0, highest = 0, invoice = 0;
  const wxArrayString lines =
      CopyDailyReportSummaryLines(Printed({"PTU E SP.ZW.", "PTU F SP.ZW."}), true, resets, highest, invoice);
  EXPECT_EQ(Utf8(lines), (std::vector<std::string>{kSep40, "PTU E SP.ZW.", "PTU F SP.ZW."}));
}

}  // namespace
