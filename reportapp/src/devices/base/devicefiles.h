// What the devices' data files share when they are loaded: the text of a
// file in the encodings the program accepts, the header file (.hdr) beside
// a data file, and a guess at what a file that a device cannot take holds,
// for the message that says so.
//
// A header file holds the device header: text lines, each ended by CR LF,
// LF or CR (the last may lack one). Device headers carry printer codes (ESC
// and the character after it, U+000E) and bytes of the device's code page
// that decode to control characters; such a header is the device's own and
// loads as it stands (the report prints it without them, uwtreporttext.h).
// A file that is plainly no header is not taken: a NUL character (binary
// data), more than kMaxHeaderFileBytes bytes, a line of more than
// kMaxHeaderLineLength characters or more than kMaxHeaderLines lines that
// hold text (empty lines are not counted: a header saved and loaded again
// gains one at its end). No
// device header comes near the bounds: the devices answer their headers in
// buffers of at most 4 KB.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kMaxHeaderLineLength = 4096;
constexpr size_t kMaxHeaderLines = 256;
constexpr int64_t kMaxHeaderFileBytes = 1024 * 1024;

// The length of a dump file (dumpfile.h): an image of whole 64 KB units
// behind a 128-byte header, so the length modulo 65536 is 128. The dump
// loader and the guess at a file's kind both go by it.
constexpr int kImageUnit = 0x10000;
constexpr int kDumpHeaderLength = 128;
inline bool HasDumpLength(int64_t length) { return length % kImageUnit == kDumpHeaderLength; }

// The smallest fiscal memory (256 KB): no memory image is shorter.
constexpr int64_t kSmallestImageLength = 0x40000;

// Text of a file: after a UTF-8 byte-order mark, or without one, strict
// UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF); after a
// UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian), UTF-16
// with its surrogates paired. False, `text` unchanged, for bytes that are
// not text in that encoding.
[[nodiscard]] bool DecodeFileText(const char* bytes, size_t length, wxString& text);

enum class HeaderFile {
  kAbsent,      // no file at the path: the header is empty
  kRead,        // the header is its lines, each followed by "\n"
  kUnreadable,  // there but cannot be read: the header is left as it was
  kNotHeader,   // plainly no header (see above): the header is empty
};

// Reads the header file at `path`: its text as DecodeFileText takes it, or,
// when it is no such text, as Windows-1250. `header` changes for kAbsent,
// kRead and kNotHeader; for kNotHeader `problem` tells what is wrong with
// the file.
HeaderFile ReadHeaderFile(const wxString& path, wxString& header, wxString& problem);

// The warning that goes with a load whose header file gave `state`: empty
// for kAbsent (the load flow tells that itself) and kRead; otherwise the
// Polish text naming the file and why the data were loaded without it.
wxString HeaderFileWarning(const wxString& path, HeaderFile state, const wxString& problem);

// What the start (up to its first 4 KB) of a data file of `length` bytes
// looks like.
enum class DataFileKind {
  kEmpty,
  kRecordFile,      // a record file of the record-reading registers ([INFO] ... UNIQ=)
  kEncryptedImage,  // a dump of whole 64 KB units and its 128-byte header (or the header alone)
  kPlainImage,      // a memory image: the signature 255, 254, ... at its start
  kOther,
};
DataFileKind GuessDataFileKind(const std::string& head, int64_t length);

// Whether `head`, the start of a file, holds bytes that no text the
// programs take holds: a NUL or a control character other than tab, the
// line ends, form feed and ESC (the devices' printer codes).
bool HoldsBinaryBytes(const std::string& head);

// The catalogue class name that an encrypted dump carries in bytes 16..31:
// Windows-1250 text of printable characters up to a zero byte, as the save
// writes it (StoredClassName); empty when there is no such text (a control
// character, an empty name, or no zero byte by byte 31): an unreadable name.
wxString EncryptedImageClassName(const std::string& head);

// Every device's load result for a dump whose stored class name is
// unreadable (EncryptedImageClassName empty): the file is damaged, whichever
// family loads it.
constexpr signed char kLoadDamagedClassName = -8;
// The text of that refusal, with what to do.
wxString DamagedClassNameText();
// The text of a dump whose stored class name `stored` is readable but is
// no class of the installation's catalogue: the file of a device this
// installation does not serve, named as stored, not damage.
wxString UnlistedDeviceDumpText(const wxString& stored);

// The length of a file in bytes with the word that agrees with it ("1 bajt",
// "2 bajty", "5 bajtów").
wxString ByteCount(int64_t bytes);

// What a user can do about a data file that cannot be loaded, after the
// text that says why: take the file the program saved after reading the
// device, or read the device again.
wxString DataFileAdvice();
// The refusals of a file that no device family takes, the same in every
// family, each with DataFileAdvice: "Plik jest pusty."; and, for a file of
// `length` bytes that is no text and shorter than any memory image,
// "Plik jest za krótki na obraz pamięci fiskalnej (N bajtów)."
wxString EmptyFileText();
wxString ShortFileText(int64_t length);
// The same for a data file that is damaged: another copy of it, or a new
// read of the device.
wxString DamagedFileAdvice();

// The bytes a dump stores for the catalogue class name `className`
// (dumpfile.h): its Windows-1250 form up to its first zero byte, cut to its
// first kStoredClassNameMax bytes.
constexpr size_t kStoredClassNameMax = 15;
std::string StoredClassName(const wxString& className);

// Whether `stored`, a class name as a dump stores it (StoredClassName), is
// `className`.
bool IsStoredClassName(const wxString& stored, const wxString& className);

// Up to `limit` bytes from the start of the file at `path` and its length;
// false when it cannot be read.
bool ReadFileHead(const wxString& path, size_t limit, std::string& head, int64_t& length);
