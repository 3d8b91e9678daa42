// NKESposobRaportu: "Parametry raportu", where the user sends a report to a
// file, the printer or the view. Each button ends the dialog with its code;
// the view button works only when the caller allows it. The close box ends
// it with the toolkit's cancel id, which is not "Anuluj"'s code; Escape
// presses "Anuluj". Created
// for one question: the check box starts unticked every time.
#pragma once

#include "guidialogs.h"

class NKESposobRaportu : public SposobRaportu {
 public:
  static constexpr int kSaveToFile = 1000;  // "Zapis do pliku"
  static constexpr int kPrint = 1001;       // "Wydruk"
  static constexpr int kPreview = 1002;     // Podgląd
  static constexpr int kCancel = 4;         // "Anuluj"

  NKESposobRaportu(wxWindow* parent, bool allowPreview);

  // False when "Nie drukuj grafik i kodów kreskowych" is ticked. Read after
  // ShowModal has returned, before the dialog is destroyed.
  bool PrintGraphics() const;

 protected:
  void OnSaveToFileClicked(wxCommandEvent&) override { EndModal(kSaveToFile); }
  void OnPrintClicked(wxCommandEvent&) override { EndModal(kPrint); }
  void OnPreviewClicked(wxCommandEvent&) override { EndModal(kPreview); }
  void OnCancelClicked(wxCommandEvent&) override { EndModal(kCancel); }
};
