// Constructors and clearing of the shared report records.
#include "reportrecords.h"

void IndexEntry::Clear() {
  valid = false;
  DateRecordClear(date);
}

void PeriodTotals::ClearBlock(PeriodTotalsBlock& block) {
  // Seven per-letter amounts, A to G.
  for (int i = 0; i < 7; ++i) {
    BcdClear12(block.grossByRate[i]);
    BcdClear12(block.vatByRate[i]);
  }
  BcdClear12(block.exempt);
  BcdClear12(block.cancelledAmount);
  block.cancelledCount = 0;
  block.documentCount = 0;
}

// The blocks and counters have no member initializers, so only these assignments make a fresh
// PeriodTotals zero; a field added to either struct needs its own line here.
PeriodTotals::PeriodTotals() {
  ClearBlock(sales);
  ClearBlock(invoices);
  ClearBlock(fees);
  BcdClear12(feeAmount);
  valuationCount = 0;
  ramResetCount = 0;
  goodsChanges = 0;
  cancelledParkingCount = 0;
  ticketCount = 0;
  foreignTicketCount = 0;
}
