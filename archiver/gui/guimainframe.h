// MainFrame: the generated base of the archiver's main window. It builds the
// whole window: the menu bar ("Plik" with "Konfiguracja" and "Zakończ",
// "Pomoc" with "O programie", each with its mnemonic: Alt+P, Alt+C; K, Z,
// O), the media panel (buttons,
// media tree, medium information) beside a three-page notebook ("Sprzedaż",
// "Dokumenty", "Raporty") in a splitter, and the status bar. It holds no
// logic: every user action is connected to a protected virtual handler
// whose body only skips the event, so an action the derived window does not
// take goes on as if nothing were bound (a command event to the parent
// windows, a close request to the toolkit's default closing).
//
// Bindings: 33 connections of 31 handlers, made with Connect at the end of
// the constructor in the order the handlers are declared below, and removed
// in the same order by the destructor before any window is destroyed. The
// frame's own events and the menu items are connected on the frame; a
// control's events on the control itself with the frame as the sink.
//
// Splitters: each of the three splitters gets a one-shot idle handler when
// it is created. Its first idle event (the window is laid out at its real
// size by then) places the sash (media splitter kMediaSash from the left, sales
// splitter 200 from the top, reports splitter in the middle) and removes the
// handler; later sash moves are left alone.
//
// Members: every window the constructor creates, in creation order; the
// frame owns them through the toolkit's parent-child ownership.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/splitter.h>
#include <wx/treebase.h>

#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxListCtrl;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxRadioBox;
class wxRichTextCtrl;
class wxScrolledWindow;
class wxSpinCtrl;
class wxStaticLine;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class wxTreeCtrl;

class MainFrame : public wxFrame {
 public:
  MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
            long style);
  ~MainFrame() override;

 protected:
  // The frame's own events and the menu items.
  virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
  virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
  virtual void OnIdle(wxIdleEvent& event) { event.Skip(); }
  virtual void OnMenuConfiguration(wxCommandEvent& event) { event.Skip(); }
  virtual void OnMenuQuit(wxCommandEvent& event) { event.Skip(); }
  virtual void OnMenuAbout(wxCommandEvent& event) { event.Skip(); }
  // Media panel.
  virtual void OnAddMedium(wxCommandEvent& event) { event.Skip(); }
  virtual void OnDeleteMedium(wxCommandEvent& event) { event.Skip(); }
  virtual void OnMediaTreeItemActivated(wxTreeEvent& event) { event.Skip(); }
  virtual void OnMediaTreeSelChanged(wxTreeEvent& event) { event.Skip(); }
  virtual void OnNotebookPageChanged(wxAuiNotebookEvent& event) { event.Skip(); }
  // Page "Sprzedaż".
  virtual void OnSearchKindSelected(wxCommandEvent& event) { event.Skip(); }
  virtual void OnUseDateRangeClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnSalesSplitterSashChanging(wxSplitterEvent& event) { event.Skip(); }
  virtual void OnGoodsSummaryColClick(wxListEvent& event) { event.Skip(); }
  virtual void OnRefreshGoodsSummary(wxCommandEvent& event) { event.Skip(); }
  virtual void OnReportGoodsSummary(wxCommandEvent& event) { event.Skip(); }
  virtual void OnSaleLineActivated(wxListEvent& event) { event.Skip(); }
  virtual void OnRefreshSaleLines(wxCommandEvent& event) { event.Skip(); }
  virtual void OnReportSaleLines(wxCommandEvent& event) { event.Skip(); }
  // Page "Dokumenty".
  virtual void OnFilterDocuments(wxCommandEvent& event) { event.Skip(); }
  virtual void OnUseDocumentDatesClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnDocumentActivated(wxListEvent& event) { event.Skip(); }
  virtual void OnShowDocument(wxCommandEvent& event) { event.Skip(); }
  virtual void OnReportDocuments(wxCommandEvent& event) { event.Skip(); }
  // Page "Raporty".
  virtual void OnReportRangeKindSelected(wxCommandEvent& event) { event.Skip(); }
  virtual void OnFilterReports(wxCommandEvent& event) { event.Skip(); }
  virtual void OnReportActivated(wxListEvent& event) { event.Skip(); }
  virtual void OnReportSelected(wxListEvent& event) { event.Skip(); }
  virtual void OnReportReports(wxCommandEvent& event) { event.Skip(); }
  virtual void OnPeriodicReport(wxCommandEvent& event) { event.Skip(); }

  // Where the media splitter's one-shot idle handler puts its sash: room for
  // the media tree's volume texts and the medium information.
  static constexpr int kMediaSash = 330;

  // One-shot idle handlers of the splitters (not virtual, not skipped).
  void OnMediaSplitterIdle(wxIdleEvent& event);
  void OnSalesSplitterIdle(wxIdleEvent& event);
  void OnReportsSplitterIdle(wxIdleEvent& event);

  wxMenuBar* m_menubar;
  wxMenu* m_menuFile;  // "Plik"
  wxMenu* m_menuHelp;  // "Pomoc"

  // Media panel and notebook pane.
  wxSplitterWindow* m_mediaSplitter;  // 1004
  wxPanel* m_mediaPanel;
  wxButton* m_addMediumButton;     // 1005 "Dodaj"
  wxButton* m_deleteMediumButton;  // 1006 Usuń
  wxTreeCtrl* m_mediaTree;         // 1007
  wxPanel* m_mediumInfoPanel;
  wxStaticText* m_mediumLabel;
  wxTextCtrl* m_mediumText;  // 1008
  wxStaticText* m_reportRangeLabel;
  wxTextCtrl* m_reportRangeText;  // 1009
  wxStaticText* m_dateRangeLabel;
  wxTextCtrl* m_dateRangeText;  // 1010
  wxStaticText* m_mediumStateLabel;
  wxTextCtrl* m_mediumStateText;  // 1011
  wxStaticText* m_importStateLabel;
  wxTextCtrl* m_importStateText;  // 1012
  wxPanel* m_notebookPane;
  wxAuiNotebook* m_notebook;  // 1013

  // Page "Sprzedaż".
  wxPanel* m_salesPage;           // 1014
  wxRadioBox* m_searchKindRadio;  // 1015
  wxStaticText* m_vatRateLabel;
  wxChoice* m_vatRateChoice;  // 1016
  wxStaticText* m_goodsFilterLabel;
  wxTextCtrl* m_goodsFilterText;  // 1017
  wxStaticText* m_goodsFilterHint;
  wxStaticText* m_salesDateFromLabel;
  wxDatePickerCtrl* m_salesDateFrom;  // 1018
  wxStaticText* m_salesDateToLabel;
  wxDatePickerCtrl* m_salesDateTo;      // 1019
  wxCheckBox* m_salesUseDatesCheck;     // 1020
  wxCheckBox* m_includeCancelledCheck;  // 1021
  wxStaticLine* m_salesLine;
  wxStaticText* m_goodsSummaryTitle;
  wxSplitterWindow* m_salesSplitter;  // 1022
  wxPanel* m_goodsPane;
  wxListCtrl* m_goodsList;         // 1023
  wxButton* m_refreshGoodsButton;  // 1024
  wxButton* m_reportGoodsButton;   // 1025
  wxPanel* m_saleLinesPane;
  wxStaticText* m_saleLinesTitle;
  wxListCtrl* m_saleLinesList;         // 1026
  wxButton* m_refreshSaleLinesButton;  // 1027
  wxButton* m_reportSaleLinesButton;   // 1028

  // Page "Dokumenty".
  wxPanel* m_documentsPage;  // 1029
  wxStaticText* m_documentKindLabel;
  wxChoice* m_documentKindChoice;  // 1030
  wxStaticText* m_documentMediumLabel;
  wxChoice* m_documentMediumChoice;   // 1031
  wxButton* m_filterDocumentsButton;  // 1032
  wxStaticText* m_documentDateFromLabel;
  wxDatePickerCtrl* m_documentDateFrom;  // 1033
  wxStaticText* m_documentDateToLabel;
  wxDatePickerCtrl* m_documentDateTo;   // 1034
  wxCheckBox* m_documentUseDatesCheck;  // 1035
  wxStaticLine* m_documentsLine;
  wxListCtrl* m_documentsList;        // 1036
  wxButton* m_showDocumentButton;     // 1037
  wxButton* m_reportDocumentsButton;  // 1038

  // Page "Raporty": filter.
  wxPanel* m_reportsPage;  // 1039
  wxStaticText* m_reportKindLabel;
  wxChoice* m_reportKindChoice;  // 1040
  wxRadioBox* m_rangeKindRadio;  // 1041
  wxStaticText* m_reportDateFromLabel;
  wxDatePickerCtrl* m_reportDateFrom;  // 1042
  wxStaticText* m_reportDateToLabel;
  wxDatePickerCtrl* m_reportDateTo;  // 1043
  wxStaticText* m_numberFromLabel;
  wxSpinCtrl* m_numberFromSpin;  // 1044
  wxStaticText* m_numberToLabel;
  wxSpinCtrl* m_numberToSpin;  // 1045
  wxStaticText* m_reportMediumLabel;
  wxChoice* m_reportMediumChoice;   // 1046
  wxButton* m_filterReportsButton;  // 1047
  // Page "Raporty": list and details.
  wxSplitterWindow* m_reportsSplitter;  // 1048
  wxPanel* m_reportsListPane;
  wxListCtrl* m_reportsList;         // 1049
  wxButton* m_reportReportsButton;   // 1050
  wxButton* m_periodicReportButton;  // 1051
  wxPanel* m_reportDetailPane;
  wxStaticText* m_detailDateLabel;
  wxTextCtrl* m_detailDateText;  // 1052
  wxStaticText* m_detailNumberLabel;
  wxTextCtrl* m_detailNumberText;  // 1053
  wxStaticText* m_detailMediumLabel;
  wxTextCtrl* m_detailMediumText;       // 1054
  wxNotebook* m_detailNotebook;         // 1055
  wxScrolledWindow* m_dailyReportPage;  // 1056 "Raport dobowy"
  wxStaticText* m_dailyRatesTitle;
  wxStaticText* m_dailyRateLabels[7];
  wxTextCtrl* m_dailyRateTexts[7];  // 1057 to 1063
  wxStaticText* m_receiptTitle;
  wxStaticText* m_invoiceTitle;
  wxStaticText* m_receiptLabels[10];
  wxTextCtrl* m_receiptTexts[10];  // 1064 to 1073
  wxStaticText* m_invoiceLabels[10];
  wxTextCtrl* m_invoiceTexts[10];  // 1074 to 1083
  wxStaticText* m_changeCountLabel;
  wxTextCtrl* m_changeCountText;  // 1084
  wxPanel* m_ramResetPage;        // 1085 "Zerowanie ram"
  wxStaticText* m_resetReasonLabel;
  wxTextCtrl* m_resetReasonText;  // 1086
  wxPanel* m_rateChangePage;      // 1087 "Zmiana stawek"
  wxStaticText* m_changedRatesTitle;
  wxStaticText* m_changedRateLabels[7];
  wxTextCtrl* m_changedRateTexts[7];  // 1088 to 1094
  wxPanel* m_choosePage;              // 1095 "Wybierz"
  wxStaticText* m_chooseLabel;
  wxScrolledWindow* m_reportTextPane;  // 1096, scrolls sideways
  wxRichTextCtrl* m_reportText;        // 1097

  wxStatusBar* m_statusBar;  // 1098

 private:
  // One connection: the window it is made on, the id it is restricted to
  // (a menu item's, else any), the event type and the handler.
  struct Binding {
    wxEvtHandler* source;
    int id;
    wxEventType type;
    wxObjectEventFunction handler;
  };
  std::vector<Binding> Bindings();

  void BuildMediaPanel();
  void BuildSalesPage();
  void BuildDocumentsPage();
  void BuildReportsPage();
  void BuildReportDetailPane();
  void BuildDailyReportPage();
  void ConnectHandlers();
  void DisconnectHandlers();
};
