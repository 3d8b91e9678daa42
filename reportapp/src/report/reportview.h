// dunmarro::DunmarROPreviewReport: the periodic-report program's report
// view, a modal dialog over the main dialog's report lines (referred to, never
// copied or changed) with a search downwards or upwards. Its questions and
// notices go through the Prompt it is given, with the dialog as parent and
// their texts as they stand (this view's own texts, not the archiver's).
//
// Search state: m_currentLine, the row of the last hit (0 at construction),
// and m_lastSearch, the last searched text upper-cased (empty at
// construction). A search never examines the current row first: it starts
// next to it (wrapping silently at the edges), asks before it wraps during
// the walk, and ends with "not found" when it comes back to the current
// row. Text and lines are compared upper-cased with PolishUpper, the same
// folding the archive uses for its names.
//
// "Zamknij", the close box and Escape end the dialog with code 4.
#pragma once

#include "prompt.h"
#include "reportviewbase.h"

#include <wx/arrstr.h>

namespace dunmarro {

class DunmarROPreviewReport : public PreviewReport {
 public:
  // `prompt` must outlive the dialog.
  DunmarROPreviewReport(wxWindow* parent, Prompt& prompt);

  // Attaches the lines (not copied; they must outlive the dialog and stay
  // unchanged while it is shown) and sets the list's row count. Called
  // before the dialog is shown.
  void SetLines(const wxArrayString* lines);

  // Clears the state bits of every selected row (the drop-highlight bit
  // aside).
  void DeselectAll();

  int GetCurrentLine() const { return m_currentLine; }
  const wxString& GetLastSearch() const { return m_lastSearch; }

  // The dialog's end code when it is closed.
  static constexpr int kCloseCode = 4;

 protected:
  void OnFindClicked(wxCommandEvent& event) override;
  void OnCloseClicked(wxCommandEvent& event) override;

 private:
  Prompt& m_prompt;
  const wxArrayString* m_lines = nullptr;
  int m_currentLine = 0;
  wxString m_lastSearch;
};

// The report view of the main dialog's report button: a view over `lines`
// with `parent` as parent, shown modally, then destroyed. Returns the end
// code.
int ShowReportView(wxWindow* parent, Prompt& prompt, const wxArrayString* lines);

}  // namespace dunmarro
