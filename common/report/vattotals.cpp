// VAT from gross amounts and the periodic-report folding (see vattotals.h).
#include "vattotals.h"

#include "reportutils.h"

namespace {

bool IsPackedBcdByte(unsigned byte) { return (byte >> 4) <= 9 && (byte & 0x0F) <= 9; }

bool IsNegative(const BcdAmount12& amount) { return amount[0] >= 0x50; }

int32_t WrappingAdd(int32_t sum, int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(value));
}

BcdAmount12 Widened(const BcdAmount6& amount) {
  BcdAmount12 wide;
  BcdWiden6To12(wide, amount);
  return wide;
}

// Adds the amounts of one block at the current rates; false when a VAT was
// refused.
bool AccumulateBlock(PeriodicReportTotals::Block& block,
                     const std::array<BcdAmount12, kVatRateCount>& amounts, const VatRates& rates) {
  bool allComputed = true;
  for (int i = 0; i < kVatRateCount; ++i) {
    const BcdAmount12& amount = amounts[i];
    if (BcdIsZero12(amount)) continue;
    if (rates[i] == kVatRateExempt) {
      BcdAdd12(block.exempt, amount);
      continue;
    }
    BcdAdd12(block.gross[i], amount);
    BcdAmount6 vat;
    if (VatFromGross(&vat, nullptr, amount, rates[i]) != 0) {
      allComputed = false;
      continue;
    }
    BcdAdd6To12(block.vat[i], vat);
  }
  return allComputed;
}

}  // namespace

void RateToBcd6(BcdAmount6& out, uint16_t rate) {
  BcdClear6(out);
  out[4] = static_cast<uint8_t>(rate >> 8);
  out[5] = static_cast<uint8_t>(rate & 0xFF);
}

int BcdDivideRounded(BcdAmount6& out, const BcdAmount12& dividend, const BcdAmount12& divisor) {
  BcdAmount12 quotient;
  BcdAmount12 remainder;
  if (BcdDivide12(quotient, dividend, divisor, remainder) != 0) return 1;
  BcdAmount12 rest = divisor;  // divisor - remainder
  BcdSubtract12(rest, remainder);
  if (BcdCompare12(rest, remainder) <= 0) BcdIncrement12(quotient);
  return BcdNarrow12To6(out, quotient);
}

namespace {

// The value of twelve packed-BCD digits (six bytes); false when a byte is
// not packed BCD.
bool PlainValue6(const uint8_t* bytes, int64_t& value) {
  int64_t v = 0;
  for (int i = 0; i < 6; ++i) {
    const unsigned byte = bytes[i];
    if (!IsPackedBcdByte(byte)) return false;
    v = v * 100 + static_cast<int64_t>((byte >> 4) * 10 + (byte & 0x0F));
  }
  value = v;
  return true;
}

// `value` (0 <= value < 10^12) as six packed-BCD bytes.
void StoreValue6(BcdAmount6& out, int64_t value) {
  for (int i = 5; i >= 0; --i) {
    const unsigned pair = static_cast<unsigned>(value % 100);
    value /= 100;
    out[static_cast<size_t>(i)] = static_cast<uint8_t>((pair / 10) << 4 | (pair % 10));
  }
}

constexpr int64_t kTenToTwelve = 1000000000000LL;

// VatFromGross in 64-bit integers for the inputs whose every byte is packed
// BCD and whose gross fits six bytes (then |gross| < 5 * 10^11, the product
// with a rate below 10^4 stays below 5 * 10^15 and the quotient below
// |gross|, so the result is that of the packed-BCD division exactly). False,
// nothing written, for any other input: the caller then takes the
// packed-BCD path with its refusals.
bool IntegerVatFromGross(BcdAmount6* vat, BcdAmount6* net, const BcdAmount12& gross, uint16_t rate) {
  int64_t high = 0;
  int64_t low = 0;
  if (!PlainValue6(gross.data(), high) || !PlainValue6(gross.data() + 6, low)) return false;
  const bool negative = low >= kTenToTwelve / 2;
  if (high != (negative ? kTenToTwelve - 1 : 0)) return false;
  const int64_t signedGross = negative ? low - kTenToTwelve : low;
  int64_t signedVat = 0;
  if (!(rate == 0 || rate == kVatRateExempt || rate == kVatRateUnused)) {
    const unsigned hi = rate >> 8;
    const unsigned lo = rate & 0xFF;
    if (!IsPackedBcdByte(hi) || !IsPackedBcdByte(lo)) return false;
    const int64_t percent =
        static_cast<int64_t>(((hi >> 4) * 10 + (hi & 0x0F)) * 100 + (lo >> 4) * 10 + (lo & 0x0F));
    const int64_t magnitude = negative ? -signedGross : signedGross;
    const int64_t product = magnitude * percent;
    const int64_t divisor = 10000 + percent;
    int64_t quotient = product / divisor;
    // Half up: a remainder of at least half the divisor rounds up.
    if (2 * (product % divisor) >= divisor) ++quotient;
    signedVat = negative ? -quotient : quotient;
  }
  const auto store = [](BcdAmount6& out, int64_t value) {
    StoreValue6(out, value < 0 ? value + kTenToTwelve : value);
  };
  if (vat != nullptr) store(*vat, signedVat);
  if (net != nullptr) store(*net, signedGross - signedVat);
  return true;
}

}  // namespace

int VatFromGross(BcdAmount6* vat, BcdAmount6* net, const BcdAmount12& gross, uint16_t rate) {
  if (IntegerVatFromGross(vat, net, gross, rate)) return 0;
  BcdAmount6 vatPart;
  BcdClear6(vatPart);
  BcdAmount6 gross6;
  bool ok = BcdNarrow12To6(gross6, gross) == 0;
  const bool noVat = rate == 0 || rate == kVatRateExempt || rate == kVatRateUnused;
  if (ok && !noVat) {
    ok = IsPackedBcdByte(rate >> 8) && IsPackedBcdByte(rate & 0xFF);
    if (ok) {
      // VAT = |gross| * rate / (100,00 + rate); the product has four
      // decimals, the quotient two. |gross| < 5 * 10^11 and rate < 10^4 keep
      // the product far inside the division's contract.
      const bool negative = IsNegative(gross);
      BcdAmount12 magnitude = gross;
      if (negative) BcdNegate(magnitude.data(), 12);
      BcdAmount6 rate6;
      RateToBcd6(rate6, rate);
      const BcdAmount12 rate12 = Widened(rate6);
      BcdAmount12 product;
      BcdMultiply12(product, magnitude, rate12);
      BcdAmount12 divisor;
      ok = BcdPowerOfTen12(divisor, 4) == 0;
      if (ok) {
        BcdAdd12(divisor, rate12);
        ok = BcdDivideRounded(vatPart, product, divisor) == 0;
      }
      if (ok && negative) BcdNegate(vatPart.data(), 6);
    }
  }
  if (!ok) {
    if (vat != nullptr) BcdClear6(*vat);
    if (net != nullptr) BcdClear6(*net);
    return 1;
  }
  if (vat != nullptr) *vat = vatPart;
  if (net != nullptr) {
    *net = gross6;
    BcdSubtract6(*net, vatPart);
  }
  return 0;
}

int VatAmountFromGross(BcdAmount6& vat, const BcdAmount12& gross, uint16_t rate) {
  return VatFromGross(&vat, nullptr, gross, rate);
}

namespace {

// The VAT of a magnitude beyond six bytes (0 <= magnitude < 10^23, packed
// BCD) at a rate of two packed-BCD bytes. With D = 100,00 + rate and
// magnitude = q * D + r (0 <= r < D): magnitude * rate / D = q * rate +
// r * rate / D, and q * rate is whole, so rounding r * rate / D alone
// rounds the VAT exactly as one division of the product would. No
// intermediate leaves twelve bytes: q * rate < magnitude, r * rate < 2 * 10^8.
bool WideVat(BcdAmount12& vat, const BcdAmount12& magnitude, uint16_t rate) {
  BcdAmount6 rate6;
  RateToBcd6(rate6, rate);
  const BcdAmount12 rate12 = Widened(rate6);
  BcdAmount12 divisor;
  if (BcdPowerOfTen12(divisor, 4) != 0) return false;
  BcdAdd12(divisor, rate12);
  BcdAmount12 quotient;
  BcdAmount12 remainder;
  if (BcdDivide12(quotient, magnitude, divisor, remainder) != 0) return false;
  BcdAmount12 whole;
  BcdMultiply12(whole, quotient, rate12);
  BcdAmount12 part;
  BcdMultiply12(part, remainder, rate12);
  BcdAmount6 rounded;
  if (BcdDivideRounded(rounded, part, divisor) != 0) return false;
  vat = whole;
  BcdAdd6To12(vat, rounded);
  return true;
}

}  // namespace

int VatFromGross12(BcdAmount12* vat, BcdAmount12* net, const BcdAmount12& gross, uint16_t rate) {
  BcdAmount6 narrow;
  if (BcdNarrow12To6(narrow, gross) == 0) {
    BcdAmount6 vat6;
    BcdAmount6 net6;
    const int result = VatFromGross(&vat6, &net6, gross, rate);
    if (vat != nullptr) BcdWiden6To12(*vat, vat6);
    if (net != nullptr) BcdWiden6To12(*net, net6);
    return result;
  }
  BcdAmount12 vatPart;
  BcdClear12(vatPart);
  const bool noVat = rate == 0 || rate == kVatRateExempt || rate == kVatRateUnused;
  bool ok = true;
  for (const uint8_t byte : gross) ok = ok && IsPackedBcdByte(byte);
  if (ok && !noVat) {
    ok = IsPackedBcdByte(rate >> 8) && IsPackedBcdByte(rate & 0xFF);
    const bool negative = IsNegative(gross);
    BcdAmount12 magnitude = gross;
    if (negative) BcdNegate(magnitude.data(), 12);
    // The twelve-byte division takes dividends below 10^23 (first digit 0);
    // the most negative amount stays negative when negated.
    ok = ok && magnitude[0] < 0x10 && WideVat(vatPart, magnitude, rate);
    if (ok && negative) BcdNegate(vatPart.data(), 12);
  }
  if (!ok) {
    if (vat != nullptr) BcdClear12(*vat);
    if (net != nullptr) BcdClear12(*net);
    return 1;
  }
  if (vat != nullptr) *vat = vatPart;
  if (net != nullptr) {
    *net = gross;
    BcdSubtract12(*net, vatPart);
  }
  return 0;
}

void TrackVatRateChanges(const VatRates& rates, VatRateHistory& history) {
  for (int i = 0; i < kVatRateCount; ++i) {
    const uint32_t bit = 1u << i;
    const uint16_t rate = rates[i];
    if (rate == kVatRateExempt) {
      history.exempt |= bit;
    } else if (rate != kVatRateUnused) {
      history.active |= bit;
      if (history.first[i] == kVatRateUnused) {
        history.first[i] = rate;
      } else if (history.first[i] != rate) {
        history.changed |= bit;
      }
      if (rate != 0) history.nonZero |= bit;
    }
  }
  history.current = rates;
}

int AccumulateDailyTotals(PeriodicReportTotals& totals, const DailySummaryTotals& day,
                          const VatRateHistory& history, int deviceCode) {
  if (DeviceCodeReportFlags(deviceCode) & 1u) {
    totals.ch = WrappingAdd(totals.ch, day.ch);
  } else if (day.ch != 0) {
    totals.ch = WrappingAdd(totals.ch, 1);
  }
  totals.tt = WrappingAdd(totals.tt, day.tt);
  totals.tw = WrappingAdd(totals.tw, day.tw);

  bool allComputed = AccumulateBlock(totals.bi, day.bi, history.current);
  allComputed = AccumulateBlock(totals.fv, day.fv, history.current) && allComputed;
  allComputed = AccumulateBlock(totals.px, day.px, history.current) && allComputed;

  totals.biCO = WrappingAdd(totals.biCO, day.biCO);
  totals.biCC = WrappingAdd(totals.biCC, day.biCC);
  totals.rc = WrappingAdd(totals.rc, day.rc);
  BcdAdd6To12(totals.biCA, day.biCA);
  totals.qu = WrappingAdd(totals.qu, day.qu);
  BcdAdd6To12(totals.pa, day.pa);
  totals.fvCO = WrappingAdd(totals.fvCO, day.fvCO);
  return allComputed ? 0 : 1;
}
