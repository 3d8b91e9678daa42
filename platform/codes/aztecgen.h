// The Aztec encoder library that the document view draws Aztec symbols
// with: ag_generate encodes bytes into a matrix of modules, ag_release_matrix
// frees it. This stand-in computes the symbol with zint.
//
// The matrix is stored mirrored left to right: cell (r, c) holds the module
// in row r and column width - 1 - c of the symbol. A reader that paints cell
// (r, c) at (width - 1 - c, r) therefore draws the standard symbol.
#pragma once

#include <cstdint>

// What the caller asks for. The document view always sends version 6, byte
// data (1), automatic size (2) and the error-correction share it wants.
struct AgParams {
  int32_t version;     // layout of this record: kAgParamsVersion
  uint8_t dataMode;    // kAgDataBytes: the data are taken as bytes
  uint8_t sizeMode;    // kAgSizeAuto: the smallest compact or full-range symbol that fits
  uint8_t eccPercent;  // error-correction share in per cent; 50 is the most given
};

constexpr int32_t kAgParamsVersion = 6;
constexpr uint8_t kAgDataBytes = 1;
constexpr uint8_t kAgSizeAuto = 2;

// One byte per module, row after row, `width` bytes per row (see above for
// the mirroring); a non-zero byte is a dark module.
struct AgMatrix {
  unsigned char* cells;
  int32_t width;
  int32_t height;
};

// Results of ag_generate.
constexpr int32_t kAgOk = 0;
constexpr int32_t kAgBadArguments = 1;  // a null pointer or a negative length
constexpr int32_t kAgBadParams = 2;     // a record this encoder does not know
constexpr int32_t kAgNoSymbol = 3;      // the data are empty or do not fit any symbol
constexpr int32_t kAgNoMemory = 4;

// Encodes `length` bytes of `data` (zero bytes included). On kAgOk `*matrix`
// is a new matrix that the caller frees with ag_release_matrix; on any other
// result `*matrix` is left as it was.
int32_t ag_generate(AgMatrix** matrix, const char* data, int32_t length, const AgParams* params);

// Frees a matrix of ag_generate; null is allowed.
void ag_release_matrix(AgMatrix* matrix);
