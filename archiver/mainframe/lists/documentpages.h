// DocumentPages: pages "Dokumenty" and "Raporty" of the main window. It fills
// the documents list (1036) and the reports list (1049) from the archive for
// the register selected in the media tree, filtered by kind, volume, dates
// and (reports) daily-report numbers; keeps each list's rows and query in a
// DocumentListState owned by the main window; refills the two "Nośnik"
// choices; and shows the printed text of the selected report, its columns
// kept (never wrapped; scrolled sideways in a narrow pane). The main window
// forwards its handlers to the operations named after them.
//
// Every refresh first checks the range (date order, number order, the range
// against the register's volumes; see rangecheck.h). A refresh that stops
// before its query leaves its list and rows as they were; one refused at
// the question before loading more than kLargeListLimit documents leaves
// both empty. The lists are virtual: they draw the rows from the states'
// records, item i being row i, and hold nothing else. The frame is busy
// (listpages.h) while a query runs.
#pragma once

#include <wx/font.h>
#include <wx/scrolwin.h>

#include "listrows.h"
#include "liststate.h"
#include "listpages.h"

#include <vector>

class RowListCtrl;
class wxAuiNotebook;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxNotebook;
class wxRadioBox;
class wxRichTextCtrl;
class wxSpinCtrl;
class wxTextCtrl;

// The font of a report's printed text in the report details.
wxFont ReportDetailsFont();

class DocumentPages {
 public:
  // `documents` and `reports` (the main window's m_documentList and
  // m_reportList) outlive the object.
  DocumentPages(const ListPagesContext& context, DocumentListState& documents, DocumentListState& reports);

  // Once, when the window is built: the columns of both lists, the entries
  // of the two "Rodzaj" choices, the enabled states of the date pickers and
  // spin controls, and the empty report details.
  void Setup();
  void SetupLists();

  // The page's query and refill of its list; failures are told to the user.
  void RefreshDocumentList();
  void RefreshReportList();

  // Empty the list and release its rows (the rows of a medium deleted or
  // added); the reports list also empties the details.
  void ClearDocumentList();
  void ClearReportList();

  // Button "Filtruj" of page "Raporty": the list, then the details.
  void FilterReports();
  // The selection of the reports list changed (or its focus moved): the
  // details once the event that changed it is done. The list may select a
  // range of rows after the event it sends, and sends none for the rows a
  // range adds.
  void ReportSelectionChanged();
  // The details of the selected report: with exactly one row selected its
  // printed text; with none page "Wybierz" and empty fields.
  void ShowReportDetails();
  void ClearDailyReportPage();
  void ClearRamResetPage();
  void ClearRateChangePage();
  // Selects `page` of the report-details notebook, disabling every page
  // before it.
  void SelectDetailPage(wxWindow* page);

  // The "Nośnik" choice of the page shown (nothing on page "Sprzedaż"):
  // "<dowolny>" and the register's volumes.
  void RefreshMediumChoices();
  // Pickers and spin controls of page "Raporty" by the range kind.
  void UpdateReportRangeState();
  // Pickers of page "Dokumenty" by "Uwzględnij daty".
  void UpdateDocumentDatesState();

  // A node of the media tree activated: page "Dokumenty" with its volume
  // (when the node is a volume) and without dates or kind, then both lists.
  void ActivateNode(const NKEStorageVolDesc& node);

  // The selected rows of each list as indexes into the state's rows.
  wxArrayInt SelectedDocumentRows() const;
  wxArrayInt SelectedReportRows() const;

 private:
  Prompt& prompt() const { return *context_.prompt; }
  wxChoice* CurrentMediumChoice() const;
  // The report text as wide as the widest of `lines` (none: as the pane),
  // its pane scrolling sideways where it is narrower.
  void FitReportTextTo(const std::vector<ReportTextLine>& lines);
  // The report text control's margins beside its text, both together.
  static constexpr int kReportTextMargins = 24;
  // Scroll units of the text pane (5 pixels each) a sideways wheel step
  // moves it per line.
  static constexpr int kReportTextWheelUnits = 2;

  ListPagesContext context_;
  DocumentListState& documents_;
  DocumentListState& reports_;
  RecordRowSource<NKEStorageDocDesc> documentRows_;
  RecordRowSource<NKEStorageDocDesc> reportRows_;
  bool detailsPending_ = false;  // ReportSelectionChanged waits for its turn

  wxAuiNotebook* notebook_;
  wxWindow* documentsPage_;
  wxWindow* reportsPage_;
  // Page "Dokumenty".
  wxChoice* documentKind_;
  wxChoice* documentMedium_;
  wxDatePickerCtrl* documentDateFrom_;
  wxDatePickerCtrl* documentDateTo_;
  wxCheckBox* documentUseDates_;
  RowListCtrl* documentsList_;
  // Page "Raporty".
  wxChoice* reportKind_;
  wxRadioBox* rangeKind_;
  wxDatePickerCtrl* reportDateFrom_;
  wxDatePickerCtrl* reportDateTo_;
  wxSpinCtrl* numberFrom_;
  wxSpinCtrl* numberTo_;
  wxChoice* reportMedium_;
  RowListCtrl* reportsList_;
  wxTextCtrl* detailDate_;
  wxTextCtrl* detailNumber_;
  wxTextCtrl* detailMedium_;
  wxNotebook* detailNotebook_;
  wxWindow* choosePage_;
  wxRichTextCtrl* reportText_;
  wxScrolledWindow* reportTextPane_;
};
