// The document view's page: one archived document rendered as HTML the way
// the fiscal device printed it, with the images of its codes and graphics.
//
// The window puts every image into the toolkit's in-memory file system under
// its name (PNG), then the page's UTF-8 bytes under kDocumentPageFileName,
// loads "memory:" + kDocumentPageFileName into its web view, and removes the
// same names again when it closes. Image names count from 0 for every page.
//
// Page layout: a fixed head (HTML 4.0 Transitional, UTF-8, paragraphs
// without margins, one centred table in a monospace font), then in one table
// cell, for each record of the document in order:
//   text line ('\n')  one paragraph per non-empty piece between line breaks,
//                     styled by its printer control pairs (DocumentParagraph)
//   code ('b')        <p align='center'><img align='center'
//                     src='memory:__img_N.png' /></p>, or the code's name
//                     when it cannot be drawn; for Code 128 with data, then
//                     its text as a paragraph of its own
//   graphic reference <p align='center'><img align='center'
//   ('l')             src='memory:__img_N.png' width='W%'/></p>, W the
//                     bitmap's width / 640 in per cent with one decimal and
//                     a point; nothing when the reference names no bitmap
//   anything else     nothing
// and the fixed tail closing the cell, the table and the page.
#pragma once

#include "documentrecords.h"
#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The page's name in the in-memory file system.
extern const char kDocumentPageFileName[];  // "__doc_preview.html"

// The name of the image numbered `counter` of a page: "__img_<counter>.png".
wxString DocumentImageFileName(int counter);

struct DocumentPageImage {
  wxString name;
  documentImage image;
};

struct DocumentPage {
  // The decoder's result for the document's byte range: 0, or its error code
  // (1005: the day file cannot be opened), whose message is
  // DocumentReadErrorText (storeddocument.h). The page is whole in every
  // case: after a failure it shows what was decoded before it, or nothing
  // between its head and tail.
  int result = 0;
  // Set when the day file was refused before the document was read (too
  // long, or its signature does not verify; `result` holds the code): the
  // message the window shows instead of the view. The page is then empty.
  wxString refusal;
  // The day file read; empty when the stored name names none.
  wxString path;
  // False when the decoder produced no document (the page is empty).
  bool found = false;
  // 56 when the document holds a double-width line, else 40.
  int width = 40;
  wxString html;
  // The images the page refers to, in page order, named
  // DocumentImageFileName(0), (1), ...
  std::vector<DocumentPageImage> images;
  // The names of the codes that could not be drawn (the page shows each
  // name in place of its image), in page order.
  wxArrayString undrawnCodes;
};

// The four fields above the page, in the order of the window: the unique
// number as printed for the register's device code, the document kind's
// name (empty for a code without one), the document's local date and time
// "YYYY-MM-DD HH:MM" (empty for an invalid date) and the volume number.
struct DocumentViewFields {
  wxString uniqueNumber;
  wxString documentType;
  wxString date;
  wxString volume;
};

DocumentViewFields MakeDocumentViewFields(const NKEStorageDocDesc& row, const wxString& uniqnum,
                                          const NKEDocTypes& types, int deviceCode);

// Reads the document of `row` of register `uniqnum` from the medium in
// `mediumPath` (see ReadStoredDocument: its day file is verified first) and
// renders its page. `deviceCode`: the register's device code (the `flags`
// of its volume row), which chooses the layout of summary records.
DocumentPage BuildDocumentPage(const wxString& mediumPath, const NKEStorageDocDesc& row,
                               const wxString& uniqnum, int deviceCode);

// One piece of a printed text line (no line break) as a paragraph of a page
// `pageWidth` columns wide. Its printer control pairs, read from the start
// (ESC and the character after it):
//   ESC W, ESC E, ESC B   bold; the text from the first such pair's column
//                         on is spaced out (each character followed by a
//                         blank); of several, the last of W, E, B decides
//   ESC 4   italic        ESC _   underline
//   ESC e   small print (font size pageWidth / 80 * 105 per cent, whole)
//   ESC d   large print (400 per cent, 10 pt above and below; the line is
//           14 columns wide)
//   any other pair is dropped (ESC ! included: it only widens the page).
// The text is then filled with blanks to the line width (one blank after a
// text that already fills it), "&", "<" and ">" are escaped and every blank
// is written "&nbsp;": "<p style='...' >text</p>", without the style
// attribute when no style is set.
wxString DocumentParagraph(const wxString& piece, int pageWidth);

// Text as the page shows it outside a styled paragraph: "&", "<" and ">"
// escaped, every blank written "&nbsp;".
wxString HtmlText(const wxString& text);
