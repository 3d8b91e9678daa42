// Medium time stamps: the toolkit date-time shows the device's calendar
// fields whatever the machine's time zone. ctest runs this executable once
// per zone (TZ set for the whole process), because the toolkit fixes its
// standard-time offset at its first use; one test also switches the zone
// inside the process for the daylight-saving hours.
#include "daterecord.h"
#include "utc_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

using utcref::CountOf;
using utcref::Utc;

namespace {

// The calendar fields of a count, by the C library's UTC arithmetic.
std::string CalendarFields(uint32_t count) {
  const std::tm tm = Utc(count);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

std::string ShownFields(const wxDateTime& t) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth() + 1, t.GetDay(),
                t.GetHour(), t.GetMinute(), t.GetSecond());
  return text;
}

// True when the machine's clock skips the calendar time of the count (the
// hour lost when daylight-saving time starts; the toolkit applies no
// daylight-saving time after 2037).
bool SkippedLocally(uint32_t count) {
  const std::tm tm = Utc(count);
  if (tm.tm_year + 1900 > 2037) return false;
  std::tm asked = tm;
  asked.tm_isdst = -1;
  const time_t local = std::mktime(&asked);
  std::tm back{};
  localtime_r(&local, &back);
  return back.tm_hour != tm.tm_hour || back.tm_mday != tm.tm_mday;
}

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string saved_;
};

}  // namespace

TEST(VolumeDateTime, ShowsTheDeviceCalendarTime) {
  SCOPED_TRACE(std::string("TZ=") + (std::getenv("TZ") ? std::getenv("TZ") : "(unset)"));
  const uint32_t counts[] = {
      0,
      59,
      CountOf(2000, 1, 29, 12, 0, 0),  // leap day by the 400 rule
      CountOf(2000, 2, 1, 0, 0, 0),
      CountOf(2017, 2, 26, 1, 59, 59),  // the European spring change
      CountOf(2017, 2, 26, 3, 0, 0),
      CountOf(2017, 6, 15, 12, 0, 0),   // summer
      CountOf(2017, 9, 29, 1, 59, 59),  // the European autumn change: 02:00-02:59 happens twice
      CountOf(2017, 9, 29, 2, 0, 0),
      CountOf(2017, 9, 29, 2, 30, 0),
      CountOf(2017, 9, 29, 2, 59, 59),
      CountOf(2017, 9, 29, 3, 0, 0),
      CountOf(2017, 10, 5, 1, 30, 0),  // the American autumn change
      CountOf(2024, 1, 29, 23, 59, 59),
      CountOf(2037, 11, 31, 23, 59, 59),
      CountOf(2038, 0, 1, 0, 0, 0),
      CountOf(2038, 0, 19, 3, 14, 7),  // the toolkit's boundary
      CountOf(2038, 0, 19, 3, 14, 8),
      CountOf(2038, 0, 19, 4, 0, 0),
      CountOf(2038, 6, 1, 12, 0, 0),
      CountOf(2100, 1, 28, 12, 0, 0),  // 2100 is not a leap year
      CountOf(2100, 2, 1, 0, 0, 0),
      CountOf(2100, 6, 1, 12, 0, 0),
      4294967295u,
  };
  for (uint32_t count : counts) {
    SCOPED_TRACE(CalendarFields(count));
    const wxDateTime t = VolumeDateTime(count);
    ASSERT_TRUE(t.IsValid());
    if (SkippedLocally(count)) {
      EXPECT_EQ(ShownFields(t), CalendarFields(count + 3600));
    } else {
      EXPECT_EQ(ShownFields(t), CalendarFields(count));
    }
  }
}

TEST(VolumeDateTime, SweepOverTheWholeRange) {
  std::mt19937_64 rng(19700101);
  std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFFFFu);
  for (int i = 0; i < 5000; ++i) {
    const uint32_t count = any(rng);
    SCOPED_TRACE(count);
    const wxDateTime t = VolumeDateTime(count);
    ASSERT_TRUE(t.IsValid());
    ASSERT_EQ(ShownFields(t), CalendarFields(SkippedLocally(count) ? count + 3600 : count));
  }
}

// The daylight-saving hours of 2017 under both zones in one process. The
// hour that Central European clocks skip comes out an hour later there; the
// hour they repeat is shown as it is.
TEST(VolumeDateTime, DaylightSavingHoursUnderUtcAndWarsaw) {
  struct Case {
    uint32_t count;
    const char* utc;
    const char* warsaw;
  } cases[] = {
      {CountOf(2017, 2, 26, 1, 59, 59), "2017-03-26 01:59:59", "2017-03-26 01:59:59"},
      {CountOf(2017, 2, 26, 2, 30, 0), "2017-03-26 02:30:00", "2017-03-26 03:30:00"},
      {CountOf(2017, 2, 26, 3, 0, 0), "2017-03-26 03:00:00", "2017-03-26 03:00:00"},
      {CountOf(2017, 9, 29, 2, 30, 0), "2017-10-29 02:30:00", "2017-10-29 02:30:00"},
      {CountOf(2017, 9, 29, 3, 0, 0), "2017-10-29 03:00:00", "2017-10-29 03:00:00"},
      {CountOf(2020, 1, 29, 0, 0, 0), "2020-02-29 00:00:00", "2020-02-29 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    {
      TimeZone tz("UTC");
      EXPECT_EQ(ShownFields(VolumeDateTime(c.count)), c.utc);
    }
    {
      TimeZone tz("Europe/Warsaw");
      EXPECT_EQ(ShownFields(VolumeDateTime(c.count)), c.warsaw);
    }
  }
}
