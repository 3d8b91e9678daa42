// The periodic-report program's report text buffer: the lines of a report
// part under construction, all laid out for 40 printer columns, and a count
// of the lines added as counted. The start/stop layout builds the parts of a
// section in separate buffers and joins them; the count reaches the report
// as a daily report's number of items.
//
// Counting: a centred line counts once, a label-and-value pair counts once
// even when it takes two lines, a plain line counts when asked to, a
// separator never counts. Nothing checks the count against the number of
// lines; it wraps modulo 2^32 instead of overflowing. None of the operations
// fails. The archiver's buffer of the same name (reporttextbuffer.h, global
// namespace) carries a width instead of a count.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

namespace uwt {

class ReportTextBuffer {
 public:
  ReportTextBuffer() = default;

  // The text with (width - length) / 2 blanks in front when it is shorter
  // than `width`, else unchanged; counted. The callers pass 40.
  void AddCentred(const wxString& text, int width);

  // LabelValueLine(label, value, 40) when it is not longer than `limit`;
  // otherwise two lines: the label padded to 40 columns (or label + " "),
  // then the value right-aligned in 40 columns (or " " + value). Counted
  // once. The callers pass 40.
  void AddLabelValue(const wxString& label, const wxString& value, int limit);

  // The text unchanged; counted when `counted`.
  void AddLine(const wxString& text, bool counted);

  // SeparatorLine40() when the buffer is empty, when its last line is not
  // exactly that separator, or when `force`. Not counted.
  void AddSeparator(bool force);

  // These lines, then `other`'s. When both have lines, this buffer ends with
  // the separator and `other` starts with it, this buffer's last line is
  // dropped so the seam holds one separator. With `addCounts` the other's
  // count is added. `other` is only read (it may be this buffer).
  void Append(const ReportTextBuffer& other, bool addCounts);

  // `other`'s lines, then these. When both have lines, `other` ends with the
  // separator and this buffer starts with it, `other`'s last separator is
  // left out. With `addCounts` the other's count is added.
  void Prepend(const ReportTextBuffer& other, bool addCounts);

  // Appends every line to `target`; returns `target`.
  wxArrayString& CopyLines(wxArrayString& target) const;

  int32_t GetTotalCount() const { return totalCount; }
  // totalCount += other's; no line is added.
  void AddCounts(const ReportTextBuffer& other);
  // Count 0; the lines stay.
  void ResetCounts() { totalCount = 0; }

  // The report lines in output order.
  wxArrayString lines;
  // Lines added as counted.
  int32_t totalCount = 0;

 private:
  void Count(int32_t n);
};

}  // namespace uwt
