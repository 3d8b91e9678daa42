// Money amounts as signed packed BCD, the form in which the fiscal devices
// store them, so that no amount ever passes through binary floating point.
//
// Layout: two decimal digits per byte, high nibble first, most significant
// byte first, over a fixed width (6 bytes = 12 digits for every stored
// amount, 12 bytes = 24 digits for accumulators, products and quotients).
// Negative values are held in ten's complement over the width: -x is
// 10^(2*width) - x, so an amount is negative exactly when its first digit is
// 5 to 9. The range is -5*10^(2*width-1) .. 5*10^(2*width-1) - 1. The number
// of decimal places is not stored; every caller uses 2 (1234 means 12,34).
//
// A byte with a nibble above 9 is not packed BCD. Every operation reads such
// a byte as 00 (arithmetic, sign, comparison, zero test, formatting); widening
// and narrowing copy the low bytes unchanged. No operation reads or writes
// outside the amounts it is given.
//
// Addition, subtraction, multiplication and negation wrap silently modulo
// 10^(2*width); only narrowing, shifting, powers of ten, division and
// parsing report a refusal (result 1, outputs unchanged). No
// operation allocates. The one process-wide state is the decimal separator
// of the formatter.
//
// The core operations take the width as a parameter: addition and
// subtraction 4, 6 or 12 bytes, multiplication, shift, division and
// formatting 1 to 12 bytes; another width leaves the outputs unchanged (or
// is refused where the operation has a refusal). The named operations fix
// the width to 6 or 12.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using BcdAmount6 = std::array<uint8_t, 6>;
using BcdAmount12 = std::array<uint8_t, 12>;

// Text buffer sizes that hold the text of any amount with any count of
// decimals, the terminating NUL included: 2 * width + 4.
constexpr size_t kBcdTextSize6 = 16;
constexpr size_t kBcdTextSize12 = 28;

void BcdClear6(BcdAmount6& amount);
void BcdClear12(BcdAmount12& amount);

// True when the amount is zero.
bool BcdIsZero12(const BcdAmount12& amount);

// Sign-extending copy: the six new high bytes are 0x00 for a non-negative
// and 0x99 for a negative amount.
void BcdWiden6To12(BcdAmount12& destination, const BcdAmount6& source);

// Copies the low six bytes when the value fits six bytes: the high six bytes
// are all 00 and the low half is non-negative, or all 99 and the low half is
// negative. 0 copied; 1 refused (destination unchanged).
[[nodiscard]] int BcdNarrow12To6(BcdAmount6& destination, const BcdAmount12& source);

// a := a + b modulo 10^(2*width). Width 4, 6 or 12; any other width leaves a
// unchanged. Always 0.
int BcdAdd(uint8_t* a, const uint8_t* b, int width);
int BcdAdd6(BcdAmount6& a, const BcdAmount6& b);
int BcdAdd12(BcdAmount12& a, const BcdAmount12& b);
// total := total + amount widened to twelve bytes. Always 0.
int BcdAdd6To12(BcdAmount12& total, const BcdAmount6& amount);

// a := a - b modulo 10^(2*width); widths as for BcdAdd. Always 0.
int BcdSubtract(uint8_t* a, const uint8_t* b, int width);
int BcdSubtract6(BcdAmount6& a, const BcdAmount6& b);
int BcdSubtract12(BcdAmount12& a, const BcdAmount12& b);

// a := -a (ten's complement; the most negative value stays as it is).
void BcdNegate(uint8_t* a, int width);

// 1 when a > b, -1 when a < b, 0 when equal (signed values).
int BcdCompare(const uint8_t* a, const uint8_t* b, int width);
int BcdCompare12(const BcdAmount12& a, const BcdAmount12& b);
// Compares with zero (the second operand absent).
int BcdCompare12(const BcdAmount12& a);

// result := a * b modulo 10^(2*width) (the low 2*width digits; lost digits
// are not reported). result may be the same buffer as a or b. Always 0.
int BcdMultiply(uint8_t* result, const uint8_t* a, const uint8_t* b, int width);
int BcdMultiply12(BcdAmount12& result, const BcdAmount12& a, const BcdAmount12& b);

// a := a * 10^n. 0 shifted; 1 (a unchanged) when n < 0, n >= 2*width, or a
// significant digit or the sign would be lost.
[[nodiscard]] int BcdShiftLeft(uint8_t* a, int n, int width);

// quotient := floor(dividend / divisor), remainder := dividend -
// quotient * divisor. Contract: dividend >= 0 with first digit 0 (dividend
// < 10^(2*width-1)) and divisor > 0. 0 divided; 1 refused (outputs
// unchanged) for operands outside the contract, a zero divisor included.
// The outputs may be the same buffers as the inputs.
[[nodiscard]] int BcdDivide(uint8_t* quotient, const uint8_t* dividend, const uint8_t* divisor,
                            uint8_t* remainder, int width);
[[nodiscard]] int BcdDivide12(BcdAmount12& quotient, const BcdAmount12& dividend, const BcdAmount12& divisor,
                              BcdAmount12& remainder);

// amount := amount + 1 (one unit of the last digit); all nines wrap to zero.
// Always 0.
int BcdIncrement12(BcdAmount12& amount);

// destination := 10^n. 0 for n from 0 to 23; 1 (destination unchanged)
// otherwise.
[[nodiscard]] int BcdPowerOfTen12(BcdAmount12& destination, int n);

// Writes the amount as NUL-terminated 8-bit text: "-" for a negative amount,
// the integer part without leading zeros ("0" when it has no non-zero
// digit), then, when decimals is not 0, the separator and the remaining
// digits. The integer part has 2*width - decimals digits (all 2*width when
// decimals is not positive; none when decimals >= 2*width), so a negative
// count writes the separator after the full integer part and no digit
// behind it. Digits are never grouped.
// At most `size` bytes are written, NUL included; 2*width + 4 bytes always
// suffice. 0 written whole; 1 the text was cut to fit (still terminated;
// nothing written when size is 0).
[[nodiscard]] int BcdToText(char* out, size_t size, const uint8_t* amount, int decimals, char separator,
                            int width);
// The same with the process-wide separator, into a buffer large enough for
// every amount (checked at compile time). Always 0.
template <size_t N>
int BcdToText6(char (&out)[N], const BcdAmount6& amount, int decimals);
template <size_t N>
int BcdToText12(char (&out)[N], const BcdAmount12& amount, int decimals);

// Sets the process-wide decimal separator of BcdToText6 and BcdToText12
// (',' until first set). Not thread-safe: set it before any worker starts.
// Always 0.
int BcdSetDecimalSeparator(char separator);
char BcdDecimalSeparator();

// Parses a decimal text into an amount of `width` bytes (6 or 12) with
// `decimals` decimal places. Accepted: leading blanks, an optional "-",
// digits with at most one decimal point ("." or ",", whatever the
// process-wide separator, not the last character), nothing else (no "+", no
// trailing blank). At most 2*width digits are stored; leading zeros before
// the first non-zero digit or the point are not counted. With more decimals
// than asked the digits are kept as they are and excessDecimals tells how
// many more the amount carries; otherwise zeros are appended and
// excessDecimals is 0. The value must be below 5*10^(2*width-1) in
// magnitude (its top digit, read as a sign, below 5).
// 0 parsed; 1 refused: amount and excessDecimals are then unchanged.
[[nodiscard]] int BcdFromText(uint8_t* amount, uint8_t* excessDecimals, const char* text, uint8_t decimals,
                              int width);
[[nodiscard]] int BcdFromText6(BcdAmount6& amount, uint8_t& excessDecimals, const char* text,
                               uint8_t decimals);
[[nodiscard]] int BcdFromText12(BcdAmount12& amount, uint8_t& excessDecimals, const char* text,
                                uint8_t decimals);

template <size_t N>
int BcdToText6(char (&out)[N], const BcdAmount6& amount, int decimals) {
  static_assert(N >= kBcdTextSize6, "BcdToText6 needs a buffer of kBcdTextSize6 characters");
  return BcdToText(out, N, amount.data(), decimals, BcdDecimalSeparator(), 6);
}

template <size_t N>
int BcdToText12(char (&out)[N], const BcdAmount12& amount, int decimals) {
  static_assert(N >= kBcdTextSize12, "BcdToText12 needs a buffer of kBcdTextSize12 characters");
  return BcdToText(out, N, amount.data(), decimals, BcdDecimalSeparator(), 12);
}
