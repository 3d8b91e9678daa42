// The documents report command (see documentsreportcommand.h).
#include "documentsreportcommand.h"

#include "documentsreport.h"
#include "reportblocks.h"
#include "reportoutput.h"
#include "volumelocator.h"

namespace {

// The main window's report output as the command's outlet.
class ReportOutputOutlet : public DocumentsReportOutlet {
 public:
  // The adapter holds a reference, so it must not outlive `output`; each override forwards a
  // single call.
  explicit ReportOutputOutlet(NKEReportOutput& output) : output_(output) {}
  int AskReportOutput(bool allowPreview, bool* printGraphics) override {
    return output_.AskReportOutput(allowPreview, printGraphics);
  }
  wxString AskReportFileName(const wxString& wildcard) override {
    return output_.AskReportFileName(wildcard);
  }
  bool SaveReportDocumentAsText(const ReportDocument& doc, const wxString& path) override {
    return output_.SaveReportDocumentAsText(doc, path);
  }
  bool SaveReportDocumentAsPdf(const ReportDocument& doc, const wxString& path,
                               const wxString& title) override {
    return output_.SaveReportDocumentAsPdf(doc, path, title);
  }
  int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines) override {
    return output_.AddMediaBlock(uniqnum, lines);
  }
  // The global qualifier is needed: an unqualified name would find this override and call it
  // again.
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
                      const DocumentsReportList& list, const std::vector<int>& selected,
                      const VolumeLocate& locate) {
  if (selected.empty()) {
    prompt.ShowWarning(parent, DocumentsReportNothingSelectedText());
    return;
  }
  bool printGraphics = true;
  // Preview is not offered here, so choice 2 means printing through the print preview.
  const int choice = output.AskReportOutput(false, &printGraphics);
  // Only kNothing ends the command before any medium is touched. Other unknown choices still read
  // the documents.
  if (choice == NKEReportOutput::kNothing) return;

  DocumentsReportRequest request;
  request.rows = list.rows;
  request.uniqnum = list.uniqnum;
  request.selected = selected;
  request.printGraphics = printGraphics;
  (void)output.AddMediaBlock(list.uniqnum, request.headerLines);
  output.AddIncompleteDataBanner(list.complete, request.headerLines);

  // Captured by reference because either locator may change mediumPath. Each document's path is
  // copied from it after the lookup, even when the medium was not found.
  const DocumentsReportLocate locateMedium = [&](const wxString& uniqnum, int volumeid, wxString& path) {
    const bool found = locate ? locate(uniqnum, volumeid)
                              : EnsureVolumeAccessible(parent, prompt, uniqnum, volumeid, mediumPath);
    path = mediumPath;
    return found;
  };
  const DocumentsReportResult result = BuildDocumentsReport(request, locateMedium);
  // When the user gives up a medium the command ends silently, since the user has already answered
  // the locate question.
  if (result.outcome == DocumentsReportResult::kGaveUp) return;
  if (result.outcome == DocumentsReportResult::kReadError) {
    prompt.ShowError(parent, result.message);
    return;
  }

  if (choice == NKEReportOutput::kFile) {
    // The file name is asked only after the documents were read. Cancelling it therefore throws
    // away the built report.
    const wxString path = output.AskReportFileName(DocumentsReportFileFilter());
    if (path.empty()) return;
    if (IsPdfFileName(path)) {
      (void)output.SaveReportDocumentAsPdf(result.report, path, result.title);
    } else {
      (void)output.SaveReportDocumentAsText(result.report, path);
    }
  } else if (choice == NKEReportOutput::kPrint) {
    // The preview takes ownership of this heap copy of the head lines; request itself ends with
    // this function.
    output.ShowReportPrintPreview(result.report, result.title, new wxArrayString(request.headerLines));
  }
}

void DoDocumentReport(wxWindow* parent, Prompt& prompt, NKEReportOutput& output, wxString& mediumPath,
                      const DocumentsReportList& list, const std::vector<int>& selected,
                      const VolumeLocate& locate) {
  // The outlet lives only for this call: the command keeps no reference to it once it returns.
  ReportOutputOutlet outlet(output);
  DoDocumentReport(parent, prompt, outlet, mediumPath, list, selected, locate);
}
