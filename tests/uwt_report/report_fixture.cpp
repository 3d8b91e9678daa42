// Report lines for the report-output tests (see report_fixture.h).
#include "report_fixture.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace uwtreport {

std::string ReadBytes(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string GoldenText(const std::string& scenario) {
  const std::string path = testsupport::SourceDir() + "/tests/golden/zelka/" + scenario + "/expected.txt";
  // ReadBytes gives "" for an unreadable file. EXPECT_FALSE then records a failure but lets the
  // caller go on with no text.
  const std::string text = ReadBytes(path);
  EXPECT_FALSE(text.empty()) << path;
  return text;
}

wxArrayString GoldenLines(const std::string& scenario) {
  const std::string text = GoldenText(scenario);
  wxArrayString lines;
  size_t start = 0;
  // Splits at each '\n', and any '\r' stays in the line. For example, "a\nb\n" gives "a" and "b"
  // and leaves start at 4, the text size. Text after the last newline is dropped and reported
  // below.
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.Add(wxString::FromUTF8(text.substr(start, end - start)));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "the last line of " << scenario << " has no newline";
  return lines;
}

wxArrayString NumberedLines(int count) {
  wxArrayString lines;
  for (int i = 1; i <= count; ++i) {
    wxString line = wxString::Format("L%04d ", i) + wxString::FromUTF8("Zażółć gęślą jaźń ŁÓDŹ");
    // Pad counts characters, not UTF-8 bytes. "L0001 " is 6 characters and the Polish phrase is
    // 22, so 12 spaces bring the line to 40.
    line.Pad(40 - line.length());
    lines.Add(line);
  }
  return lines;
}

std::string Shell(const std::string& command) {
  std::string out;
  EXPECT_EQ(testsupport::RunCommand(command, &out), 0) << command;
  return out;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  // The search restarts one character after each match, so overlapping matches count. For example,
  // "aa" occurs twice in "aaa".
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace uwtreport
