// The documents report (see documentsreport.h).
#include "documentsreport.h"

#include "barcoderenderer.h"
#include "documentimagewx.h"
#include "nkestorage.h"
#include "reportutils.h"
#include "storeddocument.h"

#include <wx/log.h>

namespace {

// Adds the records of one document to the report.
class DocumentAdder {
 public:
  // The adder keeps references to the report and the stored document, so it lives only for the
  // loop over one document's lines in BuildDocumentsReport.
  DocumentAdder(ReportDocument& report, const StoredDocument& stored, int deviceCode, bool printGraphics)
      : report_(report), stored_(stored), deviceCode_(deviceCode), printGraphics_(printGraphics) {}

  // Each text record becomes one report line per non-empty piece between line breaks; code records
  // and bitmap references go to their helpers; any other record type adds nothing to the report.
  void Add(const documentLine& line) {
    switch (line.type) {
      case kRecText:
        for (const wxString& piece : TextPieces(line.text)) report_.AddLine(piece);
        break;
      case kRecCode:
        AddCode(line);
        break;
      case kRecBitmapRef:
        AddGraphic(line);
        break;
      default:
        break;
    }
  }

 private:
  // The width comes from ReadStoredDocument: 56 when the document holds wide text, else 40.
  wxString Centred(const wxString& text) const { return CentreText(text, stored_.width); }

  // The log line is written before rendering, whatever happens next. The barcode is rendered even
  // when graphics are not printed, but the image is added only when rendering succeeded and
  // graphics are printed. The image is keyed by the code record's own offset, so every code record
  // gets its own image.
  void AddCode(const documentLine& line) {
    wxLogMessage("%s", "BC=" + line.graphicName);
    documentImage image;
    if (RenderBarcodeImage(line, image) && printGraphics_) {
      report_.AddImageItem(DocumentImageToWx(image), ReportImageKey(stored_.path, line.offset),
                           Centred(line.graphicName), true);
    } else {
      report_.AddLine(Centred(line.graphicName));
    }
    // The Code 128 text goes under the image or caption, never in place of them.
    if (IsCode128WithData(line) && printGraphics_) report_.AddLine(Centred(CodeDataText(line)));
  }

  // The key uses the referenced bitmap record's offset, not the reference's own offset. So two
  // references in one day file that name the same bitmap share a key: the first decodes and stores
  // the image, and later ones add only a reference item to it.
  void AddGraphic(const documentLine& line) {
    const wxString caption = Centred(line.graphicName);
    if (!printGraphics_) {
      report_.AddLine(caption);
      return;
    }
    const ReportImageKey key(stored_.path, line.refOffset);
    if (report_.HasImage(key)) {
      report_.AddImageRefItem(key, caption, false);
      return;
    }
    documentImage image;
    if (ReadReferencedBitmap(stored_, line.refOffset, deviceCode_, image))
      report_.AddImageItem(DocumentImageToWx(image), key, caption, false);
    else
      report_.AddLine(caption);
  }

  ReportDocument& report_;
  const StoredDocument& stored_;
  const int deviceCode_;
  const bool printGraphics_;
};

}  // namespace

// The volume id is passed last here, as EnumVolumes takes it.
DocumentsReportVolumes StorageVolumes() {
  return [](const wxString& uniqnum, int volumeid, std::vector<NKEStorageVolDesc>* out) {
    return NKEStorage::EnumVolumes(uniqnum, out, volumeid);
  };
}

wxString DocumentsReportNothingSelectedText() {
  return wxString::FromUTF8("Wybierz pozycje do wydrukowania");
}

wxString DocumentsReportFileFilter() { return "Pliki PDF (*.pdf)|*.pdf|Pliki tekstowe (*.txt)|*.txt"; }

// The filter keeps the selection's order and any duplicates. For example, selected {2, -1, 7} over
// 5 rows gives {2}.
DocumentsReportResult BuildDocumentsReport(const DocumentsReportRequest& request,
                                           const DocumentsReportLocate& locate,
                                           const DocumentsReportVolumes& volumes) {
  DocumentsReportResult result;
  std::vector<int> chosen;
  for (const int index : request.selected)
    if (index >= 0 && static_cast<size_t>(index) < request.rows.size()) chosen.push_back(index);

  ReportDocument& report = result.report;
  report.AddLines(request.headerLines);
  report.AddPageBreak();
  // The path is reused across rows; each locate call writes the medium directory for its row into
  // it.
  wxString mediumPath;
  DayFileChecks checks;  // each day file verified once for all its documents
  for (size_t n = 0; n < chosen.size(); ++n) {
    const NKEStorageDocDesc& row = request.rows[static_cast<size_t>(chosen[n])];
    // A missing locate callback counts as giving up. The report is replaced with an empty one, so
    // nothing built so far is output.
    if (!locate || !locate(request.uniqnum, row.volumeid, mediumPath)) {
      result.outcome = DocumentsReportResult::kGaveUp;
      result.report = ReportDocument();
      return result;
    }
    std::vector<NKEStorageVolDesc> volume;
    // A volume row that cannot be read keeps the previous device code.
    if (volumes) (void)volumes(request.uniqnum, row.volumeid, &volume);
    // The first row's flags are the device code. An empty list keeps the previous code, which is 0
    // before any volume is read.
    if (!volume.empty()) result.deviceCode = volume.front().flags;

    const StoredDocument stored =
        ReadStoredDocument(mediumPath, row, request.uniqnum, result.deviceCode, checks);
    // A document can be found and still carry an error. Its lines are added here, then discarded
    // when the report is reset below.
    if (stored.found) {
      DocumentAdder adder(report, stored, result.deviceCode, request.printGraphics);
      for (const documentLine& line : stored.document.lines) adder.Add(line);
    }
    if (stored.result != 0) {  // a refused day file too: it has no document
      result.outcome = DocumentsReportResult::kReadError;
      result.readResult = stored.result;
      result.message = stored.refusal.empty() ? DocumentReadErrorText(stored.result) : stored.refusal;
      result.report = ReportDocument();
      return result;
    }
    // The separator goes only between documents: 3 chosen rows give 2 separators. Its width
    // follows IsWide at that moment.
    if (n + 1 < chosen.size()) {
      report.AddPageBreak();
      report.AddLine(wxString('*', report.IsWide() ? 56 : 40));
      report.AddPageBreak();
    }
  }
  // The device code used here is the one of the last volume read, so it decides how the unique
  // number is shown.
  result.title = wxString::FromUTF8("Raport dokumentów. Nr.Unik. ") +
                 UniqnumDisplayText(request.uniqnum, result.deviceCode);
  return result;
}

// Break items give no line; a line or image item gives its display text.
wxArrayString ReportDocumentTextLines(const ReportDocument& report) {
  wxArrayString lines;
  for (const ReportItem& item : report.GetItems())
    if (item.kind == ReportItem::kLineOrImage) lines.Add(item.displayText);
  return lines;
}
