// The three records that both periodic reports of the report program work on:
// one record of the fiscal memory's index (IndexEntry), the totals of one daily
// report (DailyTotalsRecord) and the sums of one report section
// (PeriodTotals). The image model and the record view fill them; the section
// writers read them. All three are plain values, copied as a whole.
#pragma once

#include "bcd.h"
#include "daterecord.h"

#include <cstdint>

// One record of the record index.
struct IndexEntry {
  bool valid = false;
  int index = 0;        // position in the index
  DateRecord date;      // record date
  int number = 0;       // number of the daily report, of the RAM reset, ...
  int dataOffset = -1;  // image offset of the payload; -1 when the record has none
  int storedType = 0;   // record type byte as stored in the index

  // valid false, date cleared; the other fields keep their values.
  void Clear();
};

// Totals and counters of one daily report. A decoder sets every field it
// does not read to zero.
struct DailyTotalsRecord {
  int receiptCount = 0;                    // 16 bits stored
  int cancelledCount = 0;                  // 16 bits stored
  BcdAmount12 grossByRate[7] = {};         // gross sales per VAT letter A-G
  BcdAmount12 invoiceGrossByRate[7] = {};  // gross invoice sales per letter
  BcdAmount12 feeByRate[7] = {};           // gross fees per letter
  BcdAmount12 grossCounter = {};           // the device's running gross counter
  BcdAmount6 cancelledAmount = {};
  uint32_t goodsChanges = 0;  // a count with FLAG_HOMOL_2015, else non-zero = changed
  int16_t invoiceCount = 0;
  uint16_t linkIndex = 0;             // index entry of an earlier daily report to subtract; 0 = none
  int32_t cancelledParkingCount = 0;  // 16 bits stored
  BcdAmount6 feeAmount = {};          // total fee, pharmacy mode without per-letter fees
  int16_t valuationCount = 0;
  uint32_t saleStart = 0;  // seconds since 2000, 0 = none
  uint32_t saleEnd = 0;    // seconds since 2000, 0 = none
  int32_t spareWord = 0;
  uint16_t foreignTicketCount = 0;
  uint16_t ticketCount = 0;
};

// One block of section sums: sales, invoice sales or fees.
struct PeriodTotalsBlock {
  BcdAmount12 grossByRate[7];  // letters A-G
  BcdAmount12 exempt;          // gross of the letters whose rate is 0xEEEE
  BcdAmount12 vatByRate[7];
  BcdAmount12 cancelledAmount;
  int cancelledCount;
  int documentCount;
};

// Sums of one report section; constructed all zero.
struct PeriodTotals {
  PeriodTotalsBlock sales;
  PeriodTotalsBlock invoices;  // its cancelled amount and count stay zero
  PeriodTotalsBlock fees;      // per-letter gross only, with FLAG_APTEKA and FLAG_APTEKA_EXT
  BcdAmount12 feeAmount;
  int valuationCount;
  int ramResetCount;  // counted by the section writers
  // A sum of the days' 32-bit counts (FLAG_HOMOL_2015), which an int cannot
  // hold.
  int64_t goodsChanges;
  int cancelledParkingCount;
  int ticketCount;
  int foreignTicketCount;

  PeriodTotals();
  // Every amount of the block zero, both counts zero.
  static void ClearBlock(PeriodTotalsBlock& block);
};

// Adds a day's count to a section's. The counts come from the memory, and a
// damaged one may hold counts whose sum leaves the int range: the sum wraps
// instead of overflowing.
inline void AddCount(int& total, int64_t value) {
  total = static_cast<int>(static_cast<uint32_t>(total) + static_cast<uint32_t>(value));
}
