// The documents report command (see documentsreportcommand.h).
#include "documentsreportcommand.h"

#include "documentsreport.h"
#include "documentsreportfiles.h"
#include "reportblocks.h"
#include "reportoutput.h"
#include "volumelocator.h"

namespace {

// Choices of the report options dialog.
constexpr int kChoiceNothing = 0;
constexpr int kChoiceFile = 1;
constexpr int kChoicePrint = 2;

// The main window's report output as the command's outlet.
class ReportOutputOutlet : public DocumentsReportOutlet {
 public:
  explicit ReportOutputOutlet(NKEReportOutput& output) : output_(output) {}
  int AskReportOutput(bool allowPreview, bool* printGraphics) override {
    return output_.AskReportOutput(allowPreview, printGraphics);
  }
  wxString AskReportFileName(const wxString& wildcard) override {
    return output_.AskReportFileName(wildcard);
  }
  int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines) override {
    return output_.AddMediaBlock(uniqnum, lines);
  }
  void AddIncompleteDataBanner(bool complete, wxArrayString& lines) override {
    ::AddIncompleteDataBanner(complete, lines);
  }
  void ShowReportPrintPreview(const ReportDocument& doc, const wxString& title,
                              wxArrayString* lines) override {
    (void)output_.ShowReportPrintPreview(doc, title, lines);
  }

 private:
  NKEReportOutput& output_;
};

}  // namespace

void DoDocumentReport(wxWindow* parent, Prompt& prompt, DocumentsReportOutlet& output, wxString& mediumPath,
                      const DocumentsReportList& list, const std::vector<int>& selected) {
  if (selected.empty()) {
    prompt.ShowWarning(parent, DocumentsReportNothingSelectedText());
    return;
  }
  bool printGraphics = true;
  const int choice = output.AskReportOutput(false, &printGraphics);
  if (choice == kChoiceNothing) return;

  DocumentsReportRequest request;
  request.rows = list.rows;
  request.uniqnum = list.uniqnum;
  request.selected = selected;
  request.printGraphics = printGraphics;
  (void)output.AddMediaBlock(list.uniqnum, request.headerLines);
  output.AddIncompleteDataBanner(list.complete, request.headerLines);

  const DocumentsReportLocate locate = [&](const wxString& uniqnum, int volumeid, wxString& path) {
    const bool found = EnsureVolumeAccessible(parent, prompt, uniqnum, volumeid, mediumPath);
    path = mediumPath;
    return found;
  };
  const DocumentsReportResult result = BuildDocumentsReport(request, locate);
  if (result.outcome == DocumentsReportResult::kGaveUp) return;
  if (result.outcome == DocumentsReportResult::kReadError) {
    prompt.ShowError(parent, result.message);
    return;
  }

  if (choice == kChoiceFile) {
    const wxString path = output.AskReportFileName(DocumentsReportFileFilter());
    if (path.empty()) return;
    const ReportFileResult written = IsPdfFileName(path)
                                         ? WriteReportDocumentPdf(result.report, path, result.title)
                                         : WriteReportDocumentText(result.report, path);
    if (written.ok()) {
      prompt.ShowInformation(parent, wxString::FromUTF8("Plik zapisany."));
    } else {
      prompt.ShowError(parent, ReportFileMessage(written));
    }
  } else if (choice == kChoicePrint) {
    output.ShowReportPrintPreview(result.report, result.title, new wxArrayString(request.headerLines));
  }
}

void DoDocumentReport(wxWindow* parent, Prompt& prompt, NKEReportOutput& output, wxString& mediumPath,
                      const DocumentsReportList& list, const std::vector<int>& selected) {
  ReportOutputOutlet outlet(output);
  DoDocumentReport(parent, prompt, outlet, mediumPath, list, selected);
}
