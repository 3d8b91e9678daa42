// merak_archive_report: the archiver's reports from the command line. It
// opens the archive of an installation directory through the storage the
// main window uses, builds a report with the same engine functions the
// windows call, and writes its lines to standard output or, through the
// report writers, to a text or PDF file. A development tool beside the
// import driver; the programs themselves take no arguments.
//
// The run is a function so tests can call it in the process: the report
// goes to `out`, every message (the report command's boxes, as
// "<caption>: <text>", and the tool's own errors) to `err`.
#pragma once

#include <string>
#include <vector>

// Exit codes.
enum ArchiveReportExit {
  kReportWritten = 0,
  kReportNotBuilt = 1,     // the report command ended with its message, no report
  kUsageError = 2,         // unknown option or command, a malformed date, range or number
  kRegisterMissing = 3,    // the register is not in the archive
  kArchiveUnreadable = 4,  // no archive, or its databases cannot be read
  kOutputFailed = 5,       // the output file could not be written
};

struct ArchiveReportRun {
  int exitCode = kReportWritten;
  std::string out;  // UTF-8, one "\n" after every report line
  std::string err;  // UTF-8 messages, one per line
};

// Runs the tool with `args` (without the program name). Sets the storage's
// cache directory and, with --now, the clock (reset before it returns).
ArchiveReportRun RunArchiveReport(const std::vector<std::string>& args);

// The text of --help.
std::string ArchiveReportUsage();
