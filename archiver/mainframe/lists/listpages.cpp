// Shared helpers of the list pages (see listpages.h).
#include "listpages.h"

#include "archivedamage.h"
#include "listrows.h"
#include "nkestorage.h"

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>

void ShowListRows(RowListCtrl* list, size_t count) {
  list->Freeze();
  list->ShowRows(static_cast<long>(count));
  list->Thaw();
}

wxArrayInt SelectedListRows(const wxListCtrl* list) {
  wxArrayInt out;
  long item = -1;
  while ((item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
    out.Add(static_cast<int>(item));
  return out;
}

wxColour CancelledRowColour() { return wxColour(255, 196, 196); }

bool NamesCashRegister(const NKEStorageVolDesc& node) { return node.volumeid != -1 || node.nodekind == 0; }

bool BoxNotingPrompt::AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption,
                               PromptIcon icon, PromptDefault defaultButton) {
  shown_ = true;
  return prompt_.AskYesNo(parent, message, caption, icon, defaultButton);
}

void BoxNotingPrompt::Tell(wxWindow* parent, const wxString& message, const wxString& caption,
                           PromptIcon icon) {
  shown_ = true;
  prompt_.Tell(parent, message, caption, icon);
}

wxString BoxNotingPrompt::AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                        const wxString& defaultFile, const wxString& defaultExt,
                                        const wxString& wildcard) {
  shown_ = true;
  return prompt_.AskFileToOpen(parent, message, defaultDir, defaultFile, defaultExt, wildcard);
}

wxString BoxNotingPrompt::AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                        const wxString& defaultFile, const wxString& defaultExt,
                                        const wxString& wildcard, int* filterIndex) {
  shown_ = true;
  return prompt_.AskFileToSave(parent, message, defaultDir, defaultFile, defaultExt, wildcard, filterIndex);
}

wxString BoxNotingPrompt::AskDirectory(wxWindow* parent, const wxString& message,
                                       const wxString& defaultPath) {
  shown_ = true;
  return prompt_.AskDirectory(parent, message, defaultPath);
}

wxString ListBusyText() { return wxString::FromUTF8("Pobieranie danych, proszę czekać..."); }

wxString FetchFailureText(int code) { return WithDamagedFile(FetchErrorText(code), code, true); }

ListBusy::ListBusy(wxWindow* frame, bool afterBox) {
  // Where a box stood the frame has nothing to paint until the event loop
  // hears of it.
  if (afterBox) frame->Refresh();
  const wxFrame* top = dynamic_cast<const wxFrame*>(frame);
  statusBar_ = top ? top->GetStatusBar() : nullptr;
  if (statusBar_) {
    previousText_ = statusBar_->GetStatusText();
    statusBar_->SetStatusText(ListBusyText());
  }
  // Paints whatever is to be painted in the frame's window (nothing happens
  // for a frame not on the screen).
  frame->Update();
}

ListBusy::~ListBusy() {
  if (!statusBar_) return;
  // The earlier text is painted with the rows, by the event loop (a status
  // bar paints a new text at once unless frozen).
  statusBar_->Freeze();
  statusBar_->SetStatusText(previousText_);
  statusBar_->Thaw();
}
