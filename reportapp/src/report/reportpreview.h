// The periodic-report program's print preview: dunmarro::myPreviewFrame, the
// toolkit's preview frame with a control bar without a zoom choice (print,
// first, previous, next, last, go to page), and the print flow of the main
// dialog's print button. The mouse wheel with Ctrl held over the page zooms
// by the steps a zoom choice offers (10 % to 200 %), one step a notch, away
// from the user in, towards the user out; the toolkit's own wheel zoom reads
// the missing zoom choice and would set every page to 10 % for good.
//
// Print flow: two printouts of the report (one to preview, one to print),
// each with its own copy of the lines, header and page set-up, in a
// wxPrintPreview. A preview that is not usable is deleted with its
// printouts and "Problem z utworzeniem podglądu.\nProszę sprawdzić
// ustawienia drukarki?" is shown ("Podgląd", OK, no parent); otherwise the
// frame opens centred, at 200 %, shown and maximised, a child of the owner
// floating on it, raised with the keyboard focus in its pages (so Escape
// closes it at once), and lives on its own until the user closes it (the
// frame deletes the preview, the preview its printouts).
#pragma once

#include "prompt.h"

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/print.h>

namespace dunmarro {

class myPreviewFrame : public wxPreviewFrame {
 public:
  myPreviewFrame(wxPrintPreviewBase* preview, wxWindow* owner, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style, const wxString& name);

  void CreateControlBar() override;
  void CreateCanvas() override;

  wxWindow* GetOwner() const { return m_owner; }
  wxPrintPreviewBase* GetPreview() const { return m_printPreview; }

 private:
  void OnCanvasWheel(wxMouseEvent& event);

  wxWindow* m_owner;
};

// The preview of the report: two printouts (see the file comment) with a
// print dialog data made from `printData`. Never null; check IsOk.
wxPrintPreview* MakePrintPreview(const wxArrayString& lines, const wxString& header,
                                 const wxPrintData& printData, const wxPageSetupDialogData& pageSetup);

// Opens the frame over `preview` (taken over in every case) with `owner` as
// parent, or shows the failure through `prompt` and deletes the preview.
// The frame, or null after a failure.
myPreviewFrame* ShowPrintPreview(wxWindow* owner, Prompt& prompt, wxPrintPreviewBase* preview);

// MakePrintPreview and ShowPrintPreview: the whole print flow.
myPreviewFrame* OpenPrintPreview(wxWindow* owner, Prompt& prompt, const wxArrayString& lines,
                                 const wxString& header, const wxPrintData& printData,
                                 const wxPageSetupDialogData& pageSetup);

}  // namespace dunmarro
