// GuiPrompt: the Prompt of the programs, showing the toolkit's own boxes and
// selectors (wxMessageBox, wxFileSelector, wxDirSelector). A box is at
// least 300 pixels wide, and wide enough for the window manager to show
// its caption whole. A key that closed a box and is still held down (Enter,
// Escape, space) goes no further when it repeats: the window behind the box
// takes its repeats only once it has been let go, so a button that opened
// the box is not pressed again by the key that closed it. It keeps no
// state; one object may serve every window. The toolkit's test hooks
// (wxTEST_DIALOG) answer its message boxes; its file selectors cannot be
// answered under GTK, which is why window tests use a recording double.
#pragma once

#include "prompt.h"

class GuiPrompt : public Prompt {
 public:
  using Prompt::AskYesNo;
  // wxMessageDialog with wxYES_NO, the icon and wxNO_DEFAULT for a No
  // default; true for wxYES.
  bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon,
                PromptDefault defaultButton) override;
  // wxMessageBox with wxOK and the icon; a text that the toolkit's box
  // would not show whole on the screen goes into a LongMessageBox
  // (longmessagebox.h) instead, which scrolls it.
  void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) override;
  // wxFileSelector with wxFD_OPEN | wxFD_FILE_MUST_EXIST.
  wxString AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt,
                         const wxString& wildcard) override;
  // wxFileDialog with wxFD_SAVE | wxFD_OVERWRITE_PROMPT, opening on the
  // filter of `defaultExt` as wxFileSelector does.
  using Prompt::AskFileToSave;
  wxString AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt, const wxString& wildcard,
                         int* filterIndex) override;
  // wxDirSelector with the default style.
  wxString AskDirectory(wxWindow* parent, const wxString& message, const wxString& defaultPath) override;

  // The wxMessageBox style bits of an icon (0 for kPlain).
  static long IconStyle(PromptIcon icon);
};
