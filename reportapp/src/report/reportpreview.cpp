// The periodic-report program's print preview (see reportpreview.h).
#include "reportpreview.h"

#include "reportprintout.h"

namespace dunmarro {

myPreviewFrame::myPreviewFrame(wxPrintPreviewBase* preview, wxWindow* owner, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPreviewFrame(preview, owner, title, pos, size, style, name), m_owner(owner) {}

void myPreviewFrame::CreateControlBar() {
  const long buttons = wxPREVIEW_PRINT | wxPREVIEW_PREVIOUS | wxPREVIEW_NEXT | wxPREVIEW_FIRST |
                       wxPREVIEW_LAST | wxPREVIEW_GOTO;
  m_controlBar =
      new wxPreviewControlBar(m_printPreview, buttons, this, wxDefaultPosition, wxDefaultSize, 0, "panel");
  m_controlBar->CreateButtons();
}

wxPrintPreview* MakePrintPreview(const wxArrayString& lines, const wxString& header,
                                 const wxPrintData& printData, const wxPageSetupDialogData& pageSetup) {
  wxPrintDialogData dialogData(printData);
  return new wxPrintPreview(new ROPrintout(header, lines, pageSetup),
                            new ROPrintout(header, lines, pageSetup), &dialogData);
}

myPreviewFrame* ShowPrintPreview(wxWindow* owner, Prompt& prompt, wxPrintPreviewBase* preview) {
  if (!preview->IsOk()) {
    delete preview;
    prompt.Tell(nullptr,
                wxString::FromUTF8("Problem z utworzeniem podglądu.\nProszę sprawdzić ustawienia drukarki?"),
                wxString::FromUTF8("Podgląd"), PromptIcon::kPlain);
    return nullptr;
  }
  // Floating on its owner: a window manager keeps a dialog (the main
  // dialog) above the program's other windows unless they belong to it.
  myPreviewFrame* frame =
      new myPreviewFrame(preview, owner, wxString::FromUTF8("Podgląd wydruku"), wxPoint(100, 100),
                         wxSize(600, 650), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
  frame->Centre(wxBOTH);
  frame->Initialize();
  // The bar has no zoom choice, which ignores this; the preview's own zoom
  // counts.
  frame->GetControlBar()->SetZoomControl(200);
  preview->SetZoom(200);
  frame->Show();
  frame->Maximize();
  return frame;
}

myPreviewFrame* OpenPrintPreview(wxWindow* owner, Prompt& prompt, const wxArrayString& lines,
                                 const wxString& header, const wxPrintData& printData,
                                 const wxPageSetupDialogData& pageSetup) {
  return ShowPrintPreview(owner, prompt, MakePrintPreview(lines, header, printData, pageSetup));
}

}  // namespace dunmarro
