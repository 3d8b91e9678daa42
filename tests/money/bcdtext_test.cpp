// Packed-BCD amounts as text and from text: tables of valid and invalid
// cases, the formatter's buffer bound, and seeded sweeps against the 128-bit
// reference.
#include "bcd.h"
#include "bcd_reference.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using bcdref::FromInt;
using bcdref::Int;
using bcdref::ToInt;
using bcdref::ToString;

namespace {

// Fixed seed, so every run draws the same sweep cases. The parse sweep uses this seed plus one, so
// its values differ from the format sweep's.
constexpr uint64_t kTextSeed = 4242;
// Number of random cases per width in each sweep: 9000 in the format sweep (three widths) and 6000
// in the parse sweep (two widths).
constexpr int kTextSweep = 3000;

// Formats v through BcdToText into a 64-byte buffer. The bound test allows 2*width+4 bytes, which
// is 28 at width 12, so 64 is enough for every width used here. A nonzero result is recorded as a
// failure, but the text is still returned.
std::string Text(Int v, int decimals, char separator, int width) {
  const std::vector<uint8_t> a = FromInt(v, width);
  char out[64];
  EXPECT_EQ(BcdToText(out, sizeof out, a.data(), decimals, separator, width), 0);
  return out;
}

// The text written from the value itself: sign, integer part without
// leading zeros, separator and the remaining digits.
std::string ExpectedText(Int v, int decimals, char separator, int width) {
  // The expected text is built from the magnitude's decimal digits; the sign is added separately
  // further down.
  const Int magnitude = v < 0 ? -v : v;
  std::string digits = ToString(magnitude);
  // Pads to two digits per byte, e.g. width 6 and 1234 give "000000001234".
  digits.insert(0, static_cast<size_t>(2 * width) - digits.size(), '0');
  // Zero or negative decimals leave every digit in the integer part. Width 6 with 2 decimals gives
  // 10 integer digits and 2 fraction digits.
  int integerDigits = decimals > 0 ? 2 * width - decimals : 2 * width;
  // Decimals beyond the digit count clamp to 0 integer digits. For example, width 6 with 40
  // decimals gives -28, then 0, so all 12 digits follow the separator, as in "-0,000000001234".
  if (integerDigits < 0) integerDigits = 0;
  std::string integer = digits.substr(0, static_cast<size_t>(integerDigits));
  // When every digit is zero, find_first_not_of returns npos and erase empties the string, which
  // the next line turns into "0".
  integer.erase(0, integer.find_first_not_of('0'));
  if (integer.empty()) integer = "0";
  std::string text = (v < 0 ? "-" : "") + integer;
  // Any nonzero count, negative included, adds the separator. With negative decimals the substring
  // starting at 2*width is empty, giving "1234,".
  if (decimals != 0) text += separator + digits.substr(static_cast<size_t>(integerDigits));
  return text;
}

// Saves the process-wide decimal separator when created and restores it when destroyed, so a test
// that changes the separator does not affect later tests.
class SeparatorGuard {
 public:
  SeparatorGuard() : saved_(BcdDecimalSeparator()) {}
  ~SeparatorGuard() { BcdSetDecimalSeparator(saved_); }

 private:
  char saved_;
};

}  // namespace

// A top digit of 5 to 9 reads as negative by ten's complement. For example, 999999999877 gives
// 10^12 - 999999999877 = 123, shown as "-1,23".
TEST(BcdText, FormatsWithTwoDecimalsAndComma) {
  struct Case {
    const char* hex;
    const char* text;
  } cases[] = {
      {"00 00 00 00 12 34", "12,34"},          {"00 00 00 00 00 05", "0,05"},
      {"00 00 00 00 00 00", "0,00"},           {"99 99 99 99 99 95", "-0,05"},
      {"50 00 00 00 00 00", "-5000000000,00"},  // the most negative value, no grouping
      {"49 99 99 99 99 99", "4999999999,99"},  {"00 00 01 00 00 00", "10000,00"},
      {"99 99 99 99 98 77", "-1,23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    BcdAmount6 a;
    // The spaced hex text becomes the six packed bytes that are copied into the amount.
    const auto bytes = testsupport::Hex(c.hex);
    std::memcpy(a.data(), bytes.data(), 6);
    char out[kBcdTextSize6];
    EXPECT_EQ(BcdToText(out, sizeof out, a.data(), 2, ',', 6), 0);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(BcdText, DecimalCountsAtAndBeyondTheEnds) {
  struct Case {
    Int value;
    int decimals;
    int width;
    const char* text;
  } cases[] = {
      {1234, 0, 6, "1234"},
      {0, 0, 6, "0"},
      {-7, 0, 4, "-7"},
      {1234, -1, 6, "1234,"},  // separator after the full integer part, no digit behind it
      {-1234, -3, 6, "-1234,"},
      {1234, 11, 6, "0,00000001234"},
      {1234, 12, 6, "0,000000001234"},  // no integer digits at all: a single 0
      {-1234, 12, 6, "-0,000000001234"},
      {-1234, 40, 6, "-0,000000001234"},
      {bcdref::Lowest(12), 24, 12, "-0,500000000000000000000000"},
      {bcdref::Lowest(12), 2, 12, "-5000000000000000000000,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.value) + " decimals " + std::to_string(c.decimals));
    EXPECT_EQ(Text(c.value, c.decimals, ',', c.width), c.text);
  }
}

// The width-fixed forms take no separator argument and use the one last set by
// BcdSetDecimalSeparator.
TEST(BcdText, NamedFormsUseTheProcessWideSeparator) {
  SeparatorGuard guard;
  BcdAmount6 a6;
  std::memcpy(a6.data(), FromInt(-1234, 6).data(), 6);
  BcdAmount12 a12;
  std::memcpy(a12.data(), FromInt(100000, 12).data(), 12);
  char t6[kBcdTextSize6];
  char t12[kBcdTextSize12];

  EXPECT_EQ(BcdSetDecimalSeparator(','), 0);
  EXPECT_EQ(BcdToText6(t6, a6, 2), 0);
  EXPECT_STREQ(t6, "-12,34");
  EXPECT_EQ(BcdToText12(t12, a12, 2), 0);
  EXPECT_STREQ(t12, "1000,00");

  EXPECT_EQ(BcdSetDecimalSeparator('.'), 0);
  // On this second pass only the texts are checked. With 3 decimals, 100000 is shown as "100.000".
  BcdToText6(t6, a6, 2);
  EXPECT_STREQ(t6, "-12.34");
  BcdToText12(t12, a12, 3);
  EXPECT_STREQ(t12, "100.000");
}

// Whatever the decimals and the buffer size, nothing is written past the
// buffer; a text that does not fit is cut, terminated and reported.
TEST(BcdText, NeverWritesPastTheBuffer) {
  // Lowest and Highest of width 12 are wrapped into each narrower width, so every width gets its
  // own extremes.
  const Int values[] = {0, 5, -5, 1234, bcdref::Lowest(12), bcdref::Highest(12)};
  for (int width : {1, 4, 6, 12}) {
    for (Int v : values) {
      const Int value = bcdref::Wrap(v, width);
      // Decimals run from below zero to past the digit count, covering the clamping cases of
      // ExpectedText.
      for (int decimals = -3; decimals <= 2 * width + 3; ++decimals) {
        const std::string full = ExpectedText(value, decimals, ',', width);
        // Checks the claimed bound on the longest text. At width 12 with at least 24 decimals,
        // "-0," plus 24 digits is 27 characters plus the terminator, exactly 28 = 2*12+4.
        ASSERT_LE(full.size() + 1, static_cast<size_t>(2 * width + 4));
        const std::vector<uint8_t> a = FromInt(value, width);
        for (size_t size = 0; size <= static_cast<size_t>(2 * width + 4); ++size) {
          SCOPED_TRACE("width " + std::to_string(width) + " value " + ToString(value) + " decimals " +
                       std::to_string(decimals) + " size " + std::to_string(size));
          char buffer[64];
          // Fills with a sentinel byte, so any byte written at or after size is detected by the
          // check below.
          std::memset(buffer, 0x5A, sizeof buffer);
          const int result = BcdToText(buffer, size, a.data(), decimals, ',', width);
          for (size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x5A) << i;
          // A zero-size buffer cannot hold even the terminator, so only the result is checked.
          if (size == 0) {
            ASSERT_EQ(result, 1);
            continue;
          }
          // The text fits only with room for its terminator. Otherwise the buffer holds the first
          // size-1 characters, still terminated, and the result is 1.
          const bool fits = full.size() < size;
          ASSERT_EQ(result, fits ? 0 : 1);
          ASSERT_EQ(std::string(buffer), full.substr(0, size - 1));
        }
      }
    }
  }
}

TEST(BcdTextSweep, FormatMatchesTheValue) {
  bcdref::Generator gen(kTextSeed);
  for (int width : {4, 6, 12}) {
    for (int i = 0; i < kTextSweep; ++i) {
      const Int v = gen.Amount(width);
      // The range includes one step past each end: -1, and 2*width+1.
      const int decimals = gen.Pick(-1, 2 * width + 1);
      const char separator = gen.Pick(0, 1) ? ',' : '.';
      SCOPED_TRACE(ToString(v) + " decimals " + std::to_string(decimals));
      ASSERT_EQ(Text(v, decimals, separator, width), ExpectedText(v, decimals, separator, width));
    }
  }
}

// --- parsing ------------------------------------------------------------------

TEST(BcdParse, TableOfTextsAtWidthSix) {
  // Missing decimals are padded: "12,3" gives 1230. Extra decimals keep every digit, and excess
  // counts them: "1.234" gives 1234 with excess 1.
  struct Case {
    const char* text;
    int result;
    Int value;  // when parsed
    int excess;
  } cases[] = {
      {"12,3", 0, 1230, 0},
      {"1.234", 0, 1234, 1},
      {"   -5", 0, -500, 0},
      {",5", 0, 50, 0},
      {"-,5", 0, -50, 0},
      {"0", 0, 0, 0},
      {"-0", 0, 0, 0},
      {"0,000", 0, 0, 1},
      {"007,10", 0, 710, 0},
      {"000000000000000000000000012,34", 0, 1234, 0},  // unstored leading zeros do not count
      {"4999999999,99", 0, 499999999999, 0},
      {"-4999999999,99", 0, -499999999999, 0},
      {"4999999999", 0, 499999999900, 0},
      {"1,23456789012", 0, 123456789012, 9},  // more decimals than asked: kept, reported
      {"", 1, 0, 0},
      {"   ", 1, 0, 0},
      {"-", 1, 0, 0},
      {"12,", 1, 0, 0},  // ends in the point
      {",", 1, 0, 0},
      {"1,2,3", 1, 0, 0},
      {"1.2,3", 1, 0, 0},
      {"+5", 1, 0, 0},
      {"5 ", 1, 0, 0},  // trailing blank
      {"1 2", 1, 0, 0},
      {"--5", 1, 0, 0},
      {"- 5", 1, 0, 0},
      {"12a", 1, 0, 0},
      {"\t5", 1, 0, 0},
      {"5000000000", 1, 0, 0},  // five and nine zeros: the top digit would read as a sign
      {"-5000000000", 1, 0, 0},
      {"9999999999", 1, 0, 0},
      {"99999999999", 1, 0, 0},      // eleven digits and two decimals do not fit
      {"123456789012,5", 1, 0, 0},   // the list is full when the point comes
      {"1,234567890123", 1, 0, 0},   // a thirteenth stored digit
      {"0,0000000000000", 1, 0, 0},  // zeros after the point are stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    BcdAmount6 amount;
    // The amount and excess are preset to sentinels, so a refused text can be shown to leave both
    // unchanged.
    amount.fill(0x77);
    uint8_t excess = 55;
    EXPECT_EQ(BcdFromText6(amount, excess, c.text, 2), c.result);
    if (c.result == 0) {
      EXPECT_EQ(ToString(ToInt(amount.data(), 6)), ToString(c.value));
      EXPECT_EQ(excess, c.excess);
    } else {
      BcdAmount6 untouched;
      untouched.fill(0x77);
      EXPECT_EQ(amount, untouched);  // nothing half-written
      EXPECT_EQ(excess, 55);
    }
  }
}

// Stored digits are packed two per byte, and the text's first digit lands in the high nibble of
// byte 0. So a valid parse starts with 0x41 and ends with 0x23.
TEST(BcdParse, WidthTwelveStoresUpToTwentyFourDigits) {
  struct Case {
    const char* text;
    uint8_t decimals;
    int result;
  } cases[] = {
      {"412345678901234567890123", 0, 0},  {"4123456789012345678901,23", 2, 0},
      {"4123456789012345678901234", 0, 1},  // a 25th digit
      {"412345678901234567890123", 2, 1},   // 24 digits and two decimals
      {"512345678901234567890123", 0, 1},   // top digit 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BcdAmount12 amount{};
    uint8_t excess = 9;
    EXPECT_EQ(BcdFromText12(amount, excess, c.text, c.decimals), c.result);
    if (c.result == 0) {
      EXPECT_EQ(amount[0], 0x41);
      EXPECT_EQ(amount[11], 0x23);
      EXPECT_EQ(excess, 0);
    } else {
      EXPECT_EQ(amount, BcdAmount12{});
    }
  }
}

// While the separator is set to '.', both '.' and ',' are read as the point. The raw call then
// refuses a null text and the widths 4 and 13.
TEST(BcdParse, PointIsDotOrCommaWhateverTheSeparatorAndOtherArgumentsAreChecked) {
  SeparatorGuard guard;
  BcdSetDecimalSeparator('.');
  BcdAmount6 amount{};
  uint8_t excess = 0;
  ASSERT_EQ(BcdFromText6(amount, excess, "12,3", 2), 0);
  EXPECT_EQ(ToInt(amount.data(), 6), 1230);
  ASSERT_EQ(BcdFromText6(amount, excess, "12.3", 2), 0);
  EXPECT_EQ(ToInt(amount.data(), 6), 1230);

  uint8_t raw[12] = {};
  EXPECT_EQ(BcdFromText(raw, &excess, nullptr, 2, 6), 1);
  EXPECT_EQ(BcdFromText(raw, &excess, "1", 2, 4), 1);
  EXPECT_EQ(BcdFromText(raw, &excess, "1", 2, 13), 1);
}

TEST(BcdParseSweep, FormattedAmountsParseBack) {
  bcdref::Generator gen(kTextSeed + 1);
  for (int width : {6, 12}) {
    for (int i = 0; i < kTextSweep; ++i) {
      const Int v = gen.Amount(width);
      // The lowest value has magnitude 5 followed by zeros, and a top digit of 5 is refused when
      // parsing, as the "-5000000000" case shows.
      if (v == bcdref::Lowest(width)) continue;  // its magnitude has top digit 5
      const int decimals = gen.Pick(0, 4);
      const char separator = gen.Pick(0, 1) ? ',' : '.';
      // Zero to two leading blanks are added, since leading spaces are accepted.
      const std::string text =
          std::string(static_cast<size_t>(gen.Pick(0, 2)), ' ') + ExpectedText(v, decimals, separator, width);
      SCOPED_TRACE(text);
      std::vector<uint8_t> amount(static_cast<size_t>(width));
      uint8_t excess = 99;
      // Decimals match the digits written after the point, so excess must come back 0.
      ASSERT_EQ(BcdFromText(amount.data(), &excess, text.c_str(), static_cast<uint8_t>(decimals), width), 0);
      ASSERT_EQ(amount, FromInt(v, width));
      ASSERT_EQ(excess, 0);
    }
  }
}
