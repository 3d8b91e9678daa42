// NKEReportOutput: how every report of the archiver leaves the program, and
// the report commands of the sales and reports pages that end in it.
//
// The main window owns one and forwards to it; the lists hand it their rows,
// selections and query parameters (plain values: it keeps no pointer into
// the lists). Every question and notice goes through the Prompt given at
// construction, with the main window as parent (the failed print preview
// alone has none), so that the flows run under test with a scripted prompt.
//
// Output choice (AskReportOutput, from the dialog "Parametry raportu"):
//   0 nothing ("Anuluj"), 1 file, 2 print (a print-preview window from which
//   the user prints), 3 view (the report view dialog; offered by the
//   periodic report only); closing the dialog by its close box gives
//   wxID_CANCEL - 999, none of these, and the commands output nothing.
// File: the file dialog's name decides (IsPdfFileName): PDF or text; a name
// typed without an extension gets that of the filter chosen with it, as
// desktop file choosers do (WithFilterExtension). A file is written by the
// engine's report writers to a temporary file renamed over the target;
// "Plik zapisany: „<path>”." ("Informacja") is shown only after the write
// was checked, any failure as its own error ("Błąd") with the earlier file
// left as it was.
// Print: the preview window takes over a copy of the report lines and lives
// on after the command (modeless; the window keeps no pointer to it).
#pragma once

#include "liststate.h"
#include "prompt.h"
#include "reportblocks.h"
#include "reportdocument.h"
#include "reportfiles.h"
#include "salesreports.h"

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <vector>

// The parameters of the last goods query as the sales reports print them.
SalesReportQuery SalesReportQueryOf(const SalesQueryState& sales, int useDates);

// "Raport okresowy" pressed while the reports list is empty ("Informacja").
wxString EmptyReportListText();

// The lists that "Raportuj" prints from.
enum class ReportedList { kGoodsSummary, kSaleLines, kDocuments, kReports };

// "Raportuj" pressed while its list is empty ("Informacja"): which list is
// empty and how the user fills it, as EmptyReportListText says it.
wxString EmptyListText(ReportedList list);

class myPreviewFrame;
class wxWindow;

class NKEReportOutput {
 public:
  // Output choices.
  static constexpr int kNothing = 0;
  static constexpr int kFile = 1;
  static constexpr int kPrint = 2;
  static constexpr int kView = 3;

  // `parent` (the main window) and `prompt` must outlive the object;
  // `volumes` gives a register's volume rows (the media block and the
  // device code).
  NKEReportOutput(wxWindow* parent, Prompt& prompt, RegisterVolumeSource volumes = ArchiveVolumeSource());
  NKEReportOutput(const NKEReportOutput&) = delete;
  NKEReportOutput& operator=(const NKEReportOutput&) = delete;

  // ---- The common output path ----

  // Runs "Parametry raportu" modally (view button only when allowed) and
  // returns the output choice; `printGraphics` (may be null) gets whether
  // "Nie drukuj grafik i kodów kreskowych" was left unticked, whichever way
  // the dialog ended.
  int AskReportOutput(bool allowPreview, bool* printGraphics);

  // The save file dialog ("Podaj nazwę pliku do zapisania") with the
  // filter; empty when cancelled. A name chosen without an extension gets
  // that of the filter chosen; when a file of that name exists (the dialog
  // asked about the name without it), "Plik „<path>” już istnieje. Czy
  // zastąpić go?" ("Pytanie", No by default), and No opens the dialog
  // again at that name.
  wxString AskReportFileName(const wxString& wildcard);

  // The lines as a text file / a PDF file (title as page header, two wide
  // columns when `wide`). True when written; the user is told either way.
  bool SaveReportAsText(const wxArrayString& lines, const wxString& path);
  bool SaveReportAsPdf(const wxArrayString& lines, const wxString& path, const wxString& title, bool wide);

  // A report document (the documents report) as a text file (the drawn
  // text of every line and image, in order) / a PDF file with its images
  // (reportdocumentpdf.h). True when written; the user is told either way.
  bool SaveReportDocumentAsText(const ReportDocument& doc, const wxString& path);
  bool SaveReportDocumentAsPdf(const ReportDocument& doc, const wxString& path, const wxString& title);

  // Choice 1 for report lines: asks the name (nothing on an empty one), then
  // PDF or text by the name.
  void SaveReportToChosenFile(const wxArrayString& lines, const wxString& wildcard, const wxString& title,
                              bool wide);

  // Opens the modeless print preview over two printouts of `doc` (zoom
  // 200 %, maximised), titled "Podgląd wydruku", with `title` as the pages'
  // header; it takes `lines` (may be null) and deletes them when it closes.
  // When the printing system cannot make a preview: "Problem z utworzeniem
  // podglądu.\nProszę sprawdzić ustawienia drukarki?" ("Podgląd", no
  // parent), `lines` deleted, null returned.
  myPreviewFrame* ShowReportPrintPreview(const ReportDocument& doc, const wxString& title,
                                         wxArrayString* lines);

  // Appends the register's media block; when its volumes cannot be read,
  // shows "Błąd pamięci cache - kod: <code>", appends nothing and returns
  // the code (the callers go on without the block).
  int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines);

  // The register's device code: the first volume's, 0 when none is read.
  int GetDeviceCode(const wxString& uniqnum) const;

  // ---- Commands ----

  // The "Raportuj" buttons of the sales page: the goods summary and the
  // sale lines of the last search. `selected`: the indexes (item data) of
  // the selected list rows, top to bottom; none selected asks whether to
  // print every row (an empty list is told at once, EmptyListText).
  // Output to a file or the printer.
  void ReportGoodsSummary(const SalesReportQuery& query, const std::vector<NKEStoragePairDesc>& goods,
                          const std::vector<int>& selected);
  void ReportSaleLines(const SalesReportQuery& query, const std::vector<NKEStorageItemDesc>& saleLines,
                       const std::vector<int>& selected);

  // "Raport okresowy" of the reports page: the periodic report of the
  // listed register from the reports list's rows (`rows`, in list order)
  // and the selected list rows (`selected`, indexes into rows; none asks
  // whether to take every row). Its notices (a gap in the daily reports'
  // numbering makes the report incomplete, and its footers say so) and
  // errors are shown in order; a built report goes to a file, the printer
  // or the report view. An empty list is told at once
  // (EmptyReportListText), with no question about its rows.
  void ReportPeriodicCopy(const std::vector<NKEStorageDocDesc>& rows, const std::vector<int>& selected,
                          const wxString& uniqnum);

  // The same commands over the main window's list states: the sales
  // query with the use-dates flag of its last goods query, the reports
  // list, and the item data of the selected rows (top to bottom).
  void ReportGoodsSummary(const SalesQueryState& sales, int useDates, const wxArrayInt& selected);
  void ReportSaleLines(const SalesQueryState& sales, int useDates, const wxArrayInt& selected);
  void ReportPeriodicCopy(const DocumentListState& reports, const wxArrayInt& selected);

  // The printer settings the previews use, the object's own (A4, margins
  // 15 mm): the main window's one output keeps them from command to
  // command. A preview copies them when it opens.
  wxPrintData& PrintData() { return printData_; }
  wxPageSetupDialogData& PageSetupData() { return pageSetupData_; }

 private:
  enum class SalesKind { kGoods, kSaleLines };
  // Steps shared by the two sales reports of `list`; `build` makes the
  // report from the chosen rows, the all-rows flag, the device code and
  // the media block.
  template <typename Build>
  void RunSalesReport(ReportedList list, const SalesReportQuery& query, size_t rowCount,
                      const std::vector<int>& selected, const Build& build);
  // The user's notice of a save: "Plik zapisany." or the failure.
  bool TellSaved(const ReportFileResult& result, const wxString& path);
  // Choice 2 for report lines: a document of the lines to the preview.
  void PreviewReportLines(const wxArrayString& lines, const wxString& title);

  wxWindow* parent_;
  Prompt& prompt_;
  RegisterVolumeSource volumes_;
  wxPrintData printData_;
  wxPageSetupDialogData pageSetupData_;
};
