// Generated-style base of the periodic-report program's main dialog: it
// creates every control with its fixed id, lays them out with sizers and
// binds the control events with Connect to protected virtual handlers whose
// bodies only skip the event; the destructor disconnects them again. No
// logic: DunmarROMainDialog (reportapp/src/shell) overrides the handlers.
//
// Every label, choice entry, radio-box entry, button text and initial field
// text passes through the translation lookup (TR).
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Ids of the main dialog and its controls.
enum MainDialogId {
  kIdMainDialog = 1000,
  kIdDeviceChoice = 1001,
  kIdConnectionChoice = 1002,
  kIdSerialPanel = 1003,
  kIdPortChoice = 1004,
  kIdSpeedChoice = 1005,
  kIdBitsChoice = 1006,
  kIdParityChoice = 1007,
  kIdStopChoice = 1008,
  kIdFlowChoice = 1009,
  kIdTcpPanel = 1010,
  kIdIpText = 1011,
  kIdTcpPortText = 1012,
  kIdTcpPortSpin = 1013,
  kIdReadButton = 1014,
  kIdLoadButton = 1015,
  kIdRunReportButton = 1016,
  kIdReportKindRadio = 1017,
  kIdDetailedCheck = 1018,
  kIdDatesPanel = 1019,
  kIdDateFromPicker = 1020,
  kIdDateToPicker = 1021,
  kIdNumbersPanel = 1022,
  kIdNumberFromText = 1023,
  kIdNumberToText = 1024,
  kIdPreviewButton = 1025,
  kIdPrintButton = 1026,
  kIdSaveButton = 1027,
  kIdCloseButton = 1028,
  kIdVersionLabel = 1029,
};

class MainDialog : public wxDialog {
 public:
  // The dialog cannot change size: its minimum and maximum size are `size`,
  // or the size its controls need where that is larger.
  MainDialog(wxWindow* parent, wxWindowID id = kIdMainDialog, const wxString& title = wxEmptyString,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(670, 570),
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX);
  ~MainDialog() override;

 protected:
  wxBoxSizer* m_mainSizer;
  wxStaticText* m_deviceLabel;
  wxChoice* m_deviceChoice;
  wxStaticText* m_protocolLabel;
  wxTextCtrl* m_protocolText;
  wxStaticText* m_connectionLabel;
  wxChoice* m_connectionChoice;
  wxStaticText* m_parametersLabel;
  wxStaticText* m_serialLabel;
  wxPanel* m_serialPanel;
  wxStaticText* m_portLabel;
  wxStaticText* m_speedLabel;
  wxStaticText* m_bitsLabel;
  wxStaticText* m_parityLabel;
  wxStaticText* m_stopLabel;
  wxStaticText* m_flowLabel;
  wxChoice* m_portChoice;
  wxChoice* m_speedChoice;
  wxChoice* m_bitsChoice;
  wxChoice* m_parityChoice;
  wxChoice* m_stopChoice;
  wxChoice* m_flowChoice;
  wxStaticText* m_tcpLabel;
  wxPanel* m_tcpPanel;
  wxStaticText* m_ipLabel;
  wxTextCtrl* m_ipText;
  wxStaticText* m_tcpPortLabel;
  wxTextCtrl* m_tcpPortText;
  wxSpinButton* m_tcpPortSpin;
  wxStaticLine* m_line1;
  wxStaticText* m_step1Label;
  wxButton* m_readButton;
  wxStaticLine* m_line2;
  wxButton* m_loadButton;
  wxStaticLine* m_line3;
  wxPanel* m_reportPanel;
  wxStaticText* m_step2Label;
  wxButton* m_runReportButton;
  wxRadioBox* m_reportKindRadio;
  wxCheckBox* m_detailedCheck;
  wxPanel* m_datesPanel;
  wxStaticText* m_dateFromLabel;
  wxDatePickerCtrl* m_dateFromPicker;
  wxStaticText* m_dateToLabel;
  wxDatePickerCtrl* m_dateToPicker;
  wxPanel* m_numbersPanel;
  wxStaticText* m_numberFromLabel;
  wxTextCtrl* m_numberFromText;
  wxStaticText* m_numberToLabel;
  wxTextCtrl* m_numberToText;
  wxStaticLine* m_line4;
  wxPanel* m_outputPanel;
  wxStaticText* m_step3Label;
  wxButton* m_previewButton;
  wxButton* m_printButton;
  wxButton* m_saveButton;
  wxButton* m_closeButton;
  wxStaticText* m_versionLabel;

  // The dialog's own events.
  virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnSize(wxSizeEvent& event) { event.Skip(); }
  // Choice 1001, choice 1002.
  virtual void OnDeviceSelected(wxCommandEvent& event) { event.Skip(); }
  virtual void OnConnectionSelected(wxCommandEvent& event) { event.Skip(); }
  // Port field 1012 (text updated), spin button 1013.
  virtual void OnPortTextChanged(wxCommandEvent& event) { event.Skip(); }
  virtual void OnPortSpin(wxSpinEvent& event) { event.Skip(); }
  // Buttons 1014, 1015, 1016; radio box 1017.
  virtual void OnReadDeviceClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnLoadFileClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnRunReportClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnReportKindSelected(wxCommandEvent& event) { event.Skip(); }
  // Buttons 1025, 1026, 1027, 1028.
  virtual void OnPreviewClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnPrintClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnSaveToFileClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCloseClicked(wxCommandEvent& event) { event.Skip(); }
};
