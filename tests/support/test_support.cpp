/*
 * Small helpers for tests: wxWidgets asserts become gtest failures, directories come from
 * environment variables, a temporary directory is removed with its contents, and there are hex
 * parsing, whole-file reads and writes, shell commands, file modes and a scoped umask. Most
 * failures come back as a neutral value (an empty string or vector, -1, or an unwritten file);
 * TempDir and SetFileMode throw std::runtime_error instead.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

namespace testsupport {

namespace {

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
  // The failure is reported at the assert's own file and line, and the test goes on running.
  ADD_FAILURE_AT(file.utf8_str().data(), line) << "wxWidgets assert in " << func.utf8_str().data() << ": "
                                               << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

}  // namespace

// This sets the handler for the whole process and discards the previous one.
void FailTestsOnWxAssert() { wxSetAssertHandler(FailOnWxAssert); }

static std::string Env(const char* name) {
  // An unset variable gives an empty string, so SourceDir, BinaryDir and StageDir return "" when
  // it is missing.
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string SourceDir() { return Env("MERAK_SOURCE_DIR"); }
std::string BinaryDir() { return Env("MERAK_BINARY_DIR"); }
std::string StageDir() { return Env("MERAK_STAGE_DIR"); }

TempDir::TempDir(const std::string& parent) {
  std::string base =
      (parent.empty() ? std::filesystem::temp_directory_path().string() : parent) + "/merak-test-XXXXXX";
  // mkdtemp replaces the trailing six X characters in place, so it needs a writable,
  // NUL-terminated copy.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a directory it cannot remove is
  // left behind.
  std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  int hi = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    // Non-hex characters are skipped and a trailing odd digit is dropped: "de ad:BE" gives
    // {0xDE,0xAD,0xBE}, and "abc" gives {0xAB}.
    if (hi < 0)
      hi = v;
    else {
      out.push_back(static_cast<uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  // Reads only the command's standard output. When output is null the pipe is still drained to its
  // end, and the text is thrown away.
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    if (output) output->append(buf, n);
  int status = pclose(p);
  // A command killed by a signal gives -1, the same value as a popen failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type, so a 0644
  // regular file gives 0644.
  return static_cast<int>(st.st_mode & 07777);
}

void SetFileMode(const std::string& path, int mode) {
  if (chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) throw std::runtime_error("cannot chmod " + path);
}

// umask returns the mask it replaced, and the destructor restores that mask, so nested scopes must
// end in reverse order.
UmaskScope::UmaskScope(int mask) : previous_(static_cast<int>(umask(static_cast<mode_t>(mask)))) {}
UmaskScope::~UmaskScope() { umask(static_cast<mode_t>(previous_)); }

}  // namespace testsupport
