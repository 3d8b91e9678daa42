// Test archive helpers (see archive_fixture.h).
#include "archive_fixture.h"

#include "nkestorage_db.h"

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace archivetest {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Installs this capture as the active log target and keeps the target it replaced. The destructor
// puts that target back, so nested captures must be destroyed in the reverse order of their
// creation.
LogCapture::LogCapture() { previous_ = wxLog::SetActiveTarget(this); }

LogCapture::~LogCapture() { wxLog::SetActiveTarget(previous_); }

// Keeps records of every level, not only warnings; the filtering happens in Count. A record with
// no function name is stored with an empty function.
void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) {
  entries.push_back({level, std::string(msg.utf8_str()), info.func ? info.func : ""});
}

// Counts only warnings. The check rfind(prefix, 0) == 0 means "the text starts with prefix", so an
// empty prefix matches every warning. An empty function matches any function. For example,
// Count("", "NKEStorage::CheckExists") gives every warning logged by that function.
int LogCapture::Count(const std::string& prefix, const std::string& function) const {
  int n = 0;
  for (const LogEntry& e : entries)
    if (e.level == wxLOG_Warning && e.text.rfind(prefix, 0) == 0 &&
        (function.empty() || e.function == function))
      ++n;
  return n;
}

// Gives one line per record as "function: text", for use in failure messages.
std::string LogCapture::All() const {
  std::string all;
  for (const LogEntry& e : entries) all += e.function + ": " + e.text + "\n";
  return all;
}

// The cache directory must exist before the storage is pointed at it. If the ASSERT fails, SetUp
// returns early and log_ stays null.
void ArchiveTest::SetUp() {
  cacheDir_ = temp_ / "cache";
  ASSERT_TRUE(wxMkdir(cacheDir_));
  NKEStorage::SetCacheDir(wxString::FromUTF8(cacheDir_.c_str()));
  log_ = new LogCapture;
}

// Deleting the capture first restores the previous log target. The storage is then pointed back at
// the relative directory "cache".
void ArchiveTest::TearDown() {
  delete log_;
  log_ = nullptr;
  NKEStorage::SetCacheDir("cache");
}

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// Opens its own connection to the file at path for each row. The bind callback fills the
// statement's parameters, which are numbered from 1, before the update runs.
void Insert(const wxString& path, const wxString& sql, const std::function<void(wxSQLite3Statement&)>& bind) {
  wxSQLite3Database db;
  db.Open(path);
  wxSQLite3Statement st = db.PrepareStatement(sql);
  bind(st);
  st.ExecuteUpdate();
}

// The register's three databases with their tables, made whatever the
// registry says (the fixture registers loaded volumes before it adds their
// rows, which an add never does).
void MakeCacheFiles(const wxString& uniqnum) {
  // A fatal assertion in this void helper returns only from the helper, not from the calling test.
  ASSERT_EQ(NKEStorage::CreateDBFile(uniqnum, ".sq1", nkedb::kCreateDocuments), 0);
  ASSERT_EQ(NKEStorage::CreateDBFile(uniqnum, ".sq2", nkedb::kCreateItems), 0);
  ASSERT_EQ(NKEStorage::CreateDBFile(uniqnum, ".sq3", nkedb::kCreateReports), 0);
}

}  // namespace

void ArchiveTest::AddVolume(const Volume& v) {
  int ignored = 0;
  // Run for its side effect: it creates the registry before the row is inserted. A result of 0 or
  // 1 is accepted; any error code fails the test. The cached flag it reports is not used.
  ASSERT_LE(NKEStorage::CheckExists(W(v.uniqnum), v.volumeid, &ignored), 1);
  Insert(NKEStorage::RegistryPath(),
         "INSERT INTO volumes (uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags,path) "
         "VALUES (?,?,?,?,?,?,?,?,?,?);",
         [&](wxSQLite3Statement& st) {
           st.Bind(1, W(v.uniqnum));
           st.Bind(2, v.volumeid);
           st.Bind(3, v.numfrom);
           st.Bind(4, v.numto);
           st.Bind(5, W(v.datefrom));
           st.Bind(6, W(v.dateto));
           st.Bind(7, v.isclosed);
           st.Bind(8, v.iscached);
           st.Bind(9, v.flags);
           st.Bind(10, W(v.path));
         });
}

void ArchiveTest::AddDocs(const std::string& uniqnum, const std::vector<Doc>& docs) {
  // Called once per batch of rows. Tables that already exist are left as they are, so rows from
  // earlier calls stay.
  MakeCacheFiles(W(uniqnum));
  for (const Doc& d : docs)
    Insert(NKEStorage::CacheFilePath(W(uniqnum), ".sq1"),
           "INSERT INTO cache (volumeid,doctype,docnumber,data,filename,offset,length,cancelled) "
           "VALUES (?,?,?,?,?,?,?,?);",
           [&](wxSQLite3Statement& st) {
             st.Bind(1, d.volumeid);
             st.Bind(2, d.doctype);
             st.Bind(3, d.docnumber);
             st.Bind(4, W(d.data));
             st.Bind(5, W(d.filename));
             // Bound as 64-bit values, so large offsets and lengths are not cut down.
             st.Bind(6, wxLongLong(d.offset));
             st.Bind(7, wxLongLong(d.length));
             st.Bind(8, d.cancelled);
           });
}

void ArchiveTest::AddReports(const std::string& uniqnum, const std::vector<Report>& reports) {
  MakeCacheFiles(W(uniqnum));
  for (const Report& r : reports)
    Insert(NKEStorage::CacheFilePath(W(uniqnum), ".sq3"),
           "INSERT INTO cache "
           "(volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt) "
           "VALUES (?,?,?,?,?,?,?,?,?,?);",
           [&](wxSQLite3Statement& st) {
             st.Bind(1, r.volumeid);
             st.Bind(2, r.doctype);
             st.Bind(3, r.subdoctype);
             st.Bind(4, r.docnumber);
             st.Bind(5, W(r.data));
             st.Bind(6, W(r.filename));
             st.Bind(7, wxLongLong(r.offset));
             st.Bind(8, wxLongLong(r.length));
             st.Bind(9, W(r.recdata));
             st.Bind(10, W(r.rectxt));
           });
}

void ArchiveTest::AddItems(const std::string& uniqnum, const std::vector<Item>& items) {
  MakeCacheFiles(W(uniqnum));
  for (const Item& i : items)
    Insert(NKEStorage::CacheFilePath(W(uniqnum), ".sq2"),
           "INSERT INTO cache (volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled) "
           "VALUES (?,?,?,?,?,?,?,?,?);",
           [&](wxSQLite3Statement& st) {
             st.Bind(1, i.volumeid);
             st.Bind(2, W(i.towar));
             st.Bind(3, i.stawka);
             st.Bind(4, W(i.data));
             st.Bind(5, i.parnumber);
             st.Bind(6, W(i.parline));
             st.Bind(7, W(i.filename));
             st.Bind(8, i.isfv);
             st.Bind(9, i.cancelled);
           });
}

namespace {

// Wraps the text in single quotes and turns each apostrophe into the sequence '\'' (close the
// quote, an escaped apostrophe, reopen the quote). For example, O'Brien becomes 'O'\''Brien'.
std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string ArchiveTest::Sql(const std::string& file, const std::string& sql) const {
  // The statement goes through a file, so no quoting of the SQL is needed.
  const std::string script = temp_ / "query.sql";
  // Every call overwrites the same query.sql file.
  testsupport::WriteFileText(script, sql + "\n");
  std::string out;
  // stderr is merged into out, so SQLite errors show up in the failure message. EXPECT rather than
  // ASSERT lets the output still be returned to the caller.
  const int rc = testsupport::RunCommand(
      "sqlite3 " + ShellQuoted(CachePath(file)) + " < " + ShellQuoted(script) + " 2>&1", &out);
  EXPECT_EQ(rc, 0) << out;
  return out;
}

}  // namespace archivetest
