// Replay of daily reports and VAT-rate changes into the per-letter counters
// of a report section.
#include "reporttotals.h"

ReportTotals::ReportTotals() {
  for (TotalsSlot& s : slots) {
    BcdClear12(s.amount);
    s.hadEarlierRate = 0;
    s.exempt = 0;
    s.rate = kVatRateUnused;
    s.previousRate = kVatRateUnused;
    s.rateUnset = 1;
    s.freeIsZero = 0;
  }
}

void ReportTotals::SetVatRates(const uint16_t rates[7]) {
  for (int k = 0; k < 7; ++k) {
    const uint16_t v = rates[k];
    for (int group = 0; group < 3; ++group) {
      TotalsSlot& s = slots[7 * group + k];
      if (v == kVatRateUnused) {
        s.previousRate = s.rate;
        s.rate = kVatRateUnused;
        continue;
      }
      s.rateUnset = 0;
      const uint16_t earlier = s.rate != kVatRateUnused ? s.rate : s.previousRate;
      if (earlier != kVatRateUnused) s.hadEarlierRate = 1;
      s.previousRate = s.rate;
      s.exempt = v == kVatRateExempt ? 1 : 0;
      s.rate = v;
    }
  }
}

namespace {

void AddToSlot(TotalsSlot& s, const BcdAmount12& gross) {
  if (BcdIsZero12(gross)) return;
  if (!s.exempt) {
    // A letter without a rate (0xFFFF) carries no sales in a sound memory;
    // its VAT reads as zero. A refused VAT (a rate code that is not BCD)
    // adds nothing.
    BcdAmount12 vat;
    if (VatFromGross12(&vat, nullptr, gross, s.rate) == 0) BcdAdd12(s.amount, vat);
  } else if (!s.freeIsZero) {
    BcdAdd12(s.amount, gross);
  }
}

}  // namespace

void ReportTotals::AddDailyTotals(const DailyTotalsRecord& daily) {
  for (int k = 0; k < 7; ++k) {
    AddToSlot(slots[k], daily.grossByRate[k]);
    AddToSlot(slots[kInvoiceSlots + k], daily.invoiceGrossByRate[k]);
    AddToSlot(slots[kFeeSlots + k], daily.feeByRate[k]);
  }
  if (!BcdIsZero12(daily.grossCounter)) {
    BcdClear12(slots[kGrossCounterSlot].amount);
    BcdAdd12(slots[kGrossCounterSlot].amount, daily.grossCounter);
  }
}

void ReportTotals::SetExemptFlags(bool value) {
  for (int i = 0; i <= kGrossCounterSlot; ++i) slots[i].freeIsZero = value ? 1 : 0;
}

void ReportTotals::ResetAmounts() {
  for (int i = 0; i < kGrossCounterSlot; ++i) BcdClear12(slots[i].amount);
  slots[kCurrencyChangeSlot] = slots[kGrossCounterSlot];
  BcdClear12(slots[kGrossCounterSlot].amount);
}
