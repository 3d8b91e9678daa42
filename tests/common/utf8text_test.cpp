/*
 * ToUtf8 is checked against the toolkit's UTF-8 converter over empty text, Cp1250ToString of bytes
 * 1 to 255, Polish text, every scalar value below U+10000 and two beyond it, and must refuse
 * surrogates and values past U+10FFFF.
 */
#include "cp1250.h"
#include "utf8text.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include <string>

namespace {

// What the toolkit's UTF-8 converter writes (the one a database binding
// of the text uses).
std::string ToolkitUtf8(const wxString& text) {
  const wxCharBuffer buffer = text.mb_str(wxMBConvUTF8());
  return std::string(buffer.data(), buffer.length());
}

}  // namespace

TEST(ToUtf8, WritesWhatTheToolkitWrites) {
  std::string all1250;
  for (int b = 1; b < 256; ++b) all1250.push_back(static_cast<char>(b));
  wxString plane;  // every scalar value below U+10000 but NUL
  for (wchar_t c = 1; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF) plane += wxUniChar(c);
  const wxString texts[] = {
      wxString(),
      Cp1250ToString(all1250),
      wxString::FromUTF8("Zażółć gęślą jaźń 1 x3,50 3,50 A"),
      plane,
      wxString::FromUTF8("\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"),  // U+1F600, U+10FFFF
  };
  // out starts non-empty, so each pass shows ToUtf8 replaces its output rather than appending to
  // it.
  std::string out = "left over";
  for (const wxString& text : texts) {
    SCOPED_TRACE(text.length());
    ASSERT_TRUE(ToUtf8(text, out));
    EXPECT_EQ(out, ToolkitUtf8(text));
  }
}

TEST(ToUtf8, RefusesWhatIsNoScalarValue) {
  std::string out;
  // The two ends of the surrogate range, and one past U+10FFFF; the "ab" before each puts the bad
  // value after valid text.
  for (const wchar_t c : {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000)}) {
    SCOPED_TRACE(static_cast<long>(c));
    wxString text = "ab";
    text += wxUniChar(static_cast<wxUint32>(c));
    EXPECT_FALSE(ToUtf8(text, out));
  }
}
