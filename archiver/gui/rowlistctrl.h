// RowListCtrl: the report-view list of the main window's pages. It is a
// virtual list control (wxLC_VIRTUAL): it keeps no cell of its own, only the
// number of rows, and asks a RowSource for the texts and the background of
// the rows it draws. Item i is row i of the source: the item index is the
// row's index, and the control carries no item data.
//
// States: without a source, or with a row count of 0, the list is empty. A
// source set with SetRowSource stays in use until another one is set; the
// caller keeps it alive while the control may draw (the control is a child
// of the frame, the source a member of the frame or of an object the frame
// owns, and ShowRows(0) is called before a source's rows go away).
#pragma once

#include <wx/colour.h>
#include <wx/listctrl.h>

class RowSource {
 public:
  virtual ~RowSource() = default;
  // The text of `column` of row `row` (0 <= row < the count shown).
  virtual wxString RowText(long row, long column) const = 0;
  // The row's background; an invalid colour (wxNullColour) for the list's
  // own.
  virtual wxColour RowBackground(long row) const = 0;
};

class RowListCtrl : public wxListCtrl {
 public:
  // A report-view list with `style` and wxLC_VIRTUAL.
  RowListCtrl(wxWindow* parent, wxWindowID id, long style);

  void SetRowSource(const RowSource* source) { source_ = source; }
  // Shows rows 0 to count-1 of the source, from the top, none selected and
  // none focused.
  void ShowRows(long count);

 protected:
  wxString OnGetItemText(long item, long column) const override;
  wxItemAttr* OnGetItemAttr(long item) const override;

 private:
  const RowSource* source_ = nullptr;
  // The attributes handed to the control for the row being drawn; the
  // control reads them before it asks for the next row.
  mutable wxItemAttr attr_;
};
