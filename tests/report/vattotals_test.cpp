// VAT from gross amounts against hand-computed cases and the formula, the
// rate history and the folding of daily reports into the periodic-report
// totals.
#include "vattotals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// 128-bit test values: every twelve-byte amount fits.
__extension__ typedef __int128 Wide;

// Test-side packed BCD, written from the format (two digits per byte, most
// significant first, negatives in ten's complement), not with the library.
template <size_t N>
std::array<uint8_t, N> Bcd(Wide cents) {
  std::array<uint8_t, N> out{};
  // Ten's complement over 2N digits: -x is 10^(2N) - x, i.e. the nine's
  // complement of x - 1.
  const bool negative = cents < 0;
  Wide magnitude = negative ? -(cents + 1) : cents;
  for (size_t i = N; i-- > 0;) {
    unsigned lo = static_cast<unsigned>(magnitude % 10);
    magnitude /= 10;
    unsigned hi = static_cast<unsigned>(magnitude % 10);
    magnitude /= 10;
    if (negative) {
      lo = 9 - lo;
      hi = 9 - hi;
    }
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return out;
}
BcdAmount6 B6(int64_t cents) { return Bcd<6>(cents); }
BcdAmount12 B12(int64_t cents) { return Bcd<12>(cents); }

// Reads a test amount back (values that fit T only).
template <typename T = int64_t, size_t N>
T Cents(const std::array<uint8_t, N>& amount) {
  const bool negative = amount[0] >= 0x50;
  T value = 0;
  for (uint8_t byte : amount) {
    unsigned hi = byte >> 4, lo = byte & 0x0F;
    if (negative) {
      hi = 9 - hi;
      lo = 9 - lo;
    }
    value = value * 100 + hi * 10 + lo;
  }
  return negative ? -(value + 1) : value;
}

constexpr uint16_t kRate23 = 0x2300;
constexpr uint16_t kRate22 = 0x2200;
constexpr uint16_t kRate8 = 0x0800;
constexpr uint16_t kRate5 = 0x0500;
constexpr uint16_t kRate0 = 0x0000;

}  // namespace

// VatAmountFromGross is the VAT part of VatFromGross: every case is run
// through both, which must agree on the result and on the VAT.
TEST(VatFromGross, HandComputedCases) {
  struct Case {
    const char* story;
    int64_t gross;  // cents
    uint16_t rate;
    int64_t vat;  // cents
  };
  const Case cases[] = {
      {"123,00 at 23 %", 12300, kRate23, 2300},
      {"108,00 at 8 %", 10800, kRate8, 800},
      {"105,00 at 5 %", 10500, kRate5, 500},
      {"0,01 at 23 %: 0,0019 rounds down", 1, kRate23, 0},
      {"0,08 at 23 %: 0,01496 (just below half a cent) rounds down", 8, kRate23, 1},
      {"1,15 at 23 %: 0,21504 (just above half) rounds up", 115, kRate23, 22},
      {"0,63 at 0,80 %: exactly 0,005 rounds up", 63, 0x0080, 1},
      {"3,16 at 1,12 %: exactly 0,035 rounds up", 316, 0x0112, 4},
      {"99,99 %: 199,99 gives 99,99", 19999, 0x9999, 9999},
      {"largest six-byte gross at 23 %", 499999999999LL, kRate23, 93495934959LL},
      {"most negative six-byte gross at 23 %", -500000000000LL, kRate23, -93495934959LL},
      {"negative gross: the negated VAT of its magnitude", -12300, kRate23, -2300},
      {"negative exact half rounds away from zero", -63, 0x0080, -1},
      {"rate 0: no VAT", 12300, kRate0, 0},
      {"exempt 0xEEEE: no VAT", 12300, kVatRateExempt, 0},
      {"unused 0xFFFF: no VAT, net is the gross", 12300, kVatRateUnused, 0},
      {"zero gross", 0, kRate23, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    BcdAmount6 vat = B6(777);
    BcdAmount6 net = B6(777);
    ASSERT_EQ(VatFromGross(&vat, &net, B12(c.gross), c.rate), 0);
    EXPECT_EQ(Cents(vat), c.vat);
    EXPECT_EQ(Cents(net), c.gross - c.vat);

    // Either output may be absent.
    BcdAmount6 only;
    ASSERT_EQ(VatFromGross(&only, nullptr, B12(c.gross), c.rate), 0);
    EXPECT_EQ(Cents(only), c.vat);
    ASSERT_EQ(VatFromGross(nullptr, &only, B12(c.gross), c.rate), 0);
    EXPECT_EQ(Cents(only), c.gross - c.vat);

    BcdAmount6 part = B6(777);
    ASSERT_EQ(VatAmountFromGross(part, B12(c.gross), c.rate), 0);
    EXPECT_EQ(Cents(part), c.vat);
  }
}

TEST(VatFromGross, BothRefuseTheSameInputsAndClearTheOutputs) {
  struct Case {
    const char* story;
    BcdAmount12 gross;
    uint16_t rate;
  };
  BcdAmount12 lowHalfNegative = B12(0);
  lowHalfNegative[6] = 0x50;  // positive twelve-byte value whose low half reads as negative
  BcdAmount12 hugeNegative = B12(0);
  hugeNegative[0] = 0x50;  // the most negative twelve-byte value
  const Case cases[] = {
      {"gross of 5 000 000 000,00 does not fit six bytes", B12(500000000000LL), kRate23},
      {"too large even at rate 0", B12(500000000000LL), kRate0},
      {"too large when exempt", B12(500000000000LL), kVatRateExempt},
      {"too large at the unused rate", B12(500000000000LL), kVatRateUnused},
      {"gross of 10^17", B12(100000000000000000LL), 0x9999},
      {"most negative twelve-byte gross", hugeNegative, kRate23},
      {"too negative", B12(-500000000001LL), kRate23},
      {"low half reads as negative", lowHalfNegative, kRate23},
      {"rate byte not packed BCD", B12(12300), 0x23A0},
      {"high rate byte not packed BCD", B12(12300), 0xE300},
      {"rate 0xFFFE, next to the unused code", B12(12300), 0xFFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    BcdAmount6 vat = B6(777);
    BcdAmount6 net = B6(777);
    EXPECT_EQ(VatFromGross(&vat, &net, c.gross, c.rate), 1);
    EXPECT_EQ(Cents(vat), 0);
    EXPECT_EQ(Cents(net), 0);
    EXPECT_EQ(VatFromGross(nullptr, nullptr, c.gross, c.rate), 1);

    BcdAmount6 part = B6(777);
    EXPECT_EQ(VatAmountFromGross(part, c.gross, c.rate), 1);
    EXPECT_EQ(Cents(part), 0);
  }
}

// Every six-byte gross at every rate code against the half-up formula
// gross * rate / (100,00 + rate), worked out in 64-bit integers.
TEST(VatFromGross, SweepMatchesTheFormula) {
  std::mt19937_64 random(4242);
  const auto pick = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  for (int i = 0; i < 3000; ++i) {
    int64_t gross = pick(0, 499999999999LL);
    if (pick(0, 4) == 0) gross = -gross;
    const int64_t rate = pick(0, 3) == 0 ? pick(1, 9999) : 100 * pick(1, 30);
    const uint16_t code = static_cast<uint16_t>((rate / 1000) << 12 | (rate / 100 % 10) << 8 |
                                                (rate / 10 % 10) << 4 | (rate % 10));
    const int64_t magnitude = gross < 0 ? -gross : gross;
    const int64_t divisor = 10000 + rate;
    int64_t expected = magnitude * rate / divisor;
    const int64_t rest = magnitude * rate % divisor;
    if (divisor - rest <= rest) ++expected;
    if (gross < 0) expected = -expected;
    SCOPED_TRACE(std::to_string(gross) + " at " + std::to_string(rate));

    BcdAmount6 vat, net, part;
    ASSERT_EQ(VatFromGross(&vat, &net, B12(gross), code), 0);
    ASSERT_EQ(Cents(vat), expected);
    ASSERT_EQ(Cents(net), gross - expected);
    ASSERT_EQ(VatAmountFromGross(part, B12(gross), code), 0);
    ASSERT_EQ(part, vat);
  }
}

// The VAT by the packed-BCD division itself: |gross| * rate as a BCD
// product, divided by 100,00 + rate with BcdDivideRounded, negated for a
// negative gross.
int64_t VatByBcdDivision(int64_t gross, int64_t rate) {
  const int64_t magnitude = gross < 0 ? -gross : gross;
  BcdAmount12 product;
  BcdMultiply12(product, B12(magnitude), B12(rate));
  BcdAmount6 quotient;
  EXPECT_EQ(BcdDivideRounded(quotient, product, B12(10000 + rate)), 0);
  return gross < 0 ? -Cents(quotient) : Cents(quotient);
}

uint16_t RateCode(int64_t rate) {
  return static_cast<uint16_t>((rate / 1000) << 12 | (rate / 100 % 10) << 8 | (rate / 10 % 10) << 4 |
                               (rate % 10));
}

// A gross g with g * rate = target modulo divisor, or 0 when there is none
// (target not a multiple of gcd(rate, divisor)).
int64_t GrossWithRemainder(int64_t rate, int64_t divisor, int64_t target) {
  // Extended Euclid over (rate, divisor).
  int64_t oldR = rate, r = divisor, oldS = 1, s = 0;
  while (r != 0) {
    const int64_t q = oldR / r;
    std::tie(oldR, r) = std::make_pair(r, oldR - q * r);
    std::tie(oldS, s) = std::make_pair(s, oldS - q * s);
  }
  const int64_t gcd = oldR;
  if (target % gcd != 0) return 0;
  const int64_t modulus = divisor / gcd;
  int64_t g = (oldS % modulus + modulus) % modulus * (target / gcd % modulus) % modulus;
  if (g == 0) g = modulus;
  return g;
}

// Every rate code 0,01 to 99,99 % and, for the common rates, a large table
// of amounts: the result equals the packed-BCD division's, the half-way
// roundings (remainder exactly half the divisor, one below and one above)
// at small and at the largest amounts included.
TEST(VatFromGross, EqualsTheBcdDivisionForEveryRate) {
  std::mt19937_64 random(2117);
  const auto pick = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const auto check = [](int64_t gross, int64_t rate) {
    const int64_t expected = VatByBcdDivision(gross, rate);
    BcdAmount6 vat, net;
    ASSERT_EQ(VatFromGross(&vat, &net, B12(gross), RateCode(rate)), 0) << gross << " at " << rate;
    ASSERT_EQ(Cents(vat), expected) << gross << " at " << rate;
    ASSERT_EQ(Cents(net), gross - expected) << gross << " at " << rate;
  };
  const int64_t kLargest = 499999999999LL;
  for (int64_t rate = 1; rate <= 9999; ++rate) {
    const int64_t divisor = 10000 + rate;
    std::vector<int64_t> amounts = {1, 99, 100, 12345, divisor, kLargest, pick(1, kLargest)};
    for (const int64_t target : {divisor / 2 - 1, divisor / 2, divisor / 2 + 1, (divisor + 1) / 2}) {
      const int64_t g = GrossWithRemainder(rate, divisor, target);
      if (g == 0) continue;
      amounts.push_back(g);
      // The same remainder near the top of the range.
      amounts.push_back(g + (kLargest - g) / divisor * divisor);
    }
    for (const int64_t gross : amounts) {
      check(gross, rate);
      check(-gross, rate);
      if (HasFatalFailure()) return;
    }
  }
  for (const int64_t rate : {2300, 2200, 800, 700, 500, 300, 1, 9999}) {
    for (int i = 0; i < 5000; ++i) {
      const int64_t gross = i < 2000 ? i : pick(-kLargest - 1, kLargest);
      check(gross, rate);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(VatFromGross, RateAsAmountAndRoundedDivision) {
  BcdAmount6 rate;
  RateToBcd6(rate, kRate23);
  EXPECT_EQ(Cents(rate), 2300);
  RateToBcd6(rate, 0x0005);
  EXPECT_EQ(Cents(rate), 5);

  struct Case {
    int64_t dividend;
    int64_t divisor;
    int64_t quotient;
  };
  const Case cases[] = {
      {5, 2, 3},   // remainder 1, divisor - remainder 1: half, rounds up
      {4, 3, 1},   // remainder 1, divisor - remainder 2: rounds down
      {5, 3, 2},   // remainder 2 > 1,5
      {7, 7, 1},   // exact
      {0, 9, 0},   // zero dividend
      {14, 4, 4},  // 3,5 rounds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dividend) + " / " + std::to_string(c.divisor));
    BcdAmount6 out = B6(-1);
    ASSERT_EQ(BcdDivideRounded(out, B12(c.dividend), B12(c.divisor)), 0);
    EXPECT_EQ(Cents(out), c.quotient);
  }

  // Refusals leave the output as it was.
  BcdAmount6 out = B6(42);
  EXPECT_EQ(BcdDivideRounded(out, B12(1000000000000000LL), B12(1)), 1);  // quotient does not fit six bytes
  EXPECT_EQ(BcdDivideRounded(out, B12(5), B12(0)), 1);                   // zero divisor
  EXPECT_EQ(Cents(out), 42);
}

namespace {

BcdAmount12 W12(Wide cents) { return Bcd<12>(cents); }

Wide WideCents(const BcdAmount12& amount) { return Cents<Wide>(amount); }

std::string WideText(Wide v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string text;
  for (Wide m = negative ? -v : v; m > 0; m /= 10) text.insert(text.begin(), static_cast<char>('0' + m % 10));
  return negative ? "-" + text : text;
}

// The half-up formula in 128-bit integers.
Wide WideVat(Wide gross, int64_t rate) {
  const Wide magnitude = gross < 0 ? -gross : gross;
  const Wide divisor = 10000 + rate;
  Wide vat = magnitude * rate / divisor;
  const Wide rest = magnitude * rate % divisor;
  if (divisor - rest <= rest) ++vat;
  return gross < 0 ? -vat : vat;
}

constexpr Wide kSixByteLimit = 500000000000LL;  // 5 000 000 000,00: the first gross beyond six bytes

Wide TenTo(int n) {
  Wide v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

}  // namespace

// The twelve-byte split: every gross a memory can hold (eight-byte amounts
// and far beyond) against the formula in 128-bit integers, half-way
// roundings included; amounts that fit six bytes exactly as VatFromGross.
TEST(VatFromGross12, EveryTwelveByteGrossAtEveryRate) {
  std::mt19937_64 random(5723);
  const auto pick = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const Wide kLargest = TenTo(23) - 1;
  const auto check = [](Wide gross, int64_t rate) {
    SCOPED_TRACE(WideText(gross) + " at " + std::to_string(rate));
    const Wide expected = rate == 0 ? 0 : WideVat(gross, rate);
    BcdAmount12 vat = W12(7), net = W12(7), only = W12(7);
    ASSERT_EQ(VatFromGross12(&vat, &net, W12(gross), RateCode(rate)), 0);
    ASSERT_EQ(WideText(WideCents(vat)), WideText(expected));
    ASSERT_EQ(WideText(WideCents(net)), WideText(gross - expected));
    ASSERT_EQ(VatFromGross12(&only, nullptr, W12(gross), RateCode(rate)), 0);
    ASSERT_EQ(only, vat);
    ASSERT_EQ(VatFromGross12(nullptr, &only, W12(gross), RateCode(rate)), 0);
    ASSERT_EQ(only, net);
    if (gross >= -kSixByteLimit && gross < kSixByteLimit) {
      // Within six bytes the parts are VatFromGross's, widened.
      BcdAmount6 vat6, net6;
      ASSERT_EQ(VatFromGross(&vat6, &net6, W12(gross), RateCode(rate)), 0);
      ASSERT_EQ(Cents(vat6), static_cast<int64_t>(expected));
      ASSERT_EQ(Cents(net6), static_cast<int64_t>(gross - expected));
    }
  };
  // Both sides of the six-byte limit, and the largest eight-byte amount a
  // daily report stores.
  for (const Wide gross : {kSixByteLimit - 1, kSixByteLimit, kSixByteLimit + 1, -kSixByteLimit,
                           -kSixByteLimit - 1, TenTo(16) - 1, kLargest, -kLargest}) {
    for (const int64_t rate : {2300, 800, 500, 1, 9999, 0}) {
      check(gross, rate);
      if (HasFatalFailure()) return;
    }
  }
  for (int64_t rate = 1; rate <= 9999; rate += pick(1, 40)) {
    const int64_t divisor = 10000 + rate;
    for (const int64_t target : {divisor / 2 - 1, divisor / 2, divisor / 2 + 1, (divisor + 1) / 2}) {
      const int64_t g = GrossWithRemainder(rate, divisor, target);
      if (g == 0) continue;
      // The same remainder just beyond six bytes, among eight-byte amounts
      // and near the top of the range.
      for (const Wide base : {kSixByteLimit, TenTo(15), kLargest - divisor}) {
        const Wide gross = g + (base - g) / divisor * divisor + divisor;
        check(gross, rate);
        check(-gross, rate);
        if (HasFatalFailure()) return;
      }
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const int digits = static_cast<int>(pick(12, 23));
    Wide gross = static_cast<Wide>(pick(0, 999999999999LL)) * TenTo(digits - 12) + pick(0, 999999999999LL);
    gross %= TenTo(digits);
    if (pick(0, 1) == 0) gross = -gross;
    const int64_t rate = pick(0, 2) == 0 ? pick(1, 9999) : 100 * pick(0, 30);
    check(gross, rate);
    if (HasFatalFailure()) return;
  }
}

TEST(VatFromGross12, ExemptUnusedAndRefusals) {
  const Wide big = TenTo(16) - 12345;
  for (const uint16_t code : {kVatRateExempt, kVatRateUnused}) {
    BcdAmount12 vat, net;
    ASSERT_EQ(VatFromGross12(&vat, &net, W12(big), code), 0);
    EXPECT_TRUE(BcdIsZero12(vat));
    EXPECT_EQ(net, W12(big));
  }
  BcdAmount12 mostNegative{};
  mostNegative[0] = 0x50;
  BcdAmount12 notPacked = W12(big);
  notPacked[7] = 0x4A;
  struct Case {
    const char* story;
    BcdAmount12 gross;
    uint16_t rate;
  } cases[] = {
      {"a rate code that is not packed BCD", W12(big), 0x23A0},
      {"a six-byte gross at such a rate", W12(12300), 0x23A0},
      {"a gross of 10^23", W12(TenTo(23)), 0x2300},
      {"a gross of -10^23", W12(-TenTo(23)), 0x2300},
      {"the most negative twelve-byte amount", mostNegative, 0x2300},
      {"a byte beyond six bytes that is not packed BCD", notPacked, 0x2300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    BcdAmount12 vat = W12(5), net = W12(5);
    EXPECT_EQ(VatFromGross12(&vat, &net, c.gross, c.rate), 1);
    EXPECT_TRUE(BcdIsZero12(vat));
    EXPECT_TRUE(BcdIsZero12(net));
  }
}

TEST(VatRateHistory, TracksChanges) {
  const VatRates unused{kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                        kVatRateUnused, kVatRateUnused, kVatRateUnused};
  VatRateHistory h;
  EXPECT_EQ(h.current, unused);
  EXPECT_EQ(h.first, unused);
  EXPECT_EQ(h.changed | h.exempt | h.nonZero | h.active, 0u);

  // A 23 %, B 8 %, C 0 %, D exempt, E-G unused.
  const VatRates first{kRate23,        kRate8,         kRate0,        kVatRateExempt,
                       kVatRateUnused, kVatRateUnused, kVatRateUnused};
  TrackVatRateChanges(first, h);
  EXPECT_EQ(h.active, 0b0111u);
  EXPECT_EQ(h.nonZero, 0b0011u);
  EXPECT_EQ(h.exempt, 0b1000u);
  EXPECT_EQ(h.changed, 0u);
  EXPECT_EQ(h.current, first);
  EXPECT_EQ(h.first[0], kRate23);
  EXPECT_EQ(h.first[3], kVatRateUnused);  // the exempt letter is not active

  // A becomes 22 %, D becomes 5 % (first seen active now), G becomes 0 %.
  const VatRates second{kRate22, kRate8, kRate0, kRate5, kVatRateUnused, kVatRateUnused, kRate0};
  TrackVatRateChanges(second, h);
  EXPECT_EQ(h.changed, 0b0001u);
  EXPECT_EQ(h.active, 0b1001111u);
  EXPECT_EQ(h.nonZero, 0b0001011u);
  EXPECT_EQ(h.exempt, 0b1000u);  // never cleared
  EXPECT_EQ(h.first[0], kRate23);
  EXPECT_EQ(h.first[3], kRate5);
  EXPECT_EQ(h.current, second);

  // Back to 23 %: still changed. B going unused changes nothing, but the
  // current set is copied as given.
  const VatRates third{kRate23, kVatRateUnused, kRate0, kRate5, kVatRateUnused, kVatRateUnused, kRate0};
  TrackVatRateChanges(third, h);
  EXPECT_EQ(h.changed, 0b0001u);
  EXPECT_EQ(h.active, 0b1001111u);
  EXPECT_EQ(h.current, third);
  EXPECT_EQ(h.first[1], kRate8);
}

namespace {

// One daily report with amounts (cents) for the given letters of BI, FV, PX.
DailySummaryTotals Day(std::array<int64_t, 7> bi, std::array<int64_t, 7> fv, std::array<int64_t, 7> px) {
  DailySummaryTotals d;
  for (int i = 0; i < kVatRateCount; ++i) {
    d.bi[i] = B12(bi[i]);
    d.fv[i] = B12(fv[i]);
    d.px[i] = B12(px[i]);
  }
  return d;
}

}  // namespace

TEST(AccumulateDailyTotals, FoldsDaysAcrossARateChange) {
  // Days 1 and 2 under A 23 %, B 8 %, C 0 %, D exempt; then a rate change to
  // A 22 %, D 5 %; day 3 under the new rates.
  const VatRates before{kRate23,        kRate8,         kRate0,        kVatRateExempt,
                        kVatRateUnused, kVatRateUnused, kVatRateUnused};
  const VatRates after{kRate22, kRate8, kRate0, kRate5, kVatRateUnused, kVatRateUnused, kVatRateUnused};

  DailySummaryTotals day1 =
      Day({12300, 10800, 1000, 5000, 0, 0, 0}, {24600, 0, 0, 0, 0, 0, 0}, {0, 5400, 0, 0, 0, 0, 0});
  day1.biCO = 10;
  day1.biCC = 1;
  day1.biCA = B6(150);
  day1.ch = 3;
  day1.fvCO = 2;
  day1.pa = B6(2000);
  day1.qu = 4;
  day1.rc = 1;
  day1.tt = 100;
  day1.tw = 7;

  DailySummaryTotals day2 = Day({115, 0, 0, 2500, 0, 0, 0}, {}, {});
  day2.biCO = 5;
  day2.ch = 0;
  day2.tt = 50;
  day2.biCA = B6(-50);

  DailySummaryTotals day3 = Day({12200, 21600, 0, 10500, 0, 0, 0}, {0, 0, 0, 2100, 0, 0, 0}, {});
  day3.biCO = 8;
  day3.biCC = 2;
  day3.ch = 5;
  day3.fvCO = 1;
  day3.pa = B6(500);
  day3.rc = 2;
  day3.tw = 3;

  VatRateHistory h;
  PeriodicReportTotals t;
  const int code = 20;  // CH is a count to be summed
  TrackVatRateChanges(before, h);
  EXPECT_EQ(AccumulateDailyTotals(t, day1, h, code), 0);
  EXPECT_EQ(AccumulateDailyTotals(t, day2, h, code), 0);
  TrackVatRateChanges(after, h);
  EXPECT_EQ(AccumulateDailyTotals(t, day3, h, code), 0);

  // BI gross: A 123,00 + 1,15 + 122,00; B 108,00 + 216,00; C 10,00; D only
  // day 3's 105,00 (days 1 and 2 went to exempt: 50,00 + 25,00).
  // BI VAT: A 23,00 + 0,22 (1,15 at 23 %) + 22,00 (122,00 at 22 %);
  // B 8,00 + 16,00; C 0; D 5,00.
  const int64_t biGross[7] = {24615, 32400, 1000, 10500, 0, 0, 0};
  const int64_t biVat[7] = {4522, 2400, 0, 500, 0, 0, 0};
  for (int i = 0; i < kVatRateCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Cents(t.bi.gross[i]), biGross[i]);
    EXPECT_EQ(Cents(t.bi.vat[i]), biVat[i]);
  }
  EXPECT_EQ(Cents(t.bi.exempt), 7500);

  // FV: A 246,00 at 23 % (VAT 46,00); D 21,00 at 5 % (VAT 1,00).
  EXPECT_EQ(Cents(t.fv.gross[0]), 24600);
  EXPECT_EQ(Cents(t.fv.vat[0]), 4600);
  EXPECT_EQ(Cents(t.fv.gross[3]), 2100);
  EXPECT_EQ(Cents(t.fv.vat[3]), 100);
  EXPECT_EQ(Cents(t.fv.exempt), 0);
  // PX: B 54,00 at 8 % (VAT 4,00).
  EXPECT_EQ(Cents(t.px.gross[1]), 5400);
  EXPECT_EQ(Cents(t.px.vat[1]), 400);
  EXPECT_EQ(Cents(t.px.gross[0]), 0);

  EXPECT_EQ(Cents(t.biCA), 100);
  EXPECT_EQ(Cents(t.pa), 2500);
  EXPECT_EQ(t.biCO, 23);
  EXPECT_EQ(t.biCC, 3);
  EXPECT_EQ(t.fvCO, 3);
  EXPECT_EQ(t.ch, 8);
  EXPECT_EQ(t.qu, 4);
  EXPECT_EQ(t.rc, 3);
  EXPECT_EQ(t.tt, 150);
  EXPECT_EQ(t.tw, 10);
}

TEST(AccumulateDailyTotals, ChSumOrDayCountByDeviceCode) {
  struct Case {
    int code;
    int32_t expected;  // over CH values 3, 0, 5
  };
  const Case cases[] = {{20, 8}, {26, 8}, {34, 8}, {27, 2}, {5, 2}, {256, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    VatRateHistory h;
    PeriodicReportTotals t;
    for (int32_t ch : {3, 0, 5}) {
      DailySummaryTotals d;
      d.ch = ch;
      EXPECT_EQ(AccumulateDailyTotals(t, d, h, c.code), 0);
    }
    EXPECT_EQ(t.ch, c.expected);
  }
}

TEST(AccumulateDailyTotals, UnusedLetterAndRefusedVat) {
  VatRateHistory h;
  TrackVatRateChanges(
      {kRate23, kVatRateUnused, 0x23A0, kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused}, h);
  // B is unused: its sales count as gross with no VAT. C's rate is not
  // packed BCD and G's amount does not fit six bytes: both grosses are added,
  // their VAT is refused and the caller is told; the rest is still added.
  DailySummaryTotals d = Day({12300, 5000, 1000, 0, 0, 0, 500000000000LL}, {}, {});
  d.biCO = 1;
  d.tt = 2;
  PeriodicReportTotals t;
  EXPECT_EQ(AccumulateDailyTotals(t, d, h, 20), 1);
  EXPECT_EQ(Cents(t.bi.gross[0]), 12300);
  EXPECT_EQ(Cents(t.bi.vat[0]), 2300);
  EXPECT_EQ(Cents(t.bi.gross[1]), 5000);
  EXPECT_EQ(Cents(t.bi.vat[1]), 0);
  EXPECT_EQ(Cents(t.bi.gross[2]), 1000);
  EXPECT_EQ(Cents(t.bi.vat[2]), 0);
  EXPECT_EQ(Cents(t.bi.gross[6]), 500000000000LL);
  EXPECT_EQ(Cents(t.bi.vat[6]), 0);
  EXPECT_EQ(t.biCO, 1);
  EXPECT_EQ(t.tt, 2);
}

TEST(AccumulateDailyTotals, CountersWrapInsteadOfOverflowing) {
  VatRateHistory h;
  PeriodicReportTotals t;
  t.tt = INT32_MAX;
  t.biCO = INT32_MIN;
  DailySummaryTotals d;
  d.tt = 1;
  d.biCO = -1;
  EXPECT_EQ(AccumulateDailyTotals(t, d, h, 20), 0);
  EXPECT_EQ(t.tt, INT32_MIN);
  EXPECT_EQ(t.biCO, INT32_MAX);
}
