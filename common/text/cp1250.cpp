// Windows-1250 <-> Unicode through a fixed table; Polish-aware upper-casing.
#include "cp1250.h"

#include <string>
#include <unordered_map>

namespace {

// Code points of the bytes 0x80..0xFF; the bytes below 0x80 are ASCII.
constexpr wchar_t kHighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::unordered_map<wchar_t, unsigned char>& ReverseTable() {
  static const std::unordered_map<wchar_t, unsigned char> table = [] {
    std::unordered_map<wchar_t, unsigned char> t;
    for (int i = 0; i < 128; ++i) t.emplace(kHighHalf[i], static_cast<unsigned char>(0x80 + i));
    return t;
  }();
  return table;
}

// Lower -> upper pairs outside ASCII, within Windows-1250. Every character
// at or above kUpperTableSize is its own upper case.
constexpr wchar_t UpperOf(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
  if (c < 0x80) return c;
  switch (c) {
    case 0x0105:
      return 0x0104;  // ą
    case 0x0107:
      return 0x0106;  // ć
    case 0x0119:
      return 0x0118;  // ę
    case 0x0142:
      return 0x0141;  // ł
    case 0x0144:
      return 0x0143;  // ń
    case 0x00F3:
      return 0x00D3;  // ó
    case 0x015B:
      return 0x015A;  // ś
    case 0x017A:
      return 0x0179;  // ź
    case 0x017C:
      return 0x017B;  // ż
    case 0x0161:
      return 0x0160;  // š
    case 0x0165:
      return 0x0164;  // ť
    case 0x017E:
      return 0x017D;  // ž
    case 0x015F:
      return 0x015E;  // ş
    case 0x013E:
      return 0x013D;  // ľ
    case 0x0155:
      return 0x0154;  // ŕ
    case 0x0103:
      return 0x0102;  // ă
    case 0x013A:
      return 0x0139;  // ĺ
    case 0x010D:
      return 0x010C;  // č
    case 0x011B:
      return 0x011A;  // ě
    case 0x010F:
      return 0x010E;  // ď
    case 0x0111:
      return 0x0110;  // đ
    case 0x0148:
      return 0x0147;  // ň
    case 0x0151:
      return 0x0150;  // ő
    case 0x0159:
      return 0x0158;  // ř
    case 0x016F:
      return 0x016E;  // ů
    case 0x0171:
      return 0x0170;  // ű
    case 0x0163:
      return 0x0162;  // ţ
    default:
      break;
  }
  // Latin-1 letters à..þ (but not ÷) map 0x20 down.
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return static_cast<wchar_t>(c - 0x20);
  return c;
}

// UpperOf as tables, built by the compiler: one for the characters below
// kUpperTableSize (the rest keep their case), one for the bytes of
// Windows-1250.
constexpr size_t kUpperTableSize = 0x180;

struct UpperTables {
  wchar_t chars[kUpperTableSize] = {};
  unsigned char bytes[256] = {};
};

constexpr wchar_t ByteToChar(int byte) {
  return byte < 0x80 ? static_cast<wchar_t>(byte) : kHighHalf[byte - 0x80];
}

constexpr UpperTables MakeUpperTables() {
  UpperTables t;
  for (size_t c = 0; c < kUpperTableSize; ++c) t.chars[c] = UpperOf(static_cast<wchar_t>(c));
  for (int b = 0; b < 256; ++b) {
    const wchar_t upper = UpperOf(ByteToChar(b));
    int found = -1;
    for (int u = 0; u < 256 && found < 0; ++u)
      if (ByteToChar(u) == upper) found = u;
    // The upper case of every Windows-1250 character is one too; should a
    // change to UpperOf break that, building the table fails to compile.
    if (found < 0) throw "an upper-case letter outside Windows-1250";
    t.bytes[b] = static_cast<unsigned char>(found);
  }
  return t;
}

constexpr UpperTables kUpper = MakeUpperTables();

constexpr cp1250detail::Tables MakeTables() {
  cp1250detail::Tables t{};
  for (int b = 0; b < 256; ++b) {
    t.chars[b] = ByteToChar(b);
    t.upperBytes[b] = kUpper.bytes[b];
  }
  return t;
}

}  // namespace

constexpr cp1250detail::Tables cp1250detail::kTables = MakeTables();

namespace {

// Texts up to this many characters are converted on the stack, so the
// result is allocated once, by the wxString itself.
constexpr size_t kStackText = 256;

static_assert(sizeof(wxStringCharType) == sizeof(wchar_t), "wxString stores wide characters");

// Converts `length` characters from `in` to `out` through `map`; the
// result holds them as they are, with its one allocation.
template <class Source, class Map>
wxString Converted(const Source* in, size_t length, Map map) {
  wchar_t small[kStackText];
  std::wstring large;
  wchar_t* out = small;
  if (length > kStackText) {
    large.resize(length);
    out = &large[0];
  }
  for (size_t i = 0; i < length; ++i) out[i] = map(in[i]);
  return wxString(out, length);
}

}  // namespace

wxString Cp1250ToString(const char* bytes, size_t length) {
  if (length == 0) return wxString();
  return Converted(bytes, length, [](char c) { return Cp1250ToUnicode(static_cast<unsigned char>(c)); });
}

wxString Cp1250ToString(const std::string& bytes) { return Cp1250ToString(bytes.data(), bytes.size()); }

std::string StringToCp1250(const wxString& text, char replacement) {
  std::string out;
  out.reserve(text.length());
  const auto& rev = ReverseTable();
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wchar_t c = static_cast<wchar_t>((*it).GetValue());
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    auto found = rev.find(c);
    out.push_back(found == rev.end() ? replacement : static_cast<char>(found->second));
  }
  return out;
}

bool IsCp1250Representable(const wxString& text) {
  const auto& rev = ReverseTable();
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wchar_t c = static_cast<wchar_t>((*it).GetValue());
    if (c >= 0x80 && rev.find(c) == rev.end()) return false;
  }
  return true;
}

wxString PolishUpper(const wxString& text) {
  const size_t length = text.length();
  if (length == 0) return wxString();
  // The characters as stored (wide characters), read without a conversion.
  return Converted(text.wx_str(), length,
                   [](wchar_t c) { return static_cast<size_t>(c) < kUpperTableSize ? kUpper.chars[c] : c; });
}
