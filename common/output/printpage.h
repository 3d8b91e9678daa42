// The page of a printout in its own units: twips (1/1440 inch) of the
// paper. The printouts lay their pages out in these units from the paper's
// size in millimetres, the page set-up's margins and text measured on a
// device context of their own, so the layout does not depend on the device
// that draws it: the print preview at every zoom and the printer at every
// resolution get the same lines on the same pages and in the same columns.
// A device context is mapped to twips only to draw; a device whose hinting
// draws text wider than it was measured gets a smaller font (FitOnDevice)
// rather than text that runs into the next column.
#pragma once

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/prntbase.h>

namespace printpage {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
// A pixel of a 96-ppi screen: the unit of the printouts' small spacings and
// of the natural size of images.
constexpr int kTwipsPerPixel = 15;

// Twips in `mm` millimetres, rounded.
int TwipsOfMM(double mm);

// Width and height of the margins' rectangle: the printout's page
// (GetPageSizeMM) less the page set-up's margins, whatever the device.
wxSize MarginsSize(const wxPrintout& printout, const wxPageSetupDialogData& setup);

// Maps the printout's device context to twips, (0, 0) being the top-left
// corner of the margins: the device's page (GetPageSizePixels at
// GetPPIPrinter, placed by GetPaperRectPixels) fills the context whatever
// its size, as in the preview at any zoom. False, and nothing changed,
// without a device context or a page.
bool MapToMargins(wxPrintout& printout, const wxPageSetupDialogData& setup);

// The fixed-pitch font of `points` points of the page, for a context mapped
// to twips (and for Measure).
wxFont FixedFont(double points);
// The points of the page of a font made by FixedFont (or FitOnDevice).
double PointsOf(const wxFont& font);

// Text extents in twips, the same on every device: measured on a memory
// context of its own at one pixel a twip, where the fonts of FixedFont are
// large enough for their hinting not to matter.
class Measure {
 public:
  Measure();
  ~Measure();
  wxSize Extent(const wxFont& font, const wxString& text);

 private:
  wxBitmap bitmap_;
  wxMemoryDC dc_;
};

// The font to draw with on `dc`, mapped to twips: `font` when `sample` drawn
// with it on this device is at most `width` wide, otherwise the largest
// smaller size found for which it is (ending at a size of a tenth of
// `font`'s when none is). Leaves the font selected.
wxFont FitOnDevice(wxDC& dc, const wxFont& font, const wxString& sample, int width);

// Draws `image` scaled to the rectangle `twips` on `dc`, mapped to twips:
// scaled once to the device's own pixels there, so a printer gets it at its
// resolution and the preview at its zoom. Nothing is drawn for a rectangle
// that covers no device pixel.
void DrawImage(wxDC& dc, const wxImage& image, const wxRect& twips);

}  // namespace printpage
