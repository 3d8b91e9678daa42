// The add monitor of the main window (see addprogress.h).
#include "addprogress.h"

#include "archivewrite.h"
#include "nkeprogressbar.h"
#include "nkestorage.h"
#include "prompt.h"

#include <wx/app.h>

namespace {

// The cause of an add the archive refused or could not store, and what the
// user can do, said after its code; empty for every other code (the add's
// messages, which follow, say what happened where). A busy archive has
// none: the add's message says why and what to do.
wxString FailureAdvice(int code) {
  struct Advice {
    int code;
    const wchar_t* text;
  };
  // One literal per text, so that grepping a text finds this line.
  // clang-format off
  static const Advice kAdvice[] = {
      {NKE_VOLUME_LOADED, L"Dane tego nośnika są już w archiwum. Aby je zastąpić, usuń nośnik i dodaj go ponownie."},
      {NKE_DISK_FULL, L"Brak miejsca na dysku. Zwolnij miejsce na dysku i dodaj nośnik ponownie."},
      {NKE_ARCHIVE_READ_ONLY, L"Plik bazy danych archiwum jest tylko do odczytu. Sprawdź uprawnienia do katalogu cache i jego plików, a potem dodaj nośnik ponownie."},
      {NKE_ARCHIVE_DAMAGED, L"Plik bazy danych archiwum jest uszkodzony, pusty lub go brak. Przywróć go z kopii zapasowej albo usuń kasę z archiwum i dodaj jej nośniki ponownie."},
  };
  // clang-format on
  if (code == NKE_ARCHIVE_READ_ONLY && !NKEStorage::CacheDirWritable())
    return wxString(
        L"Katalog archiwum jest tylko do odczytu. Sprawdź uprawnienia do katalogu cache, a potem dodaj nośnik ponownie.");
  for (const Advice& advice : kAdvice) {
    if (advice.code == code) return advice.text;
  }
  return wxString();
}

}  // namespace

NKEProgressAddMonitor::NKEProgressAddMonitor(wxWindow* parent, Prompt& prompt, std::function<bool()> closing)
    : parent_(parent), prompt_(prompt), closing_(std::move(closing)) {}

NKEProgressAddMonitor::~NKEProgressAddMonitor() { CloseDialog(); }

void NKEProgressAddMonitor::Started() {
  dialog_ = new NKEProgressBar(parent_);
  dialog_->SetStatus(StatusText(NKEAddProgress()));
  dialog_->Show();
  dialog_->Pulse();
  pulsed_ = std::chrono::steady_clock::now();
  wxTheApp->Yield(true);
}

void NKEProgressAddMonitor::Progress(const NKEAddProgress& progress) {
  if (dialog_ != nullptr) {
    dialog_->SetStatus(StatusText(progress));
    // An activity gauge: it moves once a second, however often the window
    // answers.
    const auto now = std::chrono::steady_clock::now();
    if (now - pulsed_ >= std::chrono::milliseconds(NKEStorage::kAddPollIntervalMs)) {
      dialog_->Pulse();
      pulsed_ = now;
    }
  }
  wxTheApp->Yield(true);
}

wxString NKEProgressAddMonitor::StatusText(const NKEAddProgress& progress) {
  if (progress.waiting) return nkewrite::WaitingText(progress.heldFile);
  if (progress.stopping) return wxString(L"Przerywanie dodawania nośnika...");
  if (progress.filesTotal == 0) return wxString(L"Sprawdzanie nośnika i archiwum...");
  return wxString::Format(wxString(L"Wczytywanie raportów dobowych: %d z %d..."), progress.filesDone,
                          progress.filesTotal);
}

bool NKEProgressAddMonitor::Cancelled() {
  return (dialog_ != nullptr && dialog_->IsCancelled()) || (closing_ && closing_());
}

void NKEProgressAddMonitor::Finished(const NKEAddOutcome& outcome) {
  CloseDialog();
  if (closing_ && closing_()) return;
  ShowOutcome(parent_, prompt_, outcome, note_);
}

void NKEProgressAddMonitor::CloseDialog() {
  if (dialog_ == nullptr) return;
  dialog_->Hide();
  dialog_->Destroy();
  dialog_ = nullptr;
}

void NKEProgressAddMonitor::ShowOutcome(wxWindow* parent, Prompt& prompt, const NKEAddOutcome& outcome,
                                        const wxString& note) {
  if (outcome.result == 0 && outcome.messages.empty()) return;
  // The box gives a failure's code once, in its first sentence: a message
  // of the add that ends with the same code says it without.
  const wxString codeTail = wxString::Format(" Kod: %d", outcome.result);
  wxString description;
  for (const wxString& message : outcome.messages) {
    wxString said = message;
    if (outcome.result != 0) said.EndsWith(codeTail, &said);
    description += said + "\n";
  }
  if (outcome.result != 0) {
    const wxString failed = wxString::Format(
        wxString::FromUTF8("Dodawanie nośnika zakończyło się niepowodzeniem - kod: %d. "), outcome.result);
    // An archive this user may not write, left with an interrupted add or
    // deletion: only a user who may write it can go on, by starting the
    // program.
    const wxString interrupted =
        outcome.result == NKE_ARCHIVE_READ_ONLY ? NKEStorage::InterruptedWriteText() : wxString();
    if (!interrupted.empty()) {
      prompt.ShowError(parent, failed + interrupted + (note.empty() ? wxString() : "\n" + note));
      return;
    }
    // Where the add's messages say what to do, the box says it only once.
    const wxString advice = outcome.adviceGiven ? wxString() : FailureAdvice(outcome.result);
    prompt.ShowError(parent, failed + (advice.empty() ? wxString() : advice + " ") +
                                 wxString::FromUTF8("Opis: ") + description + note);
  } else {
    // A partial volume is completed by an add of a copy whose files read.
    // One literal, so that grepping the text finds this line.
    // clang-format off
    const wxString advice = outcome.partial ? wxString(L"Nośnik ma status DANE CZĘŚCIOWE: aby uzupełnić brakujące dane, dodaj nieuszkodzoną kopię tego nośnika (na przykład prosto z urządzenia); archiwum wczyta z niej tylko pliki, których jeszcze nie ma.") : wxString();
    // clang-format on
    prompt.ShowWarning(
        parent, wxString::FromUTF8("Dodawanie nośnika zakończyło się z ostrzeżeniami. Opis: ") + description +
                    advice);
  }
}
