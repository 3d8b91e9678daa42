// Windows-1250 text: the 8-bit code page of the fiscal devices and their media.
//
// Conversion goes through our own 256-entry table, never through iconv or the
// toolkit's converters: those refuse some bytes and then hand back an empty
// string. The five bytes that Windows-1250 leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) map, as on Windows, to the C1 control characters of the
// same value, so every byte sequence converts and converts back unchanged.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace cp1250detail {
// The tables behind the inline conversions of single bytes (cp1250.cpp).
struct Tables {
  wchar_t chars[256];
  unsigned char upperBytes[256];
};
extern const Tables kTables;
}  // namespace cp1250detail

// One byte of Windows-1250 as a Unicode code point.
inline wchar_t Cp1250ToUnicode(unsigned char byte) { return cp1250detail::kTables.chars[byte]; }

// Bytes (not NUL-terminated; embedded NULs are kept) to text.
wxString Cp1250ToString(const char* bytes, size_t length);
wxString Cp1250ToString(const std::string& bytes);

// Text to Windows-1250. A character the code page lacks becomes `replacement`.
std::string StringToCp1250(const wxString& text, char replacement = '?');

// True when every character of `text` has a Windows-1250 byte.
bool IsCp1250Representable(const wxString& text);

// Upper-cases text the way the archive stores and searches names: ASCII and
// the Polish letters (ą ć ę ł ń ó ś ź ż), plus the other Latin letters of
// Windows-1250. Every caller that stores or compares upper-cased text uses
// this one function, so the two always agree.
wxString PolishUpper(const wxString& text);

// PolishUpper on one byte of Windows-1250: the byte of the upper-cased
// character (every one has a byte), so that upper-casing bytes and
// converting them gives PolishUpper of their conversion.
inline unsigned char Cp1250UpperByte(unsigned char byte) { return cp1250detail::kTables.upperBytes[byte]; }
