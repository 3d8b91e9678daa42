// A printed-line pattern compiled once and tested against many lines, with
// the answers of LineMatches (reportutils.h): advanced syntax,
// case-insensitive, matching anywhere unless anchored. Should the pattern not
// compile, every test goes through LineMatches, which logs the pattern and
// answers false.
#pragma once

#include "reportutils.h"

#include <wx/log.h>
#include <wx/regex.h>
#include <wx/string.h>

class LinePattern {
 public:
  explicit LinePattern(const wxString& pattern) : pattern_(pattern) {
    wxLogNull quiet;
    compiled_ = regex_.Compile(pattern, wxRE_ADVANCED | wxRE_ICASE);
  }
  LinePattern(const LinePattern&) = delete;
  LinePattern& operator=(const LinePattern&) = delete;

  bool Matches(const wxString& line) const {
    return compiled_ ? regex_.Matches(line) : LineMatches(pattern_, line);
  }

 private:
  wxString pattern_;
  wxRegEx regex_;
  bool compiled_ = false;
};
