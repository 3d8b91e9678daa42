// myPreviewFrame: preview frame with the full control bar.
#include "mypreviewframe.h"

#include "guilayout.h"

myPreviewFrame::myPreviewFrame(wxPrintPreviewBase* preview, wxWindow* owner, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPreviewFrame(preview, owner, title, pos, size, style, name), owner(owner) {}

myPreviewFrame::~myPreviewFrame() { delete ownedLines; }

void myPreviewFrame::CreateControlBar() {
  const long buttons = wxPREVIEW_PRINT | wxPREVIEW_PREVIOUS | wxPREVIEW_NEXT | wxPREVIEW_ZOOM |
                       wxPREVIEW_FIRST | wxPREVIEW_LAST | wxPREVIEW_GOTO;
  m_controlBar =
      new wxPreviewControlBar(m_printPreview, buttons, this, wxDefaultPosition, wxDefaultSize, 0, "panel");
  m_controlBar->CreateButtons();
  // Narrower, the bar would squeeze "Close" to 18 pixels in a frame of 600.
  KeepWideEnoughFor(this, m_controlBar);
}

void myPreviewFrame::SetOwnedLines(wxArrayString* lines) {
  if (lines != ownedLines) delete ownedLines;
  ownedLines = lines;
}
