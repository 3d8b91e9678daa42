// The record stream decoder: turns a daily-report file of an electronic-copy
// medium, or a byte range of it, into decoded documents.
//
// Record stream: a sequence of records, each introduced by one record byte;
// numbers big-endian (2- and 4-byte unsigned), texts a length byte L (0..128)
// and L bytes of Windows-1250, amounts 6-byte packed BCD as stored.
//
//   0x0A  text line       L, text
//   'A'   sold item       VAT index (1), L, label
//   'B'   time stamp      time (4)
//   'C'   cancellation    time (4)
//   'D'   document start  kind (1), time (4), number (4)
//   'E'   report summary  body by device code (layouts 0..5, see filedecoder.cpp)
//   'F'   VAT rates       7 x rate (2)
//   'G'   document start continued by the next 'D': number (2), 4 + 1 bytes not kept
//   'H'   receipt number  number (4)
//   'b' 'i' 'l' graphic   R (2, the whole record from its record byte), L, name,
//                         then the part of its kind; the next record starts R
//                         bytes after the record byte, whatever the parts
//                         used up (R below 3 ends decoding with 2090)
//
// The file (from the start offset to its end) is read into memory once; every
// length and count is checked against the bytes present before it is used, so
// no input makes the decoder loop, read outside its buffer or allocate more
// than the input holds.
#pragma once

#include "documentrecords.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Results of decoding. 0 success; 2001..2090 and 2107, 2108 name the field
// that was cut short (or a text length above 128), see filedecoder.cpp.
enum : int {
  kDecodeOk = 0,
  kDecodeCannotOpen = 1005,   // the file cannot be opened or read
  kDecodeBadRecord = 1006,    // a record byte that is not in the table
  kDecodeBadOffset = 1009,    // the start offset lies beyond the end of the file
  kDecodeGraphicMove = 2090,  // a graphic record whose length R is below kGraphicMinLength
  kDecodeFieldFirst = 2001,
  kDecodeFieldLast = 2108,
};

// The least length R of a graphic record: the next record starts R bytes
// after the graphic's record byte, so R must at least pass the record byte
// and R itself.
constexpr uint16_t kGraphicMinLength = 3;

class documentFileDecoder {
 public:
  documentFileDecoder() = default;

  // Decodes the file at `path`. A start offset below 1 means the start of the
  // file. A length of 0 or below means no limit; a positive length ends
  // decoding at the first 'D' or 'G' that opens a document at or beyond
  // max(offset, 0) + length, so the documents that start inside the range are
  // returned. `deviceCode` selects the layout of the summary record. With
  // `stopAfterGraphic` the first graphic record ends decoding: the document in
  // progress (opened or not) is completed there, and the call returns 0.
  //
  // Completed documents are appended to `documents`; after a failure the
  // documents completed before it stay there and the one in progress is
  // dropped.
  [[nodiscard]] int DecodeFile(const wxString& path, int64_t offset, int64_t length, int deviceCode,
                               int stopAfterGraphic);

  // The same over bytes already in memory: `data` holds the whole file, and
  // offsets in the results are positions in it.
  [[nodiscard]] int DecodeBuffer(const uint8_t* data, size_t size, int64_t offset, int64_t length,
                                 int deviceCode, int stopAfterGraphic);

  // Summary-record layout (0..5) for a device code, or -1 when the code has
  // none (the record is then only its record byte).
  static int SummaryLayout(int deviceCode);

  // When true, every printed text line also becomes a record of type 10 in
  // its document.
  bool keepTextLines = false;
  // Completed documents in file order; each call appends.
  std::vector<decodedDocument> documents;
};
