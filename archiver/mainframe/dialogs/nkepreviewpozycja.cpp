// NKEPreviewPozycja (see nkepreviewpozycja.h).
#include "nkepreviewpozycja.h"

#include "guiids.h"
#include "uitext.h"

#include <wx/textctrl.h>

NKEPreviewPozycja::NKEPreviewPozycja(wxWindow* parent)
    : PreviewPozycja(parent, ID_SALE_LINE_VIEW, TR("Pozycja"), wxDefaultPosition, wxSize(477, 234),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {}

NKEPreviewPozycja::~NKEPreviewPozycja() = default;

void NKEPreviewPozycja::ShowLine(const wxString& text) {
  // ChangeValue fills the view without a text-change event. The result of ShowModal is dropped,
  // since every way out ends with the same cancel id.
  m_text->ChangeValue(text);
  ShowModal();
}
