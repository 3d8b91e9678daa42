// myPreviewFrame: the print preview window of the reports, the toolkit's
// preview frame with a control bar holding every button (print, first,
// previous, next, last, go to page, zoom). It may own the report lines its
// creator hands over; they are deleted with the frame.
#pragma once

#include <wx/arrstr.h>
#include <wx/prntbase.h>

class myPreviewFrame : public wxPreviewFrame {
 public:
  myPreviewFrame(wxPrintPreviewBase* preview, wxWindow* owner, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style, const wxString& name);
  ~myPreviewFrame() override;

  void CreateControlBar() override;

  // Takes ownership of `lines` (may be null), deleting any held before.
  void SetOwnedLines(wxArrayString* lines);
  const wxArrayString* GetOwnedLines() const { return ownedLines; }
  wxWindow* GetOwner() const { return owner; }

 private:
  wxWindow* owner;
  wxArrayString* ownedLines = nullptr;
};
