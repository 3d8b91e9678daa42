// The periodic report from fiscal-memory records: whole summary report,
// the daily-report block, rate changes, RAM resets, the device flags,
// currency sections, the header and footer, and the device's report call.
#include "zelka_fixture.h"

#include "clock.h"
#include "devicedesc.h"
#include "devzelka.h"
#include "memory_texts.h"
#include "reportutils.h"
#include "uwtreporttext.h"

#include <gtest/gtest.h>

using namespace zelkatest;

namespace {

std::string Centre(const std::string& text) { return Utf8(CentreText(wxString::FromUTF8(text.c_str()), 40)); }

std::vector<FMRecord> Start(std::array<int, 7> rates = kRates) {
  return {Fiscal("2026-03-01 08:00", "NIP 111"), Vat("2026-03-01 08:05", 1, rates),
          Currency("2026-03-01 08:06", "PLN")};
}

void ExpectNoMarkers(const Built& b) {
  for (const std::string& l : b.lines) EXPECT_EQ(std::string::npos, l.find(kMarkerText)) << l;
}

// The lines from `first` on, as many as `expected` has.
void ExpectLinesAt(const Built& b, int first, const std::vector<std::string>& expected) {
  ASSERT_GE(first, 0);
  ASSERT_LE(first + expected.size(), b.lines.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i], b.lines[first + i]) << "line " << first + i;
  }
}

}  // namespace

TEST(ZelkaReport, SummaryOfReportsOneToThree) {
  std::vector<FMRecord> records = Start({0x2300, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  records.push_back(Daily("2026-03-02 20:00", 1, 2, {"12300", "0", "0", "0", "0", "0", "0"}));
  records.push_back(Daily("2026-03-03 20:00", 2, 3, {"24600", "0", "0", "0", "0", "0", "0"}));
  records.push_back(Daily("2026-03-04 20:00", 3, 1, kNoSales));
  records.push_back(Daily("2026-03-05 20:00", 4, 1, {"100", "0", "0", "0", "0", "0", "0"}));
  ReportRequest request = ByNumbers(1, 3, false);
  request.deviceHeader = "&cSKLEP\nul. Lipowa 7\n";
  const Built b = Build(records, request);
  ASSERT_TRUE(b.result.empty()) << Utf8(b.result);
  EXPECT_EQ(u8"NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY", Utf8(b.title));
  const std::vector<std::string> expected{Centre("SKLEP"),
                                          "ul. Lipowa 7",
                                          Centre("NIP 111"),
                                          "2026-12-14",
                                          Centre("N I E F I S K A L N Y"),
                                          Centre(u8"ŁĄCZNY RAPORT OKRESOWY"),
                                          Pair("Od:", "2026-03-02"),
                                          Pair("Do:", "2026-03-04"),
                                          Pair("Od raportu:", "1"),
                                          Pair("Do raportu:", "3"),
                                          Pair("DATA FISKALIZACJI", "2026-03-01"),
                                          kSeparator,
                                          Pair("SPRZED. OPODATK. PTU A", "300,00"),
                                          Pair("KWOTA PTU A ", "69,00"),
                                          Pair(u8"ŁĄCZNA KWOTA PTU", "69,00"),
                                          Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "369,00"),
                                          Pair("EWIDENCJA", "PLN"),
                                          Pair(u8"ILOŚĆ PARAGONÓW", "6"),
                                          Pair(u8"ILOŚĆ El. NOŚNIKÓW DANYCH", "1"),
                                          Pair(u8"ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "0"),
                                          kSeparator,
                                          Pair("", "10:30"),
                                          Centre("     12345678"),
                                          " ",
                                          " ",
                                          " ",
                                          " ",
                                          " "};
  EXPECT_EQ(expected, b.lines);
}

TEST(ZelkaReport, DailyBlockPerRate) {
  // A 23 %, B 8 %, C 0 %, D exempt; sales A 123,00, B 108,00, C 5,00, D 10,00.
  std::vector<FMRecord> records = Start({0x2300, 0x0800, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF, 0xFFFF});
  records.push_back(Daily("2026-03-02 20:00", 1, 4, {"12300", "10800", "500", "1000", "0", "0", "0"}));
  const Built b = Build(records, ByNumbers(1, 1, true));
  ASSERT_TRUE(b.result.empty());
  ExpectNoMarkers(b);
  EXPECT_EQ("FISKALNY RAPORT OKRESOWY", Utf8(b.title));
  const int first = FindLine(b.lines, "2026-03-02      ");
  const std::vector<std::string> block{Pair("2026-03-02", "1"),
                                       kSeparator,
                                       Pair(u8"SPRZEDAŻ OPODATK. PTU A", "100,00"),
                                       Pair(u8"SPRZEDAŻ OPODATK. PTU B", "100,00"),
                                       Pair(u8"SPRZEDAŻ OPODATK. PTU C", "5,00"),
                                       Pair(u8"SPRZEDAŻ ZWOLN. D", "10,00"),
                                       Pair("KWOTA PTU A", "23,00"),
                                       Pair("KWOTA PTU B", "8,00"),
                                       Pair(u8"ŁĄCZNA KWOTA PTU", "31,00"),
                                       Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "246,00"),
                                       Pair("EWIDENCJA", "PLN"),
                                       kSeparator,
                                       Centre(u8"TOTALIZERY STAWEK VAT (NARASTAJĄCO)"),
                                       Pair("KWOTA PTU A ", "23,00"),
                                       Pair("KWOTA PTU B ", "8,00"),
                                       Pair("KWOTA PTU C ", "0,00"),
                                       Pair(u8"SPRZEDAŻ ZWOLN. D ", "10,00"),
                                       Pair("KWOTA PTU E ", "0,00"),
                                       Pair("KWOTA PTU F ", "0,00"),
                                       Pair("KWOTA PTU G ", "0,00"),
                                       Pair("KWOTA PTU AFV ", "0,00"),
                                       Pair("KWOTA PTU BFV ", "0,00"),
                                       Pair("KWOTA PTU CFV ", "0,00"),
                                       Pair(u8"SPRZEDAŻ ZWOLN. DFV ", "0,00"),
                                       Pair("KWOTA PTU EFV ", "0,00"),
                                       Pair("KWOTA PTU FFV ", "0,00"),
                                       Pair("KWOTA PTU GFV ", "0,00"),
                                       Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "0,00"),
                                       kSeparator,
                                       Pair(u8"ILOŚĆ PARAGONÓW", "4"),
                                       kSeparator};
  ExpectLinesAt(b, first, block);

  // "ILOŚĆ POZYCJI" counts the lines since the marker after the header
  // (here the rate table and the block), separators not counted.
  const int header = FindLine(b.lines, kSeparator);
  const int count = FindLine(b.lines, u8"ILOŚĆ POZYCJI");
  int expectedCount = 0;
  for (int i = header + 1; i < count; ++i) expectedCount += b.lines[i] == kSeparator ? 0 : 1;
  EXPECT_EQ(Pair(u8"ILOŚĆ POZYCJI", std::to_string(expectedCount)), b.lines[count]);
  ExpectLinesAt(b, count + 1, {kSeparator, Centre("SHA-1 DANYCH DOBOWYCH"), "", kSeparator});

  // Section totals: exempt letters listed, rate 0 has a net line, no VAT line.
  EXPECT_GE(FindLine(b.lines, Pair("SPRZED. OPODATK. PTU C", "5,00")), 0);
  EXPECT_GE(FindLine(b.lines, Pair("SPRZED. ZWOLN. D", "10,00")), 0);
  const int totals = FindLine(b.lines, Centre(u8"ŁĄCZNY RAPORT OKRESOWY"));
  ASSERT_GT(totals, count);
  EXPECT_EQ(-1, FindLine(b.lines, "KWOTA PTU C", totals));
  EXPECT_EQ(Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "246,00"), b.lines[FindLine(b.lines, u8"ŁĄCZNA NALEŻNOŚĆ", count)]);
}

TEST(ZelkaReport, RateChangeInsideTheSection) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, {"12300", "0", "0", "0", "0", "0", "0"}));
  records.push_back(Vat("2026-03-03 07:00", 2, {0x0800, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF}));
  records.push_back(Daily("2026-03-03 20:00", 2, 1, {"10800", "0", "0", "0", "0", "0", "0"}));
  for (bool detailed : {true, false}) {
    SCOPED_TRACE(detailed);
    const Built b = Build(records, ByNumbers(1, 2, detailed));
    ASSERT_TRUE(b.result.empty());
    // 23,00 + 8,00 at the new rate; the changed letter ends with "+".
    EXPECT_GE(FindLine(b.lines, Pair("KWOTA PTU A+", "31,00")), 0);
    EXPECT_GE(FindLine(b.lines, Pair("KWOTA PTU B ", "0,00")), 0);
    EXPECT_EQ(detailed ? 2 : 0, CountLines(b.lines, "PTU A "));
  }
  const Built d = Build(records, ByNumbers(1, 2, true));
  const int table = FindLine(d.lines, "2026-03-03", FindLine(d.lines, u8"ILOŚĆ POZYCJI"));
  ASSERT_GE(table, 0);
  EXPECT_EQ(kSeparator, d.lines[table + 1]);
  EXPECT_EQ(0, d.lines[table + 2].rfind("PTU A", 0));
  EXPECT_GE(FindLine(d.lines, Pair("KWOTA PTU A", "8,00")), 0);  // day 2 at the new rate
}

TEST(ZelkaReport, RamResetsBetweenReports) {
  std::vector<FMRecord> records = Start();
  for (int n = 1; n <= 4; ++n)
    records.push_back(Daily("2026-03-0" + std::to_string(n + 1) + " 20:00", n, 1, kNoSales));
  records.push_back(Reset("2026-03-06 07:00", 11, 0, 0));
  records.push_back(Reset("2026-03-06 07:30", 12, 0x800, 0));
  records.push_back(Rec(kZelkaResetMark, "2026-03-06 07:31"));
  records.push_back(Daily("2026-03-06 20:00", 5, 1, kNoSales));
  records.push_back(Reset("2026-03-07 07:00", 13, 1, 0));  // after the last report: on its own
  const std::vector<std::string> resets{
      Pair("ZEROWANIE RAM  Z", "2026-03-06"),  Pair("11", "07:00"), kSeparator,
      Pair("ZEROWANIE RAM *PW", "2026-03-06"), Pair("12", "07:30"), kSeparator};

  for (int from : {4, 5}) {
    SCOPED_TRACE(from);
    const Built b = Build(records, ByNumbers(from, 5, true));
    ASSERT_TRUE(b.result.empty());
    const int block = FindLine(b.lines, Pair("2026-03-06", "5"));
    const int after = FindLine(b.lines, u8"ILOŚĆ PARAGONÓW", block) + 2;
    ExpectLinesAt(b, after, resets);
    EXPECT_EQ(after + 6, FindLine(b.lines, u8"ILOŚĆ POZYCJI", block));
    EXPECT_GE(FindLine(b.lines, Pair("ZEROWANIE RAM", "2")), 0);
    EXPECT_EQ(-1, FindLine(b.lines, "ZEROWANIE RAM  W"));  // reset 13 is after report 5
  }
  // Summary: counted only inside the section's records.
  EXPECT_GE(FindLine(Build(records, ByNumbers(4, 5, false)).lines, Pair("ZEROWANIE RAM", "2")), 0);
  EXPECT_EQ(-1, FindLine(Build(records, ByNumbers(5, 5, false)).lines, "ZEROWANIE RAM"));

  // By dates up to the last reset: it prints on its own after the last
  // block, as no later daily report falls in the range.
  const Built d = Build(records, ByDates("2026-03-06 00:00:00", "2026-03-07 23:59:59", true));
  ASSERT_TRUE(d.result.empty());
  const int own = FindLine(d.lines, "ZEROWANIE RAM  W");
  ASSERT_GT(own, FindLine(d.lines, "SHA-1", FindLine(d.lines, Pair("2026-03-06", "5"))));
  EXPECT_EQ(Pair("13", "07:00"), d.lines[own + 1]);
  EXPECT_GE(FindLine(d.lines, Pair("ZEROWANIE RAM", "3")), 0);
}

TEST(ZelkaReport, RamResetLimit) {
  for (int resets : {9, 10}) {
    SCOPED_TRACE(resets);
    std::vector<FMRecord> records = Start();
    for (int i = 0; i < resets; ++i) records.push_back(Reset("2026-03-02 07:00", i + 1));
    records.push_back(Daily("2026-03-02 20:00", 1, 1, kNoSales));
    records.push_back(Daily("2026-03-03 20:00", 2, 1, kNoSales));
    const Built b = Build(records, ByNumbers(2, 2, false));  // the resets lie outside the range
    ASSERT_TRUE(b.result.empty());
    const int limit = FindLine(b.lines, u8"PRZEKROCZONO LIMIT ZEROWAŃ RAM");
    if (resets < 10) {
      EXPECT_EQ(-1, limit);
      continue;
    }
    ASSERT_GT(limit, 0);
    EXPECT_EQ(Pair(u8"PRZEKROCZONO LIMIT ZEROWAŃ RAM", ""), b.lines[limit]);
    EXPECT_EQ(kSeparator, b.lines[limit - 1]);
    EXPECT_EQ(kSeparator, b.lines[limit + 1]);
  }
}

TEST(ZelkaReport, DeviceFlags) {
  std::vector<FMRecord> records = Start();
  FMRecord day = Daily("2026-03-02 20:00", 1, 3, {"12300", "0", "0", "0", "0", "0", "0"}, 1, "500", 1);
  day.fields.push_back(V(4));  // cancelled parking tickets
  records.push_back(day);
  struct Case {
    const char* story;
    uint32_t flags;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"plain",
       0,
       {u8"TOTALIZERY STAWEK VAT", "SHA-1", u8"ILOŚĆ El. NOŚNIKÓW", Pair("ZMIANY W BAZIE TOWAROWEJ", "1"),
        Pair(u8"ILOŚĆ ANULOWANYCH PARAGONÓW", "1"), Pair(u8"KWOTA ANULOWANYCH PARAGONÓW", "5,00")},
       {u8"ILOŚĆ ANULOWANYCH KWITÓW", "LICZNIK"}},
      {"no electronic copy",
       FLAG_NO_EJ,
       {},
       {"SHA-1", u8"ILOŚĆ El. NOŚNIKÓW", "TOTALIZERY", "KWOTA PTU AFV"}},
      {"section heading",
       FLAG_HEAD_SEKCJA,
       {u8"SEKCJA LICZNIKÓW NARASTAJĄCYCH", Pair("LICZNIK A ", "23,00"), Pair("LICZNIK AFV ", "0,00"),
        Pair(u8"LICZNIKI NARASTAJĄCE BRUTTO", "0,00")},
       {"TOTALIZERY", "KWOTA PTU AFV"}},
      {"parking tickets", FLAG_KWITY_PARKING, {Pair(u8"ILOŚĆ ANULOWANYCH KWITÓW", "4")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Built b = Build(records, ByNumbers(1, 1, true), c.flags);
    ASSERT_TRUE(b.result.empty());
    auto contains = [&b](const std::string& text) {
      for (const std::string& l : b.lines) {
        if (l.find(text) != std::string::npos) return true;
      }
      return false;
    };
    for (const std::string& p : c.present) EXPECT_TRUE(contains(p)) << p;
    for (const std::string& a : c.absent) EXPECT_FALSE(contains(a)) << a;
  }
  // Parking: in the day's block and in the totals.
  const Built p = Build(records, ByNumbers(1, 1, true), FLAG_KWITY_PARKING);
  EXPECT_EQ(2, CountLines(p.lines, u8"ILOŚĆ ANULOWANYCH KWITÓW"));
}

TEST(ZelkaReport, CurrencyChangeGivesTwoReports) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, {"12300", "0", "0", "0", "0", "0", "0"}));
  records.push_back(Daily("2026-03-03 20:00", 2, 1, {"12300", "0", "0", "0", "0", "0", "0"}));
  records.push_back(Currency("2026-03-04 06:00", "eur"));
  records.push_back(Daily("2026-03-04 20:00", 3, 1, {"246", "0", "0", "0", "0", "0", "0"}));
  ReportRequest request = ByNumbers(2, 3, true);
  ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
  const FM_Zelka view(&records, 0, "ABC 1");
  wxArrayString raw;
  ASSERT_TRUE(view.BuildReport(raw, request).empty());
  ClockReset();
  EXPECT_EQ(3, request.fromNumber);  // the caller's request advanced past the change

  const Built b = Build(records, ByNumbers(2, 3, true));
  ASSERT_TRUE(b.result.empty());
  ExpectNoMarkers(b);
  EXPECT_EQ(2, CountLines(b.lines, Centre("F I S K A L N Y")));
  EXPECT_EQ(2, CountLines(b.lines, Centre("PL ABC 12345678")));
  const int second =
      FindLine(b.lines, Centre("F I S K A L N Y"), FindLine(b.lines, Centre("F I S K A L N Y")) + 1);
  ASSERT_GT(second, 0);
  // First report: 2 to 2, up to the change's date.
  EXPECT_GE(FindLine(b.lines, Pair("Do raportu:", "2")), 0);
  EXPECT_LT(FindLine(b.lines, Pair("Do:", "2026-03-04")), second);
  EXPECT_LT(FindLine(b.lines, Pair("EWIDENCJA", "PLN")), second);
  // Second report: from report 3, in the new currency, announced in its block.
  EXPECT_GT(FindLine(b.lines, Pair("Od raportu:", "3")), second);
  const int day3 = FindLine(b.lines, Pair("2026-03-04", "3"));
  EXPECT_EQ(Pair("EWIDENCJA", "EUR"), b.lines[FindLine(b.lines, "EWIDENCJA", day3)]);
  const int paragony = FindLine(b.lines, u8"ILOŚĆ PARAGONÓW", day3);
  ExpectLinesAt(b, paragony + 2,
                {Pair(u8"ROZPOCZĘTO PROWADZENIE EWIDENCJI", "EUR"), Pair("2026-03-04", "06:00"), kSeparator});
  // The totals of the second report start again at the change (2,46 with
  // 0,46 VAT), the cumulative counters do not.
  EXPECT_GE(FindLine(b.lines, Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "2,46"), second), 0);
  EXPECT_GE(FindLine(b.lines, Pair("KWOTA PTU A ", "46,46"), second), 0);
}

// Counts and numbers a damaged record file can hold: the section's sums wrap
// as the image reports' do, and no rule or gap check overflows (the fuzz
// target found both).
TEST(ZelkaReport, CountsAndNumbersAtTheIntLimitsGiveAReport) {
  const int kMax = 2147483647;
  const int kMin = -kMax - 1;
  const std::array<const char*, 7> gross{"100", "0", "0", "0", "0", "0", "0"};
  {
    std::vector<FMRecord> records = Start();
    records.push_back(Daily("2026-03-02 20:00", 1, kMax, gross, kMax, "100", 0));
    records.push_back(Daily("2026-03-03 20:00", 2, 2, gross, 2, "100", 0));
    const Built b = Build(records, ByNumbers(1, 2, false));
    ASSERT_TRUE(b.result.empty()) << Utf8(b.result);
    EXPECT_GE(FindLine(b.lines, Pair(u8"ILOŚĆ PARAGONÓW", "-2147483647")), 0);
  }
  for (const bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "summary");
    std::vector<FMRecord> records = Start();
    records.push_back(Daily("2026-03-02 20:00", kMax, 1, gross, 0, "0", 0));
    records.push_back(Daily("2026-03-03 20:00", kMin, 1, gross, 0, "0", 0));
    records.push_back(Daily("2026-03-04 20:00", kMax, 1, gross, 0, "0", 0));
    const Built b = Build(records, ByDates("2026-03-02 00:00", "2026-03-04 23:59", detailed));
    EXPECT_TRUE(b.result.empty()) << Utf8(b.result);
    EXPECT_GE(FindLine(b.lines, Pair(u8"ILOŚĆ PARAGONÓW", "3")), 0);
  }
}

// The changes of the goods database are a count without a sign (the
// register's 32-bit field, which a record file holds as L): one above 2^31
// prints as it is, not negative, and the summary counts the day as one with
// changes.
TEST(ZelkaReport, GoodsChangesAbove2To31PrintUnsigned) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, kNoSales, 0, "0", static_cast<int>(0x80000005u)));
  const Built detailed = Build(records, ByNumbers(1, 1, true));
  ASSERT_TRUE(detailed.result.empty()) << Utf8(detailed.result);
  EXPECT_GE(FindLine(detailed.lines, Pair("ZMIANY W BAZIE TOWAROWEJ", "2147483653")), 0);
  const Built summary = Build(records, ByNumbers(1, 1, false));
  EXPECT_GE(FindLine(summary.lines, Pair("ZMIANY W BAZIE TOWAROWEJ", "1")), 0);
  EXPECT_EQ(detailed.notice, "");
}

// A sale under a letter without a rate (G) is in the day's and the period's
// "ŁĄCZNA NALEŻNOŚĆ".
TEST(ZelkaReport, ASaleWithoutARateIsInTheDaysAndThePeriodsTotal) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, {"100", "0", "0", "0", "0", "0", "250"}));
  for (const bool detailed : {true, false}) {
    const Built b = Build(records, ByNumbers(1, 1, detailed));
    ASSERT_TRUE(b.result.empty());
    EXPECT_EQ(CountLines(b.lines, Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "3,50")), detailed ? 2 : 1);
  }
}

TEST(ZelkaReport, ShortDailyRecordReadsAsZeros) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 5, {"12300", "0", "0", "0", "0", "0", "0"}));
  FMRecord cut = Daily("2026-03-03 20:00", 2, 9, {"99900", "0", "0", "0", "0", "0", "0"});
  cut.fields.resize(11);
  records.push_back(cut);
  const Built b = Build(records, ByNumbers(1, 2, true));
  ASSERT_TRUE(b.result.empty());
  const int day2 = FindLine(b.lines, Pair("2026-03-03", "2"));
  ASSERT_GT(day2, 0);
  EXPECT_EQ(Pair(u8"SPRZEDAŻ OPODATK. PTU A", "0,00"), b.lines[day2 + 2]);
  EXPECT_EQ(Pair(u8"ILOŚĆ PARAGONÓW", "0"), b.lines[FindLine(b.lines, u8"ILOŚĆ PARAGONÓW", day2)]);
  // Totals: report 1 only.
  EXPECT_GE(FindLine(b.lines, Pair(u8"ILOŚĆ PARAGONÓW", "5"), day2), 0);
  EXPECT_GE(FindLine(b.lines, Pair(u8"ŁĄCZNA NALEŻNOŚĆ", "123,00"), day2), 0);
}

TEST(ZelkaReport, HeaderFooterAndReadOnly) {
  std::vector<FMRecord> records{Rec(kZelkaFiscalisation, "2026-03-01 08:00"),
                                Vat("2026-03-01 08:05", 1, kRates),
                                Rec(32, "2026-03-01 08:06"),
                                Daily("2026-03-02 20:00", 1, 1, kNoSales),
                                Daily("2026-03-03 20:00", 2, 1, kNoSales),
                                Rec(kZelkaReadOnly, "2026-03-09 12:34"),
                                Rec(kZelkaReadOnly, "2026-03-10 12:00")};
  ReportRequest request = ByNumbers(2, 2, false);
  request.deviceHeader = "&cSKLEP\n\n&wAB\n&b";
  const Built b = Build(records, request, 0, "ABC12");
  ASSERT_TRUE(b.result.empty());
  // Empty pieces dropped, the last piece left out when it lays out empty;
  // the fiscalisation record without fields gives an empty centred text.
  ExpectLinesAt(b, 0, {Centre("SKLEP"), "A B", Centre(""), "2026-12-14"});
  // The fiscalisation (2026-03-01 08:00) is before the range's start.
  EXPECT_LT(FindLine(b.lines, "DATA FISKALIZACJI"), 0);
  const int ro = FindLine(b.lines, u8"Data i czas przejścia w stan");
  ASSERT_GT(ro, 0);
  ExpectLinesAt(b, ro,
                {u8"Data i czas przejścia w stan", Pair("TYLKO DO ODCZYTU", "2026-03-09,12:34"), kSeparator,
                 Pair("", "10:30"), " "});  // a number without a second part prints nothing

  // By dates: "DATA FISKALIZACJI" only when the fiscalisation is not before
  // the range; the numbers are those of the walk.
  const Built d = Build(records, ByDates("2026-03-03 00:00:00", "2026-03-03 00:00:00", false));
  ASSERT_TRUE(d.result.empty());
  EXPECT_LT(FindLine(d.lines, "DATA FISKALIZACJI"), 0);
  EXPECT_GE(FindLine(d.lines, Pair("Od:", "2026-03-03")), 0);
  EXPECT_GE(FindLine(d.lines, Pair("Do:", "2026-03-03")), 0);
  EXPECT_GE(FindLine(d.lines, Pair("Od raportu:", "2")), 0);
  const Built e = Build(records, ByDates("2026-03-01 00:00:00", "2026-03-03 00:00:00", false));
  ASSERT_TRUE(e.result.empty());
  EXPECT_GE(FindLine(e.lines, Pair("DATA FISKALIZACJI", "2026-03-01")), 0);  // 03-01 08:00 not before 03-01
  EXPECT_GE(FindLine(e.lines, Pair("Od raportu:", "1")), 0);
}

TEST(ZelkaReport, NoData) {
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, kNoSales));
  struct Case {
    const char* story;
    ReportRequest request;
  } cases[] = {
      {"numbers above the count", ByNumbers(2, 3, true)},
      {"dates after the last report", ByDates("2026-04-01 00:00:00", "2026-04-02 00:00:00", true)},
      {"dates before the first report", ByDates("2026-02-01 00:00:00", "2026-02-02 00:00:00", false)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Built b = Build(records, c.request);
    EXPECT_EQ(wxString::FromUTF8("Brak danych w podanym okresie."), b.result);
    EXPECT_TRUE(b.lines.empty());
  }
}

namespace {

// The values at the right of every line that starts with `label`.
std::vector<std::string> ValuesAfter(const std::vector<std::string>& lines, const std::string& label) {
  std::vector<std::string> values;
  for (const std::string& line : lines)
    if (line.rfind(label, 0) == 0) values.push_back(line.substr(line.find_last_of(' ') + 1));
  return values;
}

// The lines after each "BRAK RAPORTÓW DOBOWYCH NR:" up to the next line
// that holds a label (the numbers only).
std::vector<std::string> MissingNotes(const std::vector<std::string>& lines) {
  std::vector<std::string> notes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != u8"BRAK RAPORTÓW DOBOWYCH NR:") continue;
    std::string numbers;
    for (size_t k = i + 1;
         k < lines.size() && lines[k].find_first_not_of("0123456789, -") == std::string::npos &&
         lines[k].find("- -") == std::string::npos;
         ++k)
      numbers += (numbers.empty() ? "" : "|") + lines[k];
    notes.push_back(numbers);
  }
  return notes;
}

}  // namespace

// A register that answered some daily reports as damaged leaves gaps in the
// numbers: the headers print the numbers of the reports a section holds, as
// its daily blocks do, and the missing ones are named.
TEST(ZelkaReport, GapsInTheDailyNumbersAreNamedAndTheHeadersFollowTheBlocks) {
  // Reports 1 to 12, day n on March n + 1; 3, 7 and 8 are missing; the
  // currency changes before report 10.
  std::vector<FMRecord> records = Start();
  const auto day = [](int n) {
    return "2026-03-" + std::string(n + 1 < 10 ? "0" : "") + std::to_string(n + 1) + " 20:00";
  };
  for (int n : {1, 2, 4, 5, 6, 9}) records.push_back(Daily(day(n), n, 1, kNoSales));
  records.push_back(Currency("2026-03-11 06:00", "EUR"));
  for (int n : {10, 11, 12}) records.push_back(Daily(day(n), n, 1, kNoSales));
  // Many gaps fill more than one line.
  std::vector<FMRecord> sparse = Start();
  for (int n = 1; n <= 40; n += 2) sparse.push_back(Daily("2026-03-02 20:00", 1000 + n, 1, kNoSales));

  struct Case {
    const char* story;
    const std::vector<FMRecord>* records;
    ReportRequest request;
    std::vector<std::string> from, to, notes;
  } cases[] = {
      // A detailed section names its reports twice: in its header and in
      // the header of its summary.
      {"positions 1 to 9: two sections",
       &records,
       ByNumbers(1, 9, true),
       {"1", "1", "10", "10"},
       {"9", "9", "12", "12"},
       {"3, 7-8"}},
      {"a range after a gap names the gap", &records, ByNumbers(3, 4, false), {"4"}, {"5"}, {"3"}},
      {"a range without a gap", &records, ByNumbers(4, 5, true), {"5", "5"}, {"6", "6"}, {}},
      {"by dates",
       &records,
       ByDates("2026-03-09 00:00:00", "2026-03-12 00:00:00", true),
       {"9", "9", "10", "10"},
       {"9", "9", "11", "11"},
       {"7-8"}},
      {"numbers counted from 1",
       &sparse,
       ByNumbers(1, 20, false),
       {"1001"},
       {"1039"},
       {"1-1000, 1002, 1004, 1006, 1008, 1010,|1012, 1014, 1016, 1018, 1020, 1022,|1024, 1026, 1028, 1030, "
        "1032, 1034,|1036, 1038"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Built b = Build(*c.records, c.request);
    ASSERT_TRUE(b.result.empty()) << Utf8(b.result);
    EXPECT_EQ(ValuesAfter(b.lines, "Od raportu:"), c.from);
    EXPECT_EQ(ValuesAfter(b.lines, "Do raportu:"), c.to);
    EXPECT_EQ(MissingNotes(b.lines), c.notes);
    for (const std::string& line : b.lines) EXPECT_LE(wxString::FromUTF8(line.c_str()).length(), 40u) << line;
  }
  // The daily blocks print the numbers the headers name.
  const Built b = Build(records, ByNumbers(1, 9, true));
  EXPECT_GE(FindLine(b.lines, Pair("2026-03-10", "9")), 0);
  EXPECT_GE(FindLine(b.lines, Pair("2026-03-13", "12")), 0);
  EXPECT_LT(FindLine(b.lines, Pair("2026-03-09", "8")), 0);
}

using memorytexts::kCarried;
using memorytexts::kClockSetBack;
using memorytexts::kCompare;
using memorytexts::kRefused;
using memorytexts::kRefusedDetailed;

// A record whose amount text is no amount or a rate that is no rate stops
// the report with a message naming the record and what to do, where the
// report prints it or carries it on in its running totals; a range that
// reads none of it is reported.
TEST(ZelkaReport, DamagedRecordsStopTheReportNamingTheRecord) {
  const auto four = [](const char* gross2, const char* cancelled3) {
    std::vector<FMRecord> records = Start();
    records.push_back(Daily("2026-03-02 20:00", 1, 1, kNoSales));
    records.push_back(Daily("2026-03-03 20:00", 2, 1, {gross2, "0", "0", "0", "0", "0", "0"}));
    records.push_back(Daily("2026-03-04 20:00", 3, 1, kNoSales, 1, cancelled3));
    records.push_back(Daily("2026-03-05 20:00", 4, 1, kNoSales));
    return records;
  };
  const std::string amountOf2 =
      u8"Uszkodzona pamięć fiskalna: raport dobowy nr 2 z dnia 2026-03-03 zawiera niepoprawną kwotę \"95x3\".";
  std::vector<FMRecord> badRate = four("100", "100");
  badRate[1] = Vat("2026-03-01 08:05", 1, {0x2A00, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF});
  std::vector<FMRecord> badCurrency = four("100", "100");
  badCurrency[2] = Currency("2026-03-01 08:06", "P\x01N");
  const std::string currencyDamaged =
      u8"Uszkodzona pamięć fiskalna: zapis zmiany waluty z dnia 2026-03-01 podaje jako kod waluty ewidencyjnej "
      u8"znaki, których kod waluty nie może zawierać." +
      kRefused;
  struct Case {
    const char* story;
    std::vector<FMRecord> records;
    ReportRequest request;
    std::string expected;  // empty: the report is built
  } cases[] = {
      {"an amount that does not parse", four("95x3", "100"), ByNumbers(1, 4, true), amountOf2 + kRefused},
      {"the damaged sales of an earlier day in the running totals", four("95x3", "100"),
       ByNumbers(3, 4, true), amountOf2 + kCarried + kRefusedDetailed},
      {"a summary of a later period prints no running totals", four("95x3", "100"), ByNumbers(3, 4, false),
       ""},
      {"a range that ends before the damage", four("95x3", "100"), ByNumbers(1, 1, true), ""},
      {"the amount of cancelled receipts", four("100", "1,5"), ByNumbers(1, 4, true),
       u8"Uszkodzona pamięć fiskalna: raport dobowy nr 3 z dnia 2026-03-04 zawiera niepoprawną kwotę \"1,5\"." +
           kRefused},
      {"the amount of cancelled receipts of an earlier day", four("100", "1,5"), ByNumbers(4, 4, true), ""},
      {"a currency code that is no text, the currency every report prints", badCurrency,
       ByNumbers(3, 4, false), currencyDamaged},
      {"a rate that is not packed BCD", badRate, ByNumbers(2, 2, true),
       u8"Uszkodzona pamięć fiskalna: rekord stawek VAT z dnia 2026-03-01 zawiera niepoprawną stawkę." +
           kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Built b = Build(c.records, c.request);
    EXPECT_EQ(Utf8(b.result), c.expected);
    EXPECT_EQ(b.lines.empty(), !c.expected.empty());
    EXPECT_EQ(b.notice, "");
  }
}

// The figures and dates of the register's daily reports against each
// other: cancelled receipts and their amount go together, nothing is sold
// under a letter without a rate, the numbers rise, the dates follow the
// order of time. A day that breaks one gives the report with a notice naming
// it; a later period gives none. Gaps where the read left damaged records
// out, and a letter once its rate is set, give no notice.
TEST(ZelkaReport, FiguresThatContradictTheRecordsAreNoticed) {
  const auto four = [](FMRecord second, FMRecord third) {
    std::vector<FMRecord> records = Start();
    records.push_back(Daily("2026-03-02 20:00", 1, 1, {"100", "0", "0", "0", "0", "0", "0"}, 1, "250"));
    records.push_back(std::move(second));
    records.push_back(std::move(third));
    records.push_back(Daily("2026-03-05 20:00", 9, 1, kNoSales));
    return records;
  };
  const FMRecord plain3 = Daily("2026-03-04 20:00", 3, 1, kNoSales);
  std::vector<FMRecord> rateSet =
      four(Daily("2026-03-03 20:00", 2, 1, kNoSales),
           Daily("2026-03-04 20:00", 3, 1, {"0", "0", "0", "0", "0", "700", "0"}));
  rateSet.insert(rateSet.begin() + 5,
                 Vat("2026-03-04 07:00", 2, {0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0x0700, 0xFFFF}));
  std::vector<FMRecord> resetBefore = four(Daily("2026-03-03 20:00", 2, 1, kNoSales), plain3);
  resetBefore.insert(resetBefore.begin() + 4, Reset("2026-03-02 19:50", 1));
  struct Case {
    const char* story;
    std::vector<FMRecord> records;
    std::string notice;  // of daily reports 1 to 4; empty: none
    int later;           // the first daily report (by position) of a later period that gives no notice
  } cases[] = {
      {"one cancelled receipt of 0,00", four(Daily("2026-03-03 20:00", 2, 1, kNoSales, 1, "0"), plain3),
       u8"Raport dobowy nr 2 z dnia 2026-03-03 podaje 1 anulowany paragon o kwocie 0,00. Tak urządzenie zapisuje "
       u8"paragon anulowany przed pierwszą pozycją albo po usunięciu wszystkich pozycji, ale liczba albo kwota "
       u8"może też być uszkodzona." +
           kCompare,
       3},
      {"an amount of cancelled receipts without one",
       four(Daily("2026-03-03 20:00", 2, 1, kNoSales, 0, "1250"), plain3),
       u8"Raport dobowy nr 2 z dnia 2026-03-03 podaje kwotę anulowanych paragonów 12,50, ale żadnego "
       u8"anulowanego paragonu: liczba albo kwota jest prawdopodobnie uszkodzona." +
           kCompare,
       3},
      {"a sale under a letter whose rate is not set",
       four(Daily("2026-03-03 20:00", 2, 1, {"0", "0", "0", "0", "0", "0", "300"}), plain3),
       u8"Raport dobowy nr 2 z dnia 2026-03-03 zawiera sprzedaż w stawce PTU G, która nie jest wtedy ustawiona "
       u8"(stawka nieaktywna): raport nie liczy od niej podatku, a jej kwotę brutto wlicza w łączną należność "
       u8"(\"ŁĄCZNA NALEŻNOŚĆ\") dnia i okresu. Kwota albo rekord stawek VAT może być uszkodzony." +
           kCompare,
       3},
      {"a number that does not rise",
       four(Daily("2026-03-03 20:00", 2, 1, kNoSales), Daily("2026-03-04 20:00", 2, 1, kNoSales)),
       u8"Raport dobowy nr 2 z dnia 2026-03-04 następuje w pamięci po raporcie dobowym nr 2 z dnia 2026-03-03: "
       u8"numery raportów dobowych nie rosną. Raport liczy raporty dobowe w kolejności pamięci, a drukuje ich "
       u8"numery zapisane w pamięci; numer może być uszkodzony." +
           kCompare,
       4},
      {"a date before the report before it, inside the month",
       four(Daily("2026-03-03 20:00", 2, 1, kNoSales), Daily("2026-03-02 21:00", 3, 1, kNoSales)),
       u8"Raport dobowy nr 3 ma datę 2026-03-02 21:00:00, wcześniejszą niż data 2026-03-03 20:00:00 raportu "
       u8"dobowego nr 2 przed nim." +
           kClockSetBack + kCompare,
       4},
      {"a RAM reset dated before the daily report before it (the clock set back)", resetBefore,
       u8"Zapis nr 5 pamięci ma datę 2026-03-02 19:50:00, wcześniejszą niż data 2026-03-02 20:00:00 "
       u8"poprzedzającego go raportu dobowego nr 1." +
           kClockSetBack + kCompare,
       2},
      {"a negative count of receipts (a record file's L 4294967295)",
       four(Daily("2026-03-03 20:00", 2, -1, kNoSales), plain3),
       u8"Raport dobowy nr 2 z dnia 2026-03-03 podaje liczbę paragonów -1: ujemną wartość, jakiej urządzenie nie "
       u8"zapisuje. Raport drukuje ją tak, jak jest zapisana, i wlicza w sumy okresu; wartość jest prawdopodobnie "
       u8"uszkodzona." +
           kCompare,
       3},
      {"a gap where the read left damaged records out",
       four(Daily("2026-03-03 20:00", 4, 1, kNoSales), Daily("2026-03-04 20:00", 7, 1, kNoSales)), "", 0},
      {"a letter sold once its rate is set", rateSet, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    std::vector<ReportRequest> requests{ByNumbers(1, 4, true),
                                        ByDates("2026-03-01 00:00:00", "2026-03-31 00:00:00", false)};
    if (c.later != 0) requests.push_back(ByNumbers(c.later, 4, true));
    for (const ReportRequest& request : requests) {
      SCOPED_TRACE(request.kind == 1 ? "by dates" : "from " + std::to_string(request.fromNumber));
      const Built b = Build(c.records, request);
      EXPECT_EQ(Utf8(b.result), "");
      EXPECT_FALSE(b.lines.empty());
      EXPECT_EQ(b.notice, request.fromNumber == c.later ? "" : c.notice);
    }
  }
  // By dates the far date ends the section at daily report 2; the daily
  // report after it shows that a date is wrong, and that it is left out;
  // the far-dated one may belong to the range too.
  const Built far =
      Build(four(Daily("2026-03-03 20:00", 2, 1, kNoSales), Daily("2091-03-04 20:00", 3, 1, kNoSales)),
            ByDates("2026-03-02 00:00:00", "2026-03-05 00:00:00", true));
  EXPECT_EQ(Utf8(far.result), "");
  EXPECT_EQ(
      far.notice,
      u8"Raport dobowy nr 9 z dnia 2026-03-05 20:00:00 następuje w pamięci po raporcie dobowym nr 3 z dnia "
      u8"2091-03-04 20:00:00: daty raportów dobowych nie idą po kolei (zegar urządzenia był przestawiony albo data "
      u8"jest uszkodzona). Raport według dat bierze raporty dobowe w kolejności pamięci, od pierwszego z datą w "
      u8"podanym okresie do pierwszego z datą po nim, więc może pominąć dni tego okresu albo wziąć dni innego roku. "
      u8"Ten raport pomija raporty dobowe z datami w podanym okresie: nr 9. Raport dobowy nr 3 leży w pamięci zaraz "
      u8"po dniach tego raportu, ale ma datę spoza podanego okresu, więc raport go nie obejmuje; jeśli jego data "
      u8"jest uszkodzona, może on należeć do tego okresu. Raport według numerów raportów dobowych jest dokładny.");
}

namespace {

class RecordDevice : public DevZelka {
 public:
  explicit RecordDevice(const DeviceDesc& entry) : DevZelka(entry, 1) {}
  void Set(std::vector<FMRecord> r, const wxString& uniq, const wxString& header) {
    records = std::move(r);
    uniqueNumber = uniq;
    headerText = header;
  }
};

}  // namespace

TEST(ZelkaReport, ThroughTheDevice) {
  DeviceDesc entry;
  entry.className = "ZELKA";
  entry.flags = FLAG_NO_EJ;
  RecordDevice device(entry);
  std::vector<FMRecord> records = Start();
  records.push_back(Daily("2026-03-02 20:00", 1, 1, kNoSales));
  records.push_back(Daily("2026-03-03 20:00", 2, 1, kNoSales));
  device.Set(records, "ABC 1", "&cSKLEP");
  EXPECT_EQ(2, device.GetReportCount());
  EXPECT_EQ(Date("2026-03-01 08:00").seconds, device.GetFiscalisationDate().seconds);

  wxArrayString lines;
  lines.Add("old");
  ReportRequest failing = ByNumbers(5, 6, true);
  EXPECT_EQ(-9, device.BuildReport(&lines, &failing));
  EXPECT_EQ(wxString::FromUTF8("Brak danych w podanym okresie."), device.GetErrorText());
  ASSERT_EQ(1u, lines.size());  // untouched
  EXPECT_EQ("old", lines[0]);

  ReportRequest request = ByNumbers(1, 2, true);
  ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
  ASSERT_EQ(0, device.BuildReport(&lines, &request));
  ClockReset();
  EXPECT_EQ(Centre("SKLEP"), Utf8(lines[0]));  // replaced, with the device header
  EXPECT_EQ("FISKALNY RAPORT OKRESOWY", request.title);
  for (const wxString& l : lines) EXPECT_EQ(wxNOT_FOUND, l.Find("SHA-1"));
}
