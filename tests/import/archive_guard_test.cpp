// One installation's archive changed from more than one place: adds and
// deletions at once in threads of one program and in separate programs (the
// import driver), also with the lock file deleted under an add, by two
// users of a group-shared installation, an add of a medium whose documents
// another add stored meanwhile, and daily-report files of another volume
// copied onto a medium.
// Every archive is compared with one that a single clean add filled.
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/wxsqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using importtest::Add;
using importtest::AddOutcome;
using importtest::Archive;
using importtest::Content;
using importtest::Snapshot;

namespace {

// Register MRG0000001: volume 1, closed, daily reports 1 to 3.
const char* const kEarlier = R"({
 "unique_number": "MRG0000001", "device_code": 0, "start_date": "2024-01-01",
 "current_volume": {"number": 1, "state": 1}, "history_file": false,
 "days": [
  {"number": 1, "documents": [
   {"kind": "receipt", "items": [{"name": "Chleb", "vat": "C", "price": "4.20"}]}, {"kind": "daily_report"}]},
  {"number": 2, "documents": [
   {"kind": "receipt", "items": [{"name": "Mleko", "vat": "C", "qty": "2", "price": "3.49"}]},
   {"kind": "daily_report"}]},
  {"number": 3, "documents": [
   {"kind": "receipt", "items": [{"name": "Kawa", "vat": "A", "price": "15.99"}]}, {"kind": "daily_report"}]}]})";

// Volume 2 of the same register, daily reports 4 and 5, open or closed
// (closed without end.sig, which the copied files would not match).
std::string Later(bool closed) {
  return std::string(R"({
 "unique_number": "MRG0000001", "device_code": 0, "start_date": "2024-01-04", "first_document_number": 100,
 "current_volume": {"number": 2, "state": )") +
         (closed ? "1}, \"end_sig\": false," : "0},") + R"(
 "history": [{"number": 1, "state": 1, "numfrom": 1, "datefrom": "2024-01-01 08:00",
              "numto": 3, "dateto": "2024-01-03 21:00"}],
 "days": [
  {"number": 4, "documents": [
   {"kind": "receipt", "items": [{"name": "Woda", "vat": "A", "qty": "6", "price": "1.99"}]},
   {"kind": "daily_report"}]},
  {"number": 5, "documents": [
   {"kind": "receipt", "items": [{"name": "Ser", "vat": "C", "price": "6.49"}]}, {"kind": "daily_report"}]}]})";
}

struct Media : importtest::GeneratedMedia {
  Media() {
    error = mediumtest::GenerateAll({
        {Path("basic"), "basic.json", {}},
        {Path("earlier"), kEarlier, {}},
        {Path("later"), Later(false), {}},
        {Path("later_merged"), Later(false), {}},
        {Path("later_closed"), Later(true), {}},
        {Path("later_closed_merged"), Later(true), {}},
    });
    if (!error.empty()) return;
    // A user's merge of backup folders: the earlier medium's signed
    // daily-report files copied onto a later medium, beside its own and in
    // a folder of their own.
    const fs::path from = Path("earlier") + "/MRG0000001";
    for (const char* later : {"later_merged", "later_closed_merged"}) {
      const fs::path to = Path(later) + "/MRG0000001";
      for (const char* name : {"0001.day", "0001.sig", "0002.day", "0002.sig", "0003.day", "0003.sig"})
        fs::copy_file(from / name, to / name);
      fs::create_directory(to / "stare");
      for (const char* name : {"0002.day", "0002.sig"}) fs::copy_file(from / name, to / "stare" / name);
    }
  }
};

const Media& TheMedia() {
  static const Media media;
  return media;
}

std::string BusyText() { return NKEStorage::ArchiveBusyText().utf8_string(); }

class ArchiveGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheMedia().error, "");
  }
  std::string Medium(const std::string& name) const { return TheMedia().Path(name); }

  // The archive one clean add of each of `media` leaves, as Snapshot shows
  // it.
  std::string SingleAdds(const std::vector<std::string>& media, const std::string& uniqnum) const {
    Archive archive;
    for (const std::string& medium : media) EXPECT_EQ(Add(Medium(medium)).result, 0) << medium;
    return Snapshot(archive, uniqnum);
  }
};

// An add of `medium` that waits before its first daily-report file until
// Release: what a test does meanwhile, it does while an add holds the
// archive.
class HeldAdd {
 public:
  explicit HeldAdd(const std::string& medium) {
    started_ = add_.StartAdd(wxString::FromUTF8(medium), [this](int index, int) {
      if (index != 0) return;
      atFirstFile_.set_value();
      released_.wait();
    });
  }
  ~HeldAdd() { Release(); }
  // Whether the add started and has reached its first daily-report file; a
  // bound keeps a broken add from hanging the test.
  bool Reached() {
    return started_ == NKE_OK && reached_.wait_for(std::chrono::minutes(5)) == std::future_status::ready;
  }
  void Release() {
    if (!releasedYet_) goOn_.set_value();
    releasedYet_ = true;
  }
  // Waits for the released add to end (finishing an add that still runs
  // would stop it) and expects it to have stored the medium without a word.
  void ExpectStored() {
    while (!add_.WaitForAdd(1000)) {
    }
    wxArrayString messages;
    EXPECT_EQ(add_.FinishAdd(&messages), 0);
    EXPECT_TRUE(messages.empty()) << messages[0];
  }

 private:
  std::promise<void> atFirstFile_;
  std::future<void> reached_ = atFirstFile_.get_future();
  std::promise<void> goOn_;
  std::shared_future<void> released_ = goOn_.get_future().share();
  bool releasedYet_ = false;
  int started_ = -1;
  NKEStorage add_;
};

// Runs the import driver; its exit status and output.
struct DriverRun {
  int status = -1;
  std::string out;
  std::string FirstLine() const { return out.substr(0, out.find('\n')); }
};

DriverRun RunDriver(const std::string& install, const std::string& medium, const std::string& options = "") {
  DriverRun run;
  run.status = testsupport::RunCommand(
      std::string(MERAK_IMPORT_DRIVER) + " " + options + " '" + install + "' '" + medium + "' 2>&1",
      &run.out);
  return run;
}

}  // namespace

// While one add holds the archive, another add of the same medium and every
// deletion are refused and change nothing; the first add then stores the
// medium once. An add of it after that (a second driver, or a window that
// looked before the first add stored it) finds its documents in and is
// refused too.
TEST_F(ArchiveGuardTest, AddOrDeletionWhileAnotherAddRunsIsRefused) {
  const std::string single = SingleAdds({"basic"}, "ABC1234567");
  Archive archive;
  // The first add waits before its first daily-report file until the
  // checks below are done.
  HeldAdd first(Medium("basic"));
  const bool reached = first.Reached();
  if (reached) {
    const AddOutcome second = Add(Medium("basic"));
    EXPECT_EQ(second.result, NKE_ARCHIVE_BUSY);
    EXPECT_EQ(second.AllMessages(), BusyText() + " Kod: 1013");
    std::vector<std::string> messages;
    wxString message;
    EXPECT_EQ(NKEStorage::DelVolume("ABC1234567", 2, &message), NKE_ARCHIVE_BUSY);
    messages.push_back(message.utf8_string());
    EXPECT_EQ(NKEStorage::DelVolume("ABC1234567", 1, &message), NKE_ARCHIVE_BUSY);
    messages.push_back(message.utf8_string());
    EXPECT_EQ(NKEStorage::DelCashreg("ABC1234567", &message), NKE_ARCHIVE_BUSY);
    messages.push_back(message.utf8_string());
    EXPECT_EQ(messages, std::vector<std::string>(3, BusyText() + " Kod: 1013"));
    // The import driver prints the deletion's message after its result.
    for (const std::vector<std::string>& deletion :
         {std::vector<std::string>{"--delete-volume", "2"}, std::vector<std::string>{"--delete-register"}}) {
      std::vector<std::string> argv = {MERAK_IMPORT_DRIVER};
      argv.insert(argv.end(), deletion.begin(), deletion.end());
      argv.push_back(archive.Temp().path());
      argv.push_back("ABC1234567");
      const importtest::ProgramRun run = importtest::RunProgram(argv);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "result 1013\n" + BusyText() + " Kod: 1013\n");
    }
  }
  first.Release();
  ASSERT_TRUE(reached) << "the first add did not reach its first daily-report file";
  first.ExpectStored();
  EXPECT_EQ(Snapshot(archive, "ABC1234567"), single);

  const AddOutcome again = Add(Medium("basic"));
  EXPECT_EQ(again.result, NKE_VOLUME_LOADED);
  EXPECT_EQ(Snapshot(archive, "ABC1234567"), single);
  // With the archive free again a deletion goes through.
  EXPECT_EQ(NKEStorage::DelVolume("ABC1234567", 2), NKE_OK);
  EXPECT_EQ(importtest::Sql(archive.File("ABC1234567.sq1"), "SELECT count(*) FROM cache;"), "0\n");
}

// Two import drivers started together on one installation, each holding
// the archive for a while (it waits before each daily-report file): one
// stores the medium and the other is refused, and the archive is exactly
// what one add makes. A refusal as busy shows the second add ran while the
// first held the archive; some rounds must show it, or the rounds would
// prove nothing of the lock.
TEST_F(ArchiveGuardTest, TwoImportDriversAtOnceLeaveTheArchiveOfOneAdd) {
  std::string single;
  {
    Archive reference;
    const DriverRun run = RunDriver(reference.Temp().path(), Medium("basic"));
    ASSERT_EQ(run.status, 0) << run.out;
    single = Snapshot(reference, "ABC1234567");
  }
  int overlapped = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Archive archive;
    DriverRun runs[2];
    std::thread a(
        [&] { runs[0] = RunDriver(archive.Temp().path(), Medium("basic"), "--pause-before-file 200"); });
    std::thread b(
        [&] { runs[1] = RunDriver(archive.Temp().path(), Medium("basic"), "--pause-before-file 200"); });
    a.join();
    b.join();
    const int winner = runs[0].status == 0 ? 0 : 1;
    const DriverRun& other = runs[1 - winner];
    EXPECT_EQ(runs[winner].out, "result 0\n");
    EXPECT_EQ(other.status, 1);
    if (other.out == "result 1013\n" + BusyText() + " Kod: 1013\n") {
      ++overlapped;
    } else {
      // Started only after the first had ended: the documents are in.
      EXPECT_EQ(other.FirstLine(), "result 1014") << other.out;
    }
    EXPECT_EQ(Snapshot(archive, "ABC1234567"), single);
  }
  EXPECT_GT(overlapped, 0);

  // One driver holds the archive (it waits before each daily-report file)
  // while the other starts: the other is refused as busy.
  Archive archive;
  std::atomic<bool> firstEnded{false};
  DriverRun first;
  std::thread holder([&] {
    first = RunDriver(archive.Temp().path(), Medium("basic"), "--pause-before-file 1500");
    firstEnded = true;
  });
  // The first add holds the archive once it has made the register's
  // databases (the lock itself is not probed: a probe holding it for a
  // moment could refuse the first add).
  bool held = false;
  for (int tries = 0; tries < 30000 && !held && !firstEnded; ++tries) {
    held = fs::exists(archive.File("ABC1234567.sq1"));
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const DriverRun second = RunDriver(archive.Temp().path(), Medium("basic"));
  EXPECT_TRUE(held && !firstEnded) << "the second add did not start while the first held the archive";
  holder.join();
  EXPECT_EQ(first.out, "result 0\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "result 1013\n" + BusyText() + " Kod: 1013\n");
  EXPECT_EQ(Snapshot(archive, "ABC1234567"), single);
}

// The lock file deleted while an add holds it: a second add then takes a
// lock of its own on a new file, and meets the first add's databases locked
// by SQLite. It waits the busy time-out (shortened here) and is refused as
// busy, with the message of an archive another program uses, changing
// nothing; the first add then stores the medium once.
TEST_F(ArchiveGuardTest, LockFileDeletedUnderAnAddStillRefusesASecondAddAsBusy) {
  const std::string single = SingleAdds({"basic"}, "ABC1234567");
  Archive archive;
  HeldAdd first(Medium("basic"));
  const bool reached = first.Reached();
  if (reached) {
    ASSERT_TRUE(fs::remove(archive.File(NKEArchiveLock::kFileName)));
    nkefault::ShortenBusyTimeout(300);
    const AddOutcome second = Add(Medium("basic"));
    nkefault::ShortenBusyTimeout(0);
    EXPECT_EQ(second.result, NKE_ARCHIVE_BUSY);
    EXPECT_EQ(second.AllMessages(), NKEStorage::ArchiveInUseText().utf8_string() + " Kod: 1013");
  }
  first.Release();
  ASSERT_TRUE(reached) << "the first add did not reach its first daily-report file";
  first.ExpectStored();
  EXPECT_EQ(Snapshot(archive, "ABC1234567"), single);
}

// Another program reading a register's database (a read transaction
// open, as a report tool holds one while it reads) past the busy time-out
// (shortened here) when an add would commit: the add is refused as busy
// with the message of an archive another program uses, not that of another
// add or deletion, and changes nothing; once the reader is done the add
// goes through.
TEST_F(ArchiveGuardTest, ReaderHoldingTheArchiveRefusesAnAddAsInUse) {
  Archive archive;
  ASSERT_EQ(Add(Medium("earlier")).result, 0);
  const std::string before = Snapshot(archive, "MRG0000001");
  {
    wxSQLite3Database reader;
    reader.Open(wxString::FromUTF8(archive.File("MRG0000001.sq1")), wxString(), WXSQLITE_OPEN_READONLY);
    reader.Begin();
    wxSQLite3ResultSet rows = reader.ExecuteQuery("SELECT count(*) FROM cache;");
    ASSERT_TRUE(rows.NextRow());
    nkefault::ShortenBusyTimeout(300);
    const AddOutcome add = Add(Medium("later"));
    nkefault::ShortenBusyTimeout(0);
    EXPECT_EQ(add.result, NKE_ARCHIVE_BUSY);
    EXPECT_EQ(add.AllMessages(), NKEStorage::ArchiveInUseText().utf8_string() + " Kod: 1013");
    rows.Finalize();
    reader.Commit();
  }
  EXPECT_EQ(Snapshot(archive, "MRG0000001"), before);
  EXPECT_EQ(Add(Medium("later")).result, 0);
  EXPECT_EQ(Snapshot(archive, "MRG0000001"), SingleAdds({"earlier", "later"}, "MRG0000001"));
}

// The lock file replaced by something that cannot be locked as a file (a
// directory, a symbolic link, which the lock never follows): the add is
// refused with a message that names it and says what it is, and changes
// nothing. Once it is removed, the next add makes the lock file again.
TEST_F(ArchiveGuardTest, LockFileThatIsNoFileIsNamed) {
  const struct {
    const char* story;
    std::function<void(const std::string& lock, const std::string& elsewhere)> make;
    const char* what;
  } cases[] = {
      {"a directory", [](const std::string& lock, const std::string&) { fs::create_directory(lock); },
       "jest katalogiem"},
      {"a symbolic link to a file",
       [](const std::string& lock, const std::string& elsewhere) {
         testsupport::WriteFileText(elsewhere, "");
         fs::create_symlink(elsewhere, lock);
       },
       u8"jest dowiązaniem symbolicznym"},
      {"a symbolic link to nothing",
       [](const std::string& lock, const std::string& elsewhere) { fs::create_symlink(elsewhere, lock); },
       u8"jest dowiązaniem symbolicznym"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Archive archive;
    const std::string lock = archive.File(NKEArchiveLock::kFileName);
    c.make(lock, archive.Temp() / "elsewhere");
    const std::string files = importtest::CacheFiles(archive);
    const AddOutcome add = Add(Medium("basic"));
    EXPECT_EQ(add.result, NKE_DB_ERROR);
    EXPECT_EQ(add.AllMessages(), u8"Nie można zapisywać w katalogu archiwum " + archive.CacheDir() +
                                     u8": plik blokady archiwum " + lock + " " + c.what +
                                     u8". Po jego usunięciu program utworzy plik blokady od nowa. Kod: 1002");
    EXPECT_EQ(importtest::CacheFiles(archive), files);
    fs::remove(lock);
    EXPECT_EQ(Add(Medium("basic")).result, 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
  }
}

namespace {

// True when a user who owns nothing on the way and is in no group of it
// can reach `path`: every directory above it may be entered by others, and
// it may be read by others (and entered, when it is a directory).
bool OthersReach(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IROTH) == 0) return false;
  if (S_ISDIR(st.st_mode) && (st.st_mode & S_IXOTH) == 0) return false;
  for (fs::path dir = path.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (dir == dir.root_path()) break;
  }
  return true;
}

// The first temporary directory that other users can reach; empty when
// there is none.
std::string TempDirOthersReach() {
  std::error_code ec;
  for (const std::string& dir : {fs::temp_directory_path(ec).string(), std::string("/tmp"),
                                 std::string("/var/tmp"), std::string("/dev/shm")}) {
    if (!dir.empty() && OthersReach(dir)) return dir;
  }
  return std::string();
}

// `from` copied to `to`, directories 0755 and files 0644: readable by
// every user.
void CopyForEveryone(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
  fs::permissions(to, fs::perms(0755));
  for (const auto& entry : fs::recursive_directory_iterator(to))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
}

// The import driver where every user can run it: a copy in `dir`/bin, and
// a copy in `dir`/lib of each library it loads that others cannot reach
// (one in the build tree, found through its run path or the environment).
// The library directory to name in LD_LIBRARY_PATH, empty when none was
// copied; `error` says what could not be done.
std::string DriverForEveryone(const std::string& dir, std::string& driver, std::string& error) {
  fs::create_directories(dir + "/bin");
  fs::permissions(dir + "/bin", fs::perms(0755));
  driver = dir + "/bin/import_driver";
  fs::copy_file(MERAK_IMPORT_DRIVER, driver);
  fs::permissions(driver, fs::perms(0755));
  std::string listing;
  if (testsupport::RunCommand("ldd '" + driver + "' 2>&1", &listing) != 0) {
    error = "ldd failed: " + listing;
    return std::string();
  }
  // Lines "\tlibname.so.N => /path/libname.so.N (0x...)".
  std::string libDir;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find("=> ");
    if (arrow == std::string::npos) continue;
    const std::string path = line.substr(arrow + 3, line.find(" (", arrow) - arrow - 3);
    if (path.empty() || path[0] != '/') {
      error = "a library the driver needs is not found: " + line;
      return std::string();
    }
    if (OthersReach(path)) continue;
    libDir = dir + "/lib";
    fs::create_directories(libDir);
    fs::permissions(libDir, fs::perms(0755));
    const std::string copy = libDir + "/" + fs::path(path).filename().string();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms(0755));
  }
  return libDir;
}

}  // namespace

// An installation shared by a group: the cache directory belongs to the
// group (set-group-ID, group-writable) and its users work under umask 002.
// Every file an add makes (the lock file, the databases) is then writable
// by the group, and the lock needs only read access, so a second user adds
// the next medium, deletes and adds again as the first did. Whatever the
// checkout's place (a build tree under a directory only root may enter),
// the two users run a copy of the import driver, with the libraries it
// loads from there, on copies of the media, all where every user can reach
// them.
TEST_F(ArchiveGuardTest, SecondUserOfAGroupSharedInstallationAdds) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as two users";
  constexpr gid_t kGroup = 100;
  constexpr uid_t kFirstUser = 60101, kSecondUser = 60102;
  const std::string base = TempDirOthersReach();
  if (base.empty()) GTEST_SKIP() << "no temporary directory here may be entered by other users";
  const testsupport::TempDir shared(base);
  fs::permissions(shared.path(), fs::perms(0755));
  std::string driver, error;
  const std::string libDir = DriverForEveryone(shared.path(), driver, error);
  ASSERT_EQ(error, "");
  for (const char* medium : {"earlier", "later"}) CopyForEveryone(Medium(medium), shared / medium);
  Archive archive(shared.path());
  fs::permissions(archive.Temp().path(), fs::perms(0755));
  ASSERT_EQ(chown(archive.CacheDir().c_str(), 0, kGroup), 0);
  ASSERT_EQ(chmod(archive.CacheDir().c_str(), 02775), 0);
  for (const std::string& path :
       {driver, shared / "earlier/MRG0000001/0001.day", shared / "later/dunmar.dat", archive.CacheDir()})
    ASSERT_TRUE(OthersReach(path)) << path << " cannot be reached by other users";

  // The libraries copied are found through the environment the child
  // inherits.
  const char* previous = std::getenv("LD_LIBRARY_PATH");
  const std::string kept = previous ? previous : "";
  if (!libDir.empty()) setenv("LD_LIBRARY_PATH", (libDir + (kept.empty() ? "" : ":" + kept)).c_str(), 1);
  const auto add = [&](uid_t user, const std::string& medium) {
    return importtest::RunProgram({driver, archive.Temp().path(), shared / medium}, [user] {
      const gid_t groups[] = {kGroup};
      umask(002);
      const char* failed = setgroups(1, groups) != 0 ? "setgroups"
                           : setgid(kGroup) != 0     ? "setgid"
                           : setuid(user) != 0       ? "setuid"
                                                     : nullptr;
      if (failed != nullptr) importtest::WriteFailure("", failed, errno);
      return failed == nullptr;
    });
  };
  const importtest::ProgramRun first = add(kFirstUser, "earlier");
  const importtest::ProgramRun second =
      first.exited && first.status == 0 ? add(kSecondUser, "later") : importtest::ProgramRun();
  if (previous)
    setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
  if (first.exited && first.status == 126) GTEST_SKIP() << "the user cannot be changed here: " << first.out;
  ASSERT_TRUE(first.exited) << first.out;
  ASSERT_EQ(first.status, 0) << first.out;
  for (const char* file : {NKEArchiveLock::kFileName, "registry.sq3", "MRG0000001.sq1"}) {
    SCOPED_TRACE(file);
    struct stat st;
    ASSERT_EQ(stat(archive.File(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kFirstUser);
    EXPECT_EQ(st.st_gid, kGroup);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
  }
  EXPECT_TRUE(second.exited);
  EXPECT_EQ(second.out, "result 0\n");
  std::string expected;
  {
    Archive reference;
    for (const char* medium : {"earlier", "later"}) EXPECT_EQ(Add(Medium(medium)).result, 0) << medium;
    expected = Content(reference, "MRG0000001");
  }
  EXPECT_EQ(Content(archive, "MRG0000001"), expected);
  EXPECT_EQ(
      importtest::Sql(archive.File("registry.sq3"), "SELECT volumeid,path FROM volumes ORDER BY volumeid;"),
      "1|" + shared / "earlier" + "\n2|" + shared / "later" + "\n");
}

// The digest of a daily-report file does not cover the volume, so an
// earlier medium's signed files copied onto a later one verify. They are
// skipped, each with its message, when the archive holds their reports
// under the earlier volume, or when they lie outside the range of a closed
// volume; the archive then holds what the later medium alone gives.
TEST_F(ArchiveGuardTest, DayFilesOfAnotherVolumeCopiedOntoAMediumAreSkipped) {
  const auto heldMessage = [&](const std::string& medium, const std::string& file, int number) {
    return u8"Pominięto plik " + Medium(medium) + "/MRG0000001/" + file + ": raport dobowy nr " +
           std::to_string(number) + u8" jest już w archiwum z nośnika nr 1.";
  };
  const auto outsideMessage = [&](const std::string& medium, const std::string& file, int number) {
    return u8"Pominięto plik " + Medium(medium) + "/MRG0000001/" + file + ": raport dobowy nr " +
           std::to_string(number) + u8" nie należy do nośnika nr 2 (raporty dobowe od 4 do 5).";
  };
  const struct {
    const char* story;
    std::vector<std::string> first;  // added before the medium
    std::string medium;
    std::string plain;  // the same medium without the copies
    std::vector<std::string> messages;
  } cases[] = {
      {"an open medium, the earlier one in the archive",
       {"earlier"},
       "later_merged",
       "later",
       {heldMessage("later_merged", "0001.day", 1), heldMessage("later_merged", "0002.day", 2),
        heldMessage("later_merged", "0003.day", 3), heldMessage("later_merged", "stare/0002.day", 2)}},
      {"a closed medium, the earlier one not in the archive",
       {},
       "later_closed_merged",
       "later_closed",
       {outsideMessage("later_closed_merged", "0001.day", 1),
        outsideMessage("later_closed_merged", "0002.day", 2),
        outsideMessage("later_closed_merged", "0003.day", 3),
        outsideMessage("later_closed_merged", "stare/0002.day", 2)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    std::string expected;
    {
      Archive reference;
      for (const std::string& medium : c.first) ASSERT_EQ(Add(Medium(medium)).result, 0);
      ASSERT_EQ(Add(Medium(c.plain)).result, 0);
      expected = Content(reference, "MRG0000001");
    }
    Archive archive;
    for (const std::string& medium : c.first) ASSERT_EQ(Add(Medium(medium)).result, 0);
    const AddOutcome add = Add(Medium(c.medium));
    EXPECT_EQ(add.result, 0);
    EXPECT_EQ(add.messages, c.messages);
    EXPECT_EQ(Content(archive, "MRG0000001"), expected);
  }
}
