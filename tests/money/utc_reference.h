// The reference calendar of the date tests: a count of seconds since
// 2000-01-01 00:00:00 turned into calendar fields and back by the C
// library's UTC arithmetic (timegm/gmtime_r), apart from the code under test.
#pragma once

#include <cstdint>
#include <ctime>

namespace utcref {

constexpr time_t kEpoch2000 = 946684800;  // 2000-01-01 00:00:00 UTC

// The calendar fields of a count.
inline std::tm Utc(uint32_t count) {
  const time_t t = kEpoch2000 + static_cast<time_t>(count);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// The count of calendar fields (month 0-11).
inline uint32_t CountOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<uint32_t>(timegm(&tm) - kEpoch2000);
}

}  // namespace utcref
