// dunmarro::DunmarROPreviewReport: the search over the report lines.
#include "reportview.h"

#include "cp1250.h"
#include "uitext.h"

namespace dunmarro {

namespace {

// Every state bit a row can have here, but the drop highlight.
constexpr long kAllButDropHighlight = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED | wxLIST_STATE_CUT;

// This view's texts, shown as they stand.
wxString EndQuestion() {
  return wxString::FromUTF8("Osiągnięto koniec raportu. Czy rozpocząć wyszukiwanie od początku?");
}
wxString StartQuestion() {
  return wxString::FromUTF8("Osiągnięto początek raportu. Czy rozpocząć wyszukiwanie od końca?");
}
wxString NotFound() { return wxString::FromUTF8("Nie znaleziono więcej wystąpień tekstu."); }

}  // namespace

DunmarROPreviewReport::DunmarROPreviewReport(wxWindow* parent, Prompt& prompt)
    : PreviewReport(parent, kIdDialog, TR(L"Podgląd raportu"), wxDefaultPosition, wxSize(521, 624),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      m_prompt(prompt) {
  // Escape and the close box act as "Zamknij" (without a cancel button
  // the toolkit would otherwise leave Escape unanswered on GTK).
  SetEscapeId(m_closeButton->GetId());
}

void DunmarROPreviewReport::SetLines(const wxArrayString* lines) {
  m_lines = lines;
  m_linesList->lines = lines;
  m_linesList->SetItemCount(lines ? static_cast<long>(lines->size()) : 0);
  m_linesList->Refresh();
}

void DunmarROPreviewReport::DeselectAll() {
  for (long i = m_linesList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = m_linesList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    m_linesList->SetItemState(i, 0, kAllButDropHighlight);
  }
}

void DunmarROPreviewReport::OnFindClicked(wxCommandEvent&) {
  const wxString text = m_searchText->GetValue();
  if (text.empty()) return;
  const wxString up = PolishUpper(text);
  const int n = m_lines ? static_cast<int>(m_lines->size()) : 0;
  // The lines may only have been replaced by a shorter array through
  // SetLines; the walk must still be able to come back to the current row.
  if (m_currentLine >= n) m_currentLine = n > 0 ? n - 1 : 0;

  // A new text: no row stays selected or focused.
  if (up != m_lastSearch && n > 0) {
    m_linesList->SetItemState(-1, 0, kAllButDropHighlight);
    m_lastSearch = up;
  }

  if (n == 0) {
    m_prompt.ShowInformation(this, NotFound());
    return;
  }

  int k;
  if (m_directionBox->GetSelection() == 0) {
    k = m_currentLine + 1;
    if (k >= n) k = 0;
  } else {
    k = m_currentLine - 1;
    if (k < 0) k = n - 1;
  }

  for (;;) {
    if (PolishUpper((*m_lines)[k]).Contains(up)) {
      DeselectAll();
      m_currentLine = k;
      m_linesList->EnsureVisible(k);
      m_linesList->SetItemState(k, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, kAllButDropHighlight);
      return;
    }
    // The direction is read again at every step.
    if (m_directionBox->GetSelection() == 0) {
      if (++k == n) {
        if (!m_prompt.AskQuestion(this, EndQuestion())) {
          m_currentLine = n - 1;
          return;
        }
        k = 0;
      }
    } else {
      if (--k < 0) {
        if (!m_prompt.AskQuestion(this, StartQuestion())) {
          m_currentLine = 0;
          return;
        }
        k = n - 1;
      }
    }
    if (k == m_currentLine) {
      m_prompt.ShowInformation(this, NotFound());
      return;
    }
  }
}

void DunmarROPreviewReport::OnCloseClicked(wxCommandEvent&) { EndModal(kCloseCode); }

int ShowReportView(wxWindow* parent, Prompt& prompt, const wxArrayString* lines) {
  DunmarROPreviewReport* view = new DunmarROPreviewReport(parent, prompt);
  view->SetLines(lines);
  const int code = view->ShowModal();
  view->Destroy();
  return code;
}

}  // namespace dunmarro
