// Reader of the dump-key setting (see dumpkey.h).
#include "dumpkey.h"

#include "jsontext.h"
#include "signedfile.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kDefaultKey[16] = {0x5f, 0x1c, 0x9e, 0x07, 0xa3, 0xb2, 0xd8, 0x4e,
                                     0x6c, 0x0f, 0x71, 0xa9, 0xb5, 0x3e, 0x28, 0xd4};

// -1 marks any character outside 0-9, a-f and A-F, so both letter cases are accepted.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DumpKey::DumpKey() {
  // A default-constructed key is usable, because usable_ starts true.
  for (int i = 0; i < 16; ++i) bytes_[i] = kDefaultKey[i];
}

DumpKey DumpKey::Malformed() {
  DumpKey key;
  // The bytes are zeroed so an unusable key holds no key material. Callers must still test
  // IsUsable before using Bytes.
  for (uint8_t& b : key.bytes_) b = 0;
  key.usable_ = false;
  return key;
}

DumpKey DumpKey::FromHex(const char* text, size_t length) {
  // Exactly 32 characters are required: 31 or 33, or a null pointer, give a malformed key.
  if (text == nullptr || length != 32) return Malformed();
  DumpKey key;
  for (int i = 0; i < 16; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return Malformed();
    // Each pair gives one byte, high digit first, so "a1" becomes 0xA1, which is 161.
    key.bytes_[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return key;
}

bool ParseDumpKeySetting(const char* capsText, DumpKey& out) {
  if (capsText == nullptr) return false;
  rapidjson::Document doc;
  // `out` is written only after the text parses as an object, so a parse failure leaves it as it
  // was.
  if (!ParseJsonObject(capsText, std::strlen(capsText), doc)) return false;
  const auto member = doc.FindMember("dumpKey");
  // There are three outcomes. Absent gives the default key, a non-string value such as a number,
  // null or array gives a malformed one, and a string gives whatever FromHex makes of it.
  if (member == doc.MemberEnd())
    out = DumpKey();
  else if (!member->value.IsString())
    out = DumpKey::Malformed();
  else
    out = DumpKey::FromHex(member->value.GetString(), member->value.GetStringLength());
  return true;
}

bool ReadDumpKeySetting(const wxString& capsFileName, DumpKey& out) {
  std::vector<char> text;
  if (!ReadGzipFile(capsFileName, text)) return false;
  return ParseDumpKeySetting(text.data(), out);
}

wxString MalformedDumpKeyText() {
  return wxString::FromUTF8(
      u8"Niepoprawny klucz szyfrowania plików danych (dumpKey w pliku caps.jz): "
      u8"wymagane 32 cyfry szesnastkowe. Zapis i odczyt plików pamięci fiskalnej są niemożliwe.");
}
