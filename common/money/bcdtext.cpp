// Packed-BCD amounts as text and from text, and the process-wide decimal
// separator of the formatter (see bcd.h).
//
// Both directions work on a digit list, most significant digit first; a byte
// that is not packed BCD reads as the digits 00.
#include "bcd.h"

#include <cstring>

namespace {

constexpr int kMaxWidth = 12;

char g_separator = ',';

// The 2 * width digits of an amount.
void Digits(const uint8_t* amount, int width, int* digits) {
  for (int i = 0; i < width; ++i) {
    const int hi = amount[i] >> 4;
    const int lo = amount[i] & 0x0F;
    const bool valid = hi <= 9 && lo <= 9;
    digits[2 * i] = valid ? hi : 0;
    digits[2 * i + 1] = valid ? lo : 0;
  }
}

}  // namespace

int BcdToText(char* out, size_t size, const uint8_t* amount, int decimals, char separator, int width) {
  if (size == 0) return 1;
  if (width < 1 || width > kMaxWidth) {
    out[0] = '\0';
    return 1;
  }
  // Longest text: "-", "0", separator, 2 * width digits, NUL.
  char text[2 * kMaxWidth + 4];
  size_t length = 0;

  uint8_t copy[kMaxWidth];
  std::memcpy(copy, amount, static_cast<size_t>(width));
  int digits[2 * kMaxWidth];
  Digits(copy, width, digits);
  if (digits[0] >= 5) {
    text[length++] = '-';
    BcdNegate(copy, width);
    Digits(copy, width, digits);
  }

  const int total = 2 * width;
  int integerDigits = decimals > 0 ? total - decimals : total;
  if (integerDigits < 0) integerDigits = 0;
  bool written = false;
  for (int k = 0; k < integerDigits; ++k) {
    if (!written && digits[k] == 0) continue;
    written = true;
    text[length++] = static_cast<char>('0' + digits[k]);
  }
  if (!written) text[length++] = '0';
  if (decimals != 0) {
    text[length++] = separator;
    for (int k = integerDigits; k < total; ++k) text[length++] = static_cast<char>('0' + digits[k]);
  }

  const bool fits = length < size;
  if (!fits) length = size - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return fits ? 0 : 1;
}

int BcdSetDecimalSeparator(char separator) {
  g_separator = separator;
  return 0;
}

char BcdDecimalSeparator() { return g_separator; }

int BcdFromText(uint8_t* amount, uint8_t* excessDecimals, const char* text, uint8_t decimals, int width) {
  if (width != 6 && width != 12) return 1;
  if (text == nullptr) return 1;
  const int capacity = 2 * width;

  const char* c = text;
  while (*c == ' ') ++c;
  bool negative = false;
  if (*c == '-') {
    negative = true;
    ++c;
  }

  // Leading zeros are not stored until a non-zero digit or the point has
  // been seen.
  int digits[2 * kMaxWidth];
  int stored = 0;
  bool pointSeen = false;
  int pointAt = 0;
  bool digitSeen = false;
  for (; *c != '\0'; ++c) {
    if (stored == capacity) return 1;
    if (*c == '.' || *c == ',') {
      if (pointSeen || c[1] == '\0') return 1;
      pointSeen = true;
      pointAt = stored;
      continue;
    }
    if (*c < '0' || *c > '9') return 1;
    digitSeen = true;
    const int d = *c - '0';
    if (d != 0 || pointSeen || stored > 0) digits[stored++] = d;
  }
  if (!digitSeen) return 1;

  const int fraction = pointSeen ? stored - pointAt : 0;
  uint8_t excess = 0;
  if (fraction > decimals) {
    excess = static_cast<uint8_t>(fraction - decimals);
  } else {
    const int pad = decimals - fraction;
    if (stored + pad > capacity) return 1;
    for (int k = 0; k < pad; ++k) digits[stored++] = 0;
  }

  // Packed from the right; a lone leading digit is a byte of its own.
  uint8_t packed[kMaxWidth] = {};
  for (int k = stored - 1, position = 2 * width - 1; k >= 0; --k, --position) {
    const int byte = position / 2;
    packed[byte] = static_cast<uint8_t>(packed[byte] | ((position % 2 == 0) ? digits[k] << 4 : digits[k]));
  }
  if (packed[0] > 0x49) return 1;  // the top digit would read as a sign
  if (negative) BcdNegate(packed, width);

  std::memcpy(amount, packed, static_cast<size_t>(width));
  *excessDecimals = excess;
  return 0;
}

int BcdFromText6(BcdAmount6& amount, uint8_t& excessDecimals, const char* text, uint8_t decimals) {
  return BcdFromText(amount.data(), &excessDecimals, text, decimals, 6);
}

int BcdFromText12(BcdAmount12& amount, uint8_t& excessDecimals, const char* text, uint8_t decimals) {
  return BcdFromText(amount.data(), &excessDecimals, text, decimals, 12);
}
