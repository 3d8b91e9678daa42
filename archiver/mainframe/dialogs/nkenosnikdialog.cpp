// NKENosnikDialog (see nkenosnikdialog.h).
#include "nkenosnikdialog.h"

#include "guiids.h"
#include "guilayout.h"
#include "guiwindow.h"
#include "uitext.h"

#include <wx/stattext.h>

NKENosnikDialog::NKENosnikDialog(wxWindow* parent)
    : NosnikDialog(parent, ID_MEDIUM_DIALOG, TR(L"Sprawdź nośnik"), wxDefaultPosition, wxSize(335, 180),
                   wxCAPTION) {
  PressOnEscape(this, m_cancelButton);
}

void NKENosnikDialog::SetMessage(const wxString& message) {
  m_messageLabel->SetLabelText(message);
  // The message is wrapped at the label's present width before the relayout, so a long path breaks
  // into lines instead of setting the dialog's width by itself.
  m_messageLabel->Wrap(m_messageLabel->GetSize().x);
  Layout();
  GrowToBestSize(this);
  Centre(wxBOTH);
}
