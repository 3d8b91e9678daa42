// The report program's fixed-width report text buffer (see uwtreportbuffer.h).
#include "uwtreportbuffer.h"

#include "reportutils.h"
#include "uwtreporttext.h"

#include <utility>

namespace uwt {

namespace {

constexpr int kWidth = 40;

const wxString& Separator() {
  static const wxString separator = SeparatorLine40();
  return separator;
}

}  // namespace

void ReportTextBuffer::Count(int32_t n) {
  // Wraps modulo 2^32: the count is never checked, so it must not overflow.
  totalCount = static_cast<int32_t>(static_cast<uint32_t>(totalCount) + static_cast<uint32_t>(n));
}

void ReportTextBuffer::AddCentred(const wxString& text, int width) {
  AddLineMoved(lines, CentreText(text, width));
  Count(1);
}

void ReportTextBuffer::AddLabelValue(const wxString& label, const wxString& value, int limit) {
  wxString line = LabelValueLine(label, value, kWidth);
  if (static_cast<long>(line.length()) <= limit) {
    AddLineMoved(lines, std::move(line));
  } else {
    AddLineMoved(lines, LabelValueLine(label, wxString(), kWidth));
    AddLineMoved(lines, LabelValueLine(wxString(), value, kWidth));
  }
  Count(1);
}

void ReportTextBuffer::AddLine(const wxString& text, bool counted) {
  lines.Add(text);
  if (counted) Count(1);
}

void ReportTextBuffer::AddSeparator(bool force) {
  const wxString& separator = Separator();
  if (force || lines.IsEmpty() || lines.Last() != separator) lines.Add(separator);
}

void ReportTextBuffer::Append(const ReportTextBuffer& other, bool addCounts) {
  const int32_t otherCount = other.totalCount;
  const wxString& separator = Separator();
  if (&other == this) {
    // The lines are read while they are added to: from a copy.
    const wxArrayString added = other.lines;
    if (!lines.IsEmpty() && lines.Last() == separator && added[0] == separator)
      lines.RemoveAt(lines.GetCount() - 1);
    AppendLines(lines, added);
  } else {
    if (!lines.IsEmpty() && !other.lines.IsEmpty() && lines.Last() == separator &&
        other.lines[0] == separator) {
      lines.RemoveAt(lines.GetCount() - 1);
    }
    AppendLines(lines, other.lines);
  }
  if (addCounts) Count(otherCount);
}

void ReportTextBuffer::Prepend(const ReportTextBuffer& other, bool addCounts) {
  const int32_t otherCount = other.totalCount;
  const wxString& separator = Separator();
  size_t taken = other.lines.GetCount();
  if (taken > 0 && !lines.IsEmpty() && other.lines.Last() == separator && lines[0] == separator) --taken;
  // `other`'s lines copied (it may be this buffer: they are all copied
  // before any line of this buffer is moved), then these lines moved.
  wxArrayString joined;
  joined.Alloc(taken + lines.GetCount());
  for (size_t i = 0; i < taken; ++i) joined.Add(other.lines[i]);
  for (wxString& line : lines) AddLineMoved(joined, std::move(line));
  lines.swap(joined);
  if (addCounts) Count(otherCount);
}

wxArrayString& ReportTextBuffer::CopyLines(wxArrayString& target) const { return AppendLines(target, lines); }

void ReportTextBuffer::AddCounts(const ReportTextBuffer& other) { Count(other.totalCount); }

}  // namespace uwt
