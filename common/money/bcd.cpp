// Packed-BCD arithmetic: clearing, widening, narrowing, addition,
// subtraction, negation, comparison, multiplication, shifts, division,
// and powers of ten (see bcd.h).
//
// Every operation works one byte (two digits, base 100) at a time through two
// tables: kDecode maps each of the 256 byte values to its value 0..99 (a byte
// with a nibble above 9 maps to 0, so a non-BCD byte reads as 00), kEncode
// maps each value 0..199 to the packed byte of (value mod 100). Results that
// are written back go through kEncode, so they are always valid BCD.
#include "bcd.h"

#include <cassert>
#include <cstring>

namespace {

constexpr int kMaxWidth = 12;

struct DecodeTable {
  uint8_t value[256];
  constexpr DecodeTable() : value() {
    for (int b = 0; b < 256; ++b) {
      const int hi = b >> 4;
      const int lo = b & 0x0F;
      value[b] = static_cast<uint8_t>(hi <= 9 && lo <= 9 ? hi * 10 + lo : 0);
    }
  }
};

struct EncodeTable {
  uint8_t byte[200];
  constexpr EncodeTable() : byte() {
    for (int v = 0; v < 200; ++v) {
      const int m = v % 100;
      byte[v] = static_cast<uint8_t>(((m / 10) << 4) | (m % 10));
    }
  }
};

constexpr DecodeTable kDecode;
constexpr EncodeTable kEncode;

inline int Value(uint8_t byte) { return kDecode.value[byte]; }
inline uint8_t Encode(int value) {
  assert(value >= 0 && value < 200);
  return kEncode.byte[value];
}

inline bool IsNegative(const uint8_t* a) { return Value(a[0]) >= 50; }

bool IsZero(const uint8_t* a, int width) {
  for (int i = 0; i < width; ++i) {
    if (Value(a[i]) != 0) return false;
  }
  return true;
}

// a := a + b, a := a - b over any width from 1 to kMaxWidth; the final carry
// or borrow is dropped (ten's-complement arithmetic).
void AddAnyWidth(uint8_t* a, const uint8_t* b, int width) {
  int carry = 0;
  for (int i = width - 1; i >= 0; --i) {
    const int s = Value(a[i]) + Value(b[i]) + carry;
    a[i] = Encode(s);
    carry = s >= 100;
  }
}

void SubtractAnyWidth(uint8_t* a, const uint8_t* b, int width) {
  int borrow = 0;
  for (int i = width - 1; i >= 0; --i) {
    const int d = Value(a[i]) - Value(b[i]) - borrow + 100;
    a[i] = Encode(d);
    borrow = d < 100;
  }
}

// Adds `value` (0..99) at byte `index`, the carry running towards byte 0;
// a carry out of byte 0 is dropped.
void AddAt(uint8_t* a, int index, int value) {
  for (int i = index; i >= 0 && value != 0; --i) {
    const int s = Value(a[i]) + value;
    a[i] = Encode(s);
    value = s >= 100 ? 1 : 0;
  }
}

bool AddWidthAllowed(int width) { return width == 4 || width == 6 || width == 12; }
bool CoreWidthAllowed(int width) { return width >= 1 && width <= kMaxWidth; }

// Digit k (0 = most significant) of an amount of `width` bytes.
inline int DigitAt(const uint8_t* a, int k) {
  const int v = Value(a[k / 2]);
  return (k % 2 == 0) ? v / 10 : v % 10;
}

}  // namespace

void BcdClear6(BcdAmount6& amount) { amount.fill(0); }
void BcdClear12(BcdAmount12& amount) { amount.fill(0); }

bool BcdIsZero12(const BcdAmount12& amount) { return IsZero(amount.data(), 12); }

void BcdWiden6To12(BcdAmount12& destination, const BcdAmount6& source) {
  const uint8_t fill = IsNegative(source.data()) ? 0x99 : 0x00;
  const BcdAmount6 low = source;
  for (int i = 0; i < 6; ++i) destination[i] = fill;
  for (int i = 0; i < 6; ++i) destination[6 + i] = low[i];
}

int BcdNarrow12To6(BcdAmount6& destination, const BcdAmount12& source) {
  const bool lowNegative = IsNegative(source.data() + 6);
  const int expected = lowNegative ? 99 : 0;
  for (int i = 0; i < 6; ++i) {
    if (Value(source[i]) != expected) return 1;
  }
  for (int i = 0; i < 6; ++i) destination[i] = source[6 + i];
  return 0;
}

int BcdAdd(uint8_t* a, const uint8_t* b, int width) {
  if (AddWidthAllowed(width)) AddAnyWidth(a, b, width);
  return 0;
}

int BcdAdd6(BcdAmount6& a, const BcdAmount6& b) { return BcdAdd(a.data(), b.data(), 6); }
int BcdAdd12(BcdAmount12& a, const BcdAmount12& b) { return BcdAdd(a.data(), b.data(), 12); }

int BcdAdd6To12(BcdAmount12& total, const BcdAmount6& amount) {
  BcdAmount12 wide;
  BcdWiden6To12(wide, amount);
  return BcdAdd12(total, wide);
}

int BcdSubtract(uint8_t* a, const uint8_t* b, int width) {
  if (AddWidthAllowed(width)) SubtractAnyWidth(a, b, width);
  return 0;
}

int BcdSubtract6(BcdAmount6& a, const BcdAmount6& b) { return BcdSubtract(a.data(), b.data(), 6); }
int BcdSubtract12(BcdAmount12& a, const BcdAmount12& b) { return BcdSubtract(a.data(), b.data(), 12); }

void BcdNegate(uint8_t* a, int width) {
  if (width < 1) return;
  for (int i = 0; i < width; ++i) a[i] = Encode(99 - Value(a[i]));
  AddAt(a, width - 1, 1);
}

int BcdCompare(const uint8_t* a, const uint8_t* b, int width) {
  if (width < 1) return 0;
  const bool aNegative = IsNegative(a);
  const bool bNegative = IsNegative(b);
  if (aNegative != bNegative) return aNegative ? -1 : 1;
  // Within one sign, byte order is numeric order in ten's complement.
  for (int i = 0; i < width; ++i) {
    const int va = Value(a[i]);
    const int vb = Value(b[i]);
    if (va != vb) return va > vb ? 1 : -1;
  }
  return 0;
}

int BcdCompare12(const BcdAmount12& a, const BcdAmount12& b) { return BcdCompare(a.data(), b.data(), 12); }

int BcdCompare12(const BcdAmount12& a) {
  const BcdAmount12 zero{};
  return BcdCompare(a.data(), zero.data(), 12);
}

int BcdMultiply(uint8_t* result, const uint8_t* a, const uint8_t* b, int width) {
  if (!CoreWidthAllowed(width)) return 0;
  // Schoolbook product in base 100 over the low `width` places; the product
  // of two ten's-complement operands modulo 10^(2*width) is the
  // ten's-complement product whenever the true product fits.
  uint8_t product[kMaxWidth] = {};
  for (int j = width - 1; j >= 0; --j) {
    const int vb = Value(b[j]);
    if (vb == 0) continue;
    const int shift = width - 1 - j;  // byte index of b counted from the end
    for (int i = width - 1; i - shift >= 0; --i) {
      const int va = Value(a[i]);
      if (va == 0) continue;
      const int p = i - shift;
      const int digits = va * vb;  // 0..9801
      AddAt(product, p, digits % 100);
      if (p > 0) AddAt(product, p - 1, digits / 100);
    }
  }
  std::memcpy(result, product, static_cast<size_t>(width));
  return 0;
}

int BcdMultiply12(BcdAmount12& result, const BcdAmount12& a, const BcdAmount12& b) {
  return BcdMultiply(result.data(), a.data(), b.data(), 12);
}

int BcdShiftLeft(uint8_t* a, int n, int width) {
  if (!CoreWidthAllowed(width)) return 1;
  const int digits = 2 * width;
  if (n < 0 || n >= digits) return 1;
  // The digits shifted out must all equal the sign digit implied by the
  // digit that becomes the first one.
  const int signDigit = DigitAt(a, n) >= 5 ? 9 : 0;
  for (int k = 0; k < n; ++k) {
    if (DigitAt(a, k) != signDigit) return 1;
  }
  uint8_t shifted[kMaxWidth] = {};
  for (int k = 0; k + n < digits; ++k) {
    const int d = DigitAt(a, k + n);
    shifted[k / 2] = static_cast<uint8_t>(shifted[k / 2] | ((k % 2 == 0) ? d << 4 : d));
  }
  std::memcpy(a, shifted, static_cast<size_t>(width));
  return 0;
}

int BcdDivide(uint8_t* quotient, const uint8_t* dividend, const uint8_t* divisor, uint8_t* remainder,
              int width) {
  if (!CoreWidthAllowed(width)) return 1;
  // Contract: dividend >= 0 with first digit 0, divisor > 0. A zero divisor
  // (or one made of non-BCD bytes, which read as 00) is refused, never
  // looped on.
  if (DigitAt(dividend, 0) != 0) return 1;
  if (IsNegative(divisor) || IsZero(divisor, width)) return 1;

  // Long division, one dividend digit at a time: R := R * 10 + digit, then
  // subtract D while R >= D. Before each step R < D, so each quotient digit
  // is 0..9, and R * 10 + digit never exceeds the dividend's prefix, so R
  // stays non-negative within the width.
  const int digits = 2 * width;
  uint8_t r[kMaxWidth] = {};
  uint8_t q[kMaxWidth] = {};
  uint8_t d[kMaxWidth];
  std::memcpy(d, divisor, static_cast<size_t>(width));
  for (int k = 0; k < digits; ++k) {
    const int ok = BcdShiftLeft(r, 1, width);
    assert(ok == 0);
    (void)ok;
    AddAt(r, width - 1, DigitAt(dividend, k));
    int count = 0;
    while (count < 9 && BcdCompare(r, d, width) >= 0) {
      SubtractAnyWidth(r, d, width);
      ++count;
    }
    assert(BcdCompare(r, d, width) < 0);
    q[k / 2] = static_cast<uint8_t>(q[k / 2] | ((k % 2 == 0) ? count << 4 : count));
  }
  std::memcpy(quotient, q, static_cast<size_t>(width));
  std::memcpy(remainder, r, static_cast<size_t>(width));
  return 0;
}

int BcdDivide12(BcdAmount12& quotient, const BcdAmount12& dividend, const BcdAmount12& divisor,
                BcdAmount12& remainder) {
  return BcdDivide(quotient.data(), dividend.data(), divisor.data(), remainder.data(), 12);
}

int BcdIncrement12(BcdAmount12& amount) {
  for (auto& byte : amount) byte = Encode(Value(byte));
  AddAt(amount.data(), 11, 1);
  return 0;
}

int BcdPowerOfTen12(BcdAmount12& destination, int n) {
  if (n < 0 || n > 23) return 1;
  destination.fill(0);
  destination[11 - n / 2] = (n % 2 == 0) ? 0x01 : 0x10;
  return 0;
}
