// The state of the main window's lists: the rows each list shows and the
// query that produced them. The windows refill a state on every refresh and
// the report commands read it, so a report always works on the rows the user
// sees: item i of a list view is element i of its vector (the lists are
// virtual and draw their rows from these vectors; they hold no copy).
#pragma once

#include "nkestorage_records.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

// The documents list or the reports list.
struct DocumentListState {
  std::vector<NKEStorageDocDesc> rows;  // in the order the storage returned them
  wxString uniqnum;                     // register that was queried
  // The date range as it stood after the range check (which may move it);
  // invalid until the first query.
  wxDateTime dateFrom;
  wxDateTime dateTo;
  int kind = -1;       // document type (documents) or report subtype (reports); -1 any
  int volumeid = -1;   // -1 any
  int numberFrom = 0;  // daily-report numbers: reports list only
  int numberTo = 0;
  bool useNumbers = false;
  bool useDates = false;
  // False when the user accepted an incomplete volume or kept a range that
  // reaches beyond the media.
  bool complete = true;
};

// The sales page: the goods summary, the sale lines of the goods rows the
// user chose, and the conditions of the last goods query. Everything but
// saleLines changes only with a goods query, so the sale lines and the
// reports use the conditions of that query, not the controls as they stand.
struct SalesQueryState {
  std::vector<NKEStoragePairDesc> goods;
  std::vector<NKEStorageItemDesc> saleLines;
  wxString uniqnum;
  wxDateTime dateFrom;  // after the range check; invalid until the first query
  wxDateTime dateTo;
  bool includeCancelled = false;
  int searchKind = 0;   // 0 by VAT rate, 1 by goods name over every rate
  wxString nameFilter;  // as typed
  int rate = 0;         // 0-6 for A-G
  bool complete = true;
};
