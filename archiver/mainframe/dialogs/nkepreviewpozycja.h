// NKEPreviewPozycja: "Pozycja", the full printed text of one sale line in a
// read-only, fixed-pitch view. Created for one line, shown once with
// ShowLine and destroyed by its caller; "Zamknij", Escape and the close box
// end it with the toolkit's cancel id.
#pragma once

#include "guidialogs.h"

class NKEPreviewPozycja : public PreviewPozycja {
 public:
  explicit NKEPreviewPozycja(wxWindow* parent);
  ~NKEPreviewPozycja() override;

  // Puts `text` into the view as it stands (one row per "\n", other
  // characters unchanged, no length limit) and shows the dialog modally;
  // returns when it is closed.
  void ShowLine(const wxString& text);
};
