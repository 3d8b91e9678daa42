// GuiPrompt: the toolkit's boxes and selectors behind the Prompt interface.
#include "guiprompt.h"

#include "uitext.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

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
  return box.ShowModal() == wxID_YES;
}

void GuiPrompt::Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) {
  (void)wxMessageBox(message, caption, wxOK | IconStyle(icon), parent);
}

wxString GuiPrompt::AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                  const wxString& defaultFile, const wxString& defaultExt,
                                  const wxString& wildcard) {
  return wxFileSelector(message, defaultDir, defaultFile, defaultExt, wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
}

wxString GuiPrompt::AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                  const wxString& defaultFile, const wxString& defaultExt,
                                  const wxString& wildcard) {
  return wxFileSelector(message, defaultDir, defaultFile, defaultExt, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent);
}

wxString GuiPrompt::AskDirectory(wxWindow* parent, const wxString& message, const wxString& defaultPath) {
  return wxDirSelector(message, defaultPath, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
}
