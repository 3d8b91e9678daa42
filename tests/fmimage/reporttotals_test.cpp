// Per-letter running totals of a report section (ReportTotals), the
// starting states of the shared report records and the working copy of a
// report request.
#include "reportrecords.h"
#include "reportrequest.h"
#include "reporttotals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// 12-byte amount of a non-negative number of cents, built by hand.
BcdAmount12 Cents(uint64_t cents) {
  BcdAmount12 a{};
  // Packs two decimal digits per byte, lowest pair in the last byte. For example, 12300 cents puts
  // 0x00 in byte 11, 0x23 in byte 10 and 0x01 in byte 9, and leaves the other bytes zero. The loop
  // stops once the value runs out or all 12 bytes are filled.
  for (int i = 11; i >= 0 && cents; --i, cents /= 100) {
    const int two = static_cast<int>(cents % 100);
    a[i] = static_cast<uint8_t>((two / 10) << 4 | (two % 10));
  }
  return a;
}

// Renders the amount with two decimals and a comma, so a zero amount reads "0,00", as every
// expectation below relies on.
std::string Text(const BcdAmount12& a) {
  char out[kBcdTextSize12];
  (void)BcdToText(out, sizeof out, a.data(), 2, ',', 12);
  return out;
}

const uint16_t kUnset = 0xFFFF;

// Only the first three letters get a value here; the other four stay kUnset, which leaves their
// slots without a rate.
void SetRates(ReportTotals& t, uint16_t a, uint16_t b = kUnset, uint16_t c = kUnset) {
  const uint16_t rates[7] = {a, b, c, kUnset, kUnset, kUnset, kUnset};
  t.SetVatRates(rates);
}

TEST(ReportTotals, StartsEmptyWithoutRates) {
  ReportTotals t;
  // A fresh object has every slot at zero with no rate, and each slot is marked as never having
  // had one.
  for (const TotalsSlot& s : t.slots) {
    EXPECT_EQ(Text(s.amount), "0,00");
    EXPECT_EQ(s.rate, kUnset);
    EXPECT_EQ(s.previousRate, kUnset);
    EXPECT_TRUE(s.rateUnset);
    EXPECT_FALSE(s.hadEarlierRate);
    EXPECT_FALSE(s.exempt);
    EXPECT_FALSE(s.freeIsZero);
  }
}

TEST(ReportTotals, AddsTheVatOfEachGroupAtTheLettersRate) {
  ReportTotals t;
  // Letter A gets 0x2300 and letter B 0x0800. The expected tax is 23,00 from 123,00 gross, 46,00
  // from 246,00 and 8,00 from 108,00.
  SetRates(t, 0x2300, 0x0800);
  DailyTotalsRecord d;
  d.grossByRate[0] = Cents(12300);
  d.invoiceGrossByRate[0] = Cents(24600);
  d.feeByRate[1] = Cents(10800);
  t.AddDailyTotals(d);
  // Slots run seven per group: sales at 0–6, invoice sales at 7–13 and fees at 14–20, one per
  // letter, so letter B's fee lands in slot 15.
  EXPECT_EQ(Text(t.slots[0].amount), "23,00");
  EXPECT_EQ(Text(t.slots[1].amount), "0,00");
  EXPECT_EQ(Text(t.slots[7].amount), "46,00");  // invoice sales, letter A
  EXPECT_EQ(Text(t.slots[15].amount), "8,00");  // fees, letter B
  EXPECT_EQ(Text(t.slots[14].amount), "0,00");
  // SetVatRates gives a letter's rate to its slot in all three groups.
  for (int group = 0; group < 3; ++group) EXPECT_EQ(t.slots[7 * group].rate, 0x2300) << group;
}

TEST(ReportTotals, RateChangeBetweenDailiesTaxesEachAtItsOwnRate) {
  ReportTotals t;
  SetRates(t, 0x2200);
  // A first rate has no earlier one to remember, but it still clears rateUnset.
  EXPECT_FALSE(t.slots[0].hadEarlierRate);
  EXPECT_FALSE(t.slots[0].rateUnset);
  DailyTotalsRecord d;
  d.grossByRate[0] = Cents(12200);
  t.AddDailyTotals(d);
  // The change shifts 0x2200 into previousRate, while the amount already added keeps the tax
  // worked out at the old rate.
  SetRates(t, 0x2300);
  d.grossByRate[0] = Cents(12300);
  t.AddDailyTotals(d);
  EXPECT_EQ(Text(t.slots[0].amount), "45,00");  // 22,00 + 23,00
  EXPECT_EQ(t.slots[0].previousRate, 0x2200);
  EXPECT_TRUE(t.slots[0].hadEarlierRate);
}

TEST(ReportTotals, UnsetRateKeepsThePreviousAsEarlier) {
  ReportTotals t;
  SetRates(t, 0x0800);
  // Unsetting keeps 0x0800 in previousRate but does not yet count it as earlier. rateUnset stays
  // false, because it marks only a slot that never got a rate.
  SetRates(t, kUnset);
  EXPECT_EQ(t.slots[0].rate, kUnset);
  EXPECT_EQ(t.slots[0].previousRate, 0x0800);
  EXPECT_FALSE(t.slots[0].hadEarlierRate);
  EXPECT_FALSE(t.slots[0].rateUnset);
  // A new rate after the unset sets hadEarlierRate and moves the unset value into previousRate.
  SetRates(t, 0x0500);
  EXPECT_TRUE(t.slots[0].hadEarlierRate);  // the previous 0x0800 counts as earlier
  EXPECT_EQ(t.slots[0].previousRate, kUnset);
  EXPECT_EQ(t.slots[0].rate, 0x0500);
}

TEST(ReportTotals, ExemptLetterAddsItsGrossUnlessFreeIsZero) {
  ReportTotals t;
  // 0xEEEE marks the letter exempt, and its whole gross goes into the slot with no tax part taken.
  SetRates(t, 0xEEEE);
  EXPECT_TRUE(t.slots[0].exempt);
  DailyTotalsRecord d;
  d.grossByRate[0] = Cents(5000);
  t.AddDailyTotals(d);
  EXPECT_EQ(Text(t.slots[0].amount), "50,00");
  // After SetExemptFlags(true), the gross counter slot is flagged freeIsZero and the
  // currency-change slot is not. A second add of the same 50,00 then leaves slot 0 as it was.
  t.SetExemptFlags(true);
  EXPECT_FALSE(t.slots[ReportTotals::kCurrencyChangeSlot].freeIsZero);
  EXPECT_TRUE(t.slots[ReportTotals::kGrossCounterSlot].freeIsZero);
  t.AddDailyTotals(d);
  EXPECT_EQ(Text(t.slots[0].amount), "50,00");
}

TEST(ReportTotals, SalesOnALetterWithoutRateAddNothing) {
  ReportTotals t;
  DailyTotalsRecord d;
  // Letter D, index 3, has no rate, so its 100,00 adds nothing.
  d.grossByRate[3] = Cents(10000);
  t.AddDailyTotals(d);
  EXPECT_EQ(Text(t.slots[3].amount), "0,00");
}

TEST(ReportTotals, GrossCounterKeepsTheLastNonZeroOne) {
  ReportTotals t;
  DailyTotalsRecord d;
  // The gross counter is not summed: each non-zero value replaces the last and a zero one is
  // ignored, so 1000,00, then 2500,00, then 0 leave 2500,00.
  d.grossCounter = Cents(100000);
  t.AddDailyTotals(d);
  d.grossCounter = Cents(250000);
  t.AddDailyTotals(d);
  d.grossCounter = Cents(0);
  t.AddDailyTotals(d);
  EXPECT_EQ(Text(t.slots[ReportTotals::kGrossCounterSlot].amount), "2500,00");
}

TEST(ReportTotals, ResetAmountsMovesTheCounterToSlot22) {
  ReportTotals t;
  SetRates(t, 0x2300);
  DailyTotalsRecord d;
  d.grossByRate[0] = Cents(12300);
  d.grossCounter = Cents(50000);
  t.AddDailyTotals(d);
  t.ResetAmounts();  // slot 22 := 500,00
  // The second daily adds no sales, only a counter of 1000,00, which the next reset carries over
  // in place of the earlier 500,00.
  d.grossByRate[0] = Cents(0);
  d.grossCounter = Cents(100000);
  t.AddDailyTotals(d);
  t.slots[ReportTotals::kGrossCounterSlot].previousRate = 0x1234;  // marks slot 21's rate fields
  // The reset copies slot 21 into slot 22 along with its rate fields, overwriting rather than
  // adding to what slot 22 held. It then zeroes every amount from slot 0 to 21.
  t.ResetAmounts();
  const TotalsSlot& s22 = t.slots[ReportTotals::kCurrencyChangeSlot];
  EXPECT_EQ(Text(s22.amount), "1000,00");  // slot 22's own 500,00 is lost
  EXPECT_EQ(s22.previousRate, 0x1234);
  EXPECT_EQ(Text(t.slots[ReportTotals::kGrossCounterSlot].amount), "0,00");
  for (int i = 0; i < ReportTotals::kGrossCounterSlot; ++i) EXPECT_EQ(Text(t.slots[i].amount), "0,00") << i;
  EXPECT_EQ(t.slots[0].rate, 0x2300);  // rates survive the reset
}

TEST(ReportRecords, PeriodTotalsStartAtZeroAndIndexEntryClears) {
  PeriodTotals p;
  // All three blocks of a fresh PeriodTotals start at zero, amounts and counts alike.
  for (const PeriodTotalsBlock* b : {&p.sales, &p.invoices, &p.fees}) {
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(Text(b->grossByRate[k]), "0,00");
      EXPECT_EQ(Text(b->vatByRate[k]), "0,00");
    }
    EXPECT_EQ(Text(b->exempt), "0,00");
    EXPECT_EQ(Text(b->cancelledAmount), "0,00");
    EXPECT_EQ(b->cancelledCount, 0);
    EXPECT_EQ(b->documentCount, 0);
  }
  EXPECT_EQ(Text(p.feeAmount), "0,00");
  EXPECT_EQ(p.valuationCount + p.ramResetCount + p.goodsChanges + p.cancelledParkingCount + p.ticketCount +
                p.foreignTicketCount,
            0);

  IndexEntry e;
  e.valid = true;
  e.index = 5;
  e.date = DateRecord(86400);
  // Clear drops the valid flag and the date but keeps the entry's index.
  e.Clear();
  EXPECT_FALSE(e.valid);
  EXPECT_FALSE(e.date.IsSet());
  EXPECT_EQ(e.index, 5);
}

}  // namespace

namespace {

// A report driver works on a copy of the caller's request: the copy carries
// every field, the totals pointer unchanged, and owns none of it.
TEST(ReportRequestCopy, WorkingCopyCarriesEveryFieldAndSharesTheTotals) {
  // The copy lives inside a block, so it is destroyed before the caller's fields are checked.
  ReportTotals totals;
  ReportRequest caller;
  caller.kind = 1;
  caller.detailed = 1;
  caller.from = DateRecord(86400);
  caller.to = DateRecord(2 * 86400 - 1);
  caller.fromNumber = 3;
  caller.toNumber = 9;
  caller.currencyText = "PLN";
  caller.deviceHeader = "HEADER";
  caller.totals = &totals;
  {
    ReportRequest copy(caller);
    EXPECT_EQ(copy.kind, 1);
    EXPECT_EQ(copy.detailed, 1);
    EXPECT_EQ(copy.from.seconds, 86400u);
    EXPECT_EQ(copy.to.seconds, 2u * 86400 - 1);
    EXPECT_EQ(copy.fromNumber, 3);
    EXPECT_EQ(copy.toNumber, 9);
    // vatRecordIndex was never set on the caller, so -1 is the default that both carry.
    EXPECT_EQ(copy.vatRecordIndex, -1);
    EXPECT_EQ(copy.totals, &totals);
    EXPECT_EQ(copy.deviceHeader, "HEADER");
    // Changing the copy's strings must leave the caller's untouched, which is checked after the
    // block.
    copy.title = "RAPORT";
    copy.currencyText = "EUR";
  }  // the copy's end frees nothing of the caller's
  EXPECT_EQ(caller.title, "");
  EXPECT_EQ(caller.currencyText, "PLN");
  EXPECT_EQ(caller.totals, &totals);
}

}  // namespace
