// Report lines for the report-output tests: a golden report of the
// record-reading device (tests/golden/zelka, worked out independently of
// the report builder) and numbered lines of a chosen count.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

namespace uwtreport {

// The lines of tests/golden/zelka/<scenario>/expected.txt (UTF-8, one line
// per "\n"); the test fails when the file cannot be read.
wxArrayString GoldenLines(const std::string& scenario);
// The file's bytes as they stand.
std::string GoldenText(const std::string& scenario);

// `count` lines "L0001 Zażółć gęślą jaźń ŁÓDŹ", "L0002 ...", each 40
// characters, numbered from 1.
wxArrayString NumberedLines(int count);

// The bytes of a file ("" when it cannot be read).
std::string ReadBytes(const std::string& path);

// Runs a shell command and returns its standard output; the test fails when
// it does not exit with 0.
std::string Shell(const std::string& command);

// How often `what` occurs in `text`.
int CountOf(const std::string& text, const std::string& what);

}  // namespace uwtreport
