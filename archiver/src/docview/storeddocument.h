// One archived document read back from its medium, for the document view and
// the documents report.
//
// The archive keeps only a document's place: the day file's name (relative
// to the medium directory), and the byte offset and length of the document
// in it. The day file is read into memory once; the document is decoded from
// its byte range only, and a graphic that it refers to from its own bitmap
// record alone, so however many graphics a document names, the file is read
// once and never decoded as a whole.
#pragma once

#include "documentrecords.h"
#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct StoredDocument {
  // The decoder's result for the byte range: 0, or its error code (1005
  // also when the stored name names no file below the medium directory).
  int result = 0;
  // The day file read; empty when the stored name names none.
  wxString path;
  // True when the decoder produced a document: then `document` is the first
  // one (after a failure, the first one completed before it).
  bool found = false;
  decodedDocument document;
  // 56 when a text line of the document holds the double-width mark ESC
  // "!", else 40.
  int width = 40;
  // The day file's bytes, shared by the copies of this record (none when the
  // file could not be read).
  std::shared_ptr<const std::vector<uint8_t>> bytes;
};

// Reads the document of `row` from the medium in `mediumPath` (the medium
// directory, as the volume's stored path): its day file is
// NKEStorage::DocumentFilePath(mediumPath, row.filename), decoded from
// row.offset for row.length bytes with `deviceCode` choosing the layout of
// summary records, every printed text line kept as a record.
StoredDocument ReadStoredDocument(const wxString& mediumPath, const NKEStorageDocDesc& row, int deviceCode);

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
