// The generated bases of the archiver's dialogs. Each creates its controls
// with their fixed ids (guiids.h), lays them out, makes itself at least as
// large as its content needs (the size it is given is a minimum), centres
// itself, and connects its events to protected virtual handlers whose body
// only skips the event; the destructor removes the same connections. The
// hand-written NKE classes derive from them and override the handlers.
//
//   AboutMain           "O programie": logo, title, version, key fingerprints
//   DialogKonfiguracji  "Konfiguracja": the default medium directory
//   NosnikDialog        "Sprawdź nośnik": where is the medium of a volume
//   ProgressBar         "Wykonywanie...": pulsing gauge and "Przerwij"
//   PreviewPozycja      "Pozycja": the printed text of one sale line
//   SposobRaportu       "Parametry raportu": file, printer or view
//   ShowDocument        "Podgląd dokumentu": the fields and the view area
//
// Members are every control in creation order; each dialog owns them
// through the toolkit's parent-child ownership.
#pragma once

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

class AboutMain : public wxDialog {
 public:
  AboutMain(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
            long style);
  ~AboutMain() override;

 protected:
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnCloseClicked(wxCommandEvent& event) { event.Skip(); }

  wxStaticBitmap* m_logo;      // 1107, empty until the derived dialog fills it
  wxStaticText* m_titleLabel;  // 14 points
  wxStaticText* m_versionLabel;
  wxStaticLine* m_line;
  wxTextCtrl* m_description;  // 1108, multi-line, read-only
  wxButton* m_closeButton;    // 1109 "Zamknij"
};

class DialogKonfiguracji : public wxDialog {
 public:
  DialogKonfiguracji(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style);
  ~DialogKonfiguracji() override;

 protected:
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnBrowseClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnAcceptClicked(wxCommandEvent& event) { event.Skip(); }

  wxStaticText* m_pathLabel;
  wxTextCtrl* m_pathText;    // 1122
  wxButton* m_browseButton;  // 1123 "Wybierz"
  wxButton* m_acceptButton;  // 1124 Zatwierdź
  wxButton* m_cancelButton;  // the toolkit's cancel id: "Anuluj" ends the dialog with it
};

class NosnikDialog : public wxDialog {
 public:
  NosnikDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style);
  ~NosnikDialog() override;

 protected:
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnChangePathClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnRetryClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCancelClicked(wxCommandEvent& event) { event.Skip(); }

  wxStaticText* m_messageLabel;
  wxButton* m_changePathButton;  // 1100 Zmień ścieżkę
  wxButton* m_retryButton;       // 1101 Ponów próbę
  wxButton* m_cancelButton;      // 1102 "Anuluj" (not the toolkit's cancel id)
};

class ProgressBar : public wxDialog {
 public:
  ProgressBar(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
  ~ProgressBar() override;

 protected:
  virtual void OnAbortClicked(wxCommandEvent& event) { event.Skip(); }

  wxGauge* m_gauge;         // 1104, range 100
  wxButton* m_abortButton;  // 1105 "Przerwij"
};

// Binds nothing: its only button carries the toolkit's cancel id, so the
// button, Escape and the close box all end it with that id.
class PreviewPozycja : public wxDialog {
 public:
  PreviewPozycja(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style);

 protected:
  wxTextCtrl* m_text;       // 1132, multi-line, read-only, fixed pitch
  wxButton* m_closeButton;  // the toolkit's cancel id, "Zamknij"
};

class SposobRaportu : public wxDialog {
 public:
  SposobRaportu(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);
  ~SposobRaportu() override;

 protected:
  virtual void OnSaveToFileClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnPrintClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnPreviewClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCancelClicked(wxCommandEvent& event) { event.Skip(); }

  wxButton* m_saveButton;     // 1117 "Zapis do pliku"
  wxButton* m_printButton;    // 1118 "Wydruk"
  wxButton* m_previewButton;  // 1119 Podgląd, disabled when created
  wxButton* m_cancelButton;   // 1120 "Anuluj" (not the toolkit's cancel id)
  wxCheckBox* m_noGraphicsCheck;
};

class ShowDocument : public wxDialog {
 public:
  ShowDocument(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style);
  ~ShowDocument() override;

 protected:
  virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnCloseClicked(wxCommandEvent& event) { event.Skip(); }

  wxBoxSizer* m_mainSizer;
  wxStaticText* m_dateLabel;
  wxTextCtrl* m_dateText;  // 1111
  wxStaticText* m_volumeLabel;
  wxTextCtrl* m_volumeText;  // 1112
  wxStaticText* m_uniqueNumberLabel;
  wxTextCtrl* m_uniqueNumberText;  // 1113
  wxStaticText* m_kindLabel;
  wxTextCtrl* m_kindText;   // 1114
  wxBoxSizer* m_viewSizer;  // empty; the derived view puts its document view here
  wxButton* m_closeButton;  // 1115 "Zamknij"
};
