// ROPrintout: the printout of a ReportDocument through the toolkit's print
// framework, laid out in newspaper columns (three on a page, two for a wide
// document) in the largest fixed-pitch font, up to 7 points, in which a
// full 40-character (56 when wide) line fits a column; images scaled to the
// text width; a thin rule before every column after the first; "Strona n z
// N" at the foot and the header text at the top right of every page.
//
// One layout pass (LayoutPages) both counts the pages and draws one page, so
// the two always agree. The layout is the page's own (printpage.h): in
// twips, (0, 0) being the top-left corner of the page-setup margins, from
// the paper's millimetres and text measured off the device, so the preview
// at any zoom and the printer at any resolution break the same lines into
// the same columns and pages; the device context is mapped to twips only to
// draw. Spacings the layout takes in pixels are pixels of a 96-ppi screen
// (printpage::kTwipsPerPixel). A full line keeps clear of the rules: the
// sample line fits the column less twice the rule's offset, on the page and
// on the device that draws it. What the last drawing pass drew is kept in
// Drawn() so that the layout can be checked without looking at pixels.
#pragma once

#include <wx/cmndata.h>
#include <wx/prntbase.h>

#include <vector>

#include "reportdocument.h"

class ROPrintout : public wxPrintout {
 public:
  // Bit 0 of flags: wide layout (OnPreparePrinting sets it anyway for a
  // wide document). The page setup and the document are copied: a preview
  // outlives the command that opened it.
  ROPrintout(const wxString& headerText, const wxPageSetupDialogData& pageSetup,
             const ReportDocument& document, int flags);
  ~ROPrintout() override;

  bool OnBeginDocument(int startPage, int endPage) override;
  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

  // Without drawing: counts the pages into the page count. With drawing:
  // draws page `page` and stops after it. Nothing without a device context.
  void LayoutPages(int page, bool draw);

  int GetPageCount() const { return pageCount; }
  int GetFontSize() const { return fontSize; }
  int GetFlags() const { return flags; }
  // The body font the last drawing pass drew the lines with on its device
  // (the layout's size, or smaller where the device draws text wider).
  const wxFont& GetDrawingFont() const { return drawingFont; }

  // Measures of the last layout pass, in twips.
  struct Metrics {
    int W = 0, H = 0;  // column area: margins' width, their height less 8 pixels
    int columns = 0, columnWidth = 0;
    int lineHeight = 0, w40 = 0, w56 = 0, ruleOffset = 0;
    int ruleWidth = 0;  // the rules' pen
  };
  const Metrics& LastMetrics() const { return metrics; }

  // One drawing operation of the last drawing pass.
  struct DrawnOp {
    enum class Kind { kText, kRule, kImage, kFooter, kHeader };
    Kind kind;
    int x, y;  // text and images: top-left; rules: the top end
    int w, h;  // text: its extent on the device; images: drawn size; rules: w 0, h the length
    wxString text;
  };
  const std::vector<DrawnOp>& Drawn() const { return drawn; }

 private:
  // The column area, the body font size (into fontSize) and the measures
  // at it, the same whatever the device.
  Metrics MeasureLayout();

  ReportDocument document;
  wxPageSetupDialogData pageSetup;
  int pageCount = 1;
  int fontSize = 7;
  wxString headerText;
  int flags;
  Metrics metrics;
  wxFont drawingFont;
  std::vector<DrawnOp> drawn;
};
