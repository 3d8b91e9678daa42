// The progress window of a device read: shown without being modal while the
// device's worker runs; the read cycle sets the gauge once per poll and
// reads `m_cancelled`, which the button "Anuluj" sets. The window stays
// until the read is over: a close request (the close box that a window
// manager may offer whatever the style asks) and Escape are clicks of
// "Anuluj".
#pragma once

#include "progressdlg.h"

class DunmarROProgressDlg : public ProgressDlg {
 public:
  // Title "Postęp" (through the message catalogue), 502 x 101, caption only.
  explicit DunmarROProgressDlg(wxWindow* parent);

  int m_cancelled = 0;  // 1 once "Anuluj" was pressed

 protected:
  void OnCancelClicked(wxCommandEvent& event) override;
};
