// Helpers shared by the tests: paths of the source, build and stage trees,
// temporary directories, hex fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Directories passed by ctest in the environment (empty when unset).
std::string SourceDir();
std::string BinaryDir();
std::string StageDir();

// A fresh empty directory (mode 0700) under `parent`, by default the
// system's temporary directory, removed with its content when the object
// dies.
class TempDir {
 public:
  explicit TempDir(const std::string& parent = std::string());
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// "00 1a FF" -> bytes; blanks ignored.
std::vector<uint8_t> Hex(const std::string& text);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);

// Makes every toolkit assert from now on a failure of the running test
// (its file, line, function and condition), instead of a dialog or a
// message.
void FailTestsOnWxAssert();

// Runs a shell command, returns its exit status (-1 when it did not exit).
int RunCommand(const std::string& command, std::string* output = nullptr);

// The permission bits of a file (stat's mode & 07777), -1 when it cannot be
// read; and setting them.
int FileMode(const std::string& path);
void SetFileMode(const std::string& path, int mode);

// The process's umask set to `mask` while the object lives.
class UmaskScope {
 public:
  explicit UmaskScope(int mask);
  ~UmaskScope();
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  int previous_;
};

}  // namespace testsupport
