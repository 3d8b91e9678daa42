/*
 * Converts between Windows-1250 bytes and wxString in both directions, maps single bytes to code
 * points, tests whether a text can be represented, and upper-cases Polish and ASCII letters in
 * text (PolishUpper) and in single bytes (Cp1250UpperByte). The tests bind the two forms together:
 * upper-casing a byte and then converting it must give the same result as converting and then
 * upper-casing, whatever the length of the text.
 */
#include "cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, PolishLettersBothWays) {
  // "Zażółć gęślą jaźń" in Windows-1250.
  const std::string bytes = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1";
  const wxString text = Cp1250ToString(bytes);
  EXPECT_EQ(text, wxString::FromUTF8("Zażółć gęślą jaźń"));
  EXPECT_EQ(StringToCp1250(text), bytes);
  EXPECT_EQ(Cp1250ToString(std::string("\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf")),
            wxString::FromUTF8("ĄĆĘŁŃÓŚŹŻ"));
}

TEST(Cp1250, EveryByteRoundTripsAndNoneIsLost) {
  std::string all;
  // This covers bytes 1 to 255, so the text must have 255 characters: each byte becomes exactly
  // one character and converts back to itself.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const wxString text = Cp1250ToString(all);
  ASSERT_EQ(text.length(), all.size());
  EXPECT_EQ(StringToCp1250(text), all);
}

TEST(Cp1250, UndefinedBytesMapAsOnWindows) {
  struct Case {
    unsigned char byte;
    wchar_t cp;
  };
  // Each pair is a byte and the code point that Cp1250ToUnicode must return for it.
  const Case cases[] = {{0x81, 0x0081}, {0x83, 0x0083}, {0x88, 0x0088}, {0x90, 0x0090},
                        {0x98, 0x0098}, {0x80, 0x20AC}, {0xA0, 0x00A0}, {0xFF, 0x02D9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(Cp1250ToUnicode(c.byte), c.cp);
  }
}

TEST(Cp1250, EmbeddedNulIsKept) {
  const std::string bytes("a\0b", 3);
  // The NUL byte does not end the text: all 3 bytes give 3 characters.
  EXPECT_EQ(Cp1250ToString(bytes).length(), 3u);
}

TEST(Cp1250, UnrepresentableCharactersAreReplaced) {
  const wxString text = wxString::FromUTF8("a€b日");
  EXPECT_FALSE(IsCp1250Representable(text));
  // The literal is split in two because \x80b would be read as one hex escape. The euro sign
  // becomes byte 0x80, and 日 becomes '?'.
  EXPECT_EQ(StringToCp1250(text), std::string("a\x80"
                                              "b?"));
  EXPECT_TRUE(IsCp1250Representable(wxString::FromUTF8("żółw")));
}

TEST(PolishUpper, UpperCasesPolishAndAscii) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Digits, punctuation, ß and ÷ pass through unchanged, and letters that are already upper case
  // stay so.
  const Case cases[] = {
      {u8"zażółć gęślą jaźń", u8"ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
      {u8"Chleb żytni 0,5kg", u8"CHLEB ŻYTNI 0,5KG"},
      {u8"ĄĆĘ already", u8"ĄĆĘ ALREADY"},
      {u8"", u8""},
      {u8"1234 ß ÷", u8"1234 ß ÷"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PolishUpper(wxString::FromUTF8(c.in)), wxString::FromUTF8(c.out));
  }
}

// Upper-casing a byte and converting it gives the upper case of the
// converted byte, for every byte: text can be compared in upper case before
// it is converted.
TEST(PolishUpper, EveryByteUpperCasesToAByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    // The byte upper-cased by Cp1250UpperByte, converted, must equal the converted byte
    // upper-cased by PolishUpper.
    const std::string upper(1, static_cast<char>(Cp1250UpperByte(static_cast<unsigned char>(b))));
    EXPECT_EQ(Cp1250ToString(upper), PolishUpper(Cp1250ToString(byte)));
  }
  EXPECT_EQ(Cp1250UpperByte(0xB3), 0xA3);  // ł Ł
  EXPECT_EQ(Cp1250UpperByte(0xF3), 0xD3);  // ó Ó
  EXPECT_EQ(Cp1250UpperByte('a'), 'A');
  EXPECT_EQ(Cp1250UpperByte(0x1B), 0x1B);
}

// Texts of every length convert and upper-case character by character: a
// long text gives the concatenation of its pieces' results, embedded NULs
// and all.
TEST(Cp1250, LongTextsConvertLikeTheirPieces) {
  std::string piece;
  for (int b = 0; b < 256; ++b) piece.push_back(static_cast<char>(b));
  // 256 is one whole 0 to 255 piece, 255 ends one byte short and 257 one byte over, and 1000 and
  // 5000 repeat the piece many times.
  for (const size_t length : {size_t{255}, size_t{256}, size_t{257}, size_t{1000}, size_t{5000}}) {
    SCOPED_TRACE(length);
    std::string bytes;
    while (bytes.size() < length) bytes += piece;
    bytes.resize(length);
    const wxString text = Cp1250ToString(bytes);
    ASSERT_EQ(text.length(), length);
    wxString pieces, upperPieces;
    // The text is cut into 100-byte pieces, the last one shorter. Joined, their conversions and
    // upper cases must equal those of the whole text.
    for (size_t at = 0; at < length; at += 100) {
      const wxString part = Cp1250ToString(bytes.substr(at, 100));
      pieces += part;
      upperPieces += PolishUpper(part);
    }
    EXPECT_EQ(text, pieces);
    EXPECT_EQ(StringToCp1250(text), bytes);
    EXPECT_EQ(PolishUpper(text), upperPieces);
  }
}
