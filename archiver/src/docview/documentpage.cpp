// The document view's page (see documentpage.h).
#include "documentpage.h"

#include "barcoderenderer.h"
#include "reportutils.h"
#include "storeddocument.h"

#include <wx/string.h>

#include <cstdio>

const char kDocumentPageFileName[] = "__doc_preview.html";

namespace {

const char kPageHead[] =
    "<!DOCTYPE html public \"-//W3C//DTD HTML 4.0 Transitional//en\" "
    "\"http://www.w3.org/TR/REC-html40/loose.dtd\">"
    "<html><head><title>Document Preview</title><meta charset='UTF-8'> "
    "<meta name='viewport' content='width=device-width, initial-scale=1.0'> "
    "<style media='screen' type='text/css'> p { margin: 0px;  padding: 0px;} </style></head>"
    "<body><table border='0' align='center' "
    "style='font-size: small;font-family: Courier New,monospace;line-height: 130%;'> <tr><td>";
const char kPageTail[] = "</td></tr></table></body></html>";

// Columns of a line in large print.
constexpr int kLargePrintColumns = 14;
// A graphic 640 pixels wide fills the page's width.
constexpr double kFullWidthPixels = 640.0;

// `text` without any control pair ESC `code`, pairs read from the start.
wxString WithoutPair(wxString text, wxUniChar code) {
  // After every erase the search starts again from the beginning, until no pair with this code is
  // left.
  for (size_t at = FindControlPair(text, code); at != wxString::npos; at = FindControlPair(text, code))
    text.erase(at, 2);
  return text;
}

struct PieceStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool small = false;
  bool large = false;
};

wxString StyleAttribute(const PieceStyle& style, int pageWidth) {
  wxString css;
  if (style.bold) css += "font-weight:bold;";
  if (style.italic) css += "font-style:italic;";
  if (style.underline) css += "text-decoration:underline;";
  // Integer arithmetic: a 40-column page gives 4200 / 80 = 52 per cent, and a 56-column page gives
  // 73.
  if (style.small) css += wxString::Format("font-size:%d%%;", pageWidth * 105 / 80);
  if (style.large) css += wxString::Format("margin-top: 10pt; margin-bottom: 10pt;font-size:%d%%;", 400);
  return css.empty() ? wxString() : " style='" + css + "'";
}

// Builds the page while the document's records are walked.
class PageBuilder {
 public:
  // Holds references, so the page and the stored document must outlive the builder;
  // BuildDocumentPage keeps all three in one scope.
  PageBuilder(DocumentPage& page, const StoredDocument& stored, int deviceCode)
      : page_(page), stored_(stored), deviceCode_(deviceCode) {}

  void Add(const documentLine& line) {
    switch (line.type) {
      case kRecText:
        // Each piece becomes its own paragraph, styled on its own.
        for (const wxString& piece : TextPieces(line.text))
          page_.html += DocumentParagraph(piece, page_.width);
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
  wxString AddImage(documentImage&& image) {
    DocumentPageImage named;
    // The name comes from the count of images already added. Images are added only once drawn or
    // read, so the numbers run 0, 1, 2 with no gaps.
    named.name = DocumentImageFileName(static_cast<int>(page_.images.size()));
    named.image = std::move(image);
    page_.images.push_back(std::move(named));
    return page_.images.back().name;
  }

  void AddCode(const documentLine& line) {
    documentImage image;
    if (RenderBarcodeImage(line, image)) {
      const wxString name = AddImage(std::move(image));
      page_.html += "<p align='center'><img align='center' src='memory:" + name + "' /></p>";
    } else {
      // A code that cannot be drawn is listed by name and shown by name in its place.
      page_.undrawnCodes.Add(line.graphicName);
      page_.html += "<p align='center'>" + HtmlText(line.graphicName) + "</p>";
    }
    // The Code 128 text follows the code whether or not the image was drawn.
    if (IsCode128WithData(line)) page_.html += "<p align='center'>" + HtmlText(CodeDataText(line)) + "</p>";
  }

  void AddGraphic(const documentLine& line) {
    documentImage image;
    // A reference that yields no bitmap adds nothing to the page.
    if (!ReadReferencedBitmap(stored_, line.refOffset, deviceCode_, image)) return;
    char percent[32];
    // A bitmap 320 pixels wide gives "50.0%", and one 448 pixels wide gives "70.0%".
    std::snprintf(percent, sizeof percent, "%.1f%%", image.width * 100.0 / kFullWidthPixels);
    wxString width(percent);
    width.Replace(",", ".");  // a point whatever the C library's locale
    const wxString name = AddImage(std::move(image));
    page_.html +=
        "<p align='center'><img align='center' src='memory:" + name + "' width='" + width + "'/></p>";
  }

  DocumentPage& page_;
  const StoredDocument& stored_;
  const int deviceCode_;
};

}  // namespace

wxString DocumentImageFileName(int counter) { return wxString::Format("__img_%d.png", counter); }

wxString HtmlText(const wxString& text) {
  wxString out;
  out.reserve(text.length() * 2);
  for (const wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case ' ':
        out += "&nbsp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

wxString DocumentParagraph(const wxString& piece, int pageWidth) {
  PieceStyle style;
  size_t spacingColumn = wxString::npos;
  wxString text = piece;
  // Each control code is handled in this order, and all of its pairs are removed before the next
  // code is looked for; W, E and B each overwrite spacingColumn, so the last of them found decides
  // the column.
  for (const wxUniChar code : {'W', '4', '_', 'E', 'e', 'd', 'B'}) {
    const size_t at = FindControlPair(text, code);
    if (at == wxString::npos) continue;
    switch (code.GetValue()) {
      case '4':
        style.italic = true;
        break;
      case '_':
        style.underline = true;
        break;
      case 'e':
        style.small = true;
        break;
      case 'd':
        style.large = true;
        break;
      default:  // W, E, B
        style.bold = true;
        // The column is measured in the text as it stands, after the pairs of the codes handled
        // earlier have been removed.
        spacingColumn = VisibleLength(text, at);
        break;
    }
    text = WithoutPair(text, code);
  }
  text = StripEscCodes(text, true);
  if (spacingColumn != wxString::npos) text = SpacedText(text, spacingColumn);
  text = LabelValueLine(text, wxString(), style.large ? kLargePrintColumns : pageWidth);
  return "<p" + StyleAttribute(style, pageWidth) + " >" + HtmlText(text) + "</p>";
}

DocumentViewFields MakeDocumentViewFields(const NKEStorageDocDesc& row, const wxString& uniqnum,
                                          const NKEDocTypes& types, int deviceCode) {
  DocumentViewFields fields;
  fields.uniqueNumber = UniqnumDisplayText(uniqnum, deviceCode);
  fields.documentType = types.GetTypeName(row.doctype);
  // FormatISOTime gives "HH:MM:SS", and Left(5) keeps "HH:MM".
  if (row.data.IsValid()) fields.date = row.data.FormatISODate() + " " + row.data.FormatISOTime().Left(5);
  fields.volume = wxString::Format("%d", row.volumeid);
  return fields;
}

DocumentPage BuildDocumentPage(const wxString& mediumPath, const NKEStorageDocDesc& row,
                               const wxString& uniqnum, int deviceCode) {
  DayFileChecks checks;
  const StoredDocument stored = ReadStoredDocument(mediumPath, row, uniqnum, deviceCode, checks);
  DocumentPage page;
  page.result = stored.result;
  page.refusal = stored.refusal;
  page.path = stored.path;
  page.found = stored.found;
  page.width = stored.width;
  // The head and tail are written whether or not a document was found, so even an empty page is
  // whole HTML.
  page.html = kPageHead;
  if (stored.found) {
    PageBuilder builder(page, stored, deviceCode);
    // Records are added in document order, so images and undrawn names follow page order.
    for (const documentLine& line : stored.document.lines) builder.Add(line);
  }
  page.html += kPageTail;
  return page;
}
