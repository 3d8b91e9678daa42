// MainFrame: the three notebook pages ("Sprzedaż", "Dokumenty", "Raporty")
// with their splitters' one-shot idle handlers (see guimainframe.h). Each
// item is added with its proportion, flags and border; where GTK's sizers
// refuse a combination of flags (an alignment that a box sizer ignores, or
// one that wxEXPAND overrides) the item keeps the flags that take effect.
//
// Each page is a vertical box: its filter rows, then its lists. A filter
// row is a wrap sizer of groups (a label with its control, or a control
// alone) that stay whole: where the page is narrower than a row, the row
// goes on on a further line, so every control of a page is on the page at
// any width its notebook allows. The rows are the page box's own items,
// which tells them the page's width before it shares out the height.
#include "guimainframe.h"

#include "guibuild.h"
#include "guiids.h"
#include "guilayout.h"
#include "rowlistctrl.h"
#include "uitext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>

namespace {

constexpr int kSalesSash = 200;
constexpr int kSalesMinPane = 100;
constexpr int kReportsSash = 0;  // the middle of the splitter
constexpr double kReportsSashGravity = 0.3;
constexpr int kMaxReportNumber = 20000000;
// A list asks for no more width than this (it scrolls its columns), and
// for the height of its header and of its scroll bar (GTK refuses a
// shorter one).
const wxSize kListMin(100, 56);
constexpr int kHintPointSize = 7;
const wxColour kGoodsTitleColour(255, 255, 159);
const wxColour kSaleLinesTitleColour(176, 255, 176);
const wxSize kNumberSpinMin(90, -1);
// Room for a goods name and its wildcards.
const wxSize kGoodsFilterMin(200, -1);
const wxSize kRateFieldMin(50, -1);
const wxSize kAmountFieldMin(90, -1);
const wxSize kCountFieldMin(60, -1);
const wxSize kChangeCountFieldMin(80, -1);

// The flat look of the report-kind notebook exists only on some platforms.
#ifdef wxNB_FLAT
constexpr long kDetailNotebookStyle = wxNB_FLAT;
#else
constexpr long kDetailNotebookStyle = 0;
#endif

const char* const kRateLetters[kRateCount] = {"A", "B", "C", "D", "E", "F", "G"};

wxDatePickerCtrl* NewDatePicker(wxWindow* parent, wxWindowID id) {
  return new wxDatePickerCtrl(parent, id, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize, wxDP_DROPDOWN);
}

// An empty choice; selecting item 0 of it has no effect until it is filled.
wxChoice* NewEmptyChoice(wxWindow* parent, wxWindowID id) {
  wxChoice* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  choice->SetSelection(0);
  return choice;
}

// A list of the pages: virtual (rowlistctrl.h), its rows drawn from the
// records the main window holds.
wxListCtrl* NewList(wxWindow* parent, wxWindowID id, long extraStyle) {
  wxListCtrl* list =
      new RowListCtrl(parent, id, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxBORDER_STATIC | extraStyle);
  list->SetMinSize(kListMin);
  return list;
}

wxSpinCtrl* NewNumberSpin(wxWindow* parent, wxWindowID id) {
  wxSpinCtrl* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, kMaxReportNumber, 1);
  SetDesignMinSize(spin, kNumberSpinMin);
  return spin;
}

// A field of the report details: created empty with its design width.
wxTextCtrl* NewDetailField(wxWindow* parent, wxWindowID id, long style, const wxSize& designMin) {
  wxTextCtrl* field = NewField(parent, id, style);
  if (designMin != wxDefaultSize) SetDesignMinSize(field, designMin);
  return field;
}

// A label and the control `make` then creates (after the label: the tab
// order), side by side and centred on each other, added to `row` as one
// item that stays whole on a line; `labelBorder` and `controlBorder` lie
// around each.
template <typename Make>
auto AddLabelled(wxSizer* row, wxWindow* parent, const wxString& text, wxStaticText** label, int labelBorder,
                 Make make, int controlBorder) -> decltype(make()) {
  wxBoxSizer* group = new wxBoxSizer(wxHORIZONTAL);
  *label = AddLabel(group, parent, text, wxALIGN_CENTER_VERTICAL | wxALL, labelBorder);
  auto* control = make();
  group->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, controlBorder);
  row->Add(group, 0, wxALIGN_CENTER_VERTICAL, 0);
  return control;
}

}  // namespace

void MainFrame::BuildSalesPage() {
  wxPanel* page = m_salesPage =
      new wxPanel(m_notebook, ID_SALES_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* pageBox = new wxBoxSizer(wxVERTICAL);

  // The search rows, each wrapping onto further lines on a narrow page:
  // the search kind, the VAT rate and the goods-name filter; the dates and
  // the two check boxes.
  wxWrapSizer* kindRow = NewWrapRow();
  const wxString searchKinds[] = {TR(L"Sprzedaż w stawce VAT"), TR("Stawki VAT dla towaru")};
  m_searchKindRadio = new wxRadioBox(page, ID_SEARCH_KIND, TR("Rodzaj wyszukiwania"), wxDefaultPosition,
                                     wxDefaultSize, WXSIZEOF(searchKinds), searchKinds, 1, wxRA_SPECIFY_COLS);
  m_searchKindRadio->SetSelection(0);
  kindRow->Add(m_searchKindRadio, 0, wxALL, 2);
  m_vatRateChoice = AddLabelled(
      kindRow, page, TR("Stawka VAT"), &m_vatRateLabel, 2,
      [&] {
        wxString rates[kRateCount];
        for (int i = 0; i < kRateCount; ++i) rates[i] = TR(kRateLetters[i]);
        wxChoice* choice =
            new wxChoice(page, ID_VAT_RATE, wxDefaultPosition, wxDefaultSize, kRateCount, rates, 0);
        choice->SetSelection(0);
        return choice;
      },
      5);
  wxBoxSizer* filterGroup = new wxBoxSizer(wxHORIZONTAL);
  m_goodsFilterLabel = AddLabel(filterGroup, page, TR("Filtr towaru"), wxALIGN_CENTER_VERTICAL | wxALL, 2);
  wxBoxSizer* filterBox = new wxBoxSizer(wxVERTICAL);
  m_goodsFilterText = NewField(page, ID_GOODS_FILTER, 0);
  SetDesignMinSize(m_goodsFilterText, kGoodsFilterMin);
  filterBox->Add(m_goodsFilterText, 0, wxEXPAND | wxALL, 1);
  m_goodsFilterHint = NewLabel(page, TR(L"Znak % zast. ciąg znaków, '_' zast. 1 znak"));
  m_goodsFilterHint->SetFont(wxFont(kHintPointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                    wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  filterBox->Add(m_goodsFilterHint, 0, wxALL, 1);
  filterGroup->Add(filterBox, 0, wxALIGN_CENTER_VERTICAL, 0);
  kindRow->Add(filterGroup, 0, wxALIGN_CENTER_VERTICAL, 0);
  pageBox->Add(kindRow, 0, wxEXPAND, 0);

  wxWrapSizer* datesRow = NewWrapRow();
  m_salesDateFrom = AddLabelled(
      datesRow, page, TR(L"Data początkowa"), &m_salesDateFromLabel, 2,
      [&] { return NewDatePicker(page, ID_SALES_DATE_FROM); }, 2);
  m_salesDateTo = AddLabelled(
      datesRow, page, TR(L"Data końcowa"), &m_salesDateToLabel, 2,
      [&] { return NewDatePicker(page, ID_SALES_DATE_TO); }, 2);
  m_salesUseDatesCheck = new wxCheckBox(page, ID_SALES_USE_DATES, TR(L"Użyj zakresu dat"));
  datesRow->Add(m_salesUseDatesCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  m_includeCancelledCheck = new wxCheckBox(page, ID_INCLUDE_CANCELLED, TR(L"Uwzględnij dokumenty anulowane"));
  datesRow->Add(m_includeCancelledCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  pageBox->Add(datesRow, 0, wxEXPAND, 0);

  m_salesLine = new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  pageBox->Add(m_salesLine, 0, wxEXPAND | wxALL, 2);
  m_goodsSummaryTitle = NewLabel(page, TR(L"Zestawienie towarów w stawkach"), wxALIGN_CENTRE);
  m_goodsSummaryTitle->SetBackgroundColour(kGoodsTitleColour);
  pageBox->Add(m_goodsSummaryTitle, 0, wxEXPAND | wxALL, 1);

  m_salesSplitter =
      new wxSplitterWindow(page, ID_SALES_SPLITTER, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH);
  m_salesSplitter->SetMinimumPaneSize(kSalesMinPane);
  m_salesSplitter->Connect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnSalesSplitterIdle), nullptr, this);

  m_goodsPane = new wxPanel(m_salesSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxBORDER_NONE);
  wxBoxSizer* goodsBox = new wxBoxSizer(wxVERTICAL);
  m_goodsList = NewList(m_goodsPane, ID_GOODS_LIST, 0);
  goodsBox->Add(m_goodsList, 1, wxEXPAND | wxALL, 0);
  wxBoxSizer* goodsButtons = new wxBoxSizer(wxHORIZONTAL);
  m_refreshGoodsButton = new wxButton(m_goodsPane, ID_REFRESH_GOODS, TR(L"Uaktualnij listę"));
  goodsButtons->Add(m_refreshGoodsButton, 0, wxALL, 1);
  AddStretch(goodsButtons);
  m_reportGoodsButton = new wxButton(m_goodsPane, ID_REPORT_GOODS, TR("Raportuj"));
  goodsButtons->Add(m_reportGoodsButton, 0, wxALL, 1);
  goodsBox->Add(goodsButtons, 0, wxEXPAND, 5);
  SetPanelSizer(m_goodsPane, goodsBox);

  m_saleLinesPane = new wxPanel(m_salesSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
  wxBoxSizer* linesBox = new wxBoxSizer(wxVERTICAL);
  m_saleLinesTitle = NewLabel(m_saleLinesPane, TR(L"Zestawienie pozycji sprzedaży"), wxALIGN_CENTRE);
  m_saleLinesTitle->SetBackgroundColour(kSaleLinesTitleColour);
  // Expanded across the pane, its text centred by its own style.
  linesBox->Add(m_saleLinesTitle, 0, wxEXPAND | wxALL, 1);
  m_saleLinesList = NewList(m_saleLinesPane, ID_SALE_LINES_LIST, wxLC_NO_SORT_HEADER);
  m_saleLinesList->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                  wxFONTWEIGHT_NORMAL, false, wxEmptyString));
  linesBox->Add(m_saleLinesList, 1, wxEXPAND | wxALL, 0);
  wxBoxSizer* linesButtons = new wxBoxSizer(wxHORIZONTAL);
  m_refreshSaleLinesButton = new wxButton(m_saleLinesPane, ID_REFRESH_SALE_LINES, TR(L"Uaktualnij listę"));
  linesButtons->Add(m_refreshSaleLinesButton, 0, wxALL, 1);
  AddStretch(linesButtons);
  m_reportSaleLinesButton = new wxButton(m_saleLinesPane, ID_REPORT_SALE_LINES, TR("Raportuj"));
  // At the right end through the stretch before it.
  linesButtons->Add(m_reportSaleLinesButton, 0, wxALL, 1);
  linesBox->Add(linesButtons, 0, wxEXPAND, 1);
  SetPanelSizer(m_saleLinesPane, linesBox);

  m_salesSplitter->SplitHorizontally(m_goodsPane, m_saleLinesPane, kSalesSash);
  pageBox->Add(m_salesSplitter, 1, wxEXPAND, 0);

  SetPanelSizer(page, pageBox);
  m_notebook->AddPage(page, TR(L"Sprzedaż"), true);
}

void MainFrame::BuildDocumentsPage() {
  wxPanel* page = m_documentsPage =
      new wxPanel(m_notebook, ID_DOCUMENTS_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* pageBox = new wxBoxSizer(wxVERTICAL);

  // The filter rows, each wrapping onto further lines on a narrow page:
  // kind, medium and "Filtruj"; the dates and whether they apply.
  wxWrapSizer* kindRow = NewWrapRow();
  m_documentKindChoice = AddLabelled(
      kindRow, page, TR("Rodzaj"), &m_documentKindLabel, 5,
      [&] { return NewEmptyChoice(page, ID_DOCUMENT_KIND); }, 2);
  m_documentMediumChoice = AddLabelled(
      kindRow, page, TR(L"Nośnik"), &m_documentMediumLabel, 5,
      [&] { return NewEmptyChoice(page, ID_DOCUMENT_MEDIUM); }, 2);
  m_filterDocumentsButton = new wxButton(page, ID_FILTER_DOCUMENTS, TR("Filtruj"));
  kindRow->Add(m_filterDocumentsButton, 0, wxALL, 2);
  pageBox->Add(kindRow, 0, wxEXPAND, 0);

  wxWrapSizer* datesRow = NewWrapRow();
  m_documentDateFrom = AddLabelled(
      datesRow, page, TR("Data od:"), &m_documentDateFromLabel, 5,
      [&] { return NewDatePicker(page, ID_DOCUMENT_DATE_FROM); }, 2);
  m_documentDateTo = AddLabelled(
      datesRow, page, TR("Data do:"), &m_documentDateToLabel, 5,
      [&] { return NewDatePicker(page, ID_DOCUMENT_DATE_TO); }, 2);
  m_documentUseDatesCheck = new wxCheckBox(page, ID_DOCUMENT_USE_DATES, TR(L"Uwzględnij daty"));
  datesRow->Add(m_documentUseDatesCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pageBox->Add(datesRow, 0, wxEXPAND, 0);

  m_documentsLine = new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  pageBox->Add(m_documentsLine, 0, wxEXPAND | wxALL, 2);
  m_documentsList = NewList(page, ID_DOCUMENTS_LIST, 0);
  pageBox->Add(m_documentsList, 1, wxEXPAND | wxALL, 0);

  wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  m_showDocumentButton = new wxButton(page, ID_SHOW_DOCUMENT, TR(L"Pokaż dokument"));
  buttonRow->Add(m_showDocumentButton, 0, wxALL, 2);
  AddStretch(buttonRow);
  m_reportDocumentsButton = new wxButton(page, ID_REPORT_DOCUMENTS, TR("Raportuj"));
  buttonRow->Add(m_reportDocumentsButton, 0, wxALL, 2);
  pageBox->Add(buttonRow, 0, wxEXPAND, 0);

  SetPanelSizer(page, pageBox);
  m_notebook->AddPage(page, TR("Dokumenty"), false);
}

void MainFrame::BuildReportsPage() {
  wxPanel* page = m_reportsPage =
      new wxPanel(m_notebook, ID_REPORTS_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* pageBox = new wxBoxSizer(wxVERTICAL);

  // The filter rows, each wrapping onto further lines on a narrow page:
  // kind and range kind; the dates; the numbers; medium and "Filtruj".
  wxWrapSizer* kindRow = NewWrapRow();
  m_reportKindChoice = AddLabelled(
      kindRow, page, TR("Rodzaj"), &m_reportKindLabel, 5,
      [&] { return NewEmptyChoice(page, ID_REPORT_KIND); }, 2);
  const wxString rangeKinds[] = {TR(L"Bez dat/numerów"), TR(L"Według dat"), TR(L"Według numerów")};
  m_rangeKindRadio = new wxRadioBox(page, ID_RANGE_KIND, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    WXSIZEOF(rangeKinds), rangeKinds, 3, wxRA_SPECIFY_COLS);
  m_rangeKindRadio->SetSelection(0);
  kindRow->Add(m_rangeKindRadio, 0, wxALL, 0);
  pageBox->Add(kindRow, 0, wxEXPAND, 0);

  wxWrapSizer* datesRow = NewWrapRow();
  m_reportDateFrom = AddLabelled(
      datesRow, page, TR("Od daty"), &m_reportDateFromLabel, 5,
      [&] { return NewDatePicker(page, ID_REPORT_DATE_FROM); }, 2);
  m_reportDateTo = AddLabelled(
      datesRow, page, TR("Do daty"), &m_reportDateToLabel, 5,
      [&] { return NewDatePicker(page, ID_REPORT_DATE_TO); }, 2);
  pageBox->Add(datesRow, 0, wxEXPAND, 0);

  wxWrapSizer* numbersRow = NewWrapRow();
  m_numberFromSpin = AddLabelled(
      numbersRow, page, TR("Od numeru"), &m_numberFromLabel, 5,
      [&] { return NewNumberSpin(page, ID_NUMBER_FROM); }, 2);
  m_numberToSpin = AddLabelled(
      numbersRow, page, TR("Do numeru"), &m_numberToLabel, 5,
      [&] { return NewNumberSpin(page, ID_NUMBER_TO); }, 2);
  pageBox->Add(numbersRow, 0, wxEXPAND, 0);

  wxWrapSizer* mediumRow = NewWrapRow();
  m_reportMediumChoice = AddLabelled(
      mediumRow, page, TR(L"Nośnik"), &m_reportMediumLabel, 5,
      [&] { return NewEmptyChoice(page, ID_REPORT_MEDIUM); }, 2);
  m_filterReportsButton = new wxButton(page, ID_FILTER_REPORTS, TR("Filtruj"));
  mediumRow->Add(m_filterReportsButton, 0, wxALL, 2);
  pageBox->Add(mediumRow, 0, wxEXPAND, 0);

  m_reportsSplitter =
      new wxSplitterWindow(page, ID_REPORTS_SPLITTER, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH);
  m_reportsSplitter->SetSashGravity(kReportsSashGravity);
  m_reportsSplitter->Connect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnReportsSplitterIdle), nullptr, this);

  m_reportsListPane =
      new wxPanel(m_reportsSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* listBox = new wxBoxSizer(wxVERTICAL);
  m_reportsList = NewList(m_reportsListPane, ID_REPORTS_LIST, wxLC_NO_SORT_HEADER);
  listBox->Add(m_reportsList, 1, wxEXPAND | wxALL, 0);
  wxBoxSizer* listButtons = new wxBoxSizer(wxHORIZONTAL);
  m_reportReportsButton = new wxButton(m_reportsListPane, ID_REPORT_REPORTS, TR("Raportuj"));
  listButtons->Add(m_reportReportsButton, 0, wxALL, 2);
  AddStretch(listButtons);
  m_periodicReportButton = new wxButton(m_reportsListPane, ID_PERIODIC_REPORT, TR("Raport okresowy"));
  listButtons->Add(m_periodicReportButton, 0, wxALL, 2);
  listBox->Add(listButtons, 0, wxEXPAND, 5);
  SetPanelSizer(m_reportsListPane, listBox);

  BuildReportDetailPane();

  m_reportsSplitter->SplitVertically(m_reportsListPane, m_reportDetailPane, kReportsSash);
  pageBox->Add(m_reportsSplitter, 1, wxEXPAND, 0);

  SetPanelSizer(page, pageBox);
  m_notebook->AddPage(page, TR("Raporty"), false);
}

// The detail pane: header fields and the report-kind notebook, both hidden
// until the main window shows them, above the report's printed text. Shown,
// the notebook's four tabs need about 480 pixels of width under GTK (less
// and GTK complains); the pane is narrower than that while the reports page
// is at its narrowest, so whoever shows the notebook keeps the pane wide
// enough.
void MainFrame::BuildReportDetailPane() {
  wxPanel* pane = m_reportDetailPane =
      new wxPanel(m_reportsSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* paneBox = new wxBoxSizer(wxVERTICAL);

  wxFlexGridSizer* headerGrid = NewGrid(3, 2);
  headerGrid->AddGrowableCol(1);
  m_detailDateLabel = AddLabel(headerGrid, pane, TR("Data dokumentu"), wxALL, 5);
  m_detailDateText = NewField(pane, ID_DETAIL_DATE, wxTE_READONLY);
  headerGrid->Add(m_detailDateText, 0, wxEXPAND | wxALL, 2);
  m_detailNumberLabel = AddLabel(headerGrid, pane, TR("Numer dokumentu"), wxALL, 5);
  m_detailNumberText = NewField(pane, ID_DETAIL_NUMBER, wxTE_READONLY);
  headerGrid->Add(m_detailNumberText, 0, wxALL, 2);
  m_detailMediumLabel = AddLabel(headerGrid, pane, TR(L"Nośnik"), wxALL, 5);
  m_detailMediumText = NewField(pane, ID_DETAIL_MEDIUM, wxTE_READONLY);
  headerGrid->Add(m_detailMediumText, 0, wxALL, 2);
  for (wxWindow* w :
       {static_cast<wxWindow*>(m_detailDateLabel), static_cast<wxWindow*>(m_detailDateText),
        static_cast<wxWindow*>(m_detailNumberLabel), static_cast<wxWindow*>(m_detailNumberText),
        static_cast<wxWindow*>(m_detailMediumLabel), static_cast<wxWindow*>(m_detailMediumText)}) {
    w->Hide();
  }
  paneBox->Add(headerGrid, 0, wxEXPAND, 5);

  m_detailNotebook =
      new wxNotebook(pane, ID_DETAIL_NOTEBOOK, wxDefaultPosition, wxDefaultSize, kDetailNotebookStyle);
  BuildDailyReportPage();

  m_ramResetPage =
      new wxPanel(m_detailNotebook, ID_RAM_RESET_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxFlexGridSizer* resetGrid = NewGrid(1, 2);
  m_resetReasonLabel =
      AddLabel(resetGrid, m_ramResetPage, TR(L"Powód zerowania"), wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_resetReasonText = NewField(m_ramResetPage, ID_RESET_REASON, 0);
  resetGrid->Add(m_resetReasonText, 0, wxALL, 5);
  SetNotebookPageSizer(m_ramResetPage, resetGrid);
  m_detailNotebook->AddPage(m_ramResetPage, TR("Zerowanie ram"), false);

  m_rateChangePage =
      new wxPanel(m_detailNotebook, ID_RATE_CHANGE_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxFlexGridSizer* changeGrid = NewGrid(2, 1);
  changeGrid->AddGrowableCol(0);
  m_changedRatesTitle =
      AddLabel(changeGrid, m_rateChangePage, TR("Stawki podatku VAT"), wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
  wxFlexGridSizer* changedRates = NewGrid(3, 6);
  for (int row = 0; row < 3; ++row) changedRates->AddGrowableRow(row);
  for (int i = 0; i < kRateCount; ++i) {
    m_changedRateLabels[i] = AddLabel(changedRates, m_rateChangePage, TR(kRateLetters[i]), wxALL, 5);
    m_changedRateTexts[i] =
        NewDetailField(m_rateChangePage, ID_CHANGED_RATE_A + i, wxTE_READONLY | wxTE_RIGHT, kRateFieldMin);
    changedRates->Add(m_changedRateTexts[i], 0, wxALL, 2);
  }
  changeGrid->Add(changedRates, 1, wxALIGN_CENTER_HORIZONTAL, 5);
  SetNotebookPageSizer(m_rateChangePage, changeGrid);
  m_detailNotebook->AddPage(m_rateChangePage, TR("Zmiana stawek"), false);

  m_choosePage =
      new wxPanel(m_detailNotebook, ID_CHOOSE_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* chooseBox = new wxBoxSizer(wxVERTICAL);
  AddStretch(chooseBox);
  m_chooseLabel =
      AddLabel(chooseBox, m_choosePage, TR(L"Wybierz pozycję"), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  AddStretch(chooseBox);
  SetNotebookPageSizer(m_choosePage, chooseBox);
  m_detailNotebook->AddPage(m_choosePage, TR("Wybierz"), false);

  m_detailNotebook->Hide();
  paneBox->Add(m_detailNotebook, 1, wxEXPAND | wxALL, 0);

  // The text pane scrolls sideways (only): a printout wider than the pane
  // keeps its columns, the text control as wide as its widest line.
  m_reportTextPane = new wxScrolledWindow(pane, ID_REPORT_TEXT_PANE, wxDefaultPosition, wxDefaultSize,
                                          wxTAB_TRAVERSAL | wxHSCROLL);
  m_reportTextPane->SetScrollRate(5, 0);
  wxBoxSizer* textBox = new wxBoxSizer(wxVERTICAL);
  m_reportText =
      new wxRichTextCtrl(m_reportTextPane, ID_REPORT_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxRE_READONLY | wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS);
  textBox->Add(m_reportText, 1, wxEXPAND | wxALL, 0);
  m_reportTextPane->SetSizer(textBox);
  paneBox->Add(m_reportTextPane, 1, wxEXPAND | wxALL, 1);

  SetPanelSizer(pane, paneBox);
}

// Page "Raport dobowy" of the report details: the day's VAT rates, the
// receipt and invoice totalizers and the count of database changes.
void MainFrame::BuildDailyReportPage() {
  wxScrolledWindow* page = m_dailyReportPage = new wxScrolledWindow(
      m_detailNotebook, ID_DAILY_REPORT_PAGE, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
  page->SetScrollRate(5, 5);
  wxFlexGridSizer* pageGrid = NewGrid(4, 1);
  pageGrid->AddGrowableCol(0);

  m_dailyRatesTitle =
      AddLabel(pageGrid, page, TR("Stawki podatku VAT"), wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
  wxFlexGridSizer* ratesGrid = NewGrid(2, 8);
  for (int i = 0; i < kRateCount; ++i) {
    m_dailyRateLabels[i] = AddLabel(ratesGrid, page, TR(kRateLetters[i]), wxALL, 5);
    m_dailyRateTexts[i] =
        NewDetailField(page, ID_DAILY_RATE_A + i, wxTE_READONLY | wxTE_RIGHT, kRateFieldMin);
    ratesGrid->Add(m_dailyRateTexts[i], 0, wxALL, 1);
  }
  AddStretch(ratesGrid);
  AddStretch(ratesGrid);
  pageGrid->Add(ratesGrid, 1, wxALIGN_CENTER_HORIZONTAL, 5);

  wxFlexGridSizer* totalsGrid = NewGrid(2, 2);
  m_receiptTitle =
      AddLabel(totalsGrid, page, TR(L"Totalizery paragonów"), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_invoiceTitle = AddLabel(totalsGrid, page, TR("Totalizery faktur"), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // One totalizer grid: the rates A to G, then the cancelled amount, the
  // document count and the cancelled count. Only the first rate label of
  // the receipt grid is centred vertically, as the other rate labels are not.
  const wxString extraLabels[] = {TR("Kw.Anul."), TR("Il.Dok."), TR("Il.Anul.")};
  const wxSize extraMins[] = {kAmountFieldMin, kCountFieldMin, kCountFieldMin};
  const auto buildTotals = [&](wxStaticText** labels, wxTextCtrl** texts, wxWindowID firstId, bool receipts) {
    wxFlexGridSizer* grid = NewGrid(kTotalizerRows, 2);
    for (int row = 0; row < kTotalizerRows; ++row) {
      const bool rate = row < kRateCount;
      labels[row] = NewLabel(page, rate ? TR(kRateLetters[row]) : extraLabels[row - kRateCount]);
      int flags = wxALIGN_RIGHT | wxALL;
      if (!rate || (receipts && row == 0)) flags |= wxALIGN_CENTER_VERTICAL;
      grid->Add(labels[row], 0, flags, rate ? 5 : 2);
      texts[row] = NewDetailField(page, firstId + row, wxTE_RIGHT,
                                  rate ? kAmountFieldMin : extraMins[row - kRateCount]);
      grid->Add(texts[row], 0, wxALL, 1);
    }
    totalsGrid->Add(grid, 1, wxEXPAND, 5);
  };
  buildTotals(m_receiptLabels, m_receiptTexts, ID_RECEIPT_TOTAL_A, true);
  buildTotals(m_invoiceLabels, m_invoiceTexts, ID_INVOICE_TOTAL_A, false);
  pageGrid->Add(totalsGrid, 1, wxALIGN_CENTER_HORIZONTAL, 5);

  wxFlexGridSizer* changesGrid = NewGrid(1, 2);
  m_changeCountLabel = AddLabel(changesGrid, page, TR(L"Ilość zmian w bazie"), wxALL, 5);
  m_changeCountText = NewDetailField(page, ID_CHANGE_COUNT, wxTE_RIGHT, kChangeCountFieldMin);
  changesGrid->Add(m_changeCountText, 0, wxALL, 1);
  pageGrid->Add(changesGrid, 1, wxALIGN_CENTER_HORIZONTAL, 5);

  SetNotebookPageSizer(page, pageGrid);
  m_detailNotebook->AddPage(page, TR("Raport dobowy"), true);
}

void MainFrame::OnSalesSplitterIdle(wxIdleEvent&) {
  m_salesSplitter->SetSashPosition(kSalesSash, true);
  m_salesSplitter->Disconnect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnSalesSplitterIdle), nullptr, this);
}

void MainFrame::OnReportsSplitterIdle(wxIdleEvent&) {
  m_reportsSplitter->SetSashPosition(kReportsSash, true);
  m_reportsSplitter->Disconnect(wxEVT_IDLE, wxIdleEventHandler(MainFrame::OnReportsSplitterIdle), nullptr,
                                this);
}
