// The PDF417 library that the document view draws PDF417 symbols with: a
// parameter block that the caller initialises, fills and hands to the
// painter, which leaves the symbol's bit map (or an error) in the block.
// This stand-in computes the symbol with zint.
#pragma once

// Options (or-ed into Pdf417Params::options).
// Keep codeColumns (clamped to 1..30) and choose the rows; when the text
// needs more than 90 rows of them, more columns are taken.
constexpr int kPdf417FixedColumns = 0x02;
constexpr int kPdf417UseErrorLevel = 0x10;  // use errorLevel instead of choosing one by the data size

// Pdf417Params::error after Pdf417Paint.
constexpr int kPdf417Ok = 0;
constexpr int kPdf417TextTooBig = 1;     // the text does not fit the symbol
constexpr int kPdf417InvalidParams = 2;  // error level outside 0..8, no text

struct Pdf417Params {
  // Output: codeRows rows of the bit map, each (bitColumns + 7) / 8 bytes;
  // column c of a row is the byte c / 8 tested with 0x80 >> (c % 8), a set
  // bit dark. Start and stop patterns are included, quiet zones are not.
  // Allocated by Pdf417Paint, freed by Pdf417Free.
  unsigned char* outBits;
  int lenBits;     // bytes in outBits
  int bitColumns;  // modules per row
  int codeRows;
  // Input; after Pdf417Paint, the data columns of the symbol painted.
  int codeColumns;
  int errorLevel;  // 0..8, with kPdf417UseErrorLevel
  const char* text;
  int lenText;  // bytes of text; below 0: up to its first zero byte
  int options;
  int error;  // output
};

// Defaults: no text, length up to the first zero byte, automatic columns and
// error level, no bit map, no error.
void Pdf417Init(Pdf417Params* block);

// Encodes the block's text and paints its bit map. On failure `error` is set
// and there is no bit map.
void Pdf417Paint(Pdf417Params* block);

// Frees the bit map (the rest of the block is the caller's).
void Pdf417Free(Pdf417Params* block);
