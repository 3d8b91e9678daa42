// NKEPreviewReport: the archiver's report view, a modal dialog over the
// caller's report lines with a case-insensitive search downwards or upwards
// that asks before wrapping around at the end or the start.
//
// Search state: `current` is the row of the last hit, or -1 when there is
// none (at construction and after SetLines). Without a current row the
// first search examines every row once, starting at row 0 downwards or at
// the last row upwards; with one, it starts next to it and stops when it
// comes back to it.
#pragma once

#include "previewreport.h"

class NKEPreviewReport : public PreviewReport {
 public:
  explicit NKEPreviewReport(wxWindow* parent);

  // Attaches the lines (not copied; they must outlive the dialog) and
  // clears the current row.
  void SetLines(const wxArrayString* lines);
  void DeselectAll();
  long GetCurrent() const { return current; }

  // The dialog's end code when "Zamknij" is clicked.
  static constexpr int kCloseCode = 4;

 protected:
  void OnFindClicked(wxCommandEvent& event) override;
  void OnCloseClicked(wxCommandEvent& event) override;

 private:
  const wxArrayString* lines = nullptr;
  long current = -1;
};
