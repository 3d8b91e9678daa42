// Shared by the stand-ins that compute their symbols with zint: one encoded
// symbol, freed with its owner, and its modules.
#pragma once

#include <zint.h>

#include <memory>

struct ZintSymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintSymbolDeleter>;

// Module (row, column) of an encoded symbol: zint keeps each row as bits,
// column c in bit c % 8 (least significant first) of byte c / 8.
inline bool ZintModule(const zint_symbol& symbol, int row, int column) {
  return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// zint's result codes below ZINT_ERROR are warnings: the symbol was made.
inline bool ZintMadeSymbol(int result) { return result < ZINT_ERROR; }
