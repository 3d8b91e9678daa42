// Code pages of the simulator: Windows-1250 through the table of
// common_text, the Polish letters of Mazovia through a table of its own.
#include "text8.h"

#include "cp1250.h"

#include <cstdint>
#include <vector>

namespace devsim {
namespace {

struct Mapping {
  uint16_t code;
  uint8_t byte;
};

// The 18 Polish letters in the Mazovia code page.
const Mapping kMazovia[] = {
    {0x0105, 0x86}, {0x0107, 0x8D}, {0x0104, 0x8F}, {0x0118, 0x90}, {0x0119, 0x91}, {0x0142, 0x92},
    {0x0106, 0x95}, {0x015A, 0x98}, {0x0141, 0x9C}, {0x015B, 0x9E}, {0x0179, 0xA0}, {0x017B, 0xA1},
    {0x00F3, 0xA2}, {0x00D3, 0xA3}, {0x0144, 0xA4}, {0x0143, 0xA5}, {0x017A, 0xA6}, {0x017C, 0xA7},
};

// UTF-8 to code points; a malformed sequence gives U+FFFD for its first byte.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= s.size()) {
        ok = false;
        break;
      }
      const uint8_t n = static_cast<uint8_t>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf8ToCp1250(const std::string& utf8) {
  // Decoded here, not by the toolkit: a malformed sequence still gives one
  // '?' per byte instead of an empty text.
  std::wstring text;
  for (uint32_t cp : Decode(utf8)) text.push_back(static_cast<wchar_t>(cp));
  return StringToCp1250(wxString(text.data(), text.size()), '?');
}

std::string Utf8ToMazovia(const std::string& utf8) {
  std::string out;
  for (uint32_t cp : Decode(utf8)) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    char byte = '?';
    for (const Mapping& m : kMazovia) {
      if (m.code == cp) byte = static_cast<char>(m.byte);
    }
    out += byte;
  }
  return out;
}

std::string Cp1250ToUtf8(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    AppendUtf8(out, static_cast<uint32_t>(Cp1250ToUnicode(b)));
  }
  return out;
}

}  // namespace devsim
