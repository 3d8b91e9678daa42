// The archiver's report output and report commands (see reportoutput.h).
#include "reportoutput.h"

#include "mypreviewframe.h"
#include "roprintout.h"
#include "nkepreviewreport.h"
#include "nkesposobraportu.h"
#include "nkestorage.h"
#include "periodiccopy.h"
#include "documentsreport.h"
#include "reportdocumentpdf.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/print.h>

#include <utility>

namespace {

// "Plik zapisany." naming the file written.
wxString SavedText(const wxString& path) {
  // Names the file by NKEStorage::ShownName of the path, between Polish opening and closing
  // quotation marks.
  return wxString(L"Plik zapisany: „") + NKEStorage::ShownName(path) + wxString(L"”.");
}

// Only error messages get the error icon; every other kind is shown as information.
PromptIcon IconOf(const CopyReportMessage& message) {
  return message.kind == CopyReportMessage::kError ? PromptIcon::kError : PromptIcon::kInformation;
}

std::vector<int> Indexes(const wxArrayInt& selected) {
  return std::vector<int>(selected.begin(), selected.end());
}

}  // namespace

// useDates is an int flag, and any non-zero value turns the dates on. The goods and sale-line
// lists are not part of the query; the overloads below pass them separately.
SalesReportQuery SalesReportQueryOf(const SalesQueryState& sales, int useDates) {
  SalesReportQuery query;
  query.uniqnum = sales.uniqnum;
  query.dateFrom = sales.dateFrom;
  query.dateTo = sales.dateTo;
  query.useDates = useDates != 0;
  query.includeCancelled = sales.includeCancelled;
  query.searchKind = sales.searchKind;
  query.nameFilter = sales.nameFilter;
  query.rate = sales.rate;
  query.complete = sales.complete;
  return query;
}

wxString EmptyReportListText() {
  return wxString(
      L"Lista raportów jest pusta: brak raportów dobowych do raportu okresowego. Aby ją "
      L"wypełnić, wybierz kasę w drzewie nośników i naciśnij „Filtruj”.");
}

// kReports, and any value outside the listed cases, falls through to the report list's text after
// the switch.
wxString EmptyListText(ReportedList list) {
  switch (list) {
    case ReportedList::kGoodsSummary:
      return wxString(
          L"Zestawienie towarów w stawkach jest puste: brak pozycji do wydrukowania. Aby je "
          L"wypełnić, wybierz kasę w drzewie nośników i naciśnij „Uaktualnij listę” pod zestawieniem.");
    case ReportedList::kSaleLines:
      return wxString(
          L"Zestawienie pozycji sprzedaży jest puste: brak pozycji do wydrukowania. Aby je "
          L"wypełnić, zaznacz towary w zestawieniu towarów w stawkach i naciśnij „Uaktualnij listę” pod "
          L"zestawieniem pozycji sprzedaży.");
    case ReportedList::kDocuments:
      return wxString(
          L"Lista dokumentów jest pusta: brak pozycji do wydrukowania. Aby ją wypełnić, wybierz kasę "
          L"w drzewie nośników i naciśnij „Filtruj”.");
    case ReportedList::kReports:
      break;
  }
  return wxString(
      L"Lista raportów jest pusta: brak pozycji do wydrukowania. Aby ją wypełnić, wybierz kasę "
      L"w drzewie nośników i naciśnij „Filtruj”.");
}

NKEReportOutput::NKEReportOutput(wxWindow* parent, Prompt& prompt, RegisterVolumeSource volumes)
    : parent_(parent), prompt_(prompt), volumes_(std::move(volumes)) {
  // The page set-up takes its paper from printData_ and keeps a margin of 15 on every side; both
  // feed the print preview.
  printData_.SetPaperId(wxPAPER_A4);
  pageSetupData_.SetPrintData(printData_);
  pageSetupData_.SetMarginTopLeft(wxPoint(15, 15));
  pageSetupData_.SetMarginBottomRight(wxPoint(15, 15));
}

int NKEReportOutput::AskReportOutput(bool allowPreview, bool* printGraphics) {
  // The dialog is created on the heap and destroyed explicitly, and its graphics box is read
  // before Destroy because the dialog is gone afterwards.
  auto* dialog = new NKESposobRaportu(parent_, allowPreview);
  const int code = dialog->ShowModal();
  if (printGraphics != nullptr) *printGraphics = dialog->PrintGraphics();
  dialog->Destroy();
  if (code == NKESposobRaportu::kCancel) return kNothing;
  // Any other button's code, lowered by 999, becomes the output code that callers compare with
  // kFile, kPrint and kView.
  return code - 999;
}

wxString NKEReportOutput::AskReportFileName(const wxString& wildcard) {
  wxString dir;
  wxString name;
  // The loop runs until a name is accepted or the selector is cancelled; an empty choice is
  // returned unchanged and means cancel.
  for (;;) {
    int filter = 0;
    const wxString chosen =
        prompt_.AskFileToSave(parent_, ReportFileDialogTitle(), dir, name, wxString(), wildcard, &filter);
    if (chosen.empty()) return chosen;
    const wxString path = WithFilterExtension(chosen, wildcard, filter);
    // The selector asked about the name it was given; the name with the
    // filter's extension added is asked about here.
    if (path == chosen || !wxFileName::Exists(path)) return path;
    if (prompt_.AskToDelete(parent_, wxString(L"Plik „") + NKEStorage::ShownName(path) +
                                         wxString(L"” już istnieje. Czy zastąpić go?")))
      return path;
    // No: the selector again, at that name.
    dir = wxFileName(path).GetPath();
    name = wxFileName(path).GetFullName();
  }
}

// Returns whether the file was written. A failure goes to the toolkit log with the path and to an
// error box; a success goes to an information box.
bool NKEReportOutput::TellSaved(const ReportFileResult& result, const wxString& path) {
  if (!result.ok()) {
    wxLogMessage("Report file %s not written", path);
    prompt_.ShowError(parent_, ReportFileMessage(result));
    return false;
  }
  prompt_.ShowInformation(parent_, SavedText(path));
  return true;
}

bool NKEReportOutput::SaveReportAsText(const wxArrayString& lines, const wxString& path) {
  return TellSaved(WriteReportText(lines, path), path);
}

bool NKEReportOutput::SaveReportAsPdf(const wxArrayString& lines, const wxString& path, const wxString& title,
                                      bool wide) {
  return TellSaved(WriteReportPdf(lines, path, title, wide), path);
}

// A document saved as text goes through its text lines, so it takes the same path and gives the
// same messages as a plain line report.
bool NKEReportOutput::SaveReportDocumentAsText(const ReportDocument& doc, const wxString& path) {
  return SaveReportAsText(ReportDocumentTextLines(doc), path);
}

bool NKEReportOutput::SaveReportDocumentAsPdf(const ReportDocument& doc, const wxString& path,
                                              const wxString& title) {
  return TellSaved(WriteReportDocumentPdf(doc, path, title), path);
}

// The format follows the chosen name, not the filter: a name that IsPdfFileName accepts gets a
// PDF, and anything else gets text. The results are dropped because TellSaved has already told the
// user.
void NKEReportOutput::SaveReportToChosenFile(const wxArrayString& lines, const wxString& wildcard,
                                             const wxString& title, bool wide) {
  const wxString path = AskReportFileName(wildcard);
  if (path.empty()) return;
  if (IsPdfFileName(path)) {
    (void)SaveReportAsPdf(lines, path, title, wide);
  } else {
    (void)SaveReportAsText(lines, path);
  }
}

myPreviewFrame* NKEReportOutput::ShowReportPrintPreview(const ReportDocument& doc, const wxString& title,
                                                        wxArrayString* lines) {
  wxPrintDialogData dialogData(printData_);
  const int flags = doc.IsWide() ? 1 : 0;
  // wxPrintPreview takes two printouts: the first draws the preview and the second is used when
  // printing from it. Both get the same document, title and flags, with flag 1 for a wide
  // document.
  auto* preview = new wxPrintPreview(new ROPrintout(title, pageSetupData_, doc, flags),
                                     new ROPrintout(title, pageSetupData_, doc, flags), &dialogData);
  // This call owns `lines`: on failure it is deleted here along with the preview, and otherwise
  // the frame takes it at SetOwnedLines.
  if (!preview->IsOk()) {
    delete preview;
    delete lines;
    // Unlike the other messages here, this failure box has no parent window.
    prompt_.Tell(nullptr,
                 wxString::FromUTF8("Problem z utworzeniem podglądu.\nProszę sprawdzić ustawienia drukarki?"),
                 wxString::FromUTF8("Podgląd"), PromptIcon::kPlain);
    return nullptr;
  }
  auto* frame = new myPreviewFrame(preview, parent_, wxString::FromUTF8("Podgląd wydruku"), wxPoint(100, 100),
                                   wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
  frame->Centre(wxBOTH);
  frame->Initialize();
  // The control bar's zoom and the preview's zoom are both set to 200, so the shown value matches
  // the drawn zoom.
  frame->GetControlBar()->SetZoomControl(200);
  preview->SetZoom(200);
  frame->SetOwnedLines(lines);
  frame->Show(true);
  frame->Maximize(true);
  return frame;
}

int NKEReportOutput::AddMediaBlock(const wxString& uniqnum, wxArrayString& lines) {
  // A non-zero result is shown as a cache read error and returned; RunSalesReport ignores it and
  // builds the report with whatever the block holds.
  const int rc = ::AddMediaBlock(uniqnum, lines, volumes_);
  if (rc != 0) prompt_.ShowError(parent_, NKEStorage::CacheReadErrorText(rc));
  return rc;
}

int NKEReportOutput::GetDeviceCode(const wxString& uniqnum) const {
  return RegisterDeviceCode(uniqnum, volumes_);
}

void NKEReportOutput::PreviewReportLines(const wxArrayString& lines, const wxString& title) {
  ReportDocument doc;
  // The lines are copied to the heap for the preview frame, which owns them; the reports' printer
  // choice also ends here.
  doc.AddLines(lines);
  (void)ShowReportPrintPreview(doc, title, new wxArrayString(lines));
}

template <typename Build>
void NKEReportOutput::RunSalesReport(ReportedList list, const SalesReportQuery& query, size_t rowCount,
                                     const std::vector<int>& selected, const Build& build) {
  // 1. The rows: the selection, or every row after the question; an empty
  // list is told at once, with no question about its rows.
  if (rowCount == 0) {
    prompt_.ShowInformation(parent_, EmptyListText(list));
    return;
  }
  // Without a selection, printing every row needs a yes, and a no ends the report without a
  // message.
  if (selected.empty() && !prompt_.AskQuestion(parent_, PrintAllRowsQuestion())) return;
  bool allRows = false;
  const std::vector<int> chosen = ChosenReportRows(selected, rowCount, &allRows);
  // An empty choice after that is told to the user instead of producing an empty report.
  if (chosen.empty()) {
    prompt_.ShowInformation(parent_, NoRowsToPrintText());
    return;
  }
  // 2. The output: a file or the printer (no view for these reports); the
  // graphics box means nothing to them.
  const int choice = AskReportOutput(false, nullptr);
  // allowPreview is false, so no view answer is expected; anything other than a file or the
  // printer, including cancel, ends here.
  if (choice != kFile && choice != kPrint) return;
  // 3.-5. The lines.
  wxArrayString mediaBlock;
  (void)AddMediaBlock(query.uniqnum, mediaBlock);
  const SalesReport report = build(chosen, allRows, GetDeviceCode(query.uniqnum), mediaBlock);
  // 6. Out: a PDF file always in three columns.
  if (choice == kFile) {
    SaveReportToChosenFile(report.lines, TextFirstReportFilter(), report.title, false);
  } else {
    // The printer choice opens the print preview, and the user prints from there.
    PreviewReportLines(report.lines, report.title);
  }
}

void NKEReportOutput::ReportGoodsSummary(const SalesReportQuery& query,
                                         const std::vector<NKEStoragePairDesc>& goods,
                                         const std::vector<int>& selected) {
  // The builder captures query and goods by reference; it runs only inside RunSalesReport, while
  // both are still alive.
  RunSalesReport(ReportedList::kGoodsSummary, query, goods.size(), selected,
                 [&](const std::vector<int>& chosen, bool allRows, int code, const wxArrayString& media) {
                   return BuildGoodsSummaryReport(query, goods, chosen, allRows, code, media);
                 });
}

void NKEReportOutput::ReportSaleLines(const SalesReportQuery& query,
                                      const std::vector<NKEStorageItemDesc>& saleLines,
                                      const std::vector<int>& selected) {
  RunSalesReport(ReportedList::kSaleLines, query, saleLines.size(), selected,
                 [&](const std::vector<int>& chosen, bool allRows, int code, const wxArrayString& media) {
                   return BuildSaleLinesReport(query, saleLines, chosen, allRows, code, media);
                 });
}

void NKEReportOutput::ReportPeriodicCopy(const std::vector<NKEStorageDocDesc>& rows,
                                         const std::vector<int>& selected, const wxString& uniqnum) {
  // An empty list is told before the builder asks anything.
  if (rows.empty()) {
    prompt_.ShowInformation(parent_, EmptyReportListText());
    return;
  }
  // The builder's questions are shown as yes/no boxes with the question icon, parented to this
  // window.
  const CopyReportQuestion ask = [this](const wxString& caption, const wxString& text) {
    return prompt_.AskYesNo(parent_, text, caption, PromptIcon::kQuestion);
  };
  const PeriodicCopyResult result =
      BuildPeriodicCopyReport(rows, selected, uniqnum, GetDeviceCode(uniqnum), ask, volumes_);
  // Every message the builder gathered is shown in order, even when no report was built.
  for (const CopyReportMessage& message : result.messages)
    prompt_.Tell(parent_, message.text, message.caption, IconOf(message));
  if (!result.built) return;

  // allowPreview is true here, so the view is offered as a third output; the graphics box is not
  // read.
  switch (AskReportOutput(true, nullptr)) {
    case kFile:
      SaveReportToChosenFile(result.lines, TextFirstReportFilter(), result.title, result.wide);
      break;
    case kPrint:
      PreviewReportLines(result.lines, result.title);
      break;
    case kView: {
      auto* view = new NKEPreviewReport(parent_, prompt_);
      // The view gets a pointer to result.lines; it is shown modally and destroyed before result
      // goes out of scope.
      view->SetLines(&result.lines);
      view->ShowModal();
      view->Destroy();
      break;
    }
    default:
      break;
  }
}

void NKEReportOutput::ReportGoodsSummary(const SalesQueryState& sales, int useDates,
                                         const wxArrayInt& selected) {
  // The overloads that take the window's state turn the wx selection into indexes and the state
  // into a query before taking the shared path.
  ReportGoodsSummary(SalesReportQueryOf(sales, useDates), sales.goods, Indexes(selected));
}

void NKEReportOutput::ReportSaleLines(const SalesQueryState& sales, int useDates,
                                      const wxArrayInt& selected) {
  ReportSaleLines(SalesReportQueryOf(sales, useDates), sales.saleLines, Indexes(selected));
}

void NKEReportOutput::ReportPeriodicCopy(const DocumentListState& reports, const wxArrayInt& selected) {
  ReportPeriodicCopy(reports.rows, Indexes(selected), reports.uniqnum);
}
