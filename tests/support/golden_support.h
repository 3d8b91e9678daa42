// Golden-report folders (tests/golden/<kind>/<scenario>/ with request.json,
// expected.txt and expected.json beside the scenario's input) and the
// line-by-line comparison of a built report with expected.txt, for the
// golden tests that link merak_golden_support.
#pragma once

#include <rapidjson/document.h>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace goldentest {

// The names of the folders under `root` that hold a file `marker`, sorted;
// none when `root` cannot be read.
std::vector<std::string> ScenarioNames(const std::string& root, const std::string& marker);

// A file's bytes as text; empty when it cannot be read.
std::string ReadText(const std::string& path);

// The lines of a text split at LF, a CR at a line's end dropped; no empty
// line after a final LF.
std::vector<std::string> SplitLines(const std::string& text);

// A string member / an int member; empty text / `fallback` when it is
// absent or of another type.
std::string Member(const rapidjson::Value& object, const char* name);
int IntMember(const rapidjson::Value& object, const char* name, int fallback);

std::string Utf8(const wxString& text);
std::vector<std::string> Utf8Lines(const wxArrayString& lines);

// Adds a failure for each line of `built` that differs from the same line
// of `expected` ("<none>" past either end), showing the first twelve.
void ExpectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& built);

}  // namespace goldentest
