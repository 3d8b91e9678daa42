// Listing, naming and reading of medium files, shared by the storage
// sources and the reading of archived documents from their medium.
//
// Paths are kept as native byte strings (the file-name encoding of the
// system) while the medium is walked, so that a name that does not convert
// to text is still listed and sorted; they become text only at the storage's
// interface. Letter case is compared in ASCII: medium file names are ASCII.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct stat;

namespace nkemedium {

// Text path to the native byte form; empty when it cannot be converted.
std::string NativePath(const wxString& path);
// Native bytes to text; empty when they are no text: bytes that are not
// UTF-8 (the file-name converter would take them for Latin-1, a text that
// names another file) or convert to no Unicode scalar value.
wxString TextPath(const std::string& native);

// True when `text` holds a character that stands for a byte of a name that
// is not UTF-8 (U+100000 + the byte, as the toolkit's UTF-8 converter keeps
// such bytes when asked to): it is a name that is no text, and names no
// file the storage can open. The import driver passes a path given in its
// arguments so.
bool HoldsRawBytes(const wxString& text);

std::string UpperAscii(std::string text);

// A name or path from a medium as a message or a log line shows it: every
// control character (below 0x20, and 0x7F to 0x9F) is written as an escape,
// "\t", "\n", "\r" or "\xNN", so that a name cannot add lines or terminal
// codes to what the user or the log sees; a character that stands for a
// byte of a name that is not UTF-8 (HoldsRawBytes) is that byte, "\xNN".
wxString ShownText(const wxString& text);
// The same for a native path; when its bytes do not convert to text, each
// byte outside printable ASCII is written "\xNN".
wxString ShownPath(const std::string& native);

// Every regular file whose name ends in ".day" (any letter case) in `dir`
// and, recursively, in its subdirectories, hidden ones included, as full
// native paths in the order the directory listing gives them (each
// directory's entries in listing order, a subdirectory's files where the
// subdirectory is listed). Symbolic links to directories are not followed
// (no loops); unreadable directories, and directories whose path is too
// long to open, are passed over. One directory is open at a time whatever
// the depth, and the walk keeps one path and the entries of the directories
// above the one it reads.
std::vector<std::string> ListDayFiles(const std::string& dir);

// Directory entries looked up ignoring ASCII case, each directory listed at
// most once: a name that is not there as written is looked up in the
// directory's listing, made on the first such look-up and kept. One object
// serves one task on one thread (an import looks up the signature file of
// every daily-report file in it, however many lack one).
class DirListing {
 public:
  // The native path of `name` in `dir`: the exact name when it exists, else
  // the entry whose name equals it ignoring ASCII case (the smallest such
  // name when there are several). Empty when there is none.
  std::string Find(const std::string& dir, const std::string& name);

 private:
  // directory -> upper-cased entry name -> the smallest entry of that name
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> dirs_;
};

// DirListing::Find with a listing of its own.
std::string FindNoCase(const std::string& dir, const std::string& name);

// `path` with its extension (after the last '.' of the last component)
// replaced by "sig", found ignoring case in `listing`; empty when there is
// none.
std::string SignaturePathOf(const std::string& path, DirListing& listing);

// The number a daily-report file's digest carries: the value of the leading
// decimal digits of `name` (a file name without its directory), modulo 2^32
// as its 32-bit field holds it; 0 without digits. `hasDigits` (when given)
// tells whether the name begins with a digit.
uint32_t DayFileNumber(const std::string& name, bool* hasDigits = nullptr);

// Opens a medium file for reading. A medium may put anything in a file's
// place, so only a regular file opens (a link to one too): a FIFO, a
// device, a directory, a socket or a link loop does not, and opening never
// blocks. The descriptor (close-on-exec; its reads block as a regular
// file's do), with the opened file's status in `opened` when given; -1 when
// nothing was opened.
int OpenRegularFile(const std::string& nativePath, struct stat* opened = nullptr);

// One medium file open for reading (OpenRegularFile), closed when the object
// goes out of scope. Only a regular file opens (a link to one too): a FIFO, a device, a
// directory, a socket or a link loop in a medium file's place does not, so
// the caller treats it as a file that cannot be opened, with that file's
// code. Opening never blocks.
class MediumFile {
 public:
  explicit MediumFile(const std::string& nativePath);
  ~MediumFile();
  MediumFile(const MediumFile&) = delete;
  MediumFile& operator=(const MediumFile&) = delete;

  bool IsOpen() const { return f_ != nullptr; }
  // The file's length in bytes; -1 when it is not open.
  int64_t Size() const;
  // Reads up to `length` bytes; fewer only at the end or on an error.
  size_t Read(void* out, size_t length);
  // True when exactly `length` bytes were read.
  bool ReadExact(void* out, size_t length) { return Read(out, length) == length; }
  // True when no byte is left (also when the file is not open).
  bool AtEnd();
  // Hands the rest of the file to `sink` block by block; false on a read
  // error or when the file is not open.
  bool ReadRest(const std::function<void(const unsigned char* data, size_t length)>& sink);

 private:
  std::FILE* f_ = nullptr;
};

// True when the files `a` and `b` can both be read and hold the same bytes.
bool SameContent(const std::string& a, const std::string& b);

// One volume record (24 bytes, little-endian):
//   [0..3] volume number (i32), [4] state (u8: 0 open, 1 closed, 2 closed
//   after a failure), [5..7] not interpreted, [8..11] numfrom (i32),
//   [12..15] datefrom (u32, seconds since 2000-01-01), [16..19] numto (i32),
//   [20..23] dateto (u32).
struct VolumeRecord {
  int32_t number = 0;
  uint8_t state = 0;
  int32_t numfrom = 0;
  uint32_t datefrom = 0;
  int32_t numto = 0;
  uint32_t dateto = 0;
};
constexpr size_t kVolumeRecordSize = 24;

// The fields of a volume record in file order; kComplete after the last.
enum class VolumeField { kNumber, kState, kGap, kNumFrom, kDateFrom, kNumTo, kDateTo, kComplete };

// Reads the next volume record of `file`. Returns the field the file ended
// inside (the fields before it are set), or kComplete.
VolumeField ReadVolumeRecord(MediumFile& file, VolumeRecord& record);

// NKEStorage::CheckFileSignature, with signature files looked up in
// `listing`.
[[nodiscard]] int CheckFileSignature(const wxString& path, const wxString& uniqueNumber, int currentVolume,
                                     DirListing& listing);

// The bytes of medium files fed to SHA-1 by the signature checks so far in
// this process (any thread): what tests read to see that a file was
// refused before it was hashed.
uint64_t BytesHashed();

}  // namespace nkemedium
