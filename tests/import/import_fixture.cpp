// Shared pieces of the import tests (see import_fixture.h).
#include "import_fixture.h"

#include "nkestorage.h"
#include "nkestorage_db.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace importtest {

// Writes only through write(), so a forked child can call it before exec. The digits are built
// from the right end of the buffer, with n counting down. For example, error 13 puts '3' at index
// 15 and '1' at index 14, leaving n at 14, and the last write sends those 2 bytes. A negative
// error prints as its unsigned value.
void WriteFailure(const char* what, const char* name, int error) {
  char digits[16];
  int n = sizeof digits;
  unsigned value = static_cast<unsigned>(error);
  do {
    digits[--n] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && n > 0);
  // The pieces go out in order with no trailing newline; a failed write silently drops the rest.
  for (const char* piece : {what, name, ": errno "}) {
    if (write(1, piece, std::strlen(piece)) < 0) return;
  }
  if (write(1, digits + n, sizeof digits - n) < 0) return;
}

// dir_ is a new directory under parent; the cache directory inside it must exist before the
// storage is pointed at it.
Archive::Archive(const std::string& parent) : dir_(parent) {
  std::filesystem::create_directory(CacheDir());
  NKEStorage::SetCacheDir(wxString::FromUTF8(CacheDir()));
}

// Points the storage at the relative name "cache" rather than back at an earlier directory, so
// after a nested Archive ends, an outer one must set its own directory again.
Archive::~Archive() { NKEStorage::SetCacheDir("cache"); }

std::string AddOutcome::AllMessages() const {
  std::string out;
  // The separator goes only between messages, so no messages give "" and one message gives itself.
  for (const std::string& m : messages) out += (out.empty() ? "" : "\n") + m;
  return out;
}

// Polls every millisecond with a monitor that never asks to stop; the wxString messages are
// converted to UTF-8 in order.
AddOutcome Add(const std::string& medium, const std::function<void(int, int)>& hook) {
  NKEStorage storage;
  NKESilentAddMonitor monitor;
  const NKEAddOutcome added = storage.RunAdd(wxString::FromUTF8(medium), monitor, 1, hook);
  AddOutcome outcome;
  outcome.result = added.result;
  for (const wxString& m : added.messages) outcome.messages.push_back(m.utf8_string());
  return outcome;
}

// Both the database path and the query are wrapped in single quotes inside a shell command. A
// non-zero exit records a test failure, but the output is still returned.
std::string Sql(const std::string& db, const std::string& sql) {
  std::string out;
  const int status =
      testsupport::RunCommand("sqlite3 -batch -separator '|' '" + db + "' '" + sql + "'", &out);
  EXPECT_EQ(status, 0) << sql << "\n" << out;
  return out;
}

// Reads every column, ids and paths included. A missing database shows only its ".sqN:" header,
// the same as an empty table.
std::string Snapshot(const Archive& archive, const std::string& uniqnum) {
  std::string out;
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) {
    const std::string file = archive.File(uniqnum + ext);
    out += std::string(ext) + ":\n";
    if (std::filesystem::exists(file)) out += Sql(file, "SELECT * FROM cache ORDER BY id;");
  }
  out += "volumes:\n";
  if (std::filesystem::exists(archive.File("registry.sq3")))
    out += Sql(archive.File("registry.sq3"), "SELECT * FROM volumes ORDER BY id;");
  return out;
}

// On a SQLite exception, records a test failure and returns the rows read up to that point.
std::string Rows(const std::string& db, const std::string& sql) {
  std::string out;
  try {
    wxSQLite3Database connection;
    connection.Open(wxString::FromUTF8(db), wxString(), WXSQLITE_OPEN_READWRITE);
    wxSQLite3ResultSet rs = connection.ExecuteQuery(wxString::FromUTF8(sql));
    while (rs.NextRow()) {
      for (int i = 0; i < rs.GetColumnCount(); ++i)
        out += (i > 0 ? "|" : "") + rs.GetAsString(i).utf8_string();
      out += "\n";
    }
  } catch (const wxSQLite3Exception& e) {
    ADD_FAILURE() << db << ": " << sql << ": " << e.GetMessage().utf8_string();
  }
  return out;
}

// Orders by the whole column list, so the text does not depend on the ids the rows got.
std::string Content(const Archive& archive, const std::string& uniqnum) {
  const struct {
    const char* file;
    const char* columns;
  } tables[] = {
      {".sq1", "volumeid,doctype,docnumber,data,filename,offset,length,cancelled"},
      {".sq2", "volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled"},
      {".sq3", "volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt"},
  };
  std::string out;
  for (const auto& t : tables) {
    const std::string file = archive.File(uniqnum + t.file);
    out += std::string(t.file) + ":\n";
    if (std::filesystem::exists(file))
      out += Rows(file, std::string("SELECT ") + t.columns + " FROM cache ORDER BY " + t.columns + ";");
  }
  out += "volumes:\n";
  if (std::filesystem::exists(archive.File("registry.sq3")))
    out += Rows(archive.File("registry.sq3"),
                "SELECT uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags FROM volumes "
                "ORDER BY uniqnum,volumeid;");
  return out;
}

bool IsCheckRecord(const std::string& name) {
  return name == nkedb::kCheckedFileName || name == std::string(nkedb::kCheckedFileName) + ".new";
}

// Names are sorted because directory_iterator gives no fixed order.
std::string CacheFiles(const Archive& archive) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(archive.CacheDir())) {
    if (!IsCheckRecord(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += name + "\n";
  return out;
}

// Unlike Content, a file that is missing, empty or without its table adds nothing, and an
// unreadable one adds its error text instead of failing the test. This lets a killed writer's
// leftovers be compared as plain text.
std::string Visible(const Archive& archive, const std::string& uniqnum) {
  const struct {
    std::string file;
    const char* table;
    const char* columns;
  } tables[] = {
      {uniqnum + ".sq1", "cache", "volumeid,doctype,docnumber,data,filename,offset,length,cancelled"},
      {uniqnum + ".sq2", "cache", "volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled"},
      {uniqnum + ".sq3", "cache",
       "volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt"},
      {"registry.sq3", "volumes", "uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags"},
  };
  std::string out;
  for (const auto& t : tables) {
    out += t.file + ":\n";
    const std::string path = archive.File(t.file);
    // A zero-size file is skipped before SQLite opens it.
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0) continue;
    try {
      wxSQLite3Database db;
      db.Open(wxString::FromUTF8(path), wxString(), WXSQLITE_OPEN_READWRITE);
      if (!db.TableExists(t.table)) continue;
      wxSQLite3ResultSet rs = db.ExecuteQuery(wxString("SELECT ") + t.columns + " FROM " + t.table +
                                              " ORDER BY " + t.columns + ";");
      while (rs.NextRow()) {
        for (int i = 0; i < rs.GetColumnCount(); ++i)
          out += (i > 0 ? "|" : "") + rs.GetAsString(i).utf8_string();
        out += "\n";
      }
    } catch (const wxSQLite3Exception& e) {
      out += "error: " + e.GetMessage().utf8_string() + "\n";
    }
  }
  return out;
}

// Removes `to` first so that no file absent from `from` survives the copy.
void CopyCache(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

void KillAtEachChange(const Archive& archive, const std::string& uniqnum, const std::string& saved,
                      const std::string& before, const std::string& after,
                      const std::function<ProgramRun(const std::vector<std::string>& killing)>& run,
                      const std::function<void(const ProgramRun& run)>& ranToEnd,
                      const std::function<void(const std::string& state, const std::string& killed)>& next) {
  const std::string killed = archive.Temp() / "killed";
  bool sawBefore = false, sawAfter = false;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed before change " + std::to_string(n));
    // Every kill point starts from the same saved archive, so run n differs from run n-1 only in
    // where it is killed.
    CopyCache(saved, archive.CacheDir());
    const ProgramRun ran = run({"--kill-at-file-change", std::to_string(n)});
    // A run that exits was not killed: n exceeded the number of file changes, so every point has
    // been tried.
    if (ran.exited) {
      ranToEnd(ran);
      break;
    }
    // An ASSERT here returns from the function, skipping the closing sawBefore/sawAfter checks.
    ASSERT_EQ(ran.signal, SIGKILL) << ran.out;
    // Copied before Visible reads the archive, because reading may play back a journal and change
    // the files `next` is meant to see as killed.
    CopyCache(archive.CacheDir(), killed);
    const std::string state = Visible(archive, uniqnum);
    sawBefore = sawBefore || state == before;
    sawAfter = sawAfter || state == after;
    EXPECT_TRUE(state == before || state == after) << state;
    next(state, killed);
    // Caps the search at 2000 kill points.
    ASSERT_LT(n, 2000);
  }
  // The kills fell on both sides of the commit.
  EXPECT_TRUE(sawBefore);
  EXPECT_TRUE(sawAfter);
}

std::string ManifestPath(const std::string& medium) { return medium + ".manifest.json"; }

// Returns a ProgramRun with exited false and signal 0 when the pipe or the fork fails.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::function<bool()>& inChild) {
  ProgramRun run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return run;
  }
  // In the child, standard output and error both go into the pipe; _exit avoids running the
  // parent's exit handlers in the copy.
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (inChild && !inChild()) _exit(126);
    execv(args[0], args.data());
    // execv returns only on failure, so this line is reached only when the program did not start.
    WriteFailure("cannot start ", argv[0].c_str(), errno);
    _exit(127);
  }
  // The parent must close its write end, or read would never see end-of-file.
  close(pipeFds[1]);
  char buf[4096];
  for (;;) {
    // The pipe is drained before waitpid so that a child filling the pipe buffer cannot block
    // forever.
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      run.out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal-ended child leaves exited false and status -1, with only signal set.
  if (WIFEXITED(status)) {
    run.exited = true;
    run.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

}  // namespace importtest
