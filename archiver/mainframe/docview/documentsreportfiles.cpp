// The documents report as a PDF or text file (see documentsreportfiles.h).
#include "documentsreportfiles.h"

#include "documentsreport.h"
#include "mypdfdocument.h"
#include "pdfimage.h"

#include <mbedtls/md5.h>

#include <cstring>
#include <vector>

namespace {

constexpr double kLineHeight = 2.8;
constexpr double kImageGap = 1.0;

// True when a text line of the runs of lines directly around item `at`
// (each run ending at a break or at the document's end) holds ESC '!'.
bool NextToDoubleWidth(const std::vector<ReportItem>& items, size_t at) {
  const wxString mark = wxString(wxUniChar(0x1B)) + "!";
  for (size_t i = at; i-- > 0 && items[i].kind == ReportItem::kLineOrImage;)
    if (items[i].text.Contains(mark)) return true;
  for (size_t i = at + 1; i < items.size() && items[i].kind == ReportItem::kLineOrImage; ++i)
    if (items[i].text.Contains(mark)) return true;
  return false;
}

// A natural-size image's width W in a box B wide, enlarged when it is small.
double Enlarged(double w, double box) {
  if (w <= 0.1 * box) return w * 3;
  if (w <= 0.2 * box) return w * 2.5;
  if (w <= 0.3 * box) return w * 1.75;
  if (w <= 0.4 * box) return w * 1.25;
  return w;
}

}  // namespace

wxString Md5Hex(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  unsigned char digest[16];
  (void)mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), std::strlen(bytes.data()),
                        digest);
  wxString hex;
  for (unsigned char b : digest) hex << wxString::Format("%02X", b);
  return hex;
}

wxString ImageNameInPdf(const ReportImageKey& key) {
  return Md5Hex(key.name) + wxString::Format("@0x%08X", static_cast<unsigned>(key.value & 0xFFFFFFFFu));
}

void LayOutReportDocumentPdf(MyPdfDocument& pdf, const ReportDocument& doc, const wxString& title) {
  // A failed set-up is kept by the writer; the save reports it and writes
  // nothing.
  (void)SetUpReportPdf(pdf, title, doc.IsWide());
  const std::vector<ReportItem>& items = doc.GetItems();
  const ReportDocument::ImageMap& images = doc.GetImages();
  auto columnStart = [&pdf] { return 10 + pdf.column * pdf.columnWidth; };
  auto writeLine = [&](const wxString& text) {
    pdf.SetX(columnStart());
    pdf.Cell(0, kLineHeight, text, 2);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const ReportItem& item = items[i];
    if (item.kind == ReportItem::kBreak) continue;
    if (!item.IsImage()) {
      writeLine(item.displayText);
      continue;
    }
    const auto stored = images.find(item.image);
    if (stored == images.end() || !stored->second.IsOk() || stored->second.GetWidth() <= 0) {
      writeLine(item.displayText);
      continue;
    }
    const wxImage& image = stored->second;
    const double box = (NextToDoubleWidth(items, i) ? 0.9 : 0.65) * pdf.columnWidth;
    double w = image.GetWidth() / 640.0 * box;
    if (item.naturalSize) w = Enlarged(w, box);
    const double h = image.GetHeight() * w / image.GetWidth();
    // The empty cell moves to the next column or page when the image does
    // not fit.
    pdf.SetX(columnStart());
    pdf.Cell(0, h, wxEmptyString, 2);
    const wxString name = ImageNameInPdf(item.image);
    PdfRgbImage pixels;
    if (!pdf.HasImage(name)) pixels = PdfImageFromWxImage(image);
    (void)pdf.Image(name, pdf.HasImage(name) ? nullptr : &pixels, columnStart() + (box - w) / 2,
                    pdf.GetY() - h, w, h);
    pdf.SetY(pdf.GetY() + kImageGap);
  }
}

ReportFileResult WriteReportDocumentPdf(const ReportDocument& doc, const wxString& path,
                                        const wxString& title) {
  MyPdfDocument pdf;
  LayOutReportDocumentPdf(pdf, doc, title);
  ReportFileResult result;
  result.pdf = pdf.SaveAsFile(path);
  if (result.pdf != PdfStatus::kOk) result.pdfDetail = pdf.ErrorDetail();
  return result;
}

ReportFileResult WriteReportDocumentText(const ReportDocument& doc, const wxString& path) {
  return WriteReportText(ReportDocumentTextLines(doc), path);
}
