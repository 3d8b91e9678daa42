// Draws the code of a code record (type 'b') into an image in black and
// white, one pixel per module, for the document view and the documents
// report: Code 128 by Code128Drawer, Aztec, QR and PDF417 through the
// encoder libraries of codelibs.h, Data Matrix through libdmtx.
#pragma once

#include "documentrecords.h"

// Bounds on what a medium may ask for, checked before anything is allocated.
constexpr int kCodeMinModuleSize = 1;  // Data Matrix module size, pixels
constexpr int kCodeMaxModuleSize = 20;
constexpr int kCodeMinRowHeight = 1;  // PDF417 row height, pixels
constexpr int kCodeMaxRowHeight = 50;
// Neither side of a drawn code may exceed the long side of an A4 page at
// 300 dpi; no printed code comes near it.
constexpr int kCodeMaxImageSide = 3508;

// Code kinds of a code record.
enum : int32_t {
  kCodeKind128 = 0,
  kCodeKindAztec = 1,
  kCodeKindQr = 2,
  kCodeKindPdf417 = 3,
  kCodeKindDataMatrix = 4,
  kCodeKind128Alt = 5,
};

// Draws the code of `line` into `out` and returns true; or returns false and
// leaves `out` untouched: an unknown code kind, empty data (every kind but
// Data Matrix, which hands even empty data to its library), a library that
// fails, Code 128 data that cannot be encoded, or a size outside the bounds
// above (these are logged). The record fields read: codeKind, codeData,
// moduleSize (Data Matrix), eccLevel (Aztec, QR, PDF417), columns, rotation
// and rowHeight (PDF417).
//
// Each library that takes a text gets the data followed by a zero byte:
// the QR encoder and the PDF417 library stop at the first zero byte, the
// Aztec encoder takes the length. The Aztec level byte is 5 + 20 × level
// (modulo 256); the QR level is eccLevel when it is 0 to 3, else 0; PDF417
// keeps the record's columns and error level, and a non-zero rotation turns
// its image 90 degrees clockwise.
[[nodiscard]] bool RenderBarcodeImage(const documentLine& line, documentImage& out);
