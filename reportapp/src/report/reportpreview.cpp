// The periodic-report program's print preview (see reportpreview.h).
#include "reportpreview.h"

#include "guilayout.h"
#include "reportprintout.h"

#include <algorithm>
#include <iterator>

namespace dunmarro {

namespace {

// The zooms of the toolkit's zoom choice, in per cent, ascending.
constexpr int kZoomSteps[] = {10, 15, 20, 25, 30, 35, 40,  45,  50,  55,  60, 65,
                              70, 75, 80, 85, 90, 95, 100, 110, 120, 150, 200};

// The step after `zoom` upwards (`in`) or downwards; a zoom between two
// steps goes to the nearer one that way; the ends stay.
int NextZoom(int zoom, bool in) {
  if (in) {
    const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom);
    return next == std::end(kZoomSteps) ? kZoomSteps[std::size(kZoomSteps) - 1] : *next;
  }
  const int* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom);
  return next == std::begin(kZoomSteps) ? kZoomSteps[0] : *(next - 1);
}

}  // namespace

myPreviewFrame::myPreviewFrame(wxPrintPreviewBase* preview, wxWindow* owner, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPreviewFrame(preview, owner, title, pos, size, style, name), m_owner(owner) {}

void myPreviewFrame::CreateControlBar() {
  const long buttons = wxPREVIEW_PRINT | wxPREVIEW_PREVIOUS | wxPREVIEW_NEXT | wxPREVIEW_FIRST |
                       wxPREVIEW_LAST | wxPREVIEW_GOTO;
  m_controlBar =
      new wxPreviewControlBar(m_printPreview, buttons, this, wxDefaultPosition, wxDefaultSize, 0, "panel");
  m_controlBar->CreateButtons();
  // Narrower, the bar would squeeze "Close" to 18 pixels in a frame of 600.
  KeepWideEnoughFor(this, m_controlBar);
}

void myPreviewFrame::CreateCanvas() {
  wxPreviewFrame::CreateCanvas();
  // Ahead of the canvas's own handler, which it replaces for Ctrl.
  m_previewCanvas->Bind(wxEVT_MOUSEWHEEL, &myPreviewFrame::OnCanvasWheel, this);
}

void myPreviewFrame::OnCanvasWheel(wxMouseEvent& event) {
  if (!event.ControlDown() || event.GetWheelRotation() == 0) {
    event.Skip();
    return;
  }
  // The canvas's own handler would zoom on a sideways turn too.
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
  const int zoom = NextZoom(m_printPreview->GetZoom(), event.GetWheelRotation() > 0);
  if (zoom != m_printPreview->GetZoom()) m_printPreview->SetZoom(zoom);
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
  // The keyboard goes to the pages: the window manager would leave it with
  // the main dialog, whose button the user pressed, until a click.
  frame->Raise();
  if (wxWindow* canvas = preview->GetCanvas()) canvas->SetFocus();
  return frame;
}

myPreviewFrame* OpenPrintPreview(wxWindow* owner, Prompt& prompt, const wxArrayString& lines,
                                 const wxString& header, const wxPrintData& printData,
                                 const wxPageSetupDialogData& pageSetup) {
  return ShowPrintPreview(owner, prompt, MakePrintPreview(lines, header, printData, pageSetup));
}

}  // namespace dunmarro
