// Prompt: everything a window asks or tells the user, behind one interface.
// Windows hold a Prompt& handed to them and never call the toolkit's boxes or
// selectors themselves; the programs pass GuiPrompt (common/gui), which shows
// the real boxes, and tests pass a recording double that answers from a
// script (tests/support/recording_prompt.h). GTK's file chooser cannot be
// answered by the toolkit's test hooks, so this is also how window tests
// choose files.
//
// Every call names its parent window, which may be null (a box without a
// parent, as the fatal start-up boxes and the failed print preview are).
// Caption and icon are the caller's: the windows use "Błąd", "Pytanie",
// "Ostrzeżenie/Pytanie", "Ostrzeżenie", "Informacja", "Podgląd" and
// "Błąd krytyczny", some through the translation lookup and some not, with
// an icon that does not always follow the caption. The helpers at the end
// give the common pairs. All calls are modal and run on the GUI thread.
#pragma once

#include <wx/string.h>

class wxWindow;

// The icon of a box. kPlain gives no icon style, so the toolkit adds its
// default (the information icon for an OK box).
enum class PromptIcon { kPlain, kInformation, kWarning, kError, kQuestion };

// The button of a question that Enter presses. A question whose Yes deletes
// data takes kNo, so that a hurried Enter keeps the data.
enum class PromptDefault { kYes, kNo };

class Prompt {
 public:
  virtual ~Prompt() = default;

  // A question with the buttons Yes and No, `defaultButton` taking Enter;
  // true only for Yes (closing the box any other way is No).
  [[nodiscard]] virtual bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption,
                                      PromptIcon icon, PromptDefault defaultButton) = 0;
  // The same with Yes as the default button.
  [[nodiscard]] bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption,
                              PromptIcon icon) {
    return AskYesNo(parent, message, caption, icon, PromptDefault::kYes);
  }

  // A notice with an OK button.
  virtual void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) = 0;

  // A file selector for an existing file. `message` is its title;
  // `wildcard` in the toolkit's form ("Pliki danych (*.dat)|*.dat"). The
  // chosen path, or empty when the user cancelled.
  [[nodiscard]] virtual wxString AskFileToOpen(wxWindow* parent, const wxString& message,
                                               const wxString& defaultDir, const wxString& defaultFile,
                                               const wxString& defaultExt, const wxString& wildcard) = 0;

  // A file selector for a file to write; the selector itself asks before an
  // existing file is chosen. The chosen path, or empty when cancelled;
  // `filterIndex` (when not null) gets the index of the wildcard's filter
  // the user chose (0 for the first), whose type a name typed without an
  // extension is meant to have.
  [[nodiscard]] virtual wxString AskFileToSave(wxWindow* parent, const wxString& message,
                                               const wxString& defaultDir, const wxString& defaultFile,
                                               const wxString& defaultExt, const wxString& wildcard,
                                               int* filterIndex) = 0;
  [[nodiscard]] wxString AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                       const wxString& defaultFile, const wxString& defaultExt,
                                       const wxString& wildcard) {
    return AskFileToSave(parent, message, defaultDir, defaultFile, defaultExt, wildcard, nullptr);
  }

  // A directory selector starting in `defaultPath`. The chosen directory,
  // or empty when cancelled.
  [[nodiscard]] virtual wxString AskDirectory(wxWindow* parent, const wxString& message,
                                              const wxString& defaultPath) = 0;

  // The common boxes, with their captions as they stand (no translation):
  // "Pytanie" Yes/No with the question icon (AskToDelete: the same with No
  // as the default button, for a question whose Yes deletes data);
  // "Błąd", "Ostrzeżenie" and "Informacja" OK boxes with the error,
  // warning and information icons.
  [[nodiscard]] bool AskQuestion(wxWindow* parent, const wxString& message) {
    return AskYesNo(parent, message, wxString::FromUTF8("Pytanie"), PromptIcon::kQuestion,
                    PromptDefault::kYes);
  }
  [[nodiscard]] bool AskToDelete(wxWindow* parent, const wxString& message) {
    return AskYesNo(parent, message, wxString::FromUTF8("Pytanie"), PromptIcon::kQuestion,
                    PromptDefault::kNo);
  }
  void ShowError(wxWindow* parent, const wxString& message) {
    Tell(parent, message, wxString::FromUTF8("Błąd"), PromptIcon::kError);
  }
  void ShowWarning(wxWindow* parent, const wxString& message) {
    Tell(parent, message, wxString::FromUTF8("Ostrzeżenie"), PromptIcon::kWarning);
  }
  void ShowInformation(wxWindow* parent, const wxString& message) {
    Tell(parent, message, wxString::FromUTF8("Informacja"), PromptIcon::kInformation);
  }
};
