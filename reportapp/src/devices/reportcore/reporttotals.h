// The device's cumulative counters per VAT letter for one report section
// (ReportTotals), rebuilt for every section by replaying the daily reports
// and VAT-rate changes from the start of the fiscal memory. Both periodic
// reports (from fiscal-memory records and from memory images) use it.
//
// Slots:  0-6  receipt sales, letters A-G   (from grossByRate)
//         7-13 invoice sales, letters A-G   (from invoiceGrossByRate)
//        14-20 fees, letters A-G            (from feeByRate)
//        21    the latest non-zero gross counter of a daily report
//        22    slot 21 as it was at the last currency change
// The three groups of seven carry their own copies of the rate fields and are
// always updated alike; slots 21 and 22 keep the rate fields of construction.
#pragma once

#include "bcd.h"
#include "reportrecords.h"
#include "vattotals.h"

#include <cstdint>

struct TotalsSlot {
  BcdAmount12 amount;      // running total, two decimals
  uint8_t hadEarlierRate;  // a real rate arrived while the slot already had one; never cleared
  uint8_t exempt;          // the current rate is 0xEEEE
  uint16_t rate;           // current rate code
  uint16_t previousRate;   // the rate code before the last change
  uint8_t rateUnset;       // no rate other than 0xFFFF has been set yet
  uint8_t freeIsZero;      // exempt sales add nothing
};

struct ReportTotals {
  static constexpr int kSlotCount = 23;
  static constexpr int kInvoiceSlots = 7;
  static constexpr int kFeeSlots = 14;
  static constexpr int kGrossCounterSlot = 21;
  static constexpr int kCurrencyChangeSlot = 22;

  // Every slot: amount 0, no rate (0xFFFF, previous 0xFFFF), rateUnset, not
  // exempt, freeIsZero false.
  ReportTotals();

  // Applies a rate set (letters A-G) to the three groups alike: 0xFFFF
  // retires the current rate into previousRate; any other code becomes the
  // current rate. Amounts are never touched.
  void SetVatRates(const uint16_t rates[7]);

  // Adds one daily report: per letter and group, the VAT part of a non-zero
  // amount at the slot's rate; for an exempt letter the gross itself (or
  // nothing with freeIsZero). A letter without a rate (0xFFFF, not exempt)
  // adds nothing. A non-zero gross counter replaces slot 21.
  void AddDailyTotals(const DailyTotalsRecord& daily);

  // freeIsZero := value in slots 0 to 21; slot 22 keeps false.
  void SetExemptFlags(bool value);

  // At a currency change: slots 0-20 to zero, slot 21 copied whole into
  // slot 22, then slot 21's amount zero.
  void ResetAmounts();

  TotalsSlot slots[kSlotCount];
};
