// Pages "Dokumenty" and "Raporty" (see documentpages.h).
#include "documentpages.h"

#include "guiids.h"
#include "archivedamage.h"
#include "listrows.h"
#include "nkestorage.h"
#include "rangecheck.h"
#include "uitext.h"

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Range kinds of radio box 1041.
constexpr int kRangeDates = 1;
// Any other radio selection, such as 0, enables neither range in UpdateReportRangeState and
// filters by neither in RefreshReportList.
constexpr int kRangeNumbers = 2;

// Rows of the report-details pages: daily report 1057 to 1084, RAM reset
// 1086, rate change 1088 to 1094.
constexpr int kDailyReportFieldCount = ID_CHANGE_COUNT - ID_DAILY_RATE_A + 1;

// The first entry of the "Rodzaj" and "Nośnik" choices, "any": written one
// way in every choice.
wxString AnyChoiceText() { return wxString("<dowolny>"); }

// It clears `count` text controls with consecutive ids starting at firstId, so each detail page's
// fields must have contiguous ids. For example, ClearRateChangePage clears kRateCount ids from
// ID_CHANGED_RATE_A.
void ClearTexts(wxWindow* frame, int firstId, int count) {
  for (int id = firstId; id < firstId + count; ++id) FindFrameControl<wxTextCtrl>(frame, id)->Clear();
}

void AddColumn(wxListCtrl* list, const wxString& heading, wxListColumnFormat format, int width) {
  list->AppendColumn(heading, format, width);
}

// Any non-zero `cancelled` marks a row as cancelled, in both lists.
bool IsCancelled(const NKEStorageDocDesc& row) { return row.cancelled != 0; }

}  // namespace

// Each row source reads the state's rows vector and builds cell text on demand. The lambdas copy
// the docTypes pointer from the context, not the context itself.
DocumentPages::DocumentPages(const ListPagesContext& context, DocumentListState& documents,
                             DocumentListState& reports)
    : context_(context),
      documents_(documents),
      reports_(reports),
      documentRows_(
          documents.rows,
          [types = context.docTypes](const NKEStorageDocDesc& row, long column) {
            return DocumentCellText(*types, row, column);
          },
          IsCancelled),
      reportRows_(
          reports.rows,
          [types = context.docTypes](const NKEStorageDocDesc& row, long column) {
            return ReportCellText(*types, row, column);
          },
          IsCancelled) {
  // All four context members must be set: each is dereferenced below or in later calls.
  assert(context_.frame && context_.prompt && context_.docTypes && context_.selectedVolume);
  wxWindow* frame = context_.frame;
  notebook_ = FindFrameControl<wxAuiNotebook>(frame, ID_NOTEBOOK);
  documentsPage_ = FindFrameControl<wxWindow>(frame, ID_DOCUMENTS_PAGE);
  reportsPage_ = FindFrameControl<wxWindow>(frame, ID_REPORTS_PAGE);
  documentKind_ = FindFrameControl<wxChoice>(frame, ID_DOCUMENT_KIND);
  documentMedium_ = FindFrameControl<wxChoice>(frame, ID_DOCUMENT_MEDIUM);
  documentDateFrom_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_DOCUMENT_DATE_FROM);
  documentDateTo_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_DOCUMENT_DATE_TO);
  documentUseDates_ = FindFrameControl<wxCheckBox>(frame, ID_DOCUMENT_USE_DATES);
  documentsList_ = FindFrameControl<RowListCtrl>(frame, ID_DOCUMENTS_LIST);
  // The list is given the address of documentRows_, a member of this object, and draws its rows
  // through it.
  documentsList_->SetRowSource(&documentRows_);
  reportKind_ = FindFrameControl<wxChoice>(frame, ID_REPORT_KIND);
  rangeKind_ = FindFrameControl<wxRadioBox>(frame, ID_RANGE_KIND);
  reportDateFrom_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_REPORT_DATE_FROM);
  reportDateTo_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_REPORT_DATE_TO);
  numberFrom_ = FindFrameControl<wxSpinCtrl>(frame, ID_NUMBER_FROM);
  numberTo_ = FindFrameControl<wxSpinCtrl>(frame, ID_NUMBER_TO);
  reportMedium_ = FindFrameControl<wxChoice>(frame, ID_REPORT_MEDIUM);
  reportsList_ = FindFrameControl<RowListCtrl>(frame, ID_REPORTS_LIST);
  reportsList_->SetRowSource(&reportRows_);
  detailDate_ = FindFrameControl<wxTextCtrl>(frame, ID_DETAIL_DATE);
  detailNumber_ = FindFrameControl<wxTextCtrl>(frame, ID_DETAIL_NUMBER);
  detailMedium_ = FindFrameControl<wxTextCtrl>(frame, ID_DETAIL_MEDIUM);
  detailNotebook_ = FindFrameControl<wxNotebook>(frame, ID_DETAIL_NOTEBOOK);
  choosePage_ = FindFrameControl<wxWindow>(frame, ID_CHOOSE_PAGE);
  reportText_ = FindFrameControl<wxRichTextCtrl>(frame, ID_REPORT_TEXT);
  reportTextPane_ = FindFrameControl<wxScrolledWindow>(frame, ID_REPORT_TEXT_PANE);
  // The text control scrolls only up and down: a sideways turn of the
  // wheel over it scrolls its pane.
  reportText_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    // Vertical wheel turns go on to the control's own scrolling.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_HORIZONTAL) {
      event.Skip();
      return;
    }
    int x = 0;
    int y = 0;
    reportTextPane_->GetViewStart(&x, &y);
    // The step is kReportTextWheelUnits scroll units per wheel line. Rotation above 0 moves right,
    // otherwise left, and the start never goes below 0. For example, a start of 2 with a larger
    // step to the left gives 0.
    const int step = kReportTextWheelUnits * event.GetLinesPerAction();
    // wxDefaultCoord leaves the vertical position unchanged.
    reportTextPane_->Scroll(std::max(0, x + (event.GetWheelRotation() > 0 ? step : -step)), wxDefaultCoord);
  });
  // Page "Wybierz" holds only a label, so the panel itself would take the
  // keyboard focus when it is selected, and the main notebook would follow
  // the focus to page "Raporty".
  choosePage_->SetCanFocus(false);
}

void DocumentPages::Setup() {
  // Columns and choices come first; then the date and number controls are enabled to match the
  // check box and radio box, and the empty selection shows page "Wybierz".
  SetupLists();
  UpdateDocumentDatesState();
  UpdateReportRangeState();
  ShowReportDetails();
}

void DocumentPages::SetupLists() {
  AddColumn(documentsList_, TR("Data"), wxLIST_FORMAT_LEFT, 135);
  AddColumn(documentsList_, TR("Rodzaj"), wxLIST_FORMAT_LEFT, 165);
  AddColumn(documentsList_, TR("Nr"), wxLIST_FORMAT_LEFT, 70);
  AddColumn(documentsList_, TR(L"Nośnik"), wxLIST_FORMAT_LEFT, 65);

  AddColumn(reportsList_, TR("Data"), wxLIST_FORMAT_LEFT, 135);
  AddColumn(reportsList_, TR("Rodzaj"), wxLIST_FORMAT_LEFT, 210);
  AddColumn(reportsList_, TR("Nr"), wxLIST_FORMAT_LEFT, 60);
  AddColumn(reportsList_, TR(L"Nośnik"), wxLIST_FORMAT_LEFT, 65);
  AddColumn(reportsList_, TR("Waluta"), wxLIST_FORMAT_LEFT, 65);

  documentKind_->Clear();
  documentKind_->Append(AnyChoiceText());
  // Index 0 is "any", and the names follow in the order docTypes gives them.
  documentKind_->Append(context_.docTypes->GetTypeNames());
  documentKind_->SetSelection(0);
  reportKind_->Clear();
  reportKind_->Append(AnyChoiceText());
  reportKind_->Append(context_.docTypes->GetSubtypeNames());
  reportKind_->SetSelection(0);
}

void DocumentPages::RefreshDocumentList() {
  wxWindow* parent = context_.frame;
  const NKEStorageVolDesc node = context_.selectedVolume();
  // An empty unique number means no register is selected; nothing is queried.
  if (node.uniqnum.empty()) {
    prompt().ShowInformation(parent, wxString::FromUTF8("Wskaż kasę poprzez wybór nośnika"));
    return;
  }
  const bool useDates = documentUseDates_->GetValue();
  if (useDates &&
      !CheckDateOrder(documentDateFrom_->GetValue(), documentDateTo_->GetValue(), prompt(), parent))
    return;

  documents_.dateFrom = documentDateFrom_->GetValue();
  documents_.dateTo = documentDateTo_->GetValue();
  RangeCheck range;
  range.dateFrom = documents_.dateFrom;
  range.dateTo = documents_.dateTo;
  range.useDates = useDates;
  // CheckRangeAgainstVolumes may change the dates. They are kept in the state even when it stops
  // the refresh, but the pickers show them only when it goes on.
  const bool go = CheckRangeAgainstVolumes(node.uniqnum, range, documents_.complete, prompt(), parent);
  documents_.dateFrom = range.dateFrom;
  documents_.dateTo = range.dateTo;
  if (!go) return;
  documentDateFrom_->SetValue(documents_.dateFrom);
  documentDateTo_->SetValue(documents_.dateTo);

  // The list is emptied (and its rows let go) before the query, so the old
  // rows and the new ones are never held together.
  ClearDocumentList();
  documents_.uniqnum = node.uniqnum;
  documents_.kind = context_.docTypes->GetTypeId(documentKind_->GetStringSelection());
  documents_.useDates = useDates;
  documents_.volumeid = VolumeFromChoiceText(documentMedium_->GetStringSelection());

  int count = 0;
  int code = NKE_OK;
  {
    // Each busy object lives only for its query's block, so it has ended before any message box
    // that follows.
    ListBusy busy(parent, context_.prompt->TakeShown());
    std::vector<NKEStorageDocDesc> scratch;
    // This first query, with its flag true, fills a scratch vector that is dropped. Only its count
    // is used, to decide whether to ask about a large list.
    code = NKEStorage::GetDocumentList(documents_.uniqnum, documents_.dateFrom, documents_.dateTo,
                                       documents_.useDates, documents_.kind, documents_.volumeid, true,
                                       &scratch, &count);
  }
  // A failure is reported but not returned on: the count decides next, and the second query still
  // runs.
  if (code != NKE_OK) prompt().ShowError(parent, FetchFailureText(code));
  // Answering No leaves the list empty, since it was cleared before the query.
  if (count > kLargeListLimit &&
      !prompt().AskYesNo(parent, LargeListQuestion(count), LargeListCaption(), PromptIcon::kQuestion))
    return;

  {
    ListBusy busy(parent, context_.prompt->TakeShown());
    code = NKEStorage::GetDocumentList(documents_.uniqnum, documents_.dateFrom, documents_.dateTo,
                                       documents_.useDates, documents_.kind, documents_.volumeid, false,
                                       &documents_.rows, &count);
  }
  if (code != NKE_OK) prompt().ShowError(parent, FetchFailureText(code));
  // The list is told only the row count; it reads the rows through its row source.
  ShowListRows(documentsList_, documents_.rows.size());
}

void DocumentPages::RefreshReportList() {
  wxWindow* parent = context_.frame;
  const NKEStorageVolDesc node = context_.selectedVolume();
  if (node.uniqnum.empty()) {
    prompt().ShowInformation(parent, wxString::FromUTF8("Wskaż kasę poprzez wybór nośnika"));
    return;
  }
  const int rangeKind = rangeKind_->GetSelection();
  if (rangeKind == kRangeDates &&
      !CheckDateOrder(reportDateFrom_->GetValue(), reportDateTo_->GetValue(), prompt(), parent))
    return;
  // Number order is checked only in number mode; dates only in date mode.
  if (rangeKind == kRangeNumbers && numberFrom_->GetValue() > numberTo_->GetValue()) {
    prompt().ShowError(parent, wxString::FromUTF8("Błędna kolejność numerów początkowego i końcowego"));
    return;
  }

  // The kind is resolved first because the volume check below depends on it.
  const int kind = context_.docTypes->GetSubtypeId(reportKind_->GetStringSelection());
  reports_.dateFrom = reportDateFrom_->GetValue();
  reports_.dateTo = reportDateTo_->GetValue();
  reports_.numberFrom = numberFrom_->GetValue();
  reports_.numberTo = numberTo_->GetValue();
  RangeCheck range;
  range.dateFrom = reports_.dateFrom;
  range.dateTo = reports_.dateTo;
  range.numberFrom = reports_.numberFrom;
  range.numberTo = reports_.numberTo;
  range.useDates = rangeKind == kRangeDates;
  // Report numbers are daily-report numbers: only a list of daily reports
  // is checked against the volumes' number ranges.
  range.useNumbers = rangeKind == kRangeNumbers && kind == 0;
  const bool go = CheckRangeAgainstVolumes(node.uniqnum, range, reports_.complete, prompt(), parent);
  reports_.dateFrom = range.dateFrom;
  reports_.dateTo = range.dateTo;
  reports_.numberFrom = range.numberFrom;
  reports_.numberTo = range.numberTo;
  if (!go) return;
  reportDateFrom_->SetValue(reports_.dateFrom);
  reportDateTo_->SetValue(reports_.dateTo);
  numberFrom_->SetValue(reports_.numberFrom);
  numberTo_->SetValue(reports_.numberTo);

  // The list and its rows are emptied before the new filter is stored and queried, as for
  // documents.
  EmptyList(reportsList_, reports_.rows);
  reports_.uniqnum = node.uniqnum;
  reports_.kind = kind;
  reports_.useDates = rangeKind == kRangeDates;
  reports_.volumeid = VolumeFromChoiceText(reportMedium_->GetStringSelection());
  // The query filters by number for every kind in number mode; only the check against volume
  // number ranges is limited to daily reports.
  reports_.useNumbers = rangeKind == kRangeNumbers;

  int count = 0;
  int code = NKE_OK;
  {
    ListBusy busy(parent, context_.prompt->TakeShown());
    // Unlike documents, there is no counting query or large-list question: the rows are fetched at
    // once.
    code = NKEStorage::GetDocumentReportsList(reports_.uniqnum, reports_.dateFrom, reports_.dateTo,
                                              reports_.useDates, reports_.numberFrom, reports_.numberTo,
                                              reports_.useNumbers, reports_.kind, reports_.volumeid, false,
                                              &reports_.rows, &count);
  }
  if (code != NKE_OK) prompt().ShowError(parent, FetchFailureText(code));
  ShowListRows(reportsList_, reports_.rows.size());
}

void DocumentPages::ClearDocumentList() { EmptyList(documentsList_, documents_.rows); }

void DocumentPages::ClearReportList() {
  EmptyList(reportsList_, reports_.rows);
  // Emptying the list drops the selection, so the details are reset with it.
  ShowReportDetails();
}

void DocumentPages::FilterReports() {
  RefreshReportList();
  ShowReportDetails();
}

void DocumentPages::ReportSelectionChanged() {
  // Several selection events before the event loop runs again lead to one ShowReportDetails. For
  // example, selecting five rows with Shift queues a single refresh.
  if (detailsPending_) return;
  detailsPending_ = true;
  context_.frame->CallAfter([this] {
    detailsPending_ = false;
    ShowReportDetails();
  });
}

void DocumentPages::ShowReportDetails() {
  // Freezing the notebook keeps the clearing and page switch from being drawn step by step.
  detailNotebook_->Freeze();
  detailMedium_->Clear();
  detailDate_->Clear();
  detailNumber_->Clear();
  const wxArrayInt selected = SelectedReportRows();
  if (selected.empty()) {
    ClearDailyReportPage();
    ClearRamResetPage();
    ClearRateChangePage();
    // Clearing the text lays the control out again, even when it is empty
    // (every refill of the list comes here).
    if (!reportText_->IsEmpty()) reportText_->Clear();
    // Empty lines set the text control's minimum width back to the default.
    FitReportTextTo({});
    SelectDetailPage(choosePage_);
  } else {
    reportText_->Freeze();
    reportText_->Clear();
    // Only a single selected row shows text. Several rows give index -1, an empty text, and the
    // default width.
    const int index = selected.size() == 1 ? selected[0] : -1;
    std::vector<ReportTextLine> lines;
    // The index is checked against the rows, and an index beyond them shows no text.
    if (index >= 0 && static_cast<size_t>(index) < reports_.rows.size()) {
      // The font is set before writing, and is the same one FitReportTextTo measures with, so the
      // measured width matches what is drawn.
      reportText_->SetFont(ReportDetailsFont());
      lines = ReportTextLines(reports_.rows[index].rectxt);
      for (const ReportTextLine& line : lines) {
        if (line.bold) reportText_->BeginBold();
        reportText_->WriteText(line.text);
        if (line.bold) reportText_->EndBold();
        reportText_->WriteText("\n");
      }
    }
    FitReportTextTo(lines);
    reportText_->Thaw();
  }
  detailNotebook_->Thaw();
}

void DocumentPages::FitReportTextTo(const std::vector<ReportTextLine>& lines) {
  // The control lays its text out to its own width, wrapping at blanks: it
  // is made as wide as the widest line (with its margins and its vertical
  // scroll bar), and its pane scrolls sideways where it is narrower.
  int widest = 0;
  const wxFont normal = ReportDetailsFont();
  const wxFont bold = normal.Bold();
  for (const ReportTextLine& line : lines) {
    int width = 0;
    int height = 0;
    // Bold lines are measured in the bold face, because they are wider than normal ones.
    reportText_->GetTextExtent(line.text, &width, &height, nullptr, nullptr, line.bold ? &bold : &normal);
    widest = std::max(widest, width);
  }
  const int needed =
      lines.empty() ? wxDefaultCoord
                    : widest + kReportTextMargins + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, reportText_);
  // An unchanged width skips the layout pass on each selection.
  if (reportText_->GetMinSize().x == needed) return;
  reportText_->SetMinSize(wxSize(needed, wxDefaultCoord));
  // FitInside resets the pane's virtual size to the new minimum width, so its sideways scroll
  // range follows it.
  reportTextPane_->FitInside();
  reportTextPane_->Layout();
}

void DocumentPages::ClearDailyReportPage() {
  ClearTexts(context_.frame, ID_DAILY_RATE_A, kDailyReportFieldCount);
}

void DocumentPages::ClearRamResetPage() { ClearTexts(context_.frame, ID_RESET_REASON, 1); }

void DocumentPages::ClearRateChangePage() { ClearTexts(context_.frame, ID_CHANGED_RATE_A, kRateCount); }

void DocumentPages::SelectDetailPage(wxWindow* page) {
  // It walks the pages in order, disabling each one before `page`, and selects `page` when it
  // reaches it. A page not in the notebook leaves every page disabled and the selection unchanged.
  page->Enable();
  for (size_t i = 0; i < detailNotebook_->GetPageCount(); ++i) {
    wxWindow* current = detailNotebook_->GetPage(i);
    if (current == page) {
      detailNotebook_->SetSelection(i);
      return;
    }
    current->Disable();
  }
}

wxChoice* DocumentPages::CurrentMediumChoice() const {
  // It gives the "Nośnik" choice of the visible main page, or null when neither list page is
  // shown.
  const int selection = notebook_->GetSelection();
  if (selection == wxNOT_FOUND) return nullptr;
  wxWindow* page = notebook_->GetPage(static_cast<size_t>(selection));
  if (page == documentsPage_) return documentMedium_;
  if (page == reportsPage_) return reportMedium_;
  return nullptr;
}

void DocumentPages::RefreshMediumChoices() {
  wxChoice* choice = CurrentMediumChoice();
  if (!choice) return;
  // The choice is reset to just "any" first, so an error or a node without a register leaves only
  // that entry.
  choice->Clear();
  choice->Append(AnyChoiceText());
  choice->SetSelection(0);
  const NKEStorageVolDesc node = context_.selectedVolume();
  if (!NamesCashRegister(node)) return;
  std::vector<NKEStorageVolDesc> volumes;
  const int code = NKEStorage::EnumVolumes(node.uniqnum, &volumes, -1);
  if (code != NKE_OK) {
    prompt().ShowError(
        context_.frame,
        WithDamagedFile(
            wxString::Format(wxString::FromUTF8("Nie można pobrać listy nośników - kod: %d"), code), code,
            true));
    return;
  }
  // Volumes are listed in ascending order of number, and equal numbers keep their stored order.
  // The entries are decimal text, which VolumeFromChoiceText reads back and ActivateNode finds
  // with FindString.
  std::stable_sort(
      volumes.begin(), volumes.end(),
      [](const NKEStorageVolDesc& a, const NKEStorageVolDesc& b) { return a.volumeid < b.volumeid; });
  for (const NKEStorageVolDesc& volume : volumes) choice->Append(wxString::Format("%d", volume.volumeid));
}

void DocumentPages::UpdateReportRangeState() {
  // Selection 1 enables the date pickers, 2 the number fields, and any other value neither.
  const int kind = rangeKind_->GetSelection();
  reportDateFrom_->Enable(kind == kRangeDates);
  reportDateTo_->Enable(kind == kRangeDates);
  numberFrom_->Enable(kind == kRangeNumbers);
  numberTo_->Enable(kind == kRangeNumbers);
}

void DocumentPages::UpdateDocumentDatesState() {
  const bool useDates = documentUseDates_->GetValue();
  documentDateFrom_->Enable(useDates);
  documentDateTo_->Enable(useDates);
}

void DocumentPages::ActivateNode(const NKEStorageVolDesc& node) {
  const int page = notebook_->GetPageIndex(documentsPage_);
  // Changing the page raises the notebook's page-changed handler, which
  // refills the "Nośnik" choice of the new page first.
  if (page != wxNOT_FOUND) notebook_->SetSelection(static_cast<size_t>(page));
  // A volume missing from the choice leaves the selection where the refill put it, at "any".
  const int found = documentMedium_->FindString(wxString::Format("%d", node.volumeid), false);
  if (found != wxNOT_FOUND) documentMedium_->SetSelection(found);
  // SetValue on a check box raises no event, so the date pickers are disabled here directly.
  documentUseDates_->SetValue(false);
  documentDateFrom_->Disable();
  documentDateTo_->Disable();
  documentKind_->SetSelection(0);
  // Both lists are refreshed for the node's register, the reports with their current filter.
  RefreshDocumentList();
  RefreshReportList();
}

wxArrayInt DocumentPages::SelectedDocumentRows() const { return SelectedListRows(documentsList_); }

wxArrayInt DocumentPages::SelectedReportRows() const { return SelectedListRows(reportsList_); }

wxFont ReportDetailsFont() {
  // A 10-point fixed-pitch font, used both for writing report text and for measuring it.
  return wxFont(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}
