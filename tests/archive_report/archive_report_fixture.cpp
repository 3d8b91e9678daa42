// Pieces of the report runner's tests (see archive_report_fixture.h).
#include "archive_report_fixture.h"

#include "golden_support.h"
#include "medium_fixture.h"
#include "nkestorage.h"

#include <algorithm>
#include <filesystem>

namespace archivereporttest {

using goldentest::ReadText;

std::string GoldenDir() { return testsupport::SourceDir() + "/tests/golden/copy"; }

// Wraps the text in single quotes and turns each embedded quote into '\'' (close the quote, an
// escaped quote, reopen it), so it's becomes 'it'\''s' and the shell passes it back as one
// argument unchanged.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Every part of the command is quoted, and standard output and error go to two files in a
// temporary directory that is removed on return. exitCode is whatever RunCommand reports, and the
// run has no time limit.
ToolRun RunTool(const std::vector<std::string>& args) {
  testsupport::TempDir temp;
  std::string command = Quote(MERAK_ARCHIVE_REPORT);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(temp / "out") + " 2>" + Quote(temp / "err");
  ToolRun run;
  run.exitCode = testsupport::RunCommand(command);
  run.out = ReadText(temp / "out");
  run.err = ReadText(temp / "err");
  return run;
}

// Takes only the names that start with "medium" and end in ".json", sorted so medium1.json is
// imported before medium2.json. All media are generated first, then imported one by one, and
// error_ keeps the first failure.
Installation::Installation(const std::string& folder) {
  std::filesystem::create_directories(Dir() + "/cache");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 6, "medium") == 0 && entry.path().extension() == ".json") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<mediumtest::Job> jobs;
  for (const std::string& name : names) {
    std::string description = ReadText(folder + "/" + name);
    description.erase(0, description.find_first_not_of(" \t\r\n"));
    // Drops ".json", so "medium2.json" is generated into temp_/"medium2"; that path is also what
    // the import driver is given.
    jobs.push_back({temp_ / name.substr(0, name.size() - 5), description, {}});
  }
  error_ = names.empty() ? "no medium description in " + folder : mediumtest::GenerateAll(jobs);
  // Once error_ is set, whether by GenerateAll or by an earlier import, no further medium is
  // imported.
  for (size_t i = 0; i < jobs.size() && error_.empty(); ++i) {
    std::string output;
    const int rc = testsupport::RunCommand(
        Quote(MERAK_IMPORT_DRIVER) + " " + Quote(Dir()) + " " + Quote(jobs[i].out) + " 2>&1", &output);
    if (rc != 0) error_ = "import of " + jobs[i].out + " failed:\n" + output;
  }
}

wxString Installation::Register() const {
  // Points the storage, shared by the whole process, at this archive, so later NKEStorage calls in
  // the same test process read it too.
  NKEStorage::SetCacheDir(wxString::FromUTF8(Dir() + "/cache"));
  wxArrayString registers;
  if (NKEStorage::EnumCashregs(&registers) != NKE_OK || registers.size() != 1) return wxString();
  return registers[0];
}

std::vector<std::string> Request::ToolArgs(const std::string& install, const wxString& uniqnum) const {
  // Fields still at -1 or false add no option, leaving the runner's default. For example, numbers
  // 40 to 50 give "--numbers 40:50", and selected {1, 2} gives "--select 1,2".
  std::vector<std::string> args = {"--install", install, "--now", now, "periodic", uniqnum.utf8_string()};
  if (subtype != -1) args.insert(args.end(), {"--subtype", std::to_string(subtype)});
  if (volume != -1) args.insert(args.end(), {"--volume", std::to_string(volume)});
  if (useNumbers)
    args.insert(args.end(), {"--numbers", std::to_string(numberFrom) + ":" + std::to_string(numberTo)});
  if (useDates) args.insert(args.end(), {"--dates", dateFrom + ":" + dateTo});
  if (!selected.empty()) {
    std::string rows;
    for (int row : selected) rows += (rows.empty() ? "" : ",") + std::to_string(row);
    args.insert(args.end(), {"--select", rows});
  }
  return args;
}

wxDateTime Day(const std::string& text) {
  wxDateTime day;
  wxString::const_iterator end;
  const wxString value = wxString::FromUTF8(text);
  // On a failed parse it returns a default wxDateTime, which is invalid.
  if (!day.ParseFormat(value, "%Y-%m-%d", &end)) return wxDateTime();
  return day;
}

std::vector<PeriodicCase> PeriodicCases() {
  // Each helper sets one filter on a default Request. Cases of the same folder sit next to each
  // other, so a caller can keep one installation until the folder changes.
  auto numbers = [](int from, int to) {
    Request r;
    r.useNumbers = true;
    r.numberFrom = from;
    r.numberTo = to;
    return r;
  };
  auto dates = [](const char* from, const char* to) {
    Request r;
    r.useDates = true;
    r.dateFrom = from;
    r.dateTo = to;
    return r;
  };
  auto rows = [](std::vector<int> selected) {
    Request r;
    r.selected = std::move(selected);
    return r;
  };
  auto subtype = [](int code) {
    Request r;
    r.subtype = code;
    return r;
  };
  return {
      {"first_currency", Request()},       // two sections, first layout
      {"first_currency", rows({1, 2})},    // a selection
      {"first_currency", subtype(0)},      // daily reports only
      {"second_currency_vat", Request()},  // three sections, second layout
      {"second_currency_vat", dates("2024-09-03", "2024-09-04")},
      {"first_gap_wide_two_media", Request()},  // a gap, two media, wide
      {"first_gap_wide_two_media", numbers(1, 4)},
      {"first_tickets_dates", dates("2024-05-07", "2024-05-09")},
      {"first_tickets_dates", numbers(40, 50)},  // no report in the range
  };
}

}  // namespace archivereporttest
