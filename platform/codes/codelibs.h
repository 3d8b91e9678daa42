// The outside libraries that draw two-dimensional codes, as one table of
// functions: the QR encoder, the Aztec encoder, the PDF417 library and
// libdmtx. The bar-code renderer calls them only through the current table,
// so tests can put functions in their place that record what they were
// asked, fail, or return matrices of their own.
#pragma once

#include "aztecgen.h"
#include "pdf417.h"
#include "qrencoder.h"

#include <dmtx.h>

#include <cstdint>

struct CodeLibraries {
  // QR encoder (qrencoder.h).
  QrResult* (*qrEncodeText)(const char* text, int32_t version, int32_t level);
  void (*qrFreeResult)(QrResult* result);
  // Aztec encoder (aztecgen.h).
  int32_t (*agGenerate)(AgMatrix** matrix, const char* data, int32_t length, const AgParams* params);
  void (*agReleaseMatrix)(AgMatrix* matrix);
  // PDF417 library (pdf417.h).
  void (*pdf417Init)(Pdf417Params* block);
  void (*pdf417Paint)(Pdf417Params* block);
  void (*pdf417Free)(Pdf417Params* block);
  // libdmtx: the encoder and the properties of the image it made.
  DmtxEncode* (*dmtxEncodeCreate)();
  DmtxPassFail (*dmtxEncodeSetProp)(DmtxEncode* enc, int prop, int value);
  DmtxPassFail (*dmtxEncodeDataMatrix)(DmtxEncode* enc, int n, unsigned char* s);
  int (*dmtxImageGetProp)(DmtxImage* img, int prop);
  DmtxPassFail (*dmtxEncodeDestroy)(DmtxEncode** enc);
};

// The real functions.
const CodeLibraries& SystemCodeLibraries();

// The table in use: SystemCodeLibraries() unless a test set another.
const CodeLibraries& CurrentCodeLibraries();

// Replaces the table (not owned; it must outlive its use); null restores the
// real functions. Called on the GUI thread, outside any drawing.
void SetCodeLibraries(const CodeLibraries* libraries);
