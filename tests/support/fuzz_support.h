// Helpers of the fuzz targets (tests/*/..._fuzz.cpp): a check that stops the
// fuzzer on a broken promise (a toolkit assert included), a reader of an
// input's fields, and inputs that stand for a data file with a header file
// beside it.
//
// A two-file input: bytes 0-1 give the header file's length n (big-endian;
// 0xFFFF: there is no header file), the next n bytes (fewer when the input
// ends) are the header file, the rest is the data file. The seed scripts
// write their seeds in this form.
#pragma once

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A broken promise stops the fuzzer (or the replay) with the line that found
// it.
#define FUZZ_CHECK(ok)                                                            \
  do {                                                                            \
    if (!(ok)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #ok); \
      __builtin_trap();                                                           \
    }                                                                             \
  } while (0)

namespace fuzzsupport {

// Initialises the toolkit's base once and makes a toolkit assert a broken
// promise: without this an assert in a target is only logged (and costs a
// stack walk through addr2line), and the fuzzer would pass over it.
inline void SetUpToolkit() {
  static const bool done = [] {
    static wxInitializer toolkit;
    FUZZ_CHECK(toolkit.IsOk());
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
          std::fprintf(stderr, "%s:%d: toolkit assert in %s: %s %s\n", file.utf8_str().data(), line,
                       func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
          __builtin_trap();
        });
    return true;
  }();
  (void)done;
}

// Reads an input from its start: big-endian integers and runs of bytes; past
// the end it reads zero bytes and empty runs.
class ByteReader {
 public:
  ByteReader(const uint8_t* bytes, size_t size) : p_(bytes), end_(bytes + size) {}
  bool More() const { return p_ < end_; }
  // The next `bytes` bytes (at most 8) as a big-endian number.
  uint64_t Take(int bytes) {
    uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | (p_ < end_ ? *p_++ : 0);
    return v;
  }
  // The next `n` bytes (fewer at the end).
  std::string Bytes(size_t n) {
    const size_t k = n < static_cast<size_t>(end_ - p_) ? n : static_cast<size_t>(end_ - p_);
    std::string out(reinterpret_cast<const char*>(p_), k);
    p_ += k;
    return out;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

struct TwoFiles {
  bool hasHeader = false;
  std::string header;
  std::string data;
};

inline TwoFiles SplitTwoFiles(const uint8_t* bytes, size_t size) {
  TwoFiles out;
  const char* p = reinterpret_cast<const char*>(bytes);
  if (size < 2) {
    out.data.assign(p, size);
    return out;
  }
  const size_t n = size_t(bytes[0]) << 8 | bytes[1];
  p += 2;
  size -= 2;
  if (n != 0xFFFF) {
    const size_t h = n < size ? n : size;
    out.hasHeader = true;
    out.header.assign(p, h);
    p += h;
    size -= h;
  }
  out.data.assign(p, size);
  return out;
}

// A directory of this process for the files of the inputs, made on first use
// (under $TMPDIR or /tmp) and removed at exit.
inline const std::string& WorkDir() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/merak-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(&pattern[0]) != nullptr);
    static std::string removeAtExit;
    removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return dir;
}

// Writes `bytes` as the file `path` (replacing it).
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  FUZZ_CHECK(std::fclose(f) == 0);
}

// Writes the data file at `path` and its header file at `headerPath` (or
// removes a header file left by an earlier input).
inline void WriteTwoFiles(const TwoFiles& files, const std::string& path, const std::string& headerPath) {
  WriteFile(path, files.data);
  if (files.hasHeader)
    WriteFile(headerPath, files.header);
  else
    (void)std::remove(headerPath.c_str());
}

}  // namespace fuzzsupport
