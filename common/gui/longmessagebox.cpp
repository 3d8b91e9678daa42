// LongMessageBox and the measure that decides when it is used (see
// longmessagebox.h).
#include "longmessagebox.h"

#include "guiwindow.h"

#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace {

// The toolkit's box wraps its text near 470 pixels of the default font and
// puts some 150 pixels of margins and OK button around it; a window
// manager's caption and borders take up to 60 more.
constexpr int kMessageBoxWrapWidth = 440;
constexpr int kMessageBoxChrome = 160;
constexpr int kDecorations = 60;
// Around the text field and the button of LongMessageBox, and the field's
// own margins and scroll bar.
constexpr int kMargin = 10;
constexpr int kFieldExtras = 30;

// The work area of the display `window` lies on (the first display when it
// lies on none, or without a window).
wxRect WorkArea(wxWindow* window) {
  const int index = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

// The height of `text` in `font`, its paragraphs (ended by "\n") wrapped at
// word ends to lines of at most `width` pixels; a word wider than that
// takes a line of its own.
int WrappedHeight(const wxFont& font, const wxString& text, int width) {
  wxScreenDC dc;
  dc.SetFont(font);
  const int lineHeight = dc.GetTextExtent("Ay").y;
  const int spaceWidth = dc.GetTextExtent(" ").x;
  int lines = 0;
  wxStringTokenizer paragraphs(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (paragraphs.HasMoreTokens()) {
    const wxString paragraph = paragraphs.GetNextToken();
    ++lines;
    int used = 0;
    wxStringTokenizer words(paragraph, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
      const int wordWidth = dc.GetTextExtent(words.GetNextToken()).x;
      if (used > 0 && used + spaceWidth + wordWidth > width) {
        ++lines;
        used = 0;
      }
      used += (used > 0 ? spaceWidth : 0) + wordWidth;
    }
  }
  return lines * lineHeight;
}

}  // namespace

bool FitsMessageBox(const wxString& message, wxWindow* parent) {
  const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  return WrappedHeight(font, message, kMessageBoxWrapWidth) + kMessageBoxChrome + kDecorations <=
         WorkArea(parent).height;
}

LongMessageBox::LongMessageBox(wxWindow* parent, const wxString& message, const wxString& caption)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  m_text = new wxTextCtrl(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY);
  m_okButton = new wxButton(this, wxID_OK, "OK");
  m_okButton->SetDefault();
  SetAffirmativeId(wxID_OK);
  SetEscapeId(wxID_OK);

  const wxRect area = WorkArea(parent);
  const int buttonHeight = m_okButton->GetBestSize().y;
  const int width = std::min(kMaxTextWidth, area.width - 2 * kMargin - kDecorations);
  const int needed = WrappedHeight(m_text->GetFont(), message, width - kFieldExtras) + kFieldExtras;
  const int room = area.height - kDecorations - buttonHeight - 3 * kMargin;
  m_text->SetMinSize(wxSize(width, std::max(buttonHeight, std::min(needed, room))));

  wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_text, 1, wxEXPAND | wxALL, kMargin);
  sizer->Add(m_okButton, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  SetSizerAndFit(sizer);
  m_text->SetInsertionPoint(0);
  m_text->ShowPosition(0);
#ifdef __WXGTK3__
  // The scroll bar stays shown, so that the box says that its text goes on
  // (GTK shows its overlay bars only under the mouse).
  if (GTK_IS_SCROLLED_WINDOW(m_text->GetHandle()))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(m_text->GetHandle()), FALSE);
#endif

  Bind(wxEVT_CHAR_HOOK, &LongMessageBox::OnCharHook, this);
  KeepPlacementWhenShown(this);
}

void LongMessageBox::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool closes = key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
  if (!closes || event.HasAnyModifiers() || !IsModal()) {
    event.Skip();
    return;
  }
  EndModal(wxID_OK);
}
