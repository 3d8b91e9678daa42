// The generated main window with the list pages on it, as the main window
// wires them: its handlers forwarded to the page controllers, the prompt a
// recording double, and the selected tree node set by the test.
#pragma once

#include "guiids.h"
#include "guimainframe.h"
#include "listpageset.h"
#include "recording_prompt.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

// Subclasses the generated main window so the list pages run on it as the application wires them.
// The constructor builds a ListPageSet over this frame, the prompt, docTypes and a getter that
// returns `selected`, binds public references to the set's states and pages, then calls Setup.
// Each overridden handler forwards one window event to the documents or sales page. Tests assign
// `selected` directly; the getter reads it at each call, so a new value counts from the next
// handler on.
class ListsFrame : public MainFrame {
 public:
  // Members are built in declaration order: selected and docTypes exist before lists receives
  // them, and the references bind to lists' members only after lists is built; moving a field
  // above lists would hand it an unbuilt object.
  explicit ListsFrame(Prompt& prompt)
      : MainFrame(nullptr, ID_MAIN_FRAME, "Kolmaris", wxDefaultPosition, wxSize(848, 646),
                  wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
        lists(this, prompt, docTypes, [this] { return selected; }),
        documentList(lists.documentList),
        reportList(lists.reportList),
        salesQuery(lists.salesQuery),
        salesUseDates(lists.salesUseDates),
        documents(lists.documents),
        sales(lists.sales) {
    // Setup runs in the body, after every member, the references included, has been initialized.
    lists.Setup();
  }

  template <typename T>
  T* Control(int id) {
    return FindFrameControl<T>(this, id);
  }
  // Shows notebook page 0 "Sprzedaż", 1 "Dokumenty" or 2 "Raporty".
  void ShowPage(int page) { m_notebook->SetSelection(page); }

  NKEStorageVolDesc selected;  // the media tree's selection
  NKEDocTypes docTypes;
  ListPageSet lists;
  DocumentListState& documentList;
  DocumentListState& reportList;
  SalesQueryState& salesQuery;
  int& salesUseDates;
  DocumentPages& documents;
  SalesPage& sales;

 protected:
  void OnMediaTreeItemActivated(wxTreeEvent&) override { documents.ActivateNode(selected); }
  void OnNotebookPageChanged(wxAuiNotebookEvent&) override { documents.RefreshMediumChoices(); }
  void OnSearchKindSelected(wxCommandEvent&) override { sales.UpdateSalesFilterState(); }
  void OnUseDateRangeClicked(wxCommandEvent&) override { sales.UpdateSalesFilterState(); }
  void OnGoodsSummaryColClick(wxListEvent& event) override { sales.GoodsColumnClicked(event.GetColumn()); }
  void OnRefreshGoodsSummary(wxCommandEvent&) override { static_cast<void>(sales.QueryGoodsSummary()); }
  void OnSaleLineActivated(wxListEvent& event) override { sales.SaleLineActivated(event.GetIndex()); }
  void OnRefreshSaleLines(wxCommandEvent&) override { sales.RefreshSaleLines(); }
  void OnFilterDocuments(wxCommandEvent&) override { documents.RefreshDocumentList(); }
  void OnUseDocumentDatesClicked(wxCommandEvent&) override { documents.UpdateDocumentDatesState(); }
  void OnReportRangeKindSelected(wxCommandEvent&) override { documents.UpdateReportRangeState(); }
  void OnFilterReports(wxCommandEvent&) override { documents.FilterReports(); }
  void OnReportSelected(wxListEvent&) override { documents.ReportSelectionChanged(); }
};
