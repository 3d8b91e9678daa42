/*
 * Wraps libqrencode. QrEncodeText checks the level and version, encodes in 8-bit mode and copies
 * the width × width module bytes into a result of its own, so the QRcode is freed before it
 * returns. QrFreeResult frees that copy.
 */
#include "qrencoder.h"

#include <qrencode.h>

#include <cstring>
#include <new>

QrResult* QrEncodeText(const char* text, int32_t version, int32_t level) {
  if (text == nullptr || level < QR_ECLEVEL_L || level > QR_ECLEVEL_H || version < 0 || version > 40)
    return nullptr;
  QRcode* code = QRcode_encodeString8bit(text, version, static_cast<QRecLevel>(level));
  if (code == nullptr) return nullptr;
  const size_t cells = static_cast<size_t>(code->width) * static_cast<size_t>(code->width);
  QrResult* result = new (std::nothrow) QrResult{code->version, code->width, nullptr};
  if (result != nullptr) result->data = new (std::nothrow) unsigned char[cells];
  // On allocation failure both the partial result and the encoder's QRcode are freed.
  if (result == nullptr || result->data == nullptr) {
    delete result;
    QRcode_free(code);
    return nullptr;
  }
  std::memcpy(result->data, code->data, cells);
  QRcode_free(code);
  return result;
}

void QrFreeResult(QrResult* result) {
  if (result == nullptr) return;
  delete[] result->data;
  delete result;
}
