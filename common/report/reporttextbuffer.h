// ReportTextBuffer: the lines of a plain-text report under construction and
// its line width, 40 printer columns or 56 for a wide report.
//
// Builders add centred, label-and-value and plain lines and separators; a
// report made of a header and a body is built in two buffers and joined with
// Prepend; the finished lines are copied out for the report view, the
// printout and the text and PDF files. A line never holds a line end; widths
// count characters. None of the operations fails.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class ReportTextBuffer {
 public:
  static constexpr int32_t kNarrowWidth = 40;
  static constexpr int32_t kWideWidth = 56;

  ReportTextBuffer() = default;

  // The builders pass 56 for a wide report before adding lines, and give a
  // header buffer the width of its body.
  void SetWidth(int newWidth) { width = newWidth; }
  int GetWidth() const { return width; }

  // The text with (width - length) / 2 blanks in front when it is shorter
  // than the width; unchanged otherwise.
  void AddCentred(const wxString& text);

  // One line "label   value" of exactly the width when the two together are
  // shorter than the width; otherwise two lines: the label padded to the
  // width (or label + " " when it is the width or longer), then the value
  // right-aligned (or " " + value when it is the width or longer).
  void AddLabelValue(const wxString& label, const wxString& value);

  void AddLine(const wxString& text);

  // Adds the separator of the width when the buffer is empty, when its last
  // line is not exactly that separator, or when `force` is set.
  void AddSeparator(bool force = false);

  // Puts a copy of `other`'s lines in front of these lines. When both have
  // lines, `other` ends with the separator of this buffer's width and this
  // buffer starts with it, only one separator is kept at the seam. `other`
  // is not changed.
  void Prepend(const ReportTextBuffer& other);

  // Appends every line to `target`; returns `target`.
  wxArrayString& CopyLines(wxArrayString& target) const;

  // The report lines in output order.
  wxArrayString lines;
  // The line width in columns.
  int32_t width = kNarrowWidth;
};
