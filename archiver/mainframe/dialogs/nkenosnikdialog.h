// NKENosnikDialog: "Sprawdź nośnik", shown while the medium of a volume is
// not where the archive expects it. Its owner puts the message in, then
// shows it modally; each of the three buttons ends it with its own code.
// It has no close box; Escape presses "Anuluj".
#pragma once

#include "guidialogs.h"

class NKENosnikDialog : public NosnikDialog {
 public:
  static constexpr int kChangePath = 10000;  // Zmień ścieżkę
  static constexpr int kRetry = 10001;       // Ponów próbę
  static constexpr int kCancel = 16;         // "Anuluj"

  explicit NKENosnikDialog(wxWindow* parent);

  // Shows `message` as plain text (paths from outside: no mnemonics, no
  // format), wrapped to the label's width, then lays the dialog out again,
  // as large as the message needs, centred.
  void SetMessage(const wxString& message);

 protected:
  // Consumed: the toolkit's own initialisation does not run.
  void OnInitDialog(wxInitDialogEvent&) override {}
  void OnChangePathClicked(wxCommandEvent&) override { EndModal(kChangePath); }
  void OnRetryClicked(wxCommandEvent&) override { EndModal(kRetry); }
  void OnCancelClicked(wxCommandEvent&) override { EndModal(kCancel); }
};
