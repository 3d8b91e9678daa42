// The program's clock: "now" and a monotonic tick count.
//
// Everything that prints or stores the current time asks ClockNow(), never
// wxDateTime::Now() directly, so tests can fix the time and compare output
// line by line.
#pragma once

#include <wx/datetime.h>

#include <cstdint>

// Local date and time now, or the fixed time when one is set.
wxDateTime ClockNow();

// Fixes "now" to `when` until ClockReset(). Not thread-safe: set it before
// any worker starts.
void ClockSetFixed(const wxDateTime& when);
void ClockReset();

// Milliseconds of a monotonic clock (the tick count).
uint64_t TickCountMs();
