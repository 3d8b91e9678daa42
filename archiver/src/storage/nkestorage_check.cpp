// The damage check of the archive's database files, and what is kept of it
// so that a file is read through only when something changed it.
//
// A file is checked (FirstFault) before a program first reads it and before
// an add writes into it. The result holds for the state of the file it was
// checked in, told by the file's stamp (FileStamp):
//   - in the process, for every check made (KnownFiles);
//   - in every process, for the sound states that a check found in a
//     program that may write the archive, and for the states the archive's
//     own writes (an add, a deletion) leave their files in: a write into a
//     file known sound leaves it sound (WriteWitness). These are kept in
//     kCheckedFileName of the cache directory.
// Layout of that file (text, LF after every line):
//   "merak archive checks 1"
//   then per file: name in the cache directory, device, inode, size, time
//   of modification and of status change (nanoseconds since 1970), TAB
//   between them.
// A file of another layout, or a line that does not read, keeps nothing; so
// does anything else in its place (a FIFO, a device, a link, a directory, a
// file longer than kMaxKeptSize or ending inside a line), which is never
// waited for.
// The first line names what the check looks at: a check that looks at more
// (another rule of rowrules.h) changes it, so that the states kept by an
// earlier one are checked again.
#include "connection.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "nkestorage_mediumfiles.h"
#include "rowrules.h"
#include "scanvfs.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace nkedb {

const char* const kCheckedFileName = "archive.checked";

namespace {

const char* const kCheckedHeader = "merak archive checks 1";

// What tells one state of a file from another without opening it (a
// descriptor of a database file closed by this process would drop the
// process's SQLite locks on the file, which POSIX record locks tie to the
// process): its device and inode (a file put in its place), its size, and
// its times of modification and of status change, which every write,
// truncation, rename, change of mode and every setting of the time of
// modification changes (the time of status change no program sets at
// will).
//
// A stamp tells states apart only once any later change must give the file
// another time: a change in the same tick of the clock as the last one may
// keep both times. It is `settled` when, before the file was looked at, the
// clock had passed the later of its times by the grain of the file
// system's times: 10 ms (exFAT keeps hundredths), 2 s where both times are
// whole seconds (FAT keeps no more; another file system shows a whole
// second once in a thousand million). Only a settled stamp is kept for
// other processes or vouches for the state a write leaves.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds since 1970
  long long changed = 0;
  bool settled = false;
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

constexpr long long kSecond = 1000000000LL;

// The clock and the file times of the stamps a test gave
// (SetStampTimesForTests); empty functions where it gave none.
std::mutex g_stampTimesLock;
StampTimes& TestStampTimes() {
  static StampTimes times;
  return times;
}

// The clock file times are taken from (nanoseconds since 1970).
long long CoarseNow() {
  {
    std::lock_guard<std::mutex> lock(g_stampTimesLock);
    if (TestStampTimes().now) return TestStampTimes().now();
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now.tv_sec * kSecond + now.tv_nsec;
}

bool SettledAt(const FileStamp& s, long long now) {
  const long long grain = s.modified % kSecond == 0 && s.changed % kSecond == 0 ? 2 * kSecond : kSecond / 100;
  return now >= std::max(s.modified, s.changed) + grain;
}

// False when the file is not there (or cannot be looked at).
bool ReadStamp(const std::string& native, FileStamp& stamp) {
  const long long now = CoarseNow();  // first: a change after it gives a later time
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim.tv_sec * kSecond + st.st_mtim.tv_nsec;
  stamp.changed = st.st_ctim.tv_sec * kSecond + st.st_ctim.tv_nsec;
  {
    std::lock_guard<std::mutex> lock(g_stampTimesLock);
    if (TestStampTimes().fileTimes) TestStampTimes().fileTimes(native, stamp.modified, stamp.changed);
  }
  stamp.settled = SettledAt(stamp, now);
  return true;
}

// What this process knows of a file in the state `stamp`: whether it was
// checked and found damaged, and whether a reader refused it.
struct Known {
  FileStamp stamp;
  bool checked = false;
  bool damaged = false;
  bool refused = false;
};

std::mutex g_knownLock;
std::map<std::string, Known>& KnownFiles() {
  static std::map<std::string, Known> known;
  return known;
}

// The known state of `native` when it is in the state `stamp`; null when
// nothing is known of that state. Under g_knownLock.
const Known* KnownAt(const std::string& native, const FileStamp& stamp) {
  const auto found = KnownFiles().find(native);
  return found != KnownFiles().end() && found->second.stamp == stamp ? &found->second : nullptr;
}

void RememberCheck(const std::string& native, const FileStamp& stamp, bool damaged) {
  std::lock_guard<std::mutex> lock(g_knownLock);
  Known& known = KnownFiles()[native];
  known.refused = known.stamp == stamp && known.refused;
  known.stamp = stamp;
  known.checked = true;
  known.damaged = damaged;
}

std::string DirectoryOf(const std::string& native) {
  const size_t cut = native.find_last_of('/');
  return cut == std::string::npos ? std::string(".") : native.substr(0, cut);
}
std::string NameOf(const std::string& native) {
  const size_t cut = native.find_last_of('/');
  return cut == std::string::npos ? native : native.substr(cut + 1);
}

// The longest kCheckedFileName read: a line of some hundred bytes for each
// database file, for thousands of registers. A longer one keeps nothing.
constexpr off_t kMaxKeptSize = 4 * 1024 * 1024;

// The whole text of kCheckedFileName in the directory `dir`, read as the
// other files of the cache directory are read (OpenCacheFile: a regular
// file, never a FIFO, a device or a link) when it holds at most
// kMaxKeptSize bytes and ends with a whole line; false else.
bool ReadKeptText(const std::string& dir, std::string& text) {
  const int fd = OpenCacheFile(dir + "/" + kCheckedFileName);
  if (fd < 0) return false;
  struct stat st {};
  bool read = ::fstat(fd, &st) == 0 && st.st_size <= kMaxKeptSize;
  if (read) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (read && done < text.size()) {
      const ssize_t n = ::pread(fd, &text[done], text.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      read = n > 0;  // a file cut meanwhile holds no whole text
      if (read) done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return read && !text.empty() && text.back() == '\n';
}

// The stamps kept in the directory `dir`, by file name.
std::map<std::string, FileStamp> ReadKept(const std::string& dir) {
  std::map<std::string, FileStamp> kept;
  std::string text;
  if (!ReadKeptText(dir, text)) return kept;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kCheckedHeader) return kept;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) return {};
    std::istringstream fields(line.substr(tab + 1));
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    FileStamp stamp;
    if (!(fields >> device >> inode >> size >> stamp.modified >> stamp.changed)) return {};
    stamp.device = static_cast<dev_t>(device);
    stamp.inode = static_cast<ino_t>(inode);
    stamp.size = static_cast<off_t>(size);
    stamp.settled = true;
    kept[line.substr(0, tab)] = stamp;
  }
  return kept;
}

// True when the archive's last write of `native` left it in the state
// `stamp`, checked and sound.
bool KeptSound(const std::string& native, const FileStamp& stamp) {
  const std::map<std::string, FileStamp> kept = ReadKept(DirectoryOf(native));
  const auto found = kept.find(NameOf(native));
  return found != kept.end() && found->second == stamp;
}

// Writes `kept` as the directory's kept stamps: a file beside it, renamed
// into its place. Every line is a fact of its own (the state with this
// stamp was checked and is sound), true for good: writers need not take
// turns beyond one at a time on the file beside it (a flock; one that meets
// another gives up), and a stamp lost to a race costs a check, never a
// damaged file taken for a sound one. Nothing is written on a failure.
void WriteKept(const std::string& dir, const std::map<std::string, FileStamp>& kept) {
  const std::string path = dir + "/" + kCheckedFileName;
  const std::string made = path + ".new";
  // (Never blocking on a FIFO put in its place, never through a link.)
  const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) return;
  struct stat opened {
  }, named{};
  // A regular file, ours alone, and still the file of that name (not one
  // another writer has just renamed into place).
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::stat(made.c_str(), &named) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    ::close(fd);
    return;
  }
  std::ostringstream text;
  text << kCheckedHeader << "\n";
  for (const auto& [name, s] : kept)
    text << name << '\t' << static_cast<unsigned long long>(s.device) << '\t'
         << static_cast<unsigned long long>(s.inode) << '\t' << static_cast<long long>(s.size) << '\t'
         << s.modified << '\t' << s.changed << '\n';
  const std::string bytes = text.str();
  bool written = ::ftruncate(fd, 0) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  if (!written || std::rename(made.c_str(), path.c_str()) != 0) std::remove(made.c_str());
  ::close(fd);
}

// Keeps the stamps `sound` (native paths in one directory, each a settled
// state checked and sound) in the directory's kept stamps, with those kept
// before that still match their files; `gone` are files removed. Nothing in
// read-only use.
void Keep(const std::map<std::string, FileStamp>& sound, const std::vector<std::string>& gone) {
  if (NKEStorage::IsReadOnly() || (sound.empty() && gone.empty())) return;
  const std::string dir = DirectoryOf(sound.empty() ? gone.front() : sound.begin()->first);
  std::map<std::string, FileStamp> kept;
  for (const auto& [name, stamp] : ReadKept(dir)) {
    FileStamp now;
    if (ReadStamp(dir + "/" + name, now) && now == stamp) kept[name] = stamp;
  }
  for (const std::string& native : gone) kept.erase(NameOf(native));
  for (const auto& [native, stamp] : sound) {
    if (DirectoryOf(native) == dir) kept[NameOf(native)] = stamp;
  }
  WriteKept(dir, kept);
}

Contents ContentsOf(const wxString& path) {
  if (path == NKEStorage::RegistryPath()) return Contents::kRegistry;
  if (path.EndsWith(".sq1")) return Contents::kDocuments;
  if (path.EndsWith(".sq2")) return Contents::kSaleLines;
  return Contents::kReports;
}

// The first fault the checks of CheckDatabase find in `db`, the file
// `path` of `fileSize` bytes (-1: not known); empty when none.
wxString FirstFault(Connection& db, const wxString& path, long long fileSize) {
  // A file shorter than its pages (cut, or its last pages lost): SQLite
  // reads the missing bytes as zeros, which no other check may see where
  // they fall among a record's values. (Reading its size, the caller's
  // connection plays back a journal a writer that ended midway left.)
  const long long pageSize = db.ExecuteScalar("PRAGMA page_size;");
  const long long pages = db.ExecuteScalar("PRAGMA page_count;");
  if (fileSize >= 0 && fileSize < pageSize * pages)
    return wxString::Format("the file holds %lld bytes of its %lld pages of %lld bytes", fileSize, pages,
                            pageSize);
  // The structure and the rows, read on a connection of the check's own.
  return FirstScannedFault(nkemedium::NativePath(path), ContentsOf(path), NKEStorage::IsReadOnly());
}

}  // namespace

void SetStampTimesForTests(const StampTimes& times) {
  std::lock_guard<std::mutex> lock(g_stampTimesLock);
  TestStampTimes() = times;
}

int CheckDatabase(Connection& db, const wxString& path, const char* function) {
  const std::string native = nkemedium::NativePath(path);
  FileStamp before;
  const bool stamped = ReadStamp(native, before);
  if (stamped) {
    {
      std::lock_guard<std::mutex> lock(g_knownLock);
      const Known* known = KnownAt(native, before);
      if (known != nullptr && known->checked) return known->damaged ? NKE_ARCHIVE_DAMAGED : NKE_OK;
    }
    if (KeptSound(native, before)) {
      RememberCheck(native, before, false);
      return NKE_OK;
    }
  }
  const wxString fault = FirstFault(db, path, stamped ? static_cast<long long>(before.size) : -1);
  const bool damaged = !fault.empty();
  if (damaged) LogWarning(function, "GLOBAL: Uszkodzony plik bazy danych: " + path + ": " + fault);
  // Remembered only when the file did not change while it was checked
  // (a change in the tick of its last one may go unseen: such a state is
  // remembered for this process only, never kept for the others).
  FileStamp after;
  if (stamped && ReadStamp(native, after) && after == before) {
    RememberCheck(native, before, damaged);
    // A sound state whose stamp is safe is kept for the other processes.
    if (!damaged && before.settled) Keep({{native, before}}, {});
  }
  return damaged ? NKE_ARCHIVE_DAMAGED : NKE_OK;
}

void NoteRefusedByReader(const wxString& path) {
  const std::string native = nkemedium::NativePath(path);
  FileStamp stamp;
  if (!ReadStamp(native, stamp)) return;
  std::lock_guard<std::mutex> lock(g_knownLock);
  Known& known = KnownFiles()[native];
  if (known.stamp != stamp) known = Known();
  known.stamp = stamp;
  known.refused = true;
}

int CheckDatabasesOfAdd(const wxString& uniqnum, wxString& file, bool& ofRegister) {
  static const char* const kFunction = "NKEStorageAddThread::CheckArchive";
  wxArrayString paths;
  for (const char* extension : {".sq1", ".sq2", ".sq3"})
    paths.Add(NKEStorage::CacheFilePath(uniqnum, extension));
  paths.Add(NKEStorage::RegistryPath());
  for (const wxString& path : paths) {
    if (path.empty() || !wxFileExists(path)) continue;
    const bool registry = path == NKEStorage::RegistryPath();
    ofRegister = !registry;
    FileStamp stamp;
    if (ReadStamp(nkemedium::NativePath(path), stamp)) {
      std::lock_guard<std::mutex> lock(g_knownLock);
      const Known* known = KnownAt(nkemedium::NativePath(path), stamp);
      if (known != nullptr && known->refused) {
        LogWarning(kFunction, "GLOBAL: Uszkodzony plik bazy danych: " + path +
                                  ": a query of this program met damage in it");
        file = path;
        return NKE_ARCHIVE_DAMAGED;
      }
    }
    try {
      Connection db;
      Open(db, path, OpenMode::kExisting);
      if (CheckDatabase(db, path, kFunction) == NKE_ARCHIVE_DAMAGED) {
        file = path;
        return NKE_ARCHIVE_DAMAGED;
      }
      // The register's own rows of the registry, which its add changes.
      const wxString fault = registry ? FirstImpossibleVolumeRow(db.Handle(), uniqnum) : wxString();
      if (!fault.empty()) {
        LogWarning(kFunction, "GLOBAL: Uszkodzony plik bazy danych: " + path + ": " + fault);
        file = path;
        ofRegister = true;
        return NKE_ARCHIVE_DAMAGED;
      }
    } catch (const wxSQLite3Exception& e) {
      // Read as a list would read it.
      if (ReadFailureCode(e, NKE_OK) == NKE_ARCHIVE_DAMAGED) {
        LogWarning(kFunction, "GLOBAL: Uszkodzony plik bazy danych: " + path + ": " + e.GetMessage());
        file = path;
        return NKE_ARCHIVE_DAMAGED;
      }
    }
  }
  return NKE_OK;
}

void WriteWitness::Before(const wxArrayString& paths) {
  sound_.clear();
  for (const wxString& path : paths) {
    const std::string native = nkemedium::NativePath(path);
    if (native.empty()) continue;
    FileStamp stamp;
    bool sound = false;
    if (!ReadStamp(native, stamp)) {
      struct stat st {};
      sound = ::lstat(native.c_str(), &st) != 0 && errno == ENOENT;  // made by this write
    } else {
      // A check of a stamp that was not settled may have missed a change.
      bool checked = false, damaged = false, refused = false;
      {
        std::lock_guard<std::mutex> lock(g_knownLock);
        if (const Known* known = KnownAt(native, stamp)) {
          checked = known->checked && known->stamp.settled;
          damaged = known->damaged;
          refused = known->refused;
        }
      }
      sound = !refused && (checked ? !damaged : KeptSound(native, stamp));
    }
    if (sound) sound_.push_back(native);
  }
}

void WriteWitness::Committed() {
  if (sound_.empty()) return;
  // The new states, once settled: a few ticks of the clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  std::map<std::string, FileStamp> stamps;
  std::vector<std::string> gone;
  for (const std::string& native : sound_) {
    FileStamp stamp;
    bool there = ReadStamp(native, stamp);
    while (there && !stamp.settled && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      there = ReadStamp(native, stamp);
    }
    if (!there)
      gone.push_back(native);
    else if (stamp.settled)
      stamps[native] = stamp;
  }
  sound_.clear();
  {
    std::lock_guard<std::mutex> lock(g_knownLock);
    for (const auto& [native, stamp] : stamps) {
      Known& known = KnownFiles()[native];
      known = Known();
      known.stamp = stamp;
      known.checked = true;
    }
  }
  Keep(stamps, gone);
}

}  // namespace nkedb
