// DocumentPages: pages "Dokumenty" and "Raporty" of the main window. It fills
// the documents list (1036) and the reports list (1049) from the archive for
// the register selected in the media tree, filtered by kind, volume, dates
// and (reports) daily-report numbers; keeps each list's rows and query in a
// DocumentListState owned by the main window; refills the two "Nośnik"
// choices; and shows the printed text of the selected report. The main
// window forwards its handlers to the operations named after them.
//
// Every refresh first checks the range (date order, number order, the range
// against the register's volumes; see rangecheck.h). A refresh that stops
// before its query leaves its list and rows as they were; one refused at
// the question before loading more than kLargeListLimit documents leaves
// both empty. Lists are frozen while they are refilled.
#pragma once

#include "liststate.h"
#include "listpages.h"

class wxAuiNotebook;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxListCtrl;
class wxNotebook;
class wxRadioBox;
class wxRichTextCtrl;
class wxSpinCtrl;
class wxTextCtrl;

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

  // Button "Filtruj" of page "Raporty": the list, then the details.
  void FilterReports();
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
  // "<Dowolny>" and the register's volumes.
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

  ListPagesContext context_;
  DocumentListState& documents_;
  DocumentListState& reports_;

  wxAuiNotebook* notebook_;
  wxWindow* documentsPage_;
  wxWindow* reportsPage_;
  // Page "Dokumenty".
  wxChoice* documentKind_;
  wxChoice* documentMedium_;
  wxDatePickerCtrl* documentDateFrom_;
  wxDatePickerCtrl* documentDateTo_;
  wxCheckBox* documentUseDates_;
  wxListCtrl* documentsList_;
  // Page "Raporty".
  wxChoice* reportKind_;
  wxRadioBox* rangeKind_;
  wxDatePickerCtrl* reportDateFrom_;
  wxDatePickerCtrl* reportDateTo_;
  wxSpinCtrl* numberFrom_;
  wxSpinCtrl* numberTo_;
  wxChoice* reportMedium_;
  wxListCtrl* reportsList_;
  wxTextCtrl* detailDate_;
  wxTextCtrl* detailNumber_;
  wxTextCtrl* detailMedium_;
  wxNotebook* detailNotebook_;
  wxWindow* choosePage_;
  wxRichTextCtrl* reportText_;
};
