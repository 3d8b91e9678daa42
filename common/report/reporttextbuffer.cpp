// ReportTextBuffer (see reporttextbuffer.h).
#include "reporttextbuffer.h"

#include "reportutils.h"

void ReportTextBuffer::AddCentred(const wxString& text) { lines.Add(CentreText(text, width)); }

void ReportTextBuffer::AddLabelValue(const wxString& label, const wxString& value) {
  const wxString line = LabelValueLine(label, value, width);
  // LabelValueLine returns exactly the width when the parts fit and more than the width otherwise,
  // so this tests fit: at width 40, a 30-character label and 15-character value give 45 and take
  // two lines.
  if (static_cast<int>(line.length()) <= width) {
    lines.Add(line);
    return;
  }
  lines.Add(LabelValueLine(label, wxString(), width));
  lines.Add(LabelValueLine(wxString(), value, width));
}

void ReportTextBuffer::AddLine(const wxString& text) { lines.Add(text); }

void ReportTextBuffer::AddSeparator(bool force) {
  const wxString separator = SeparatorLine(width);
  // Only an exact match of this width's separator counts as a repeat.
  if (force || lines.IsEmpty() || lines.Last() != separator) lines.Add(separator);
}

void ReportTextBuffer::Prepend(const ReportTextBuffer& other) {
  wxArrayString joined = other.lines;
  const wxString separator = SeparatorLine(width);
  if (!joined.IsEmpty() && !lines.IsEmpty() && joined.Last() == separator && lines[0] == separator) {
    joined.RemoveAt(joined.GetCount() - 1);
  }
  AppendLines(joined, lines);
  lines = joined;
}

// The target is not cleared first.
wxArrayString& ReportTextBuffer::CopyLines(wxArrayString& target) const { return AppendLines(target, lines); }
