// Mazovia to Windows-1250 to Unicode (see mazovia.h).
#include "mazovia.h"

#include "cp1250.h"

#include <string>

namespace {

// Mazovia code of each Polish letter and its Windows-1250 code.
constexpr unsigned char kMazovia[18][2] = {
    {0x86, 0xB9}, {0x8D, 0xE6}, {0x8F, 0xA5}, {0x90, 0xCA}, {0x91, 0xEA}, {0x92, 0xB3},
    {0x95, 0xC6}, {0x98, 0x8C}, {0x9C, 0xA3}, {0x9E, 0x9C}, {0xA0, 0x8F}, {0xA1, 0xAF},
    {0xA2, 0xF3}, {0xA3, 0xD3}, {0xA4, 0xF1}, {0xA5, 0xD1}, {0xA6, 0x9F}, {0xA7, 0xBF},
};

}  // namespace

wxString MazoviaToText(const char* text) {
  if (text == nullptr) return wxString();
  std::string bytes;
  for (const char* p = text; *p != '\0'; ++p) {
    auto c = static_cast<unsigned char>(*p);
    for (const auto& pair : kMazovia) {
      if (pair[0] == c) {
        c = pair[1];
        break;
      }
    }
    bytes += static_cast<char>(c);
  }
  return Cp1250ToString(bytes);
}
