// printpage: twips of the page, the device mapping and the measures.
#include "printpage.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>

namespace printpage {

namespace {

// The toolkit's font size for a point of the page on a context at one
// pixel a twip: it draws a point of a font as 96/72 pixels.
constexpr double kFontSizePerPoint = kTwipsPerPoint * 72.0 / 96;

}  // namespace

// Rounded to the nearest twip: 10 mm is 566.9 twips, so 567, and 25.4 mm is exactly 1440.
int TwipsOfMM(double mm) { return static_cast<int>(std::lround(mm * kTwipsPerInch / 25.4)); }

wxSize MarginsSize(const wxPrintout& printout, const wxPageSetupDialogData& setup) {
  int wMM = 0;
  int hMM = 0;
  printout.GetPageSizeMM(&wMM, &hMM);
  const wxPoint topLeft = setup.GetMarginTopLeft();
  const wxPoint bottomRight = setup.GetMarginBottomRight();
  // GetPageSizeMM gives whole millimetres; A4 at 210 mm, less 10 mm margins on each side, gives
  // 190 mm, which is 10772 twips.
  return wxSize(TwipsOfMM(wMM - topLeft.x - bottomRight.x), TwipsOfMM(hMM - topLeft.y - bottomRight.y));
}

bool MapToMargins(wxPrintout& printout, const wxPageSetupDialogData& setup) {
  wxDC* dc = printout.GetDC();
  if (dc == nullptr) return false;
  int pageW = 0;
  int pageH = 0;
  printout.GetPageSizePixels(&pageW, &pageH);
  int ppiX = 0;
  int ppiY = 0;
  printout.GetPPIPrinter(&ppiX, &ppiY);
  int dcW = 0;
  int dcH = 0;
  dc->GetSize(&dcW, &dcH);
  // Any missing size returns before the context is touched, so a failed call changes nothing.
  if (pageW <= 0 || pageH <= 0 || ppiX <= 0 || ppiY <= 0 || dcW <= 0 || dcH <= 0) return false;
  // Device pixels a dot of the page takes, and the margins' corner in dots.
  const double perDotX = static_cast<double>(dcW) / pageW;
  const double perDotY = static_cast<double>(dcH) / pageH;
  const wxRect paper = printout.GetPaperRectPixels();
  const wxPoint topLeft = setup.GetMarginTopLeft();
  const double cornerX = paper.x + topLeft.x * ppiX / 25.4;
  const double cornerY = paper.y + topLeft.y * ppiY / 25.4;
  dc->SetMapMode(wxMM_TEXT);
  // Device pixels per twip: at 600 ppi with the page filling the context (perDot 1), a twip is 600
  // / 1440 ≈ 0.417 pixels; a preview at a fifth of the page gets about 0.083.
  dc->SetUserScale(perDotX * ppiX / kTwipsPerInch, perDotY * ppiY / kTwipsPerInch);
  dc->SetLogicalOrigin(0, 0);
  // The origin is given in device pixels, so the corner in dots is scaled by perDot as well.
  dc->SetDeviceOrigin(static_cast<int>(std::lround(perDotX * cornerX)),
                      static_cast<int>(std::lround(perDotY * cornerY)));
  return true;
}

wxFont FixedFont(double points) {
  // The toolkit size is the points times 15 (20 twips × 72 / 96), so 7 points ask for size 105.
  return wxFont(wxFontInfo(points * kFontSizePerPoint).Family(wxFONTFAMILY_MODERN));
}

// The inverse of FixedFont: size 105 gives 7 points.
double PointsOf(const wxFont& font) { return font.GetFractionalPointSize() / kFontSizePerPoint; }

// A memory context needs a bitmap selected before it can measure text; 8 × 8 is enough because
// Measure only measures.
Measure::Measure() : bitmap_(8, 8) { dc_.SelectObject(bitmap_); }

// Releases the bitmap from the context before the members are destroyed.
Measure::~Measure() { dc_.SelectObject(wxNullBitmap); }

wxSize Measure::Extent(const wxFont& font, const wxString& text) {
  dc_.SetFont(font);
  return dc_.GetTextExtent(text);
}

wxFont FitOnDevice(wxDC& dc, const wxFont& font, const wxString& sample, int width) {
  wxFont fitted = font;
  const double smallest = font.GetFractionalPointSize() / 10;
  double size = font.GetFractionalPointSize();
  // Each try shrinks by how far the sample overshot and by at least 3 %.
  for (int tries = 0; tries < 12; ++tries) {
    dc.SetFont(fitted);
    const int drawn = dc.GetTextExtent(sample).x;
    if (drawn <= width || size <= smallest) break;
    // For example, with width 1000 and drawn 1100 the factor is 0.909, so size 100 becomes 90.9;
    // drawn 1010 would give 0.99, which is capped at 0.97. A negative width gives factor 0, so the
    // size drops to the tenth at once.
    size = std::max(smallest, size * std::min(0.97, static_cast<double>(std::max(width, 0)) / drawn));
    // The font is rebuilt from size and family only.
    fitted = wxFont(wxFontInfo(size).Family(font.GetFamily()));
  }
  return fitted;
}

void DrawImage(wxDC& dc, const wxImage& image, const wxRect& twips) {
  const int left = dc.LogicalToDeviceX(twips.x);
  const int top = dc.LogicalToDeviceY(twips.y);
  const int width = dc.LogicalToDeviceX(twips.x + twips.width) - left;
  const int height = dc.LogicalToDeviceY(twips.y + twips.height) - top;
  if (!image.IsOk() || width < 1 || height < 1) return;
  // Scaled to the device pixels the rectangle covers, so it is not resampled again when drawn.
  const wxBitmap bitmap(image.Scale(width, height, wxIMAGE_QUALITY_NORMAL));
  double scaleX = 1;
  double scaleY = 1;
  dc.GetUserScale(&scaleX, &scaleY);
  const wxPoint deviceOrigin = dc.GetDeviceOrigin();
  const wxPoint logicalOrigin = dc.GetLogicalOrigin();
  // Unit scale and zero origins make DrawBitmap place the bitmap at the device coordinates
  // computed above; the mapping is restored afterwards.
  dc.SetUserScale(1, 1);
  dc.SetDeviceOrigin(0, 0);
  dc.SetLogicalOrigin(0, 0);
  dc.DrawBitmap(bitmap, left, top, false);
  dc.SetUserScale(scaleX, scaleY);
  dc.SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
  dc.SetDeviceOrigin(deviceOrigin.x, deviceOrigin.y);
}

}  // namespace printpage
