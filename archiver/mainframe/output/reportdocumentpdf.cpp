// A ReportDocument as a PDF file (see reportdocumentpdf.h).
#include "reportdocumentpdf.h"

#include "pdfimage.h"
#include "reportblocks.h"
#include "reportutils.h"

#include <cstdint>
#include <vector>

namespace {

// One column's start; for example, with columnWidth 63, column 0 starts at 10 and column 2 starts
// at 136.
constexpr double kLineHeight = 2.8;

double ColumnStart(const MyPdfDocument& pdf) { return 10 + pdf.column * pdf.columnWidth; }

bool HasDoubleWidthMark(const ReportItem& item) {
  return item.text.find(wxString(kEsc) + "!") != wxString::npos;
}

// True when a line or image next to item `index`, in the runs up to the
// nearest break before and after it, holds the double-width mark.
bool NextToDoubleWidth(const std::vector<ReportItem>& items, size_t index) {
  // This loop counts down from index - 1 to 0, and the i-- > 0 test stops it before the unsigned
  // index wraps; a break ends each scan, and neither loop looks at the item at index itself.
  for (size_t i = index; i-- > 0;) {
    if (items[i].kind != ReportItem::kLineOrImage) break;
    if (HasDoubleWidthMark(items[i])) return true;
  }
  for (size_t i = index + 1; i < items.size(); ++i) {
    if (items[i].kind != ReportItem::kLineOrImage) break;
    if (HasDoubleWidthMark(items[i])) return true;
  }
  return false;
}

void TextLine(MyPdfDocument& pdf, const wxString& text) {
  pdf.SetX(ColumnStart(pdf));
  pdf.Cell(0, kLineHeight, text, 2);
}

}  // namespace

// The double cast keeps the value's low 32 bits where unsigned is 32 bits wide, so a value of 255
// gives "@0x000000FF".
wxString ReportImagePdfName(const ReportImageKey& key) {
  return Md5Hex(key.name) +
         wxString::Format("@0x%08X", static_cast<unsigned>(static_cast<uint64_t>(key.value)));
}

PdfStatus LayOutReportDocumentPdf(MyPdfDocument& pdf, const ReportDocument& doc) {
  // Every item is laid out even after a failure, and only the first failing status is returned.
  PdfStatus first = PdfStatus::kOk;
  const std::vector<ReportItem>& items = doc.GetItems();
  for (size_t index = 0; index < items.size(); ++index) {
    const ReportItem& item = items[index];
    if (item.kind != ReportItem::kLineOrImage) continue;  // a break draws nothing
    const wxImage image = item.IsImage() ? doc.GetImage(item.image) : wxImage();
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
      TextLine(pdf, item.displayText);
      continue;
    }
    // Example: columnWidth 60 with no double-width neighbour gives a box of 39, so a 96-pixel
    // image is 96 / 640 x 39 = 5.85 wide, which is 0.15 of the box.
    const double box = (NextToDoubleWidth(items, index) ? 0.9 : 0.65) * pdf.columnWidth;
    double width = image.GetWidth() / 640.0 * box;
    // The bands are tested from the smallest up, so each image gets one factor: 5.85 is under 0.2
    // x 39 = 7.8 and becomes 14.625, while widths above 0.4 of the box stay as they are.
    if (item.naturalSize) {
      if (width <= 0.1 * box) {
        width *= 3;
      } else if (width <= 0.2 * box) {
        width *= 2.5;
      } else if (width <= 0.3 * box) {
        width *= 1.75;
      } else if (width <= 0.4 * box) {
        width *= 1.25;
      }
    }
    // A 96 x 48 image at width 14.625 gets height 7.3125.
    const double height = image.GetHeight() * width / image.GetWidth();
    pdf.SetX(ColumnStart(pdf));
    // The empty cell reserves the height first, leaving the position below it, so the image is
    // drawn at y minus height, at a column start read again after the cell.
    pdf.Cell(0, height, wxString(), 2);
    const wxString name = ReportImagePdfName(item.image);
    PdfStatus st;
    // Items with the same key share one embedded image: only the first one converts its pixels,
    // and later ones pass no pixels and refer to the name.
    if (pdf.HasImage(name)) {
      st = pdf.Image(name, nullptr, ColumnStart(pdf) + (box - width) / 2, pdf.GetY() - height, width, height);
    } else {
      const PdfRgbImage pixels = PdfImageFromWxImage(image);
      st = pdf.Image(name, &pixels, ColumnStart(pdf) + (box - width) / 2, pdf.GetY() - height, width, height);
    }
    if (first == PdfStatus::kOk) first = st;
    pdf.SetY(pdf.GetY() + 1);
  }
  return first;
}

ReportFileResult WriteReportDocumentPdf(const ReportDocument& doc, const wxString& path,
                                        const wxString& title) {
  MyPdfDocument pdf;
  // A failed set-up or image is kept by the writer; the save reports it
  // and writes nothing.
  (void)SetUpReportPdf(pdf, title, doc.IsWide());
  (void)LayOutReportDocumentPdf(pdf, doc);
  ReportFileResult result;
  result.pdf = pdf.SaveAsFile(path);
  if (result.pdf != PdfStatus::kOk) result.pdfDetail = pdf.ErrorDetail();
  return result;
}
