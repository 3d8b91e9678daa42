// NKEProgressBar: "Wykonywanie...", shown without a modal loop while a
// medium is imported. The import reports no progress, so the owner pulses
// the gauge between its polls. "Przerwij" (or Escape) only records the
// request (cancelled: false -> true, never back); the owner reads it, stops
// the import and then hides and destroys the window.
//
// A close request (the close box, a window manager's close) is refused as
// long as it can be: closing would hide the window, and with it the only
// way to stop the import, while the import goes on. It does not count as
// "Przerwij".
#pragma once

#include "guidialogs.h"

class NKEProgressBar : public ProgressBar {
 public:
  explicit NKEProgressBar(wxWindow* parent);

  // Moves the gauge's activity indicator one step.
  void Pulse();
  bool IsCancelled() const { return m_cancelled; }

 protected:
  void OnAbortClicked(wxCommandEvent&) override { m_cancelled = true; }

 private:
  void OnCloseRequest(wxCloseEvent& event);

  bool m_cancelled = false;
};
