// NKEShowDocument (see nkeshowdocument.h).
#include "nkeshowdocument.h"

#include "guiids.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/fs_mem.h>

NKEShowDocument::NKEShowDocument(wxWindow* parent)
    : ShowDocument(parent, ID_DOCUMENT_VIEW, TR(L"Podgląd dokumentu"), wxDefaultPosition, wxSize(570, 462),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  PressOnEscape(this, m_closeButton);
  PressOnEnter(this, m_closeButton);
}

void NKEShowDocument::OnClose(wxCloseEvent& event) {
  // The memory files are removed before the default close runs, both on a close request and on the
  // button, so no page or image outlives the view.
  RemoveMemoryFiles();
  event.Skip();
}

void NKEShowDocument::OnCloseClicked(wxCommandEvent&) {
  RemoveMemoryFiles();
  EndModal(kClosed);
}

void NKEShowDocument::RemoveMemoryFiles() {
  // The list is cleared after the removal, so a second call (the button, then a close event)
  // removes nothing twice.
  for (const wxString& name : m_memoryFiles) wxMemoryFSHandler::RemoveFile(name);
  m_memoryFiles.Clear();
}
