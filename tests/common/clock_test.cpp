/*
 * Checks that ClockNow returns the time given to ClockSetFixed until ClockReset, and that two
 * TickCountMs reads never go backwards.
 */
#include "clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedTimeIsReturnedUntilReset) {
  const wxDateTime fixed(14, wxDateTime::Dec, 2026, 12, 30, 0);
  ClockSetFixed(fixed);
  EXPECT_EQ(ClockNow(), fixed);
  ClockReset();
  EXPECT_GT(ClockNow().GetYear(), 2020);
}

TEST(Clock, TickCountIsMonotonic) {
  const uint64_t a = TickCountMs();
  const uint64_t b = TickCountMs();
  EXPECT_LE(a, b);
}
