// NKEDialogKonfiguracji: "Konfiguracja", where the user sets the default
// medium directory, the directory in which the medium file selectors
// start. The owner sets m_path, shows the dialog and, when it ends with
// kAccepted, reads GetPath. "Zatwierdź" (also Enter in the path field)
// accepts only a directory that exists; "Anuluj" and the close box end it
// with the toolkit's cancel id.
// The file selector and the error box go through the Prompt it is given.
#pragma once

#include "guidialogs.h"

#include <wx/string.h>

class Prompt;
class wxConfigBase;

class NKEDialogKonfiguracji : public DialogKonfiguracji {
 public:
  static constexpr int kAccepted = 4;

  // `prompt` must outlive the dialog.
  NKEDialogKonfiguracji(wxWindow* parent, Prompt& prompt);

  // The text of the path field (not m_path): what the user accepted.
  wxString GetPath() const;

  // The main window's "Konfiguracja" command: shows the dialog for
  // `defaultPath`; when the user accepts, `defaultPath` becomes the chosen
  // directory, which is written to `config` (may be null: nothing stored)
  // as "/CONFIG/DEFAULTPATH" and flushed to its file. Any other end changes
  // nothing. True when the user accepted.
  static bool EditDefaultPath(wxWindow* parent, Prompt& prompt, wxConfigBase* config, wxString& defaultPath);

  // The directory shown when the dialog opens; set before ShowModal.
  wxString m_path;

 protected:
  // Puts m_path into the field; consumed, so the toolkit's own
  // initialisation (which would transfer no data anyway) does not run.
  void OnInitDialog(wxInitDialogEvent&) override;
  // A selector for a medium data file, starting in the field's directory;
  // the chosen file's directory replaces the field.
  void OnBrowseClicked(wxCommandEvent&) override;
  // Ends with kAccepted when the field names an existing directory;
  // otherwise "Wskazana ścieżka nie istnieje" and the dialog stays open.
  void OnAcceptClicked(wxCommandEvent&) override;

 private:
  Prompt& m_prompt;
};
