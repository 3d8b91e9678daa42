/*
 * Plain holder of four counters and two seven-entry tables that start with every entry 0xFFFF.
 */
#pragma once
#include <cstdint>
struct VatRateHistory {
  uint32_t changed = 0, exempt = 0, nonZero = 0, active = 0;
  uint16_t current[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint16_t first[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
