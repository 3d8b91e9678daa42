// Packed-BCD arithmetic against a 128-bit integer reference: fixed cases with
// their story, then a seeded random sweep per operation and width.
#include "bcd.h"
#include "bcd_reference.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using bcdref::FromInt;
using bcdref::Int;
using bcdref::ToInt;
using bcdref::ToString;
using testsupport::Hex;

namespace {

// Each sweep seeds its generator with this value plus its own offset, so the sweeps draw different
// amounts but the same ones on every run.
constexpr uint64_t kSeed = 20261214;
// Random cases drawn per width in each sweep.
constexpr int kSweep = 4000;

// The EXPECT fails the test when the hex text does not give exactly six bytes, while the memcpy of
// the shorter length keeps a wrong-length string from overrunning either buffer; bytes it leaves
// out stay zero from the value-initialised array.
BcdAmount6 A6(const std::string& hex) {
  const auto b = Hex(hex);
  BcdAmount6 a{};
  EXPECT_EQ(b.size(), a.size()) << hex;
  std::memcpy(a.data(), b.data(), std::min(b.size(), a.size()));
  return a;
}

// Same as the six-byte form: a wrong byte count fails the test, never overruns, and leaves missing
// bytes zero.
BcdAmount12 A12(const std::string& hex) {
  const auto b = Hex(hex);
  BcdAmount12 a{};
  EXPECT_EQ(b.size(), a.size()) << hex;
  std::memcpy(a.data(), b.data(), std::min(b.size(), a.size()));
  return a;
}

// FromInt reduces modulo 10^24, so any value, even one outside the signed range, becomes ten's
// complement; for example -1 gives twelve 0x99 bytes.
BcdAmount12 A12(Int v) {
  BcdAmount12 a;
  const auto b = FromInt(v, 12);
  std::memcpy(a.data(), b.data(), 12);
  return a;
}

// Same reduction modulo 10^12; for example -23 gives 99 99 99 99 99 77.
BcdAmount6 A6(Int v) {
  BcdAmount6 a;
  const auto b = FromInt(v, 6);
  std::memcpy(a.data(), b.data(), 6);
  return a;
}

// Decimal text of an __int128, which the standard streams cannot print, for SCOPED_TRACE messages
// and string comparisons.
std::string S(Int v) { return ToString(v); }

}  // namespace

// --- fixed cases ------------------------------------------------------------

TEST(Bcd, AdditionWrapsSilentlyAtTheEndsOfTheRange) {
  BcdAmount12 a = A12("00 00 00 00 00 00 00 00 00 00 00 01");
  // The all-99 amount is -1 in ten's complement, so the sum wraps to zero, and the 0 return shows
  // the carry out of the top byte is not reported.
  EXPECT_EQ(BcdAdd12(a, A12("99 99 99 99 99 99 99 99 99 99 99 99")), 0);  // 1 + (-1)
  EXPECT_TRUE(BcdIsZero12(a));

  BcdAmount12 largest = A12("49 99 99 99 99 99 99 99 99 99 99 99");
  // 49..99 is the largest positive value; adding one wraps to the most negative value and still
  // returns 0, so overflow is never signalled.
  EXPECT_EQ(BcdAdd12(largest, A12(1)), 0);
  EXPECT_EQ(largest, A12("50 00 00 00 00 00 00 00 00 00 00 00"));  // the most negative value

  BcdAmount6 lowest = A6("50 00 00 00 00 00");
  // Subtracting one from the most negative six-byte value wraps the other way to the largest
  // positive one, again returning 0.
  EXPECT_EQ(BcdSubtract6(lowest, A6(1)), 0);
  EXPECT_EQ(lowest, A6("49 99 99 99 99 99"));
}

TEST(Bcd, NarrowingAcceptsOnlyValuesThatFitSixBytes) {
  // A wide value is accepted only inside [-5·10^11, 5·10^11 - 1]; high bytes of all 00 or all 99
  // are not enough, because the first digit of the low half must agree with them.
  struct Case {
    const char* story;
    const char* wide;
    bool accepted;
  } cases[] = {
      {"positive, fits", "00 00 00 00 00 00 00 00 00 00 12 34", true},
      {"-5 sign-extended", "99 99 99 99 99 99 99 99 99 99 99 95", true},
      {"largest six-byte value", "00 00 00 00 00 00 49 99 99 99 99 99", true},
      {"most negative six-byte value", "99 99 99 99 99 99 50 00 00 00 00 00", true},
      {"too large", "00 00 00 00 00 01 00 00 00 00 00 00", false},
      {"positive whose low half reads negative", "00 00 00 00 00 00 50 00 00 00 00 00", false},
      {"negative whose low half reads positive", "99 99 99 99 99 99 49 99 99 99 99 99", false},
      {"too negative", "99 99 99 99 99 98 99 99 99 99 99 99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The narrow output is preset to a recognisable pattern so a refused case can prove it was
    // left untouched.
    const BcdAmount6 sentinel = A6("11 22 33 44 55 66");
    BcdAmount6 narrow = sentinel;
    const BcdAmount12 wide = A12(c.wide);
    // 0 means narrowed, 1 means refused.
    EXPECT_EQ(BcdNarrow12To6(narrow, wide), c.accepted ? 0 : 1);
    if (c.accepted) {
      EXPECT_EQ(ToInt(narrow.data(), 6), ToInt(wide.data(), 12));
    } else {
      EXPECT_EQ(narrow, sentinel);
    }
  }
}

TEST(Bcd, WideningExtendsTheSign) {
  BcdAmount12 wide;
  // Widening fills the six new high bytes with 99 when the first digit is 5..9 and with 00
  // otherwise.
  BcdWiden6To12(wide, A6("99 99 99 99 99 95"));
  EXPECT_EQ(wide, A12("99 99 99 99 99 99 99 99 99 99 99 95"));
  BcdWiden6To12(wide, A6("49 99 99 99 99 99"));
  EXPECT_EQ(wide, A12("00 00 00 00 00 00 49 99 99 99 99 99"));

  BcdAmount12 total = A12(-100);
  // The six-byte addend is sign-extended before the add: -100 + (-23) = -123.
  EXPECT_EQ(BcdAdd6To12(total, A6(-23)), 0);
  EXPECT_EQ(S(ToInt(total.data(), 12)), "-123");
}

TEST(Bcd, CompareWithAbsentOperandComparesWithZero) {
  // With one argument BcdCompare12 compares with zero and returns -1, 0 or 1.
  EXPECT_EQ(BcdCompare12(A12(-5)), -1);
  EXPECT_EQ(BcdCompare12(A12(0)), 0);
  EXPECT_EQ(BcdCompare12(A12(7)), 1);
  // Sign decides before the bytes: 50..00 is below 49..99 although its bytes
  // are larger.
  EXPECT_EQ(
      BcdCompare12(A12("50 00 00 00 00 00 00 00 00 00 00 00"), A12("49 99 99 99 99 99 99 99 99 99 99 99")),
      -1);
}

TEST(Bcd, DivisionCasesAndEarlyExit) {
  struct Case {
    Int dividend, divisor, quotient, remainder;
  } cases[] = {
      {700, 300, 2, 100}, {0, 123, 0, 0}, {5, 700, 0, 5}, {999, 1, 999, 0}, {1, 99999, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S(c.dividend) + " / " + S(c.divisor));
    // Both outputs start at 77 so each case proves they are overwritten; for 5 / 700 the quotient
    // becomes 0 and the remainder 5.
    BcdAmount12 q = A12(77);
    BcdAmount12 r = A12(77);
    ASSERT_EQ(BcdDivide12(q, A12(c.dividend), A12(c.divisor), r), 0);
    EXPECT_EQ(q, A12(c.quotient));
    EXPECT_EQ(r, A12(c.remainder));
  }
}

TEST(Bcd, DivisionOutsideItsContractIsRefusedWithOutputsUnchanged) {
  struct Case {
    const char* story;
    BcdAmount12 dividend;
    BcdAmount12 divisor;
  } cases[] = {
      {"zero divisor", A12(700), A12(0)},
      {"divisor of non-BCD bytes only (reads as zero)", A12(700), A12("AA BB CC DD EE FF FA FB FC FD FE AF")},
      {"negative divisor", A12(700), A12(-3)},
      {"negative dividend", A12(-700), A12(3)},
      {"dividend with a non-zero first digit", A12("10 00 00 00 00 00 00 00 00 00 00 00"), A12(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    BcdAmount12 q = A12(77);
    BcdAmount12 r = A12(88);
    // Each refused case returns 1 and leaves the preset 77 and 88 in place; the non-BCD divisor
    // counts as zero because every such byte reads as 00.
    EXPECT_EQ(BcdDivide12(q, c.dividend, c.divisor, r), 1);
    EXPECT_EQ(q, A12(77));
    EXPECT_EQ(r, A12(88));
  }
}

TEST(Bcd, PowersOfTen) {
  BcdAmount12 p;
  // 10^4 puts a single 1 in the low nibble of the third byte from the end.
  ASSERT_EQ(BcdPowerOfTen12(p, 4), 0);
  EXPECT_EQ(p, A12("00 00 00 00 00 00 00 00 00 01 00 00"));
  // 10^23 is the largest power that fits 24 digits; its 1 sits in the top nibble and reads as
  // positive because 1 is below 5.
  ASSERT_EQ(BcdPowerOfTen12(p, 23), 0);
  EXPECT_EQ(p, A12("10 00 00 00 00 00 00 00 00 00 00 00"));
  for (int n = 0; n <= 23; ++n) {
    ASSERT_EQ(BcdPowerOfTen12(p, n), 0);
    EXPECT_TRUE(bcdref::Unsigned(p.data(), 12) == bcdref::Pow10(n)) << n;
  }
  const BcdAmount12 sentinel = A12(42);
  // Exponents outside 0..23, negatives included, return 1 and leave the output unchanged.
  for (int n : {24, 25, -1, 1000}) {
    p = sentinel;
    EXPECT_EQ(BcdPowerOfTen12(p, n), 1) << n;
    EXPECT_EQ(p, sentinel) << n;
  }
}

TEST(Bcd, ShiftLeftKeepsEveryDigitAndTheSignOrRefuses) {
  for (int width : {4, 6, 12}) {
    SCOPED_TRACE(width);
    std::vector<uint8_t> one = FromInt(1, width);
    // Shifting 1 by 2w-1 digits puts it in the top nibble, so the first byte is 0x10.
    ASSERT_EQ(BcdShiftLeft(one.data(), 2 * width - 1, width), 0);
    EXPECT_EQ(one[0], 0x10);
    EXPECT_EQ(bcdref::Unsigned(one.data(), width), bcdref::Pow10(2 * width - 1));

    std::vector<uint8_t> five = FromInt(5, width);  // its 5 would become a negative first digit
    // Here the 5 would land in the top nibble and read as negative, so the shift is refused and
    // the bytes kept.
    EXPECT_EQ(BcdShiftLeft(five.data(), 2 * width - 1, width), 1);
    EXPECT_EQ(five, FromInt(5, width));

    std::vector<uint8_t> zero = FromInt(0, width);
    // A shift of 2w digits or of a negative count is refused even for zero.
    EXPECT_EQ(BcdShiftLeft(zero.data(), 2 * width, width), 1);
    EXPECT_EQ(BcdShiftLeft(zero.data(), -1, width), 1);

    std::vector<uint8_t> minusOne = FromInt(-1, width);  // 9..9 shifted keeps its sign
    // -1 is all nines; shifting by 3 brings in zeros at the bottom, giving 9..9000, which reads as
    // -1000.
    ASSERT_EQ(BcdShiftLeft(minusOne.data(), 3, width), 0);
    EXPECT_EQ(S(ToInt(minusOne.data(), width)), "-1000");
  }
}

TEST(Bcd, IncrementWrapsFromAllNinesToZero) {
  BcdAmount12 a = A12(-1);
  // -1 is all 99 bytes; adding one carries through every byte and wraps to zero with a 0 return.
  EXPECT_EQ(BcdIncrement12(a), 0);
  EXPECT_TRUE(BcdIsZero12(a));
  a = A12(99);
  EXPECT_EQ(BcdIncrement12(a), 0);
  EXPECT_EQ(a, A12(100));
}

TEST(Bcd, AddAndSubtractIgnoreWidthsOtherThanFourSixAndTwelve) {
  // Widths other than 4, 6 and 12 leave the operand untouched and return 0; the 16-byte buffers
  // stay in bounds up to width 13, and all 16 bytes are compared afterwards.
  for (int width : {0, 1, 2, 3, 5, 7, 8, 11, 13, -4}) {
    SCOPED_TRACE(width);
    uint8_t a[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67};
    uint8_t b[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01};
    uint8_t before[16];
    std::memcpy(before, a, sizeof a);
    EXPECT_EQ(BcdAdd(a, b, width), 0);
    EXPECT_EQ(BcdSubtract(a, b, width), 0);
    EXPECT_EQ(std::memcmp(a, before, sizeof a), 0);
  }
}

TEST(Bcd, ClearAndZeroTest) {
  BcdAmount6 a6 = A6(123);
  BcdClear6(a6);
  EXPECT_EQ(a6, BcdAmount6{});
  BcdAmount12 a12 = A12(-1);
  EXPECT_FALSE(BcdIsZero12(a12));
  BcdClear12(a12);
  EXPECT_TRUE(BcdIsZero12(a12));
}

// A byte with a nibble above 9 reads as 00 in every operation, and every
// byte value is looked up within the tables (the sanitizer build checks the
// reads).
TEST(Bcd, EveryByteValueReadsDefined) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    // A byte with either nibble above 9 is expected to read as 00, so its canonical twin is zero.
    const bool valid = (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
    const int value = valid ? (byte >> 4) * 10 + (byte & 0x0F) : 0;
    // Every position is tried, so each byte slot of the amount, the sign-bearing first one
    // included, is checked.
    for (int position = 0; position < 12; ++position) {
      BcdAmount12 odd{};
      odd[static_cast<size_t>(position)] = static_cast<uint8_t>(byte);
      BcdAmount12 same{};
      same[static_cast<size_t>(position)] = static_cast<uint8_t>((value / 10) << 4 | value % 10);

      EXPECT_EQ(BcdCompare12(odd, same), 0);
      EXPECT_EQ(BcdIsZero12(odd), value == 0);
      BcdAmount12 sum = odd;
      // Adding zero writes the canonical form back, turning the odd byte into the twin's byte.
      BcdAdd12(sum, A12(0));
      EXPECT_EQ(sum, same);
      BcdAmount12 product;
      // Multiplying by one must also give the canonical bytes.
      BcdMultiply12(product, odd, A12(1));
      EXPECT_EQ(product, same);
      char text[kBcdTextSize12], expected[kBcdTextSize12];
      BcdToText12(text, odd, 2);
      BcdToText12(expected, same, 2);
      EXPECT_STREQ(text, expected);
    }
  }
}

// --- sweeps against the reference ------------------------------------------

TEST(BcdSweep, AddSubtractNegateCompareAtWidthsFourSixTwelve) {
  // One generator serves all three widths, so the drawn cases depend on the fixed order of draws.
  bcdref::Generator gen(kSeed);
  for (int width : {4, 6, 12}) {
    SCOPED_TRACE(width);
    for (int i = 0; i < kSweep; ++i) {
      const Int x = gen.Amount(width);
      const Int y = gen.Amount(width);
      SCOPED_TRACE(S(x) + " op " + S(y));
      const std::vector<uint8_t> a = FromInt(x, width);
      const std::vector<uint8_t> b = FromInt(y, width);

      std::vector<uint8_t> sum = a;
      ASSERT_EQ(BcdAdd(sum.data(), b.data(), width), 0);
      // Wrap reduces the exact sum into the signed range, which is what the wrapping BCD addition
      // must give.
      ASSERT_EQ(ToInt(sum.data(), width), bcdref::Wrap(x + y, width));

      std::vector<uint8_t> difference = a;
      ASSERT_EQ(BcdSubtract(difference.data(), b.data(), width), 0);
      ASSERT_EQ(ToInt(difference.data(), width), bcdref::Wrap(x - y, width));

      std::vector<uint8_t> negated = a;
      BcdNegate(negated.data(), width);
      ASSERT_EQ(ToInt(negated.data(), width), bcdref::Wrap(-x, width));

      // (x > y) - (x < y) turns the exact comparison into -1, 0 or 1.
      ASSERT_EQ(BcdCompare(a.data(), b.data(), width), (x > y) - (x < y));
      ASSERT_EQ(BcdCompare(a.data(), a.data(), width), 0);

      if (width == 6) {
        BcdAmount6 s6 = A6(x), d6 = A6(x);
        BcdAdd6(s6, A6(y));
        BcdSubtract6(d6, A6(y));
        // A6 of the exact sum wraps modulo 10^12, matching the silent wrap of the six-byte
        // addition.
        ASSERT_EQ(s6, A6(x + y));
        ASSERT_EQ(d6, A6(x - y));
        BcdAmount12 total = A12(y);
        BcdAdd6To12(total, A6(x));
        // Two six-byte amounts sum to within [-10^12, 10^12 - 2], which fits twelve bytes, so the
        // exact sum is compared without wrapping.
        ASSERT_EQ(ToInt(total.data(), 12), x + y);
      }
      if (width == 12) {
        BcdAmount12 s12 = A12(x), d12 = A12(x);
        BcdAdd12(s12, A12(y));
        BcdSubtract12(d12, A12(y));
        ASSERT_EQ(s12, A12(x + y));
        ASSERT_EQ(d12, A12(x - y));
        ASSERT_EQ(BcdCompare12(A12(x), A12(y)), (x > y) - (x < y));
        ASSERT_EQ(BcdCompare12(A12(x)), (x > 0) - (x < 0));
      }
    }
  }
}

TEST(BcdSweep, MultiplyKeepsTheLowDigitsEvenInPlace) {
  bcdref::Generator gen(kSeed + 1);
  for (int width : {4, 6, 12}) {
    SCOPED_TRACE(width);
    for (int i = 0; i < kSweep; ++i) {
      const Int x = gen.Amount(width);
      const Int y = gen.Amount(width);
      SCOPED_TRACE(S(x) + " * " + S(y));
      const std::vector<uint8_t> a = FromInt(x, width);
      const std::vector<uint8_t> b = FromInt(y, width);
      // Ten's-complement multiplication equals the product of the unsigned digit values modulo
      // 10^(2w); MulMod is used because two 24-digit values would overflow 128 bits.
      const Int expected = bcdref::Wrap(
          bcdref::MulMod(bcdref::Unsigned(a.data(), width), bcdref::Unsigned(b.data(), width), width), width);
      // The output starts as 0x77 bytes so every byte of it must be written.
      std::vector<uint8_t> product(static_cast<size_t>(width), 0x77);
      ASSERT_EQ(BcdMultiply(product.data(), a.data(), b.data(), width), 0);
      ASSERT_EQ(ToInt(product.data(), width), expected);
      // The true product when it fits the width.
      if (width < 12 && x * y >= bcdref::Lowest(width) && x * y <= bcdref::Highest(width)) {
        ASSERT_EQ(expected, x * y);
      }
      std::vector<uint8_t> inPlace = a;
      // The output aliases the first operand and must still equal the separate-buffer product.
      ASSERT_EQ(BcdMultiply(inPlace.data(), inPlace.data(), b.data(), width), 0);
      ASSERT_EQ(inPlace, product);
      if (width == 12) {
        BcdAmount12 p12;
        BcdMultiply12(p12, A12(x), A12(y));
        ASSERT_EQ(ToInt(p12.data(), 12), expected);
      }
    }
  }
}

TEST(BcdSweep, ShiftLeftMatchesMultiplicationByAPowerOfTenOrRefuses) {
  bcdref::Generator gen(kSeed + 2);
  for (int width : {4, 6, 12}) {
    SCOPED_TRACE(width);
    for (int i = 0; i < kSweep; ++i) {
      const Int x = gen.Amount(width);
      // n runs up to 2w, a count that is always refused.
      const int n = gen.Pick(0, 2 * width);
      SCOPED_TRACE(S(x) + " << " + std::to_string(n));
      std::vector<uint8_t> a = FromInt(x, width);
      const std::vector<uint8_t> before = a;
      // The shift fits when x·10^n stays in range; for width 4 and n = 2 that is -500000 ≤ x <
      // 500000.
      const bool fits = n < 2 * width && x >= -5 * bcdref::Pow10(2 * width - 1 - n) &&
                        x < 5 * bcdref::Pow10(2 * width - 1 - n);
      ASSERT_EQ(BcdShiftLeft(a.data(), n, width), fits ? 0 : 1);
      if (fits) {
        ASSERT_EQ(ToInt(a.data(), width), x * bcdref::Pow10(n));
      } else {
        ASSERT_EQ(a, before);
      }
    }
  }
}

TEST(BcdSweep, DivisionGivesFloorAndRemainderEvenInPlace) {
  bcdref::Generator gen(kSeed + 3);
  for (int width : {4, 6, 12}) {
    SCOPED_TRACE(width);
    for (int i = 0; i < kSweep; ++i) {
      // Dividends stay below 10^(2w-1), so the first digit is zero as the division requires.
      const Int x = gen.NonNegativeBelow(bcdref::Pow10(2 * width - 1));
      // A quarter of the divisors are cut below 10000 to give many quotient digits, and the +1
      // keeps every divisor at least 1.
      Int y = gen.NonNegativeBelow(bcdref::Highest(width));
      if (gen.Pick(0, 3) == 0) y %= 10000;  // small divisors, many quotient digits
      y += 1;
      SCOPED_TRACE(S(x) + " / " + S(y));
      // The quotient and remainder are written into the buffers that hold the dividend and
      // divisor, testing that aliased outputs still give the right result.
      std::vector<uint8_t> q = FromInt(x, width);  // outputs are the input buffers
      std::vector<uint8_t> r = FromInt(y, width);
      ASSERT_EQ(BcdDivide(q.data(), q.data(), r.data(), r.data(), width), 0);
      // Both operands are non-negative, so the truncating / and % equal the floor quotient and its
      // remainder.
      ASSERT_EQ(ToInt(q.data(), width), x / y);
      ASSERT_EQ(ToInt(r.data(), width), x % y);
    }
  }
}

TEST(BcdSweep, WidenNarrowIncrementRoundTrip) {
  bcdref::Generator gen(kSeed + 4);
  for (int i = 0; i < kSweep; ++i) {
    const Int x = gen.Amount(12);
    SCOPED_TRACE(S(x));
    BcdAmount6 narrow = A6(7);
    const bool fits = x >= bcdref::Lowest(6) && x <= bcdref::Highest(6);
    // Most twelve-byte amounts exceed the six-byte range; a refusal must leave the preset 7
    // unchanged.
    ASSERT_EQ(BcdNarrow12To6(narrow, A12(x)), fits ? 0 : 1);
    if (fits) {
      ASSERT_EQ(ToInt(narrow.data(), 6), x);
      BcdAmount12 wide;
      BcdWiden6To12(wide, narrow);
      // Widening an accepted value must give back the exact twelve-byte form.
      ASSERT_EQ(wide, A12(x));
    } else {
      ASSERT_EQ(narrow, A6(7));
    }
    BcdAmount12 incremented = A12(x);
    ASSERT_EQ(BcdIncrement12(incremented), 0);
    // The increment wraps like the reference, so Highest(12) + 1 becomes Lowest(12).
    ASSERT_EQ(ToInt(incremented.data(), 12), bcdref::Wrap(x + 1, 12));
  }
}
