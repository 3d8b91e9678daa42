// The report program's fixed-width report text buffer (see uwtreportbuffer.h).
#include "uwtreportbuffer.h"

#include "reportutils.h"
#include "uwtreporttext.h"

namespace uwt {

namespace {

constexpr int kWidth = 40;

}  // namespace

void ReportTextBuffer::Count(int32_t n) {
  // Wraps modulo 2^32: the count is never checked, so it must not overflow.
  totalCount = static_cast<int32_t>(static_cast<uint32_t>(totalCount) + static_cast<uint32_t>(n));
}

void ReportTextBuffer::AddCentred(const wxString& text, int width) {
  lines.Add(CentreText(text, width));
  Count(1);
}

void ReportTextBuffer::AddLabelValue(const wxString& label, const wxString& value, int limit) {
  const wxString line = LabelValueLine(label, value, kWidth);
  if (static_cast<long>(line.length()) <= limit) {
    lines.Add(line);
  } else {
    lines.Add(LabelValueLine(label, wxString(), kWidth));
    lines.Add(LabelValueLine(wxString(), value, kWidth));
  }
  Count(1);
}

void ReportTextBuffer::AddLine(const wxString& text, bool counted) {
  lines.Add(text);
  if (counted) Count(1);
}

void ReportTextBuffer::AddSeparator(bool force) {
  const wxString separator = SeparatorLine40();
  if (force || lines.IsEmpty() || lines.Last() != separator) lines.Add(separator);
}

void ReportTextBuffer::Append(const ReportTextBuffer& other, bool addCounts) {
  // Copies first: `other` may be this buffer.
  const wxArrayString added = other.lines;
  const int32_t otherCount = other.totalCount;
  const wxString separator = SeparatorLine40();
  if (!lines.IsEmpty() && !added.IsEmpty() && lines.Last() == separator && added[0] == separator) {
    lines.RemoveAt(lines.GetCount() - 1);
  }
  AppendLines(lines, added);
  if (addCounts) Count(otherCount);
}

void ReportTextBuffer::Prepend(const ReportTextBuffer& other, bool addCounts) {
  wxArrayString joined = other.lines;
  const int32_t otherCount = other.totalCount;
  const wxString separator = SeparatorLine40();
  if (!joined.IsEmpty() && !lines.IsEmpty() && joined.Last() == separator && lines[0] == separator) {
    joined.RemoveAt(joined.GetCount() - 1);
  }
  AppendLines(joined, lines);
  lines = joined;
  if (addCounts) Count(otherCount);
}

wxArrayString& ReportTextBuffer::CopyLines(wxArrayString& target) const { return AppendLines(target, lines); }

void ReportTextBuffer::AddCounts(const ReportTextBuffer& other) { Count(other.totalCount); }

}  // namespace uwt
