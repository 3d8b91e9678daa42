// Packed-BCD amounts as text and from text (see bcd.h).
#include "bcd.h"

namespace {
char g_separator = ',';
}

int BcdToText(char* out, size_t size, const uint8_t*, int, char, int) {
  if (size > 0) out[0] = 0;
  return 1;
}
int BcdSetDecimalSeparator(char separator) {
  g_separator = separator;
  return 0;
}
char BcdDecimalSeparator() { return g_separator; }
int BcdFromText(uint8_t*, uint8_t*, const char*, uint8_t, int) { return 1; }
int BcdFromText6(BcdAmount6&, uint8_t&, const char*, uint8_t) { return 1; }
int BcdFromText12(BcdAmount12&, uint8_t&, const char*, uint8_t) { return 1; }
