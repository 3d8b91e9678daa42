#include "utf8text.h"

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
