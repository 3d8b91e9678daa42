// NKEPreviewReport: the archiver's report view, a modal dialog over the
// caller's report lines with a case-insensitive search downwards or upwards
// that asks before wrapping around at the end or the start. Enter in the
// search text searches as "Znajdź" does; Escape presses "Zamknij". It opens
// centred on its owner. Its questions and notices go through a Prompt
// (parent: the dialog).
//
// Search state: `current` is the row of the last hit, or -1 when there is
// none (at construction and after SetLines). Without a current row the
// first search examines every row once, starting at row 0 downwards or at
// the last row upwards; with one, it starts next to it and stops when it
// comes back to it.
#pragma once

#include "guiprompt.h"
#include "previewreport.h"
#include "prompt.h"

class NKEPreviewReport : public PreviewReport {
 public:
  // `prompt` must outlive the dialog.
  NKEPreviewReport(wxWindow* parent, Prompt& prompt);
  // The same with the toolkit's own boxes (a GuiPrompt of the dialog's own).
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
  GuiPrompt ownPrompt;
  Prompt& prompt;
  const wxArrayString* lines = nullptr;
  long current = -1;
};
