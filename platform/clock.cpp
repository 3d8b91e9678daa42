/*
 * Makes ClockNow return the time fixed by ClockSetFixed, or the wall clock otherwise; TickCountMs
 * uses the steady clock, which that fixing never affects.
 */
#include "clock.h"

#include <chrono>

namespace {
bool g_fixed = false;
wxDateTime g_fixedTime;
}  // namespace

wxDateTime ClockNow() { return g_fixed ? g_fixedTime : wxDateTime::Now(); }

void ClockSetFixed(const wxDateTime& when) {
  g_fixedTime = when;
  g_fixed = true;
}

void ClockReset() { g_fixed = false; }

uint64_t TickCountMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
