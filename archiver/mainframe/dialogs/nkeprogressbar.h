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
//
// Above the gauge a line says what is being done or waited for (SetStatus;
// empty and taking no room until it is first set). The window keeps its
// width and grows to the lines of the text.
#pragma once

#include "guidialogs.h"

class wxStaticText;

class NKEProgressBar : public ProgressBar {
 public:
  explicit NKEProgressBar(wxWindow* parent);

  // Moves the gauge's activity indicator one step.
  void Pulse();
  bool IsCancelled() const { return m_cancelled; }
  // What is being done; nothing changes when it is the text shown.
  void SetStatus(const wxString& text);
  // Whether "Przerwij" (and Escape) can be pressed now.
  void AllowAbort(bool allow);
  const wxString& GetStatus() const { return m_statusText; }

 protected:
  void OnAbortClicked(wxCommandEvent&) override { m_cancelled = true; }

 private:
  void OnCloseRequest(wxCloseEvent& event);

  bool m_cancelled = false;
  wxStaticText* m_status = nullptr;
  wxString m_statusText;
};
