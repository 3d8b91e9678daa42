// LongMessageBox: the box of a notice too long for the toolkit's message box
// on the screen that shows it. The toolkit's box grows with its text and
// neither scrolls nor keeps to the screen (eight paragraphs made one 1,016
// pixels tall, its OK button below a screen of 900); this one keeps to the
// display's work area with its OK button always shown, and its text scrolls
// in a read-only field that takes the keyboard (arrows and page keys
// scroll it). Enter and Escape close it wherever the keyboard is in it, as
// OK does; the box ends with wxID_OK whichever way it is closed. Like the
// toolkit's boxes under GTK 3 it shows its caption and no icon.
//
// GuiPrompt shows it in place of the toolkit's box for a text that does not
// fit (FitsMessageBox).
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Whether the toolkit's message box shows `message` whole inside the work
// area of the display that `parent` lies on (the first display without a
// parent). Estimated on the safe side: its text wrapped a little narrower
// than the box wraps it, under a caption, margins and OK button a little
// taller than the box's.
[[nodiscard]] bool FitsMessageBox(const wxString& message, wxWindow* parent);

class LongMessageBox : public wxDialog {
 public:
  // A resizable dialog titled `caption` with `message` in its text field,
  // no wider than kMaxTextWidth and, decorations included, no taller than
  // the work area of the display `parent` lies on.
  LongMessageBox(wxWindow* parent, const wxString& message, const wxString& caption);

  wxTextCtrl* GetText() const { return m_text; }
  wxButton* GetOkButton() const { return m_okButton; }

  // The widest the text field is made, in pixels (as wide as the
  // toolkit's box wraps its text).
  static constexpr int kMaxTextWidth = 480;

 private:
  void OnCharHook(wxKeyEvent& event);

  wxTextCtrl* m_text;
  wxButton* m_okButton;
};
