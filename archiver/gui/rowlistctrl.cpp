// The virtual report-view list of the main window's pages (see rowlistctrl.h).
#include "rowlistctrl.h"

RowListCtrl::RowListCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxLC_VIRTUAL) {}

void RowListCtrl::ShowRows(long count) {
  // Emptying first drops the selection and the focus of the rows shown
  // before: a new count alone would keep them on the new rows.
  DeleteAllItems();
  if (count > 0) SetItemCount(count);
  Refresh();
}

wxString RowListCtrl::OnGetItemText(long item, long column) const {
  if (!source_ || item < 0 || item >= GetItemCount()) return wxString();
  return source_->RowText(item, column);
}

wxItemAttr* RowListCtrl::OnGetItemAttr(long item) const {
  if (!source_ || item < 0 || item >= GetItemCount()) return nullptr;
  const wxColour background = source_->RowBackground(item);
  if (!background.IsOk()) return nullptr;
  attr_.SetBackgroundColour(background);
  return &attr_;
}
