// VAT from gross amounts and the folding records of the archiver's periodic
// report from the electronic copy: the history of the VAT-rate sets seen,
// one daily report's totals, and the running totals they are added into.
//
// A VAT-rate code is a 16-bit value per rate letter A to G whose two bytes
// are BCD digit pairs of a percentage with two decimals (0x2300 is 23,00 %);
// 0xFFFF marks a letter not in use, 0xEEEE the tax-exempt letter. Amounts are
// packed BCD with two decimals (bcd.h).
#pragma once

#include "bcd.h"

#include <array>
#include <cstdint>

constexpr int kVatRateCount = 7;  // letters A to G
constexpr uint16_t kVatRateUnused = 0xFFFF;
constexpr uint16_t kVatRateExempt = 0xEEEE;

// The seven rate codes of a device, letters A to G in this order.
using VatRates = std::array<uint16_t, kVatRateCount>;

// out := the rate code as an amount with two decimals: bytes 0-3 zero,
// byte 4 the code's high byte, byte 5 its low byte (0x2300 -> 23,00).
void RateToBcd6(BcdAmount6& out, uint16_t rate);

// out := dividend / divisor rounded half up (a remainder of at least half
// the divisor rounds up). Operands as for BcdDivide12: dividend >= 0,
// divisor > 0. 0 computed; 1 refused, out unchanged: the operands are
// outside the division's contract or the quotient does not fit six bytes.
[[nodiscard]] int BcdDivideRounded(BcdAmount6& out, const BcdAmount12& dividend, const BcdAmount12& divisor);

// The VAT and the net part of a VAT-inclusive gross amount at a rate code:
// VAT = gross * rate / (100 + rate), rounded half up to the cent (a negative
// gross gives the negated VAT of its magnitude), net = gross - VAT. Rates 0,
// 0xEEEE (exempt) and 0xFFFF (unused) give VAT 0 and net = gross. Either
// output may be null.
// 0 computed; 1 refused: the gross does not fit six bytes, or the rate is
// none of those codes and not two packed-BCD bytes. On a refusal every given
// output is set to zero.
[[nodiscard]] int VatFromGross(BcdAmount6* vat, BcdAmount6* net, const BcdAmount12& gross, uint16_t rate);

// The VAT part of VatFromGross (gross, rate), without the net part: the same
// result, refusals and rounding; on a refusal vat is zero.
[[nodiscard]] int VatAmountFromGross(BcdAmount6& vat, const BcdAmount12& gross, uint16_t rate);

// VatFromGross for every gross a fiscal memory or a sum of its amounts
// holds, with both parts in twelve bytes: a gross that fits six bytes gives
// exactly VatFromGross's parts (widened); a larger one the same formula and
// rounding, VAT = gross * rate / (100 + rate) rounded half up to the cent.
// Either output may be null.
// 0 computed; 1 refused: the rate is none of the codes and not two
// packed-BCD bytes, or a gross beyond six bytes is not packed BCD or
// reaches 10^23 in magnitude (beyond the twelve-byte division). On a
// refusal every given output is set to zero.
[[nodiscard]] int VatFromGross12(BcdAmount12* vat, BcdAmount12* net, const BcdAmount12& gross, uint16_t rate);

// What the periodic report has seen of the VAT-rate sets so far. Bit i of a
// mask stands for letter i (0 = A ... 6 = G).
struct VatRateHistory {
  // An active letter that has had a value different from its first value.
  uint32_t changed = 0;
  // A letter seen with 0xEEEE.
  uint32_t exempt = 0;
  // A letter seen active with a non-zero percentage.
  uint32_t nonZero = 0;
  // A letter seen with a value other than 0xFFFF and 0xEEEE.
  uint32_t active = 0;
  // The rates of the last TrackVatRateChanges, all seven as given.
  VatRates current{kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                   kVatRateUnused, kVatRateUnused, kVatRateUnused};
  // The first value seen of each active letter; 0xFFFF until then.
  VatRates first{kVatRateUnused, kVatRateUnused, kVatRateUnused, kVatRateUnused,
                 kVatRateUnused, kVatRateUnused, kVatRateUnused};
};

// Folds one VAT-rate set (the rates in force from a daily report or a rate
// change on) into the history and makes it the current set.
void TrackVatRateChanges(const VatRates& rates, VatRateHistory& history);

// The totals of one daily report, from its document summary: the totals
// blocks BI, FV and PX (per-rate amounts TO, widened) and single values.
struct DailySummaryTotals {
  int32_t biCO = 0;
  int32_t biCC = 0;
  std::array<BcdAmount12, kVatRateCount> bi{};
  std::array<BcdAmount12, kVatRateCount> fv{};
  std::array<BcdAmount12, kVatRateCount> px{};
  BcdAmount6 biCA{};
  int32_t ch = 0;
  uint16_t fvCO = 0;
  BcdAmount6 pa{};
  int32_t qu = 0;
  uint16_t rc = 0;
  int32_t tt = 0;
  int32_t tw = 0;
};

// The running totals of a periodic report; a value-initialised record is
// cleared.
struct PeriodicReportTotals {
  // One totals block (BI, FV or PX) summed over the daily reports.
  struct Block {
    std::array<BcdAmount12, kVatRateCount> gross{};
    BcdAmount12 exempt{};  // sales under the letter that was exempt at the time
    std::array<BcdAmount12, kVatRateCount> vat{};
  };
  Block bi;
  Block fv;
  Block px;
  BcdAmount12 biCA{};
  BcdAmount12 pa{};
  // Sums of 32-bit counters wrap modulo 2^32.
  int32_t biCO = 0;
  int32_t biCC = 0;
  int32_t fvCO = 0;
  int32_t ch = 0;  // the CH values, or the days with a non-zero CH (see below)
  int32_t qu = 0;
  int32_t rc = 0;
  int32_t tt = 0;
  int32_t tw = 0;
};

// Adds one daily report into the running totals at the history's current
// rates (all three blocks use the same rates). A non-zero per-rate amount
// under a letter that is exempt at the time goes to the block's exempt total;
// any other goes to the letter's gross and its VAT (VatFromGross) to the
// letter's VAT. CH is summed when bit 0 of DeviceCodeReportFlags(deviceCode)
// is set; otherwise the days with a non-zero CH are counted.
// 0 done; 1 when the VAT of some amount was refused (its gross is added,
// nothing to its VAT); every other total is added either way.
[[nodiscard]] int AccumulateDailyTotals(PeriodicReportTotals& totals, const DailySummaryTotals& day,
                                        const VatRateHistory& history, int deviceCode);
