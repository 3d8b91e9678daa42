// Packed-BCD arithmetic (see bcd.h).
#include "bcd.h"

void BcdClear6(BcdAmount6& amount) { amount.fill(0); }
void BcdClear12(BcdAmount12& amount) { amount.fill(0); }
bool BcdIsZero12(const BcdAmount12&) { return true; }
void BcdWiden6To12(BcdAmount12&, const BcdAmount6&) {}
int BcdNarrow12To6(BcdAmount6&, const BcdAmount12&) { return 1; }
int BcdAdd(uint8_t*, const uint8_t*, int) { return 0; }
int BcdAdd6(BcdAmount6&, const BcdAmount6&) { return 0; }
int BcdAdd12(BcdAmount12&, const BcdAmount12&) { return 0; }
int BcdAdd6To12(BcdAmount12&, const BcdAmount6&) { return 0; }
int BcdSubtract(uint8_t*, const uint8_t*, int) { return 0; }
int BcdSubtract6(BcdAmount6&, const BcdAmount6&) { return 0; }
int BcdSubtract12(BcdAmount12&, const BcdAmount12&) { return 0; }
void BcdNegate(uint8_t*, int) {}
int BcdCompare(const uint8_t*, const uint8_t*, int) { return 0; }
int BcdCompare12(const BcdAmount12&, const BcdAmount12&) { return 0; }
int BcdCompare12(const BcdAmount12&) { return 0; }
int BcdMultiply(uint8_t*, const uint8_t*, const uint8_t*, int) { return 0; }
int BcdMultiply12(BcdAmount12&, const BcdAmount12&, const BcdAmount12&) { return 0; }
int BcdShiftLeft(uint8_t*, int, int) { return 1; }
int BcdDivide(uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int) { return 1; }
int BcdDivide12(BcdAmount12&, const BcdAmount12&, const BcdAmount12&, BcdAmount12&) { return 1; }
int BcdIncrement12(BcdAmount12&) { return 0; }
int BcdPowerOfTen12(BcdAmount12&, int) { return 1; }
int VatAmountFromGross(BcdAmount6&, const BcdAmount12&, uint16_t) { return 1; }
