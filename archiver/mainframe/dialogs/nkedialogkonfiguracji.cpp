// NKEDialogKonfiguracji (see nkedialogkonfiguracji.h).
#include "nkedialogkonfiguracji.h"

#include "guiids.h"
#include "guiwindow.h"
#include "mediumselector.h"
#include "prompt.h"
#include "uitext.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textctrl.h>

NKEDialogKonfiguracji::NKEDialogKonfiguracji(wxWindow* parent, Prompt& prompt)
    : DialogKonfiguracji(parent, ID_CONFIG_DIALOG, TR("Konfiguracja"), wxDefaultPosition, wxSize(496, 139),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_prompt(prompt) {
  PressOnEnter(this, m_acceptButton);
}

wxString NKEDialogKonfiguracji::GetPath() const { return m_pathText->GetValue(); }

// The keyboard starts in the path field, whichever control the toolkit
// would pick first, so that Enter there presses "Zatwierdź".
void NKEDialogKonfiguracji::OnInitDialog(wxInitDialogEvent&) {
  // ChangeValue, unlike SetValue, sends no text-change event, so filling the field triggers no
  // handler.
  m_pathText->ChangeValue(m_path);
  m_pathText->SetFocus();
}

void NKEDialogKonfiguracji::OnBrowseClicked(wxCommandEvent&) {
  // The selector starts in what the field holds now, even an edit not yet accepted, not in m_path.
  const wxString dir = AskMediumDirectory(m_prompt, this, m_pathText->GetValue());
  // Cancelling the selector leaves the field as the user typed it.
  if (dir.empty()) return;
  m_pathText->ChangeValue(dir);
}

void NKEDialogKonfiguracji::OnAcceptClicked(wxCommandEvent&) {
  const wxString path = m_pathText->GetValue();
  // Only a non-empty path naming an existing directory ends the dialog. A missing directory, or a
  // path to a file, keeps it open with the error.
  if (!path.empty() && wxDirExists(path)) {
    EndModal(kAccepted);
    return;
  }
  m_prompt.ShowError(this, wxString::FromUTF8("Wskazana ścieżka nie istnieje"));
}

bool NKEDialogKonfiguracji::EditDefaultPath(wxWindow* parent, Prompt& prompt, wxConfigBase* config,
                                            wxString& defaultPath) {
  // The dialog is created on the heap and released with Destroy. GetPath is read before Destroy,
  // while the controls still exist.
  NKEDialogKonfiguracji* dialog = new NKEDialogKonfiguracji(parent, prompt);
  dialog->m_path = defaultPath;
  const bool accepted = dialog->ShowModal() == kAccepted;
  if (accepted) {
    defaultPath = dialog->GetPath();
    if (config != nullptr) {
      // The path is written only when the user accepts. A failed flush is only logged: defaultPath
      // has already changed in memory and the result stays true.
      config->Write("/CONFIG/DEFAULTPATH", defaultPath);
      if (!config->Flush()) wxLogWarning("CONFIG: the configuration file could not be written");
    }
  }
  dialog->Destroy();
  return accepted;
}
