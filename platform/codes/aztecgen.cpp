/*
 * Encodes bytes as an Aztec symbol through zint and copies its modules, mirrored left to right,
 * into a newly allocated AgMatrix with one byte per module. ag_generate checks the pointers and
 * the parameter record before encoding, maps the requested share to a zint level, and frees what
 * it allocated when it fails. ag_release_matrix frees both the cells and the record.
 */
#include "aztecgen.h"

#include "zintsymbol.h"

#include <new>

namespace {

// zint's Aztec levels 1 to 4 add 10, 23, 36 or 50 per cent of check words:
// the first that gives at least the share asked for, else the largest.
int ZintAztecLevel(uint8_t percent) {
  // For example, 25 per cent is above 23, so it gets level 3 (36 per cent); 0 gives level 1, and
  // anything above 36 gives level 4.
  if (percent <= 10) return 1;
  if (percent <= 23) return 2;
  if (percent <= 36) return 3;
  return 4;
}

}  // namespace

int32_t ag_generate(AgMatrix** matrix, const char* data, int32_t length, const AgParams* params) {
  if (matrix == nullptr || data == nullptr || params == nullptr || length < 0) return kAgBadArguments;
  if (params->version != kAgParamsVersion || params->dataMode != kAgDataBytes ||
      params->sizeMode != kAgSizeAuto)
    return kAgBadParams;
  if (length == 0) return kAgNoSymbol;

  ZintSymbol symbol(ZBarcode_Create());
  if (!symbol) return kAgNoMemory;
  symbol->symbology = BARCODE_AZTEC;
  symbol->input_mode = DATA_MODE;
  symbol->option_1 = ZintAztecLevel(params->eccPercent);
  if (!ZintMadeSymbol(ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data),
                                      static_cast<int>(length))))
    return kAgNoSymbol;

  const int width = symbol->width;
  const int height = symbol->rows;
  AgMatrix* out = new (std::nothrow) AgMatrix{nullptr, width, height};
  if (out != nullptr) out->cells = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height];
  if (out == nullptr || out->cells == nullptr) {
    delete out;
    return kAgNoMemory;
  }
  // Cell column c takes symbol column width - 1 - c: with width 15, cell column 0 holds module 14.
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      out->cells[static_cast<size_t>(r) * width + c] = ZintModule(*symbol, r, width - 1 - c) ? 1 : 0;
  *matrix = out;
  return kAgOk;
}

void ag_release_matrix(AgMatrix* matrix) {
  if (matrix == nullptr) return;
  delete[] matrix->cells;
  delete matrix;
}
