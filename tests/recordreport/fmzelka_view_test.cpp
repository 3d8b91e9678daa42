// The record view: readers of single records, the device's queries and the
// section walk (NextSection) by numbers and by dates.
#include "zelka_fixture.h"

#include "devicedesc.h"
#include "reporttotals.h"

#include <gtest/gtest.h>

using namespace zelkatest;

namespace {

// Renders a 12-digit BCD amount with two decimals. The separator is whatever
// BcdSetDecimalSeparator last set, so tests that compare against "123,00" set ',' first. The
// status returned by BcdToText12 is not checked.
std::string AmountText(const BcdAmount12& a) {
  char text[kBcdTextSize12];
  (void)BcdToText12(text, a, 2);
  return text;
}

}  // namespace

// Amount digits count hundredths, and short strings are padded on the left. For example, "5" reads
// as 0,05 and "12345" reads as 123,45.
TEST(ZelkaAmounts, DigitsInHundredths) {
  struct Case {
    const char* digits;
    const char* text;
  } cases[] = {{"", "0,00"}, {"5", "0,05"}, {"45", "0,45"}, {"100", "1,00"}, {"12345", "123,45"}};
  for (const Case& c : cases) {
    // Tags any failure with the digit string, so the failing case can be found within the loop.
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(c.text, Utf8(AmountFromDigits(c.digits)));
  }
}

// Record 1 is the first daily report; the VAT record before it is at index 0. In Daily, the
// arguments after the sales amounts give cancelledCount 2, a cancelled amount of 41,00 and
// goodsChanges 3, as the expectations below confirm.
TEST(ZelkaReaders, DailyRecordFields) {
  (void)BcdSetDecimalSeparator(',');
  std::vector<FMRecord> records{
      Vat("2026-03-01 08:00", 1, kRates),
      Daily("2026-03-01 20:00", 7, 6, {"12300", "5", "", "0", "1000", "0", "0"}, 2, "4100", 3),
      Reset("2026-03-02 07:00", 1), Daily("2026-03-02 20:00", 8, 1, kNoSales)};
  const FM_Zelka view(&records, 0, "X");
  DailyTotalsRecord day;
  day.invoiceCount = 9;  // fields the record does not supply become zero
  // A nonzero byte inside feeByRate[0] shows that the reader zeroes the fee amounts instead of
  // leaving old contents in place.
  day.feeByRate[0][11] = 0x55;
  ASSERT_TRUE(view.ReadDailyRecord(1, day));
  EXPECT_EQ(6, day.receiptCount);
  EXPECT_EQ(2, day.cancelledCount);
  EXPECT_EQ(3u, day.goodsChanges);
  EXPECT_EQ(0, day.invoiceCount);
  EXPECT_TRUE(BcdIsZero12(day.feeByRate[0]));
  // Each sales digit string becomes a gross amount per rate. For example, "12300" becomes 123,00
  // and "1000" becomes 10,00.
  EXPECT_EQ("123,00", AmountText(day.grossByRate[0]));
  EXPECT_EQ("0,05", AmountText(day.grossByRate[1]));
  EXPECT_EQ("0,00", AmountText(day.grossByRate[2]));
  EXPECT_EQ("10,00", AmountText(day.grossByRate[4]));
  BcdAmount12 cancelled{};
  // cancelledAmount is a 6-byte amount, so it is widened to 12 bytes before it can be printed.
  // "4100" prints as 41,00.
  BcdWiden6To12(cancelled, day.cancelledAmount);
  EXPECT_EQ("41,00", AmountText(cancelled));
  EXPECT_EQ(0xFFFF, day.linkIndex);  // no earlier daily report
  // Record 3 links back to index 1, the previous daily report, passing over the reset at index 2.
  ASSERT_TRUE(view.ReadDailyRecord(3, day));
  EXPECT_EQ(1, day.linkIndex);
  // The memory holds four records, so index 4 is past the end, and -1 is rejected too.
  EXPECT_FALSE(view.ReadDailyRecord(4, day));
  EXPECT_FALSE(view.ReadDailyRecord(-1, day));
}

// A daily report with seven sales amounts has twelve fields. A thirteenth field is read as a
// cancelled parking count, but only when the view carries FLAG_KWITY_PARKING. With eleven fields
// the read fails. Malformed amount fields do not fail the read; they yield zero.
TEST(ZelkaReaders, DailyRecordEdges) {
  (void)BcdSetDecimalSeparator(',');
  FMRecord twelve = Daily("2026-03-01 20:00", 1, 1, {"100", "0", "0", "0", "0", "0", "0"});
  FMRecord thirteen = twelve;
  thirteen.fields.push_back(V(4));
  FMRecord eleven = twelve;
  eleven.fields.pop_back();
  FMRecord garbage = twelve;
  garbage.fields[3] = N("12a");                           // not digits
  garbage.fields[4] = N("1234567890123456789012345678");  // too long for an amount
  std::vector<FMRecord> records{twelve, thirteen, eleven, garbage};

  const FM_Zelka parking(&records, FLAG_KWITY_PARKING, "X");
  const FM_Zelka plain(&records, 0, "X");
  DailyTotalsRecord day;
  ASSERT_TRUE(parking.ReadDailyRecord(0, day));
  EXPECT_EQ(0, day.cancelledParkingCount);  // 12 fields: no parking count
  ASSERT_TRUE(parking.ReadDailyRecord(1, day));
  EXPECT_EQ(4, day.cancelledParkingCount);
  ASSERT_TRUE(plain.ReadDailyRecord(1, day));
  EXPECT_EQ(0, day.cancelledParkingCount);  // only with FLAG_KWITY_PARKING

  // The value 77 is a sentinel: it shows that a failed read leaves the output struct as it was.
  day.receiptCount = 77;
  EXPECT_FALSE(plain.ReadDailyRecord(2, day));  // 11 fields
  EXPECT_EQ(77, day.receiptCount);

  // Neither "12a" nor the 28-digit string makes the read fail; both amounts come out as zero.
  ASSERT_TRUE(plain.ReadDailyRecord(3, day));
  EXPECT_TRUE(BcdIsZero12(day.grossByRate[0]));
  EXPECT_TRUE(BcdIsZero12(day.grossByRate[1]));
}

TEST(ZelkaReaders, VatRatesResetsAndTexts) {
  // Dropping the last field makes ReadVatRates fail without touching the output array, so rates[0]
  // keeps 1.
  FMRecord shortVat = Vat("2026-03-01 08:00", 1, kRates);
  shortVat.fields.pop_back();
  FMRecord wide = Vat("2026-03-01 08:00", 2, kRates);
  // Rates keep only the low 16 bits of each field. For example, 0x12300 becomes 0x2300.
  wide.fields[1].ivalue = -1;  // low 16 bits: 0xFFFF
  wide.fields[2].ivalue = 0x12300;
  // GetFirstText needs a string field. noTexts has only a number and a digit field, so the call
  // fails and leaves the text unchanged. textLater yields its first string, "eur".
  FMRecord noTexts = Rec(kZelkaCurrency, "2026-03-01 09:00", {V(1), N("15")});
  FMRecord textLater = Rec(kZelkaCurrency, "2026-03-01 09:00", {V(1), N("15"), S("eur"), S("usd")});
  std::vector<FMRecord> records{shortVat,
                                wide,
                                noTexts,
                                textLater,
                                Reset("2026-03-02 07:00", 3, 0x801, 0),
                                Rec(kZelkaRamReset, "2026-03-02 07:00", {V(4), V(1)})};
  const FM_Zelka view(&records, 0, "X");

  uint16_t rates[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(view.ReadVatRates(0, rates));
  EXPECT_EQ(1, rates[0]);
  ASSERT_TRUE(view.ReadVatRates(1, rates));
  EXPECT_EQ(0xFFFF, rates[0]);
  EXPECT_EQ(0x2300, rates[1]);
  // Rates after the two overwritten fields come from kRates as stored.
  EXPECT_EQ(0xEEEE, rates[4]);

  wxString text = "keep";
  EXPECT_FALSE(view.GetFirstText(2, text));
  EXPECT_EQ("keep", text);
  ASSERT_TRUE(view.GetFirstText(3, text));
  EXPECT_EQ("eur", text);

  int code = -1, second = -1;
  wxString status;
  EXPECT_FALSE(view.DecodeRamReset(5, code, second, status));  // two fields only
  EXPECT_EQ(-1, code);
  // On failure neither the code nor the status is written.
  EXPECT_TRUE(status.empty());
  ASSERT_TRUE(view.DecodeRamReset(4, code, second, status));
  EXPECT_EQ(0x801, code);
  EXPECT_EQ("PW", status);

  // Code 0 with second 0 gives "Z", and any other nonzero part gives "W". The exceptions are 0x800
  // and 0x801, which give "PW", while 0xFFFF gives "W". So "PW" cannot be read as a single bit
  // test.
  struct StatusCase {
    int code;
    int second;
    const char* status;
  } cases[] = {{0, 0, "Z"}, {0, 5, "W"}, {1, 0, "W"}, {0x800, 0, "PW"}, {0xFFFF, 0, "W"}};
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    std::vector<FMRecord> one{Reset("2026-03-02 07:00", 1, c.code, c.second)};
    const FM_Zelka v(&one, 0, "X");
    wxString s;
    ASSERT_TRUE(v.DecodeRamReset(0, code, second, s));
    EXPECT_EQ(c.status, Utf8(s));
  }
}

// GetReportCount counts the two daily records, at indexes 3 and 5. The first record's kind is
// kZelkaReadOnly + 1, so IsReadOnly stays false. Only a record of kind kZelkaReadOnly sets it, as
// the ro memory at the end shows.
TEST(ZelkaReaders, IndexEntriesAndQueries) {
  FMRecord dailyNoFields = Rec(kZelkaDaily, "2026-03-03 20:00");
  std::vector<FMRecord> records{Rec(kZelkaReadOnly + 1, "2026-03-01 07:00", {V(99)}),
                                Fiscal("2026-03-01 08:00", "NIP 1"),
                                Vat("2026-03-01 09:00", 12, kRates),
                                Daily("2026-03-01 20:00", 40, 1, kNoSales),
                                Reset("2026-03-02 07:00", 3),
                                dailyNoFields};
  const FM_Zelka view(&records, 0, "ABC 1");
  EXPECT_TRUE(view.valid);
  EXPECT_EQ(2, view.GetReportCount());
  EXPECT_EQ(Date("2026-03-01 08:00").seconds, view.GetFiscalisationDate().seconds);
  EXPECT_FALSE(view.IsReadOnly());
  EXPECT_EQ("ABC 1", view.GetUniqueNumber(0));

  // Only some kinds carry a number. The record at index 0 holds 99 in its first field yet reports
  // 0, and the fiscal record reports 0 too. The VAT, daily and reset records give 12, 40 and 3.
  const int expected[] = {0, 0, 12, 40, 3};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const IndexEntry e = view.EntryAt(i);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(i, e.index);
    // Each record is its own slot in this view, so dataOffset equals the index for every entry
    // here.
    EXPECT_EQ(i, e.dataOffset);
    EXPECT_EQ(records[i].type, e.storedType);
    EXPECT_EQ(expected[i], e.number);
    EXPECT_EQ(records[i].date.seconds, e.date.seconds);
  }
  // A daily report without fields keeps the number that was there.
  DateRecord date;
  int number = 55, index = 0, kind = 0;
  ASSERT_TRUE(view.ReadIndexEntry(5, date, number, index, kind));
  EXPECT_EQ(55, number);
  // Index 6 is one past the six records.
  EXPECT_FALSE(view.ReadIndexEntry(6, date, number, index, kind));
  EXPECT_FALSE(view.EntryAt(-1).valid);

  // An empty memory gives zero reports and an unset fiscalisation date, without failing.
  std::vector<FMRecord> empty;
  const FM_Zelka none(&empty, 0, "");
  EXPECT_EQ(0, none.GetReportCount());
  EXPECT_FALSE(none.GetFiscalisationDate().IsSet());
  std::vector<FMRecord> ro{Rec(kZelkaReadOnly, "2026-03-09 12:00")};
  EXPECT_TRUE(FM_Zelka(&ro, 0, "").IsReadOnly());
}

TEST(ZelkaReaders, StarredResets) {
  // A reset is starred when the first later record of kind 8, 4 or 1 is 8.
  std::vector<FMRecord> records{Reset("2026-03-01 07:00", 1),
                                Rec(32, "2026-03-01 07:01"),
                                Rec(kZelkaResetMark, "2026-03-01 07:02"),
                                Reset("2026-03-01 08:00", 2),
                                Reset("2026-03-01 09:00", 3),
                                Daily("2026-03-01 20:00", 1, 1, kNoSales),
                                Rec(kZelkaResetMark, "2026-03-01 21:00"),
                                Reset("2026-03-02 07:00", 4)};
  const FM_Zelka view(&records, 0, "X");
  // The kind-32 record at index 1 is skipped, and the reset mark at index 2 is the first record of
  // a counted kind.
  EXPECT_TRUE(view.IsResetStarred(0));
  EXPECT_FALSE(view.IsResetStarred(3));  // the next reset comes first
  EXPECT_FALSE(view.IsResetStarred(4));  // a daily report comes first
  EXPECT_FALSE(view.IsResetStarred(7));  // nothing after it
}

// ---- Section walk --------------------------------------------------------

namespace {

// Memory: fiscalisation, rates, currency PLN, daily reports 1-6, currency
// "eur", daily report 7, a RAM reset, daily report 8.
std::vector<FMRecord> TwoCurrencies() {
  // Indexes are as follows: 0 fiscal, 1 VAT, 2 PLN, 3-8 daily reports 1-6, 9 "eur", 10 daily 7, 11
  // reset, 12 daily 8. Daily report n is dated March n+1 and sells 123,00 at the first rate. The
  // date string only works while n+1 stays a single digit.
  std::vector<FMRecord> r{Fiscal("2026-03-01 08:00", "NIP"), Vat("2026-03-01 08:05", 1, kRates),
                          Currency("2026-03-01 08:06", "PLN")};
  for (int n = 1; n <= 6; ++n) {
    r.push_back(
        Daily("2026-03-0" + std::to_string(n + 1) + " 20:00", n, n, {"12300", "0", "0", "0", "0", "0", "0"}));
  }
  r.push_back(Currency("2026-03-08 09:00", "eur"));
  r.push_back(Daily("2026-03-08 20:00", 7, 1, kNoSales));
  r.push_back(Reset("2026-03-09 07:00", 1));
  r.push_back(Daily("2026-03-09 20:00", 8, 1, kNoSales));
  return r;
}

// Holds the result code of NextSection and the error text it writes.
struct Walk {
  int result;
  wxString error;
};

Walk Next(const FM_Zelka& view, ReportRequest& R, ReportRequest& C, ReportTotals& totals) {
  // Totals are cleared before each call, so each check sees only what that call summed. C.totals
  // must point at them before NextSection runs.
  totals = ReportTotals();
  C.totals = &totals;
  Walk w;
  w.result = view.NextSection(R, C, w.error);
  return w;
}

}  // namespace

TEST(ZelkaSections, ByNumbersAcrossACurrencyChange) {
  (void)BcdSetDecimalSeparator(',');
  const std::vector<FMRecord> records = TwoCurrencies();
  const FM_Zelka view(&records, 0, "X");
  ReportRequest R = ByNumbers(5, 7, true);
  ReportRequest C(R);
  ReportTotals totals;

  // The section runs from daily 5 (index 7) up to the currency record at index 9. The section's
  // "to" takes that record's date, and resumeIndex 9 marks where the next call continues.
  Walk w = Next(view, R, C, totals);
  ASSERT_EQ(0, w.result);
  EXPECT_EQ(1, C.hasData);
  EXPECT_EQ(1, C.vatRecordIndex);
  EXPECT_EQ(7, C.sectionFirst);  // daily report 5
  EXPECT_EQ(9, C.sectionLast);   // the currency record
  EXPECT_EQ(9, C.resumeIndex);
  EXPECT_EQ(5, C.fromNumber);
  EXPECT_EQ(6, C.toNumber);
  EXPECT_EQ(Date("2026-03-06 20:00").seconds, C.from.seconds);
  EXPECT_EQ(Date("2026-03-08 09:00").seconds, C.to.seconds);
  EXPECT_EQ("PLN", C.currencyText);
  EXPECT_EQ(7, R.fromNumber);  // the caller's request advances
  // Reports 1-4 were replayed: 4 x VAT of 123,00 at 23 % = 4 x 23,00.
  EXPECT_EQ("92,00", AmountText(totals.slots[0].amount));

  // The second section holds only daily 7 at index 10. The currency text is upper-cased from
  // "eur". The replayed totals cover reports 1-6: 6 x 23,00 = 138,00.
  w = Next(view, R, C, totals);
  ASSERT_EQ(0, w.result);
  EXPECT_EQ(10, C.sectionFirst);
  EXPECT_EQ(10, C.sectionLast);  // from = to: done at once
  EXPECT_EQ(C.from.seconds, C.to.seconds);
  EXPECT_EQ(-1, C.resumeIndex);
  EXPECT_EQ(7, C.fromNumber);
  EXPECT_EQ(7, C.toNumber);
  EXPECT_EQ("EUR", C.currencyText);
  EXPECT_EQ("138,00", AmountText(totals.slots[0].amount));  // reports 1-6
}

TEST(ZelkaSections, ToNumberAboveTheCountEndsAtTheLastReport) {
  // Without a currency record inside: the section ends at the last daily
  // report, with its number and date (never at the first report).
  std::vector<FMRecord> records = TwoCurrencies();
  // With index 9 gone, daily 7 moves to index 9, the reset to 10 and daily 8 to 11. From number 2
  // the section starts at index 4.
  records.erase(records.begin() + 9);  // no currency change
  const FM_Zelka view(&records, 0, "X");
  ReportRequest R = ByNumbers(2, 99, false);
  ReportRequest C(R);
  ReportTotals totals;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(4, C.sectionFirst);
  EXPECT_EQ(11, C.sectionLast);
  EXPECT_EQ(8, C.toNumber);
  EXPECT_EQ(Date("2026-03-09 20:00").seconds, C.to.seconds);
  EXPECT_EQ(-1, C.resumeIndex);

  // A "from" number above the count: no section.
  R = ByNumbers(9, 12, false);
  // C is reset from R, so each scenario starts from a fresh copy of the request.
  C = R;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(0, C.hasData);
}

TEST(ZelkaSections, ByDates) {
  (void)BcdSetDecimalSeparator(',');
  const std::vector<FMRecord> records = TwoCurrencies();
  const FM_Zelka view(&records, 0, "X");

  // Starting before every record: indexes 0-2 never start a section, the
  // numbers are those the walk counts.
  ReportRequest R = ByDates("2026-02-01 00:00:00", "2026-03-04 23:59:59", true);
  ReportRequest C(R);
  ReportTotals totals;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(3, C.sectionFirst);
  EXPECT_EQ(5, C.sectionLast);
  EXPECT_EQ(1, C.fromNumber);
  EXPECT_EQ(3, C.toNumber);
  EXPECT_EQ(Date("2026-03-02 20:00").seconds, C.from.seconds);
  EXPECT_EQ(R.to.seconds, C.to.seconds);
  EXPECT_EQ("PLN", C.currencyText);
  EXPECT_EQ(-1, C.resumeIndex);

  // Over the currency change: the first section ends at it, the next starts
  // after it.
  R = ByDates("2026-03-06 00:00:00", "2026-03-09 23:59:59", false);
  C = R;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(7, C.sectionFirst);
  EXPECT_EQ(9, C.sectionLast);
  EXPECT_EQ(9, C.resumeIndex);
  EXPECT_EQ(5, C.fromNumber);
  EXPECT_EQ(6, C.toNumber);
  EXPECT_EQ(Date("2026-03-08 09:00").seconds, C.to.seconds);
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(10, C.sectionFirst);
  EXPECT_EQ(12, C.sectionLast);
  EXPECT_EQ(7, C.fromNumber);
  EXPECT_EQ(8, C.toNumber);
  EXPECT_EQ("EUR", C.currencyText);
  EXPECT_EQ(-1, C.resumeIndex);

  // A currency change just after the range ends nothing early: "to" stays
  // the requested end and no further section follows.
  R = ByDates("2026-03-06 00:00:00", "2026-03-07 23:59:59", false);
  C = R;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(7, C.sectionFirst);
  EXPECT_EQ(8, C.sectionLast);
  EXPECT_EQ(6, C.toNumber);
  EXPECT_EQ(R.to.seconds, C.to.seconds);
  EXPECT_EQ(-1, C.resumeIndex);

  // Only a RAM reset in the range: a section without data.
  R = ByDates("2026-03-09 06:00:00", "2026-03-09 08:00:00", false);
  C = R;
  ASSERT_EQ(0, Next(view, R, C, totals).result);
  EXPECT_EQ(0, C.hasData);
  EXPECT_EQ(11, C.sectionFirst);
}

// Each memory lacks a rate record before the first report of the section. NextSection then returns
// -1 with the given message, even when a rate record lies later inside the range, as the second
// case shows. Build on the same request reports that there is no data.
TEST(ZelkaSections, NoVatRecordFails) {
  const wxString text = wxString::FromUTF8("Błąd pamięci fiskalnej, brak rekordu stawek VAT");
  struct Case {
    const char* story;
    std::vector<FMRecord> records;
    ReportRequest request;
  } cases[] = {
      {"by numbers, no rate record before the first report",
       {Fiscal("2026-03-01 08:00", "N"), Daily("2026-03-01 20:00", 1, 1, kNoSales),
        Vat("2026-03-02 08:00", 1, kRates)},
       ByNumbers(1, 1, true)},
      {"by dates, a rate record inside the section without one before",
       {Fiscal("2026-03-01 08:00", "N"), Rec(32, "2026-03-01 08:01"), Rec(32, "2026-03-01 08:02"),
        Daily("2026-03-01 20:00", 1, 1, kNoSales), Vat("2026-03-02 08:00", 1, kRates)},
       ByDates("2026-03-01 00:00:00", "2026-03-02 23:59:59", true)},
      {"by dates, no rate record at all",
       {Fiscal("2026-03-01 08:00", "N"), Rec(32, "2026-03-01 08:01"), Rec(32, "2026-03-01 08:02"),
        Daily("2026-03-01 20:00", 1, 1, kNoSales)},
       ByDates("2026-03-01 00:00:00", "2026-03-02 23:59:59", true)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.story);
    const FM_Zelka view(&c.records, 0, "X");
    ReportRequest C(c.request);
    ReportTotals totals;
    // Next takes the request by reference, which is why the loop binds each case as non-const.
    const Walk w = Next(view, c.request, C, totals);
    EXPECT_EQ(-1, w.result);
    EXPECT_EQ(text, w.error);
    // The report then has no section.
    EXPECT_EQ(wxString::FromUTF8("Brak danych w podanym okresie."), Build(c.records, c.request).result);
  }
}
