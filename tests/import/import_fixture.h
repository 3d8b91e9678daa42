// Shared pieces of the import tests: an archive in a temporary directory,
// adds run through the storage's add operations, and the archive read back
// with the sqlite3 command-line tool (not with the storage's own queries).
#pragma once

#include "test_support.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace importtest {

// A continuation of basic.json: volume 3 of the same register, whose history
// reports volume 2 (days 41 to 43) as closed after a failure.
inline const char* const kContinuing = R"({
 "unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-05",
 "first_document_number": 200, "first_receipt_number": 50,
 "current_volume": {"number": 3, "state": 0},
 "history": [
  {"number": 1, "state": 1, "numfrom": 1, "datefrom": "2023-01-02 08:00", "numto": 40, "dateto": "2024-02-29 21:00"},
  {"number": 2, "state": 2, "numfrom": 41, "datefrom": "2024-03-01 08:00", "numto": 43, "dateto": "2024-03-04 21:00"}],
 "days": [
  {"number": 44, "documents": [
   {"kind": "receipt", "items": [{"name": "Kefir", "vat": "C", "price": "2.99"}]},
   {"kind": "daily_report"}]},
  {"number": 45, "documents": [
   {"kind": "receipt", "items": [{"name": "Bu\u0142ka", "vat": "C", "qty": "4", "price": "0.60"}]},
   {"kind": "daily_report"}]}]})";

// The media of one test program, written once by one generator run into a
// temporary directory: the program's own media derive from it and set
// `error` in their constructor from mediumtest::GenerateAll.
struct GeneratedMedia {
  testsupport::TempDir dir;
  std::string error;  // the generator's error text, empty on success
  std::string Path(const std::string& name) const { return dir / name; }
};

// A fresh archive: <temp>/cache, set as the storage's cache directory for
// the object's lifetime; <temp> is a new directory under `parent` (by
// default the system's temporary directory).
class Archive {
 public:
  explicit Archive(const std::string& parent = std::string());
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  std::string CacheDir() const { return dir_ / "cache"; }
  std::string File(const std::string& name) const { return CacheDir() + "/" + name; }
  const testsupport::TempDir& Temp() const { return dir_; }

 private:
  testsupport::TempDir dir_;
};

// One add, start to finish.
struct AddOutcome {
  int result = -1;
  std::vector<std::string> messages;  // UTF-8
  std::string AllMessages() const;    // joined by "\n"
};

// Runs an add of `medium` as the main window does (NKEStorage::RunAdd),
// polling every millisecond with a monitor that never stops it. `hook` as
// for NKEStorage::StartAdd.
AddOutcome Add(const std::string& medium, const std::function<void(int, int)>& hook = nullptr);

// Output of `sqlite3 -separator '|'` running `sql` on `db` (rows end in
// "\n"). The query must not hold a single quote.
std::string Sql(const std::string& db, const std::string& sql);

// Every row of table `cache` of the three cache databases and of
// `volumes`, as text: equal exactly when the archives hold the same data.
std::string Snapshot(const Archive& archive, const std::string& uniqnum);

// The rows of `sql` on `db` as Sql gives them (columns joined by '|', NULL
// as empty text, each row followed by "\n"), read in this process through
// SQLite alone, for tests that read an archive many times. `db` must exist.
std::string Rows(const std::string& db, const std::string& sql);

// What the archive holds for the register without the row numbers and the
// stored medium paths: every other column of the three cache databases and
// of `volumes`, rows sorted (read with Rows). Equal when two archives hold
// the same data, however their rows were numbered and wherever their media
// were.
std::string Content(const Archive& archive, const std::string& uniqnum);

// True for the file of the cache directory that keeps the stamps of the
// database files' checks (and the one it is written into): bookkeeping that
// any program that may write the archive may leave, whatever it does, and no
// data of the archive.
bool IsCheckRecord(const std::string& name);

// The names of the files in the archive's cache directory, sorted, each
// followed by "\n"; the check record (IsCheckRecord) left out.
std::string CacheFiles(const Archive& archive);

// What the archive shows of the register: the rows of its three databases
// and its volumes, each sorted, without row numbers and medium paths. A
// database that is missing, empty or without its table shows none; one that
// cannot be read shows SQLite's error. Reading a database plays back a
// journal that a killed writer left in it, as every program's first read
// does.
std::string Visible(const Archive& archive, const std::string& uniqnum);

// Makes the directory `to` a copy of the directory `from`.
void CopyCache(const std::string& from, const std::string& to);

// The generator's manifest of a medium written by mediumtest::Generate.
std::string ManifestPath(const std::string& medium);

// Writes "<what><name>: errno <error>" to standard output with system calls
// alone: what a child of RunProgram may do to say why it failed.
void WriteFailure(const char* what, const char* name, int error);

// How a program run by RunProgram ended.
struct ProgramRun {
  bool exited = false;  // it exited (else a signal ended it, or it did not start)
  int status = -1;      // its exit status, when it exited
  int signal = 0;       // the signal that ended it, when one did
  std::string out;      // what it wrote to standard output and error
  std::string FirstLine() const { return out.substr(0, out.find('\n')); }
};

// Runs the program `argv[0]` with `argv` to its end. `inChild`, when set,
// runs in the child before the program starts (it may only make system
// calls, e.g. to change the user, and write why it failed to standard
// output); false from it ends the child with status 126. A program that
// cannot be started ends the child with status 127, its output naming the
// program and the system's error number.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::function<bool()>& inChild = nullptr);

// A change to the archive killed at each instant: for n = 1, 2, ... the
// archive's cache directory is made a copy of `saved` and `run` runs the
// program with its options `killing` ("--kill-at-file-change n"), until a
// run that exits (the change made fewer than n changes to a database
// file), which goes to `ranToEnd`. After each kill, read, the register
// `uniqnum` must show (Visible) as `before` or as `after`, and both must be
// met; then `next` gets what it showed and a copy of the cache directory as
// the kill left it, not read since.
void KillAtEachChange(const Archive& archive, const std::string& uniqnum, const std::string& saved,
                      const std::string& before, const std::string& after,
                      const std::function<ProgramRun(const std::vector<std::string>& killing)>& run,
                      const std::function<void(const ProgramRun& run)>& ranToEnd,
                      const std::function<void(const std::string& state, const std::string& killed)>& next);

}  // namespace importtest
