/*
 * Implements the PDF417 parameter block on zint. Pdf417Init resets the block. Pdf417Paint frees
 * any earlier bit map, checks and clamps the input, encodes, and packs zint's rows into a new bit
 * map, most significant bit first. Pdf417Free releases that map. Because each Paint starts from a
 * cleared output, painting one block twice neither leaks nor keeps a stale map.
 */
#include "pdf417.h"

#include "zintsymbol.h"

#include <cstring>
#include <new>

namespace {

constexpr int kMinColumns = 1;
constexpr int kMaxColumns = 30;
constexpr int kMaxErrorLevel = 8;

}  // namespace

void Pdf417Init(Pdf417Params* block) {
  if (block == nullptr) return;
  *block = Pdf417Params{};
  block->lenText = -1;
}

void Pdf417Paint(Pdf417Params* block) {
  if (block == nullptr) return;
  delete[] block->outBits;
  block->outBits = nullptr;
  block->lenBits = block->bitColumns = block->codeRows = 0;
  block->error = kPdf417Ok;

  const bool useLevel = (block->options & kPdf417UseErrorLevel) != 0;
  if (block->text == nullptr || (useLevel && (block->errorLevel < 0 || block->errorLevel > kMaxErrorLevel))) {
    block->error = kPdf417InvalidParams;
    return;
  }
  const size_t length = block->lenText < 0 ? std::strlen(block->text) : static_cast<size_t>(block->lenText);
  if (block->options & kPdf417FixedColumns) {
    // The clamp is written back into the block, so a caller's 0 becomes 1 and 45 becomes 30.
    if (block->codeColumns < kMinColumns) block->codeColumns = kMinColumns;
    if (block->codeColumns > kMaxColumns) block->codeColumns = kMaxColumns;
  }

  ZintSymbol symbol(ZBarcode_Create());
  if (!symbol) {
    block->error = kPdf417InvalidParams;
    return;
  }
  symbol->symbology = BARCODE_PDF417;
  symbol->input_mode = DATA_MODE;
  // -1 and 0 leave the error level and the column count to zint's own choice.
  symbol->option_1 = useLevel ? block->errorLevel : -1;
  symbol->option_2 = (block->options & kPdf417FixedColumns) ? block->codeColumns : 0;
  const int made = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(block->text),
                                   static_cast<int>(length));
  if (!ZintMadeSymbol(made)) {
    block->error = made == ZINT_ERROR_TOO_LONG ? kPdf417TextTooBig : kPdf417InvalidParams;
    return;
  }

  const int rowBytes = (symbol->width + 7) / 8;
  const int size = rowBytes * symbol->rows;
  unsigned char* bits = new (std::nothrow) unsigned char[size]();
  if (bits == nullptr) {
    // A failed allocation is reported as kPdf417TextTooBig, not as a parameter error.
    block->error = kPdf417TextTooBig;
    return;
  }
  // zint keeps column c counting from the low bit of its byte, while the map counts from the high
  // bit; c = 10 therefore lands in byte 1 as 0x80 >> 2 = 0x20.
  for (int r = 0; r < symbol->rows; ++r)
    for (int c = 0; c < symbol->width; ++c)
      if (ZintModule(*symbol, r, c))
        bits[r * rowBytes + c / 8] |= static_cast<unsigned char>(0x80 >> (c % 8));
  block->outBits = bits;
  block->lenBits = size;
  block->bitColumns = symbol->width;
  block->codeRows = symbol->rows;
  // zint reports the data columns it used: the symbol is 17 modules per
  // column plus start, stop and the two row indicators (69 modules).
  block->codeColumns = (symbol->width - 69) / 17;
}

void Pdf417Free(Pdf417Params* block) {
  if (block == nullptr) return;
  delete[] block->outBits;
  block->outBits = nullptr;
  block->lenBits = 0;
}
