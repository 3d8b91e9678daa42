// The exclusive file lock (see filelock.h): flock on a descriptor of its
// own, opened for reading only (flock needs no write access), so a lock file
// made by another user of a shared installation serves everyone who may
// read it.
#include "filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
