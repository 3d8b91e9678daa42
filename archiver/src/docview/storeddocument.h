// One archived document read back from its medium, for the document view and
// the documents report.
//
// The archive keeps only a document's place: the day file's name (relative
// to the medium directory), and the byte offset and length of the document
// in it. Before a byte of the document is used, its day file must be one
// the medium's format allows (not longer than NKEStorage::kMaxDayFileSize)
// and verify against its signature, as the import verified it: a file
// changed after the import is refused with a message, never shown or
// reported as the archived fiscal document. Then only the document's byte
// range, and the record byte after it where the next document starts, is
// read and decoded, and a graphic that it refers to is read and
// decoded from its own bitmap record; the day file is never read whole
// (but for the one hashing of the signature check, which keeps no bytes).
#pragma once

#include "documentrecords.h"
#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An open day file (shared by the copies of the record that read it).
class StoredDayFile;

// The signature checks of the day files read in one run (one view, one
// documents report): a file is verified once, however many of its documents
// are read, as long as it is the same file unchanged (device, inode, size,
// modification and change times).
class DayFileChecks {
 public:
  // NKE_OK when the day file `path` of register `uniqnum`, open as `file`,
  // verifies against its signature; else the code of
  // NKEStorage::CheckFileSignature, or NKE_MEDIUM_BAD_SIGNATURE when the
  // file at `path` is no longer the one open.
  [[nodiscard]] int Verify(const wxString& path, const StoredDayFile& file, const wxString& uniqnum);

 private:
  struct Verified {
    std::string identity;  // device, inode, size and time as text
    int result = 0;
  };
  // native path and unique number -> the last check of that file
  std::map<std::string, Verified> checked_;
};

struct StoredDocument {
  // The decoder's result for the byte range: 0, or its error code; or, with
  // `refusal`, the refusal's code.
  int result = 0;
  // Set when the day file was refused, or could not be opened or read: the
  // message for the user (a box titled "Błąd"), which names the file.
  // `result` is then 1005 for a file that cannot be opened (missing, not a
  // regular file, or a stored name that names no file below the medium
  // directory) or read, or is longer than the format allows, or whose
  // signature cannot be read, and 1012 for one that does not verify.
  wxString refusal;
  // The day file read; empty when the stored name names none.
  wxString path;
  // True when the decoder produced a document: then `document` is the first
  // one (after a failure, the first one completed before it).
  bool found = false;
  decodedDocument document;
  // 56 when a text line of the document holds the double-width mark ESC
  // "!", else 40.
  int width = 40;
  // The verified day file, for the graphics the document refers to (none
  // when it was not read).
  std::shared_ptr<const StoredDayFile> file;
};

// Reads the document of `row` of register `uniqnum` from the medium in
// `mediumPath` (the medium directory, as the volume's stored path): its day
// file is NKEStorage::DocumentFilePath(mediumPath, row.filename), checked
// as the file comment says (through `checks`), then decoded from row.offset
// for row.length bytes (a length of 0 or below: to the end of the file)
// with `deviceCode` choosing the layout of summary records, every printed
// text line kept as a record.
StoredDocument ReadStoredDocument(const wxString& mediumPath, const NKEStorageDocDesc& row,
                                  const wxString& uniqnum, int deviceCode, DayFileChecks& checks);

// The message of a day file refused before its document was read:
// `result` 1005 with `tooLong`, a file longer than the format allows;
// 1012, a signature that does not verify; any other code, a signature that
// cannot be checked. `path` is shown with its control characters escaped.
wxString DayFileRefusalText(const wxString& path, int result, bool tooLong);

// The message of a day file that cannot be opened (`opening`: it is not
// there, or not a regular file) or read (an error while reading it), with
// the code 1005. `path` is shown with its control characters escaped.
wxString DayFileUnreadableText(const wxString& path, bool opening);

// The graphic that a bitmap reference ('l') of `stored` names: the bitmap
// record at `offset` of its day file, decoded alone (decoding stops after
// that first graphic record). True with `out` filled when that record is a
// bitmap ('i') holding pixels; false, `out` untouched, for anything else (no
// such record, another record, a bitmap without pixels, an unread file).
[[nodiscard]] bool ReadReferencedBitmap(const StoredDocument& stored, uint32_t offset, int deviceCode,
                                        documentImage& out);

// The pieces of a printed text line split at "\n", empty pieces left out
// (two line breaks in a row, or one at either end, give no piece).
wxArrayString TextPieces(const wxString& text);

// A code record ('b') of kind 0 or 5 (Code 128) with data: its text is
// printed under the bars.
bool IsCode128WithData(const documentLine& line);

// The code data of a code record as text (Windows-1250).
wxString CodeDataText(const documentLine& line);

// The message of a failed read, for a message box titled "Błąd": a field cut
// short (2000 to 2200) "Błąd pobierania danych. Kod: 1007, Detale: <result -
// 2000>", any other code "Błąd pobierania danych. Kod: <result>".
wxString DocumentReadErrorText(int result);
