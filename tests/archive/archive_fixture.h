// Test archive: a temporary cache directory that the storage is pointed at,
// a log target that records the storage's warnings, rows written straight
// into the databases with bound parameters, and the sqlite3 command-line
// tool as an outside reader of the files.
#pragma once

#include "nkestorage.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace archivetest {

struct LogEntry {
  wxLogLevel level;
  std::string text;
  std::string function;
};

// Records every log record; installed for the life of the object.
class LogCapture : public wxLog {
 public:
  LogCapture();
  ~LogCapture() override;
  std::vector<LogEntry> entries;
  // Warnings whose text starts with `prefix` (and, when given, whose
  // function is `function`).
  int Count(const std::string& prefix, const std::string& function = "") const;
  std::string All() const;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

 private:
  wxLog* previous_;
};

struct Doc {
  int volumeid;
  int doctype;
  int docnumber;
  std::string data;  // YYYY-MM-DD HH:MM:SS
  std::string filename;
  long long offset;
  long long length;
  int cancelled;
};

struct Report {
  int volumeid;
  int doctype;
  int subdoctype;
  int docnumber;
  std::string data;
  std::string filename;
  long long offset;
  long long length;
  std::string recdata;
  std::string rectxt;
};

struct Item {
  int volumeid;
  std::string towar;  // UTF-8
  int stawka;
  std::string data;
  int parnumber;
  std::string parline;
  std::string filename;
  int isfv;
  int cancelled;
};

struct Volume {
  std::string uniqnum;
  int volumeid;
  int numfrom, numto;
  std::string datefrom, dateto;
  int isclosed, iscached, flags;
  std::string path;
};

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // <temp>/cache, the storage's cache directory.
  std::string CacheDir() const { return cacheDir_; }
  std::string CachePath(const std::string& name) const { return cacheDir_ + "/" + name; }

  // Rows written with wxSQLite3 and bound parameters. The register's cache
  // databases are created with NKEStorage::CreateDBFile first; the
  // registry with NKEStorage::CheckExists.
  void AddVolume(const Volume& v);
  void AddDocs(const std::string& uniqnum, const std::vector<Doc>& docs);
  void AddReports(const std::string& uniqnum, const std::vector<Report>& reports);
  void AddItems(const std::string& uniqnum, const std::vector<Item>& items);

  // The sqlite3 tool's answer to `sql` on a file of the cache directory
  // (list mode, "|" between columns, one row per line).
  std::string Sql(const std::string& file, const std::string& sql) const;

  testsupport::TempDir temp_;
  LogCapture* log_ = nullptr;

 private:
  std::string cacheDir_;
};

wxString U(const char* utf8);

}  // namespace archivetest
