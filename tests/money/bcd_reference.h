// A 128-bit integer reference for packed-BCD amounts: conversions between
// byte arrays and signed values, written from the layout (two digits per
// byte, high nibble first, ten's complement over the width), and a seeded
// generator of amounts of every magnitude.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bcdref {

using Int = __int128;

inline Int Pow10(int n) {
  Int p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Modulus of a width: 10^(2 * width).
inline Int Modulus(int width) { return Pow10(2 * width); }
// Smallest and largest representable values.
inline Int Lowest(int width) { return -5 * Pow10(2 * width - 1); }
inline Int Highest(int width) { return 5 * Pow10(2 * width - 1) - 1; }

// The unsigned digit value of the bytes (every nibble must be 0..9).
inline Int Unsigned(const uint8_t* a, int width) {
  Int v = 0;
  for (int i = 0; i < width; ++i) v = v * 100 + (a[i] >> 4) * 10 + (a[i] & 0x0F);
  return v;
}

inline Int ToInt(const uint8_t* a, int width) {
  const Int u = Unsigned(a, width);
  return (a[0] >> 4) >= 5 ? u - Modulus(width) : u;
}

// Any value, reduced modulo 10^(2 * width), as packed BCD.
inline std::vector<uint8_t> FromInt(Int v, int width) {
  const Int m = Modulus(width);
  v %= m;
  if (v < 0) v += m;
  std::vector<uint8_t> a(static_cast<size_t>(width));
  for (int i = width - 1; i >= 0; --i) {
    const int pair = static_cast<int>(v % 100);
    a[static_cast<size_t>(i)] = static_cast<uint8_t>(((pair / 10) << 4) | (pair % 10));
    v /= 100;
  }
  return a;
}

// Wraps a value into the signed range of the width.
inline Int Wrap(Int v, int width) {
  const std::vector<uint8_t> a = FromInt(v, width);
  return ToInt(a.data(), width);
}

// (a * b) mod 10^(2 * width) for the unsigned digit values of two amounts,
// without overflowing 128 bits (width up to 12, values below 10^24).
inline Int MulMod(Int ua, Int ub, int width) {
  const Int m = Modulus(width);
  const Int half = Pow10(12);
  const Int hi = ub / half;
  const Int lo = ub % half;
  Int r = (ua * lo) % m;                        // < 10^24 * 10^12
  r += (((ua % half) * hi) % half) * half % m;  // the high part only keeps its low digits
  return r % m;
}

inline std::string ToString(Int v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string s;
  while (v != 0) {
    const int d = static_cast<int>(v % 10);
    s.insert(s.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
    v /= 10;
  }
  return negative ? "-" + s : s;
}

// Amounts of every magnitude: a random count of significant digits, a random
// sign, and now and then an edge value (0, +-1, the extremes).
class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  Int Amount(int width) {
    const int kind = Pick(0, 15);
    if (kind == 0) return 0;
    if (kind == 1) return Pick(0, 1) ? 1 : -1;
    if (kind == 2) return Lowest(width);
    if (kind == 3) return Highest(width);
    const int digits = Pick(1, 2 * width);
    Int v = 0;
    for (int i = 0; i < digits; ++i) v = v * 10 + Pick(0, 9);
    v %= Highest(width) + 1;
    return Pick(0, 1) ? -v : v;
  }

  Int NonNegativeBelow(Int limit) {
    const int digits = Pick(1, 24);
    Int v = 0;
    for (int i = 0; i < digits; ++i) v = v * 10 + Pick(0, 9);
    return v % limit;
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937_64 rng_;
};

}  // namespace bcdref
