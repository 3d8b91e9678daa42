// dunmarro::ROPrintout: the periodic-report program's printout of its report
// lines through the toolkit's print framework. Every page holds three
// newspaper columns of the plain lines (printer codes and marker lines are
// not interpreted) in a fixed-pitch font, a thin rule before the second and
// third column when the column before it is full, "Strona n z N" at the foot
// and the header text right-aligned above the first line.
//
// The page is laid out in its own units (printpage.h): twips of the paper,
// from its millimetres and the page set-up's margins, with text measured
// off the device, so the preview at any zoom and the printer at any
// resolution put the same lines in the same columns of the same pages. The
// body font is the largest, up to 7 points, fractional, in which a
// 40-character line fits its column and keeps the rule's gap from the rule;
// a device that draws it wider than measured gets a smaller font for its
// drawing, never a line that runs under the rule.
//
// The printout keeps its own copies of the lines, the header and the page
// set-up: a print preview outlives the handler that opened it, and the main
// dialog may build a new report or release its page set-up meanwhile.
//
// Page geometry in twips, (0, 0) the top-left corner of the margins; W x H
// the margins rectangle; a pixel is one of a 96-ppi screen
// (printpage::kTwipsPerPixel); all divisions drop the remainder:
//   rule gap g      ((W / 3) * 2) / 100
//   body font       largest size <= 7 points, fractional, in which the
//                   40-character sample is at most W / 3 - 2 * g wide
//   line height h   height of "AyWz" in the body font
//   lines per column (H - 8 pixels) / h, at least 1 (a page too short for
//                   one line still shows one per column rather than none)
//   column c        x = (c * W) / 3, line k at y = k * h
//   rule before c   x = (c * W) / 3 - g, y 0 to H, a pixel wide
//   footer          9 points, x = (4 * W) / 5, y = H + 2 pixels
//   header          9 points, x = W - its width, y = -2 * h
// Pages: the lines divided by 3 x lines per column, rounded up, at least 1.
// What the last DrawPage drew is kept in Drawn(), so tests can check the
// layout without looking at pixels.
#pragma once

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/prntbase.h>

#include <vector>

namespace dunmarro {

class ROPrintout : public wxPrintout {
 public:
  ROPrintout(const wxString& header, const wxArrayString& lines, const wxPageSetupDialogData& pageSetup);
  ~ROPrintout() override;

  bool OnBeginDocument(int startPage, int endPage) override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;
  // 1, CountPages (stored as the page count), 1, 1.
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

  // The pages the lines fill, storing the lines per column; without a
  // device context (the device's page not yet set up) the stored page
  // count.
  int CountPages();
  // Draws page `page` (lines per column as the last CountPages left it).
  void DrawPage(int page);

  int GetPageCount() const { return m_pageCount; }
  int GetLinesPerColumn() const { return m_linesPerColumn; }
  // The body font's size in points of the page, as laid out.
  double GetBodyPoints() const { return m_bodyPoints; }
  // The body font the last DrawPage drew with on its device, mapped to
  // twips (the laid-out size, or smaller where the device draws wider).
  const wxFont& GetBodyFont() const { return m_bodyFont; }

  // One drawing operation of the last DrawPage.
  struct DrawnOp {
    enum class Kind { kText, kRule, kFooter, kHeader };
    Kind kind;
    int x, y;  // text: top-left; rules: the top end
    int w;     // text: its width drawn on the device
    int h;     // rules: the length
    wxString text;
  };
  const std::vector<DrawnOp>& Drawn() const { return m_drawn; }

 private:
  // The page: W, H, the body font's size (into m_bodyPoints) and h.
  void Measure(int& w, int& h, int& lineHeight);

  wxArrayString m_lines;
  wxString m_header;
  wxPageSetupDialogData m_pageSetup;
  double m_bodyPoints = 7.0;
  wxFont m_bodyFont;
  int m_linesPerColumn = 1;
  int m_pageCount = 1;
  std::vector<DrawnOp> m_drawn;
};

}  // namespace dunmarro
