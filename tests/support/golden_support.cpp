// Golden-report folders and line comparison (see golden_support.h).
#include "golden_support.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace goldentest {

std::vector<std::string> ScenarioNames(const std::string& root, const std::string& marker) {
  std::vector<std::string> names;
  const wxString rootDir = wxString::FromUTF8(root.c_str());
  // A missing root gives an empty list instead of a wxDir error.
  if (!wxDir::Exists(rootDir)) return names;
  wxDir dir(rootDir);
  if (!dir.IsOpened()) return names;
  wxString name;
  // Only the direct subfolders are listed, and a folder counts only when `marker` lies directly
  // inside it.
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
    if (wxFileName::FileExists(rootDir + "/" + name + "/" + wxString::FromUTF8(marker.c_str())))
      names.push_back(Utf8(name));
  // Sorted so that the scenarios run in the same order whatever order the directory lists them in.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields no characters, so a missing file reads as empty text.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The loop stops at the text's end: "a\nb\n" gives {"a", "b"}, "a\n\nb" keeps the empty middle
  // line, and empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // One CR is dropped, so a CRLF file compares equal to an LF one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // After the last line start passes the text's size, which ends the loop.
    start = end + 1;
  }
  return lines;
}

std::string Member(const rapidjson::Value& object, const char* name) {
  return object.HasMember(name) && object[name].IsString() ? object[name].GetString() : std::string();
}

int IntMember(const rapidjson::Value& object, const char* name, int fallback) {
  return object.HasMember(name) && object[name].IsInt() ? object[name].GetInt() : fallback;
}

std::string Utf8(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  // The buffer's length is used, not a search for NUL, so an embedded NUL survives.
  return std::string(bytes.data(), bytes.length());
}

std::vector<std::string> Utf8Lines(const wxArrayString& lines) {
  std::vector<std::string> out;
  for (const wxString& line : lines) out.push_back(Utf8(line));
  return out;
}

void ExpectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& built) {
  const size_t n = std::max(expected.size(), built.size());
  int shown = 0;
  // Stops after 12 reported differences; the test has already failed by then.
  for (size_t i = 0; i < n && shown < 12; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "<none>";
    const std::string got = i < built.size() ? built[i] : "<none>";
    if (want != got) {
      ADD_FAILURE() << "line " << i + 1 << "\n  expected: [" << want << "]\n  built:    [" << got << "]";
      ++shown;
    }
  }
}

}  // namespace goldentest
