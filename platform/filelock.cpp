// The exclusive file lock (see filelock.h): flock on a descriptor of its
// own, opened for reading only (flock needs no write access), so a lock file
// made by another user of a shared installation serves everyone who may
// read it.
#include "filelock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

ExclusiveFileLock::~ExclusiveFileLock() { Unlock(); }

ExclusiveFileLock::Outcome ExclusiveFileLock::TryLock(const std::string& path, int* error) {
  Unlock();
  int fd;
  do {
    // 0666: the umask (and a default ACL of the directory) decides, as for
    // every other file the programs make.
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (error) *error = errno;
    return Outcome::kFailed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Outcome::kBusy;
    if (error) *error = err;
    return Outcome::kFailed;
  }
  fd_ = fd;
  return Outcome::kHeld;
}

void ExclusiveFileLock::Unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of this open file releases the lock
  fd_ = -1;
}

bool LockedByAnotherProcess(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return false;
  // One lock a line: "<n>: <kind> <mode> <access> <pid> <major>:<minor>:<inode>
  // <start> <end>", the device numbers in hex; a lock that waits has "->"
  // after "<n>:". An open-file-description lock's pid is -1.
  const long self = static_cast<long>(::getpid());
  bool found = false;
  char line[256];
  while (!found && std::fgets(line, sizeof line, locks) != nullptr) {
    char kind[16], mode[16], access[16];
    long pid = 0;
    unsigned int major = 0, minor = 0;
    unsigned long inode = 0;
    const char* fields = std::strchr(line, ':');
    if (fields == nullptr || std::strstr(fields, "->") != nullptr) continue;
    if (std::sscanf(fields + 1, "%15s %15s %15s %ld %x:%x:%lu", kind, mode, access, &pid, &major, &minor,
                    &inode) != 7)
      continue;
    found = inode == static_cast<unsigned long>(st.st_ino) && major == ::major(st.st_dev) &&
            minor == ::minor(st.st_dev) && pid != self;
  }
  std::fclose(locks);
  return found;
}
