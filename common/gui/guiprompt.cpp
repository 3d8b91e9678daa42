// GuiPrompt: the toolkit's boxes and selectors behind the Prompt interface.
#include "guiprompt.h"

#include "longmessagebox.h"
#include "uitext.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/eventfilter.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace {

// A message box is at least this wide, and as wide as its caption needs in
// the window manager's title bar beside the window's icon and buttons.
constexpr int kMinBoxWidth = 300;
constexpr int kTitleBarExtras = 140;

int BoxWidthFor(const wxString& caption) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  return std::max(kMinBoxWidth, dc.GetTextExtent(caption).x + kTitleBarExtras);
}

// While an object lives, the toolkit's message boxes are at least `width`
// pixels wide. GTK makes a box as narrow as its text, and a window manager
// cuts a caption longer than the box ("Plik zapisany." in a 158-pixel box
// showed its caption as "Inf... cja").
class MinimumBoxWidth {
 public:
  explicit MinimumBoxWidth(int width);
  ~MinimumBoxWidth();
  MinimumBoxWidth(const MinimumBoxWidth&) = delete;
  MinimumBoxWidth& operator=(const MinimumBoxWidth&) = delete;

 private:
#ifdef __WXGTK3__
  GtkCssProvider* provider_ = nullptr;
#endif
};

MinimumBoxWidth::MinimumBoxWidth(int width) {
#ifdef __WXGTK3__
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return;
  provider_ = gtk_css_provider_new();
  const wxString css = wxString::Format("messagedialog .dialog-vbox { min-width: %dpx; }", width);
  gtk_css_provider_load_from_data(provider_, css.utf8_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider_),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
#else
  (void)width;
#endif
}

MinimumBoxWidth::~MinimumBoxWidth() {
#ifdef __WXGTK3__
  if (provider_ == nullptr) return;
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider_));
  g_object_unref(provider_);
#endif
}

// The key that closed a box, still held down once the box has gone: its
// repeats would go to the window behind the box, where the button that
// opened the box (which keeps the keyboard) would take them and open it
// again. While the object lives they are dropped, until the key is let go
// (its key-up event), the next box opens, or kHeldKeyBoundMs have passed
// (its release may have gone to a window that is not the program's). At
// most one lives at a time. The toolkit reads the X server's keys with
// repeats detectable: a held key repeats its key-down alone, and its one
// key-up comes when it is let go.
//
// (none) --a box closes with the key down--> DROPPING --key-up, a box
// opens, or the bound--> (none)
constexpr long kHeldKeyBoundMs = 5000;

class HeldKeyAfterBox : public wxEventFilter {
 public:
  // Starts dropping the repeats of the first key that closes boxes (Enter,
  // Escape, space) found held down now.
  static void StartIfHeld() {
    Stop();
    for (const wxKeyCode key : {WXK_RETURN, WXK_NUMPAD_ENTER, WXK_ESCAPE, WXK_SPACE}) {
      if (!wxGetKeyState(key)) continue;
      live_ = new HeldKeyAfterBox(key);
      wxEvtHandler::AddFilter(live_);
      return;
    }
  }

  // Ends the dropping, if any.
  static void Stop() {
    if (live_ == nullptr) return;
    wxEvtHandler::RemoveFilter(live_);
    // Not while the toolkit may still be asking it.
    HeldKeyAfterBox* ended = live_;
    live_ = nullptr;
    wxTheApp->CallAfter([ended] { delete ended; });
  }

  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR && type != wxEVT_CHAR_HOOK)
      return Event_Skip;
    if (static_cast<wxKeyEvent&>(event).GetKeyCode() != key_) return Event_Skip;
    if (type != wxEVT_KEY_UP && wxGetUTCTimeMillis() - since_ < kHeldKeyBoundMs) return Event_Processed;
    Stop();
    return Event_Skip;
  }

 private:
  explicit HeldKeyAfterBox(wxKeyCode key) : key_(key), since_(wxGetUTCTimeMillis()) {}

  static HeldKeyAfterBox* live_;
  const wxKeyCode key_;
  const wxLongLong since_;
};

HeldKeyAfterBox* HeldKeyAfterBox::live_ = nullptr;

}  // namespace

long GuiPrompt::IconStyle(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::kInformation:
      return wxICON_INFORMATION;
    case PromptIcon::kWarning:
      return wxICON_WARNING;
    case PromptIcon::kError:
      return wxICON_ERROR;
    case PromptIcon::kQuestion:
      return wxICON_QUESTION;
    case PromptIcon::kPlain:
      break;
  }
  return 0;
}

bool GuiPrompt::AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon,
                         PromptDefault defaultButton) {
  // The buttons read "Tak" and "Nie" whatever the toolkit's own catalogue
  // (the archiver loads none, and its stock labels would stay English).
  const long defaultStyle = defaultButton == PromptDefault::kNo ? wxNO_DEFAULT : wxYES_DEFAULT;
  wxMessageDialog box(parent, message, caption, wxYES_NO | defaultStyle | IconStyle(icon));
  (void)box.SetYesNoLabels(TR("Tak"), TR("Nie"));
  const MinimumBoxWidth width(BoxWidthFor(caption));
  HeldKeyAfterBox::Stop();
  const bool yes = box.ShowModal() == wxID_YES;
  HeldKeyAfterBox::StartIfHeld();
  return yes;
}

void GuiPrompt::Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) {
  HeldKeyAfterBox::Stop();
  if (!FitsMessageBox(message, parent)) {
    LongMessageBox box(parent, message, caption);
    (void)box.ShowModal();
  } else {
    const MinimumBoxWidth width(BoxWidthFor(caption));
    (void)wxMessageBox(message, caption, wxOK | IconStyle(icon), parent);
  }
  HeldKeyAfterBox::StartIfHeld();
}

wxString GuiPrompt::AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                  const wxString& defaultFile, const wxString& defaultExt,
                                  const wxString& wildcard) {
  return wxFileSelector(message, defaultDir, defaultFile, defaultExt, wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
}

wxString GuiPrompt::AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                  const wxString& defaultFile, const wxString& defaultExt,
                                  const wxString& wildcard, int* filterIndex) {
  const wxString filters = wildcard.empty() && !defaultExt.empty() ? "*." + defaultExt : wildcard;
  wxFileDialog dialog(parent, message, defaultDir, defaultFile, filters, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (!defaultExt.empty()) {
    wxArrayString descriptions;
    wxArrayString patterns;
    (void)wxParseCommonDialogsFilter(filters, descriptions, patterns);
    for (size_t i = 0; i < patterns.size(); ++i) {
      if (patterns[i].Contains(defaultExt)) {
        dialog.SetFilterIndex(static_cast<int>(i));
        break;
      }
    }
  }
  if (dialog.ShowModal() != wxID_OK) return wxString();
  if (filterIndex != nullptr) *filterIndex = dialog.GetFilterIndex();
  return dialog.GetPath();
}

wxString GuiPrompt::AskDirectory(wxWindow* parent, const wxString& message, const wxString& defaultPath) {
  return wxDirSelector(message, defaultPath, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
}
