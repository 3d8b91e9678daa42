// SalesPage: page "Sprzedaż" of the main window. The goods summary (list
// 1023) groups the register's sale lines by goods name and VAT rate, found
// by rate (optionally narrowed by a name pattern) or by a name pattern over
// every rate, optionally within dates and with or without cancelled
// documents; the sale lines (list 1026) are those of the goods rows the user
// selects; activating a sale line shows its full printed text. The rows and
// the conditions of the last goods query stay in the main window's
// SalesQueryState and its use-dates flag, from which the sale lines and the
// list reports work. The main window forwards its handlers to the
// operations named after them.
//
// A goods query that stops before its storage call (no register, date
// order, range check, empty name filter) leaves the lists and the state as
// they were, except that the state's dates and completeness flag may hold
// the new check's values. A goods query replaces the goods and empties the
// sale lines; a sale-line query replaces the sale lines; sorting reorders the
// goods in place. The lists are virtual: they draw the rows from the state's
// records, item i being row i, and hold nothing else. The frame is busy
// (listpages.h) while a query runs.
#pragma once

#include "liststate.h"
#include "listpages.h"

#include <functional>

class RowListCtrl;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioBox;
class wxTextCtrl;

class SalesPage {
 public:
  // Shows one sale line's printed text modally (the sale-line view dialog).
  using LineViewer = std::function<void(wxWindow* parent, const wxString& text)>;

  // `state` and `useDates` (the main window's m_salesQuery and
  // m_salesUseDates, 0 or 1) outlive the object.
  SalesPage(const ListPagesContext& context, SalesQueryState& state, int& useDates);

  // Once, when the window is built: the columns of both lists and the
  // enabled states of the filter.
  void Setup();
  void SetupLists();

  bool IsCashRegisterSelected() const;
  // Button "Uaktualnij listę" of the goods summary. True when it got as far
  // as the storage query and refilled the list.
  bool QueryGoodsSummary();
  void FillGoodsSummaryList();
  // Ascending by column 0 (name), 1 (rate) or 2 (count); any other column
  // leaves the rows as they are.
  void SortGoodsSummary(int column);
  // A header of the goods summary clicked (-1: not on a column).
  void GoodsColumnClicked(int column);
  // Button "Uaktualnij listę" of the sale lines: the lines of the selected
  // goods rows, after a question when they are more than kLargeListLimit.
  void RefreshSaleLines();
  // The sale lines of `selection` (indexes into the goods, in order).
  void QuerySaleLines(const wxArrayInt& selection);
  // A sale line activated: its full text in the sale-line view.
  void SaleLineActivated(long item);
  void UpdateSalesFilterState();

  // Empty the list and release its rows (the rows of a medium deleted or
  // added).
  void ClearGoodsList();
  void ClearSaleLinesList();

  // The selected rows as indexes into the goods or the sale lines.
  wxArrayInt SelectedGoodsRows() const;
  wxArrayInt SelectedSaleLineRows() const;

  // Replaces the sale-line view (tests).
  void SetLineViewer(const LineViewer& viewer) { lineViewer_ = viewer; }

 private:
  Prompt& prompt() const { return *context_.prompt; }

  ListPagesContext context_;
  SalesQueryState& state_;
  int& useDates_;
  LineViewer lineViewer_;
  RecordRowSource<NKEStoragePairDesc> goodsRows_;
  RecordRowSource<NKEStorageItemDesc> saleLineRows_;

  wxRadioBox* searchKind_;
  wxChoice* vatRate_;
  wxTextCtrl* goodsFilter_;
  wxDatePickerCtrl* dateFrom_;
  wxDatePickerCtrl* dateTo_;
  wxCheckBox* useDatesCheck_;
  wxCheckBox* includeCancelled_;
  RowListCtrl* goodsList_;
  RowListCtrl* saleLinesList_;
};
