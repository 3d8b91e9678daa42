// The QR encoder library that the document view draws QR symbols with: two
// entry points, one that encodes a text into a square matrix of modules and
// one that frees what the first returned. This stand-in computes the symbol
// with libqrencode in 8-bit byte mode.
#pragma once

#include <cstdint>

// A QR symbol: `width` × `width` bytes in `data`, row after row; the lowest
// bit of a byte is set for a dark module (the other bits are the encoder's
// own and carry no colour).
struct QrResult {
  int32_t version;  // the symbol version chosen (1 to 40)
  int32_t width;    // modules per side
  unsigned char* data;
};

// Encodes `text` (up to its first zero byte) as bytes. `version` 0 lets the
// encoder pick the smallest version that holds the text; `level` is the
// error-correction level 0 to 3 (L, M, Q, H). Returns null when the text is
// null, the level or version is out of range, or the text does not fit.
// The result belongs to the caller, who frees it with QrFreeResult.
QrResult* QrEncodeText(const char* text, int32_t version, int32_t level);

// Frees a result of QrEncodeText; null is allowed.
void QrFreeResult(QrResult* result);
