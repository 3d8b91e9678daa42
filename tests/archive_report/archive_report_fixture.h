// Pieces of the report runner's tests: the runner run as a program, an
// installation directory whose archive the import driver filled from the
// media of a golden copy-report folder, and a reports-list request as the
// "Raporty" page makes it, turned into the runner's arguments.
#pragma once

#include "test_support.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace archivereporttest {

// tests/golden/copy in the source tree.
std::string GoldenDir();

// `text` in single quotes for the shell.
std::string Quote(const std::string& text);

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs merak_archive_report with `args`; its standard output and error
// kept apart.
ToolRun RunTool(const std::vector<std::string>& args);

// An installation directory whose archive holds the media of a golden
// folder (medium.json, or medium1.json, medium2.json, ... in name order),
// generated with the build's test keys and imported one by one with the
// import driver. The media stay where they were imported from for the
// object's lifetime.
class Installation {
 public:
  explicit Installation(const std::string& folder);
  std::string Dir() const { return temp_ / "install"; }
  // Empty when the archive was filled.
  const std::string& Error() const { return error_; }
  // The one register of the archive, read through the storage (which is
  // pointed at this archive); empty when there is not exactly one.
  wxString Register() const;

 private:
  testsupport::TempDir temp_;
  std::string error_;
};

// A reports list as the "Raporty" page filters it, and the rows chosen.
struct Request {
  int subtype = -1;
  int volume = -1;
  bool useNumbers = false;
  int numberFrom = 0, numberTo = 0;
  bool useDates = false;
  std::string dateFrom, dateTo;  // YYYY-MM-DD
  std::vector<int> selected;     // empty: nothing selected, the question answered Yes
  std::string now = "2024-10-01 09:15:30";

  // The runner's arguments for this request's periodic report.
  std::vector<std::string> ToolArgs(const std::string& install, const wxString& uniqnum) const;
};

// A periodic report to build both ways: the media of a golden folder and
// a request over their reports list. Both layouts, two media, every way
// of choosing the list and its rows, and a range without a daily report.
struct PeriodicCase {
  const char* folder;
  Request request;
};
std::vector<PeriodicCase> PeriodicCases();

// Local midnight of "YYYY-MM-DD"; invalid when it does not parse.
wxDateTime Day(const std::string& text);

}  // namespace archivereporttest
