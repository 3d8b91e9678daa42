// NKESposobRaportu (see nkesposobraportu.h).
#include "nkesposobraportu.h"

#include "guiids.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/button.h>
#include <wx/checkbox.h>

NKESposobRaportu::NKESposobRaportu(wxWindow* parent, bool allowPreview)
    : SposobRaportu(parent, ID_REPORT_OPTIONS, TR("Parametry raportu"), wxDefaultPosition, wxSize(424, 119),
                    wxDEFAULT_DIALOG_STYLE) {
  // The button is only ever enabled here; when allowPreview is false it stays as the base dialog
  // built it.
  if (allowPreview) m_previewButton->Enable(true);
  PressOnEscape(this, m_cancelButton);
}

// The value is inverted because the check box asks not to print. Unticked, its starting state,
// means graphics are printed.
bool NKESposobRaportu::PrintGraphics() const { return !m_noGraphicsCheck->IsChecked(); }
