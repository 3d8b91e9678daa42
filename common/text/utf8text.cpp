/*
 * Converts between wxString text and UTF-8 without the toolkit's converters. ToUtf8 encodes each
 * stored wide character. DecodeUtf8 walks the bytes strictly, either counting them for IsUtf8 or
 * filling a buffer for Utf8ToText, and returns -1 on any malformed, overlong, surrogate or
 * out-of-range sequence. IsScalarText applies the same code-point limits to text already held.
 */
#include "utf8text.h"

#include <vector>

bool ToUtf8(const wxString& text, std::string& out) {
  const size_t length = text.length();
  const wxStringCharType* chars = text.wx_str();
  // Room for the longest form, then cut to what was written.
  out.resize(length * 4);
  char* to = &out[0];
  for (size_t i = 0; i < length; ++i) {
    const uint32_t c = static_cast<uint32_t>(chars[i]);
    if (c < 0x80) {
      *to++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *to++ = static_cast<char>(0xC0 | c >> 6);
      *to++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // A surrogate half is refused rather than encoded, so the output is always valid UTF-8.
      if (c >= 0xD800 && c <= 0xDFFF) return false;
      *to++ = static_cast<char>(0xE0 | c >> 12);
      *to++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      *to++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      *to++ = static_cast<char>(0xF0 | c >> 18);
      *to++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
      *to++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      *to++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      return false;
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return true;
}

// Returns the code-point count or -1, and only counts when wide is null; wide needs room for
// length characters, as each byte yields at most one.
long DecodeUtf8(const unsigned char* p, size_t length, wchar_t* wide) {
  static_assert(sizeof(wchar_t) == 4, "a wide character holds any code point");
  long n = 0;
  size_t i = 0;
  while (i < length) {
    const unsigned c = p[i];
    if (c < 0x80) {
      if (wide != nullptr) wide[n] = static_cast<wchar_t>(c);
      ++n;
      ++i;
      continue;
    }
    int extra;
    unsigned code, lowest;
    // The lead bytes 0xC0, 0xC1 and 0xF5 upward are refused: they could only begin overlong forms
    // or code points above 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, code = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, code = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, code = c & 0x07, lowest = 0x10000;
    } else {
      return -1;
    }
    // For example, a lead 0xE2 (extra 2) at i = length - 2 gives length - i = 2 <= 2, so only one
    // continuation byte follows and the sequence fails.
    if (length - i <= static_cast<size_t>(extra)) return -1;
    for (int k = 1; k <= extra; ++k) {
      const unsigned next = p[i + k];
      if ((next & 0xC0) != 0x80) return -1;
      code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, which is below lowest (0x800), so overlong forms fail here.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    if (wide != nullptr) wide[n] = static_cast<wchar_t>(code);
    ++n;
    i += extra + 1;
  }
  return n;
}

bool IsUtf8(const unsigned char* p, size_t length) { return DecodeUtf8(p, length, nullptr) >= 0; }

bool Utf8ToText(const char* p, size_t length, wxString& out) {
  if (length == 0) {
    out.clear();
    return true;
  }
  std::vector<wchar_t> wide(length);
  const long n = DecodeUtf8(reinterpret_cast<const unsigned char*>(p), length, wide.data());
  if (n < 0) return false;
  out.assign(wide.data(), static_cast<size_t>(n));
  return true;
}

bool IsScalarText(const wxString& text) {
  const wxStringCharType* chars = text.wx_str();
  for (size_t i = 0, n = text.length(); i < n; ++i) {
    const uint32_t c = static_cast<uint32_t>(chars[i]);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}
