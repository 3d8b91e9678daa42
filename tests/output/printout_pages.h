// Pieces of the printout tests of both programs: where a printout put its
// lines (page, column, place), a page of the open print preview drawn at a
// zoom as its window draws it, the printout for printing printed as the
// toolkit's printer prints it onto a page-sized bitmap at a printer's
// resolution, and the dark pixels of a strip of that bitmap.
#pragma once

#include "roprintout.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/prntbase.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace printouttest {

// One text line where a printout drew it: its page, its column (counted
// from 0 at the left of that page), its place in the printout's units and
// its text.
struct PlacedLine {
  int page;
  int column;
  int x;
  int y;
  wxString text;
};
bool operator==(const PlacedLine& a, const PlacedLine& b);

// The text operations of what a printout drew on `page` (any printout's
// record whose operations have kind, x, y and text; `textKind` is its kind
// of a text line), in order.
template <typename Op, typename Kind>
std::vector<PlacedLine> PlacedLines(int page, const std::vector<Op>& ops, Kind textKind) {
  std::map<int, int> columns;  // x -> column
  for (const Op& op : ops)
    if (op.kind == textKind) columns.emplace(op.x, 0);
  int column = 0;
  for (auto& entry : columns) entry.second = column++;
  std::vector<PlacedLine> lines;
  for (const Op& op : ops)
    if (op.kind == textKind) lines.push_back({page, columns[op.x], op.x, op.y, op.text});
  return lines;
}

// A4 paper with the 15 mm margins both programs print with.
wxPageSetupDialogData A4WithMargins();

// Where two layouts first differ ("" when they are the same): the line of
// each, or the one that only one of them has.
std::string FirstDifference(const std::vector<PlacedLine>& expected, const std::vector<PlacedLine>& actual);

// Page `page` of the open `preview` at `zoom` per cent, as its window shows
// it: the zoom set as the control bar's zoom choice sets it, the page made
// current, rendered as the window renders it when idle, then painted.
// Afterwards the preview's printout holds what it drew for that page at
// that zoom. False when the preview refuses the page.
bool ShowPreviewPage(wxPrintPreviewBase* preview, int zoom, int page);

// Prints `printout` as the toolkit's printer prints it: the page set up
// from the device (an A4 bitmap at `dpi` dots per inch in both directions,
// the screen's resolution), prepared, its page range asked for, then every
// page drawn in turn onto the cleared bitmap. After each page `onPage` gets
// the page's number, the device context as the printout left its mapping
// and the page's pixels. Returns the page count (0 when printing could not
// start).
int PrintOnPaper(wxPrintout& printout, int dpi,
                 const std::function<void(int page, wxDC& dc, const wxImage& pixels)>& onPage);

// Pixels of `image` within `rect` (clipped to the image) darker than light
// grey in any channel.
int DarkPixels(const wxImage& image, const wxRect& rect);

// The device pixels strictly between the logical x positions `left` and
// `right` and from logical y `top` to `bottom` on `dc` with its mapping
// (empty when there are none).
wxRect DeviceStrip(const wxDC& dc, int left, int right, int top, int bottom);

// The archiver's printout, on the page it drew last (with `dc` and
// `pixels`, on paper): lines whose drawn extent reaches the rule before the
// next column, or the right margin in the last column ("" when none), and
// the dark pixels in the strips the lines leave blank before each rule
// (from the rule's offset left of it to a pen's width from it).
std::string LineReachingTheRule(const ROPrintout& printout);
int InkBeforeTheRules(const ROPrintout& printout, const wxDC& dc, const wxImage& pixels);

// One notch of the mouse wheel over the open `preview`'s page, as the
// page's window gets it from the toolkit: `rotation` positive away from
// the user (or to the right), with the modifier keys `modifiers` held
// (wxMOD_*). Returns the preview's zoom once the window is idle again.
int WheelNotch(wxPrintPreviewBase* preview, int rotation, int modifiers,
               wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL);

// Ctrl with the wheel turned towards the user over the open `preview` (at
// 200 %, the largest zoom) shrinks its page a step a notch down to 10 %,
// and turned away brings it back to 200 %, where it stays. Fails the test
// where it does not.
void ExpectCtrlWheelZoomsOutAndBack(wxPrintPreviewBase* preview);

// The zooms the preview's window is tried at: the one it opens at, the
// smallest and largest usual ones, and one at which hinted text is wider
// than at 100 %.
const std::vector<int>& PreviewZooms();

// The open `preview` of the archiver's printout, paged through at each of
// PreviewZooms() and its printout for printing printed on paper at 300 dpi
// (the preview's page is the printer's at 1200 dpi): the same lines on the
// same pages, in the same columns and places, everywhere; no line reaching
// the rule after its column, on screen or on paper, and the strips before
// the rules blank on paper. Fails the test where they are not; returns the
// lines as the preview opened.
std::vector<PlacedLine> ExpectSameLayoutAtEveryZoomAndOnPaper(wxPrintPreviewBase* preview);

}  // namespace printouttest
