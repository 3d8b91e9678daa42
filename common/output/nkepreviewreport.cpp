// NKEPreviewReport: the search over the report lines.
#include "nkepreviewreport.h"

#include "cp1250.h"
#include "guiwindow.h"
#include "uitext.h"

NKEPreviewReport::NKEPreviewReport(wxWindow* parent, Prompt& prompt)
    : PreviewReport(parent, 1125, TR(L"Podgląd raportu"), wxDefaultPosition, wxSize(636, 655),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      prompt(prompt) {
  // The size given to the base constructor is replaced here by 660 × 600 pixels before the dialog
  // is centred on both axes.
  SetSize(wxSize(660, 600));
  Centre(wxBOTH);
  KeepPlacementWhenShown(this);
  text->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) { OnFindClicked(event); });
  PressOnEscape(this, closeButton);
}

// Delegates with a reference to this dialog's own GuiPrompt member; in the code shown the prompt
// is used only during a search.
NKEPreviewReport::NKEPreviewReport(wxWindow* parent) : NKEPreviewReport(parent, ownPrompt) {}

// With a null array the list shows no rows; the refresh redraws the rows, which the virtual list
// fetches from the new array.
void NKEPreviewReport::SetLines(const wxArrayString* newLines) {
  lines = newLines;
  current = -1;
  listCtrl->lines = newLines;
  listCtrl->SetItemCount(newLines ? newLines->size() : 0);
  listCtrl->Refresh();
}

void NKEPreviewReport::DeselectAll() {
  for (long i = listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = listCtrl->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    listCtrl->SetItemState(i, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED | wxLIST_STATE_CUT);
  }
}

void NKEPreviewReport::OnFindClicked(wxCommandEvent&) {
  const wxString wanted = PolishUpper(text->GetValue());
  // An empty search text or no rows does nothing and keeps the current row.
  if (wanted.empty() || !lines || lines->empty()) return;
  const long last = static_cast<long>(lines->size()) - 1;
  const bool up = direction->GetSelection() == 1;
  // Lines shortened behind the dialog's back leave no current row (the
  // search could never come back to it).
  if (current > last) current = -1;

  long n;
  // The start row, e.g. for 10 rows searched downwards: no current row gives 0, current 4 gives 5,
  // and current 9 gives 10, which wraps to 0.
  if (current < 0) {
    n = up ? last : 0;
  } else {
    n = up ? current - 1 : current + 1;
    if (n < 0) n = last;
    if (n > last) n = 0;
  }
  // The row at which the search has come all the way round.
  const long stop = current < 0 ? n : current;
  for (;;) {
    if (PolishUpper((*lines)[n]).Contains(wanted)) {
      DeselectAll();
      current = n;
      listCtrl->EnsureVisible(n);
      listCtrl->SetItemState(n, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      return;
    }
    if (up) {
      // Declining the wrap leaves current at row 0, so the next upward search starts at the last
      // row without asking.
      if (--n < 0) {
        if (!prompt.AskQuestion(
                this,
                wxString::FromUTF8("Osiągnięto początek raportu, Czy rozpocząć wyszukiwanie od końca?"))) {
          current = 0;
          return;
        }
        n = last;
      }
    } else {
      if (++n > last) {
        if (!prompt.AskQuestion(
                this,
                wxString::FromUTF8("Osiągnięto koniec raportu, Czy rozpocząć wyszukiwanie od początku?"))) {
          // Likewise current becomes the last row here, so the next downward search starts at row
          // 0 without asking.
          current = last;
          return;
        }
        n = 0;
      }
    }
    // This is tested after each step, so the stop row is not examined again; when the current row
    // holds the only hit, the search ends in this notice.
    if (n == stop) {
      prompt.ShowInformation(this, wxString::FromUTF8("Nie znaleziono więcej wystąpień tekstu"));
      return;
    }
  }
}

// ShowModal returns kCloseCode (4) to the caller.
void NKEPreviewReport::OnCloseClicked(wxCommandEvent&) { EndModal(kCloseCode); }
