// A small PDF writer over libharu for the report layouts.
//
// The writer works in millimetres on portrait A4 pages with the origin at the
// top-left corner of the page, like the page-layout classes of the desktop
// PDF libraries: cells of text, flowing text, lines and images, margins,
// automatic page breaks and the Header/Footer/AcceptPageBreak hooks that a
// derived layout overrides. Nothing is rendered while the pages are built:
// every page records what it draws (Pages()), and SaveAsFile renders the
// record with libharu, replacing the page-total alias (for example "{nb}")
// by the final page count. Text is drawn in Windows-1250 with an embedded
// TrueType font, named by a font description file of our own format:
//
//   <font name="LuxiMono"><file>DejaVuSansMono.ttf</file></font>
//
// The file is a plain file name in the description's own directory. The
// description is looked up in the font directories ($WXPDF_FONTPATH, then
// ./fonts by default).
//
// Failures are sticky: the first failing operation (a missing or unreadable
// font, text written without a font, drawing before the first page) is kept
// and SaveAsFile returns it without writing anything, so a PDF without its
// text is never reported as saved.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class PdfStatus {
  kOk = 0,
  kFontDescriptionMissing,  // the description is in none of the font directories
  kFontDescriptionInvalid,  // not our format, or it names no plain file name
  kFontFileMissing,         // the font file it names cannot be read
  kFontFileInvalid,         // the font file is not a TrueType font libharu accepts
  kFontNotAdded,            // SetFont of a family that AddFont did not register
  kNoFont,                  // text drawn while no font was selected
  kNoPage,                  // drawing before the first AddPage, or after Close
  kImageInvalid,            // no pixels for a new name, or pixels that do not match the size
  kRenderFailed,            // libharu refused the recorded content
  kWriteFailed,             // the file could not be written
};

// The user's text for a status ("" for kOk); detail is the writer's
// ErrorDetail() (a path or a name), appended when not empty.
wxString PdfStatusMessage(PdfStatus status, const wxString& detail);

enum class PdfAlign { kLeft, kCenter, kRight };

// An image as 8-bit RGB, rows top to bottom, 3 bytes per pixel.
struct PdfRgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// One recorded drawing operation; all measures in millimetres from the top
// left corner of the page.
struct PdfDrawOp {
  enum class Kind { kText, kLine, kImage };
  Kind kind = Kind::kText;
  // kText: (x, y) is the start of the text on its cell's top edge, h the
  // cell height (the baseline lies at y + h/2 + 0.3 * font size in mm).
  // kLine: from (x, y) to (x2, y2). kImage: top-left (x, y), size w x h.
  double x = 0, y = 0, x2 = 0, y2 = 0, w = 0, h = 0;
  wxString text;         // kText: as drawn, page-total alias not yet replaced
  wxString font;         // kText: the registered font (family and style)
  double fontSize = 0;   // kText: points
  double lineWidth = 0;  // kLine: millimetres
  wxString imageName;    // kImage
};

struct PdfPageRecord {
  std::vector<PdfDrawOp> ops;
};

class PdfWriter {
 public:
  // Portrait A4 (210 x 297 mm); margins 10 mm; automatic page breaks on
  // with a 20 mm bottom margin; font directories from DefaultFontDirectories.
  PdfWriter();
  virtual ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Called at the start of every page, after the position is set to the
  // top-left margin corner; automatic page breaks are off while it runs.
  virtual void Header() {}
  // Called at the end of every page (also by Close for the last one);
  // automatic page breaks are off while it runs.
  virtual void Footer() {}
  // Called when a cell would pass the page-break line: true starts a new
  // page (x is kept), false lets the cell go where the hook left the position.
  virtual bool AcceptPageBreak() { return autoPageBreak_; }

  // $WXPDF_FONTPATH (when set and not empty), then "./fonts".
  static std::vector<wxString> DefaultFontDirectories();
  void SetFontDirectories(const std::vector<wxString>& dirs) { fontDirs_ = dirs; }

  // Registers family+style from a font description (see the file comment).
  [[nodiscard]] PdfStatus AddFont(const wxString& family, const wxString& style, const wxString& description);
  // Selects a registered font; size in points.
  [[nodiscard]] PdfStatus SetFont(const wxString& family, const wxString& style, double sizePt);
  double GetFontSize() const { return fontSizePt_; }

  void SetMargins(double left, double top, double right);
  void SetLeftMargin(double m) { lMargin_ = m; }
  void SetTopMargin(double m) { tMargin_ = m; }
  void SetRightMargin(double m) { rMargin_ = m; }
  double GetLeftMargin() const { return lMargin_; }
  double GetTopMargin() const { return tMargin_; }
  double GetRightMargin() const { return rMargin_; }
  // Cells that would end below page height - margin trigger a page break.
  void SetAutoPageBreak(bool on, double margin);
  bool GetAutoPageBreak() const { return autoPageBreak_; }
  double GetBreakMargin() const { return bMargin_; }
  // Text equal to this alias is replaced by the page count when rendering.
  void AliasNbPages(const wxString& alias) { nbAlias_ = alias; }

  // Ends the current page (Footer) and starts a new one (Header).
  void AddPage();
  int PageNo() const { return static_cast<int>(pages_.size()); }
  double GetPageWidth() const { return kPageWidth; }
  double GetPageHeight() const { return kPageHeight; }

  double GetX() const { return x_; }
  double GetY() const { return y_; }
  void SetX(double x) { x_ = x; }
  void SetY(double y) { y_ = y; }  // x is left as it is
  void SetXY(double x, double y) {
    x_ = x;
    y_ = y;
  }

  double GetStringWidth(const wxString& text) const;
  void SetLineWidth(double mm) { lineWidth_ = mm; }

  // A cell of width w (0: up to the right margin) and height h at the
  // current position, text inset by 1 mm from its aligned edge. ln: 0 moves
  // right of the cell, 1 to the left margin of the next line, 2 below the
  // cell. A cell that would pass the page-break line asks AcceptPageBreak.
  void Cell(double w, double h, const wxString& text, int ln = 0, PdfAlign align = PdfAlign::kLeft);
  // Flowing text of line height h: every "\n" ends a line and the next one
  // starts below at the same x (the first one at the left margin); a line is
  // wrapped only where it would pass the right margin.
  void Write(double h, const wxString& text);
  // x to the left margin, y down by h.
  void Ln(double h);
  void Line(double x1, double y1, double x2, double y2);
  // Places the image named `name` with its top-left corner at (x, y), size
  // w x h. The first call for a name must give its pixels; later calls may
  // pass null and reuse them (pixels given again for a known name are ignored).
  [[nodiscard]] PdfStatus Image(const wxString& name, const PdfRgbImage* pixels, double x, double y, double w,
                                double h);
  bool HasImage(const wxString& name) const { return images_.count(name) != 0; }

  // Ends the last page (adding one when there is none); nothing is drawn after.
  void Close();
  // Closes the document, renders it and writes it with ReplaceFile (a
  // temporary file beside `path` renamed over it), so a failure never leaves
  // a half-written file there. Returns the first failure of the whole
  // document, if any.
  [[nodiscard]] PdfStatus SaveAsFile(const wxString& path);

  const std::vector<PdfPageRecord>& Pages() const { return pages_; }
  // The recorded text with the page-total alias replaced by the page count.
  wxString ResolvedText(const wxString& text) const;
  PdfStatus Error() const { return error_; }
  const wxString& ErrorDetail() const { return errorDetail_; }

  static constexpr double kPageWidth = 210.0;
  static constexpr double kPageHeight = 297.0;

 private:
  struct LoadedFont;
  struct Metrics;

  void Fail(PdfStatus status, const wxString& detail);
  bool CanDraw(bool needsFont);
  void EndPage();
  void CellNoBreak(double w, double h, const wxString& text, int ln, PdfAlign align);
  // The whole PDF file rendered from the record into `file`.
  [[nodiscard]] PdfStatus Render(std::string& file) const;

  std::vector<wxString> fontDirs_;
  std::unique_ptr<Metrics> metrics_;        // libharu document used only to load and measure fonts
  std::map<wxString, wxString> fontFiles_;  // family+style key -> font file path
  std::map<wxString, std::shared_ptr<PdfRgbImage>> images_;
  std::vector<PdfPageRecord> pages_;
  wxString fontKey_;
  double fontSizePt_ = 0;
  double lMargin_ = 10, tMargin_ = 10, rMargin_ = 10, cMargin_ = 1;
  double bMargin_ = 20;
  bool autoPageBreak_ = true;
  bool inHeaderFooter_ = false;
  bool closed_ = false;
  double lineWidth_ = 0.2;
  double x_ = 10, y_ = 10, lastH_ = 0;
  wxString nbAlias_;
  PdfStatus error_ = PdfStatus::kOk;
  wxString errorDetail_;
};
