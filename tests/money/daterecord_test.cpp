// Device dates: decoding and encoding against the C library's UTC calendar
// (timegm/gmtime_r) as the reference, tables of valid and invalid fields,
// the record operations and texts.
#include "clock.h"
#include "daterecord.h"
#include "utc_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using utcref::CountOf;
using utcref::Utc;

namespace {

// Prints the record's tm-style fields in the same layout as the std::tm overload: year plus 1900
// and month plus 1.
std::string Fields(const DateRecord& r) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", r.tm_year + 1900, r.tm_mon + 1, r.tm_mday,
                r.tm_hour, r.tm_min, r.tm_sec);
  return text;
}

// strftime gives the same layout for reference tm values, so the two texts can be compared
// directly.
std::string Fields(const std::tm& tm) {
  char text[80];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

// The count is seconds since 2000-01-01 00:00:00. For example, 5097600 is 59 days of 86400
// seconds, which lands on 29 February. The largest 32-bit count decodes to 2136-02-07 06:28:15.
TEST(DateRecord, DecodesTheCountByCalendarArithmetic) {
  struct Case {
    uint32_t count;
    const char* fields;
    const char* date;
    const char* time;
  } cases[] = {
      {0, "2000-01-01 00:00:00", "2000-01-01", "00:00"},
      {86399, "2000-01-01 23:59:59", "2000-01-01", "23:59"},
      {86400, "2000-01-02 00:00:00", "2000-01-02", "00:00"},
      {5097600, "2000-02-29 00:00:00", "2000-02-29", "00:00"},  // 2000 is leap by the 400 rule
      {5184000, "2000-03-01 00:00:00", "2000-03-01", "00:00"},
      {31622400, "2001-01-01 00:00:00", "2001-01-01", "00:00"},
      {568079999, "2017-12-31 23:59:59", "2017-12-31", "23:59"},
      {4294967295u, "2136-02-07 06:28:15", "2136-02-07", "06:28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const DateRecord r(c.count);
    EXPECT_EQ(Fields(r), c.fields);
    EXPECT_EQ(r.seconds, c.count);
    // Decoding a count leaves weekday, day of year and DST flag at zero.
    EXPECT_EQ(r.tm_wday, 0);
    EXPECT_EQ(r.tm_yday, 0);
    EXPECT_EQ(r.tm_isdst, 0);
    // Date texts are year-month-day; time texts stop at minutes.
    EXPECT_EQ(DateRecordDateText(r), c.date);
    EXPECT_EQ(r.DateText(), c.date);
    EXPECT_EQ(DateRecordTimeText(r), c.time);
    EXPECT_EQ(r.TimeText(), c.time);
  }
}

// Months are 0-11. Valid dates run from 2000-01-01 to the largest 32-bit count, which includes
// counts above the signed 32-bit limit, as in 2070.
TEST(DateRecord, SetFieldsEncodesValidDatesAndRefusesTheRest) {
  struct Case {
    const char* story;
    int year, month, day, hour, minute, second;
    bool valid;
  } cases[] = {
      {"the origin", 2000, 0, 1, 0, 0, 0, true},
      {"first of March 2000", 2000, 2, 1, 0, 0, 0, true},
      {"end of 2017", 2017, 11, 31, 23, 59, 59, true},
      {"leap day 2024", 2024, 1, 29, 12, 0, 0, true},
      {"beyond signed 32 bits", 2070, 5, 1, 0, 0, 0, true},
      {"the largest count", 2136, 1, 7, 6, 28, 15, true},
      {"one second past the largest count", 2136, 1, 7, 6, 28, 16, false},
      {"year after the range", 2137, 0, 1, 0, 0, 0, false},
      {"before 2000", 1999, 11, 31, 23, 59, 59, false},
      {"year 0", 0, 0, 1, 0, 0, 0, false},
      {"month 12 (thirteenth)", 2017, 12, 1, 0, 0, 0, false},
      {"month -1", 2017, -1, 1, 0, 0, 0, false},
      {"day 0", 2017, 4, 0, 0, 0, 0, false},
      {"day 32", 2017, 0, 32, 0, 0, 0, false},
      {"31 April", 2017, 3, 31, 0, 0, 0, false},
      {"29 February 2100 (not leap)", 2100, 1, 29, 0, 0, 0, false},
      {"29 February 2017", 2017, 1, 29, 0, 0, 0, false},
      {"hour 24", 2017, 4, 4, 24, 0, 0, false},
      {"minute 60", 2017, 4, 4, 10, 60, 0, false},
      {"second 60", 2017, 4, 4, 10, 0, 60, false},
      {"negative second", 2017, 4, 4, 10, 0, -1, false},
      {"huge year", 2147483647, 0, 1, 0, 0, 0, false},
      {"most negative year", -2147483647 - 1, 0, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The record starts as set, with a weekday. A valid call must clear the weekday, and a refused
    // call must leave the record byte-for-byte equal to a cleared one.
    DateRecord r(12345);
    r.tm_wday = 3;
    EXPECT_EQ(r.SetFields(c.year, c.month, c.day, c.hour, c.minute, c.second), c.valid);
    if (c.valid) {
      EXPECT_EQ(r.seconds, CountOf(c.year, c.month, c.day, c.hour, c.minute, c.second));
      EXPECT_EQ(r.tm_year, c.year - 1900);
      EXPECT_EQ(r.tm_mon, c.month);
      EXPECT_EQ(r.tm_mday, c.day);
      EXPECT_EQ(r.tm_wday, 0);  // cleared, not computed
      EXPECT_EQ(r.Encode(), r.seconds);
    } else {
      DateRecord cleared;
      DateRecordClear(cleared);
      EXPECT_EQ(std::memcmp(&r, &cleared, sizeof r), 0);
      EXPECT_FALSE(r.IsSet());
    }
  }
}

// Encode checks the edited fields. Day 32 makes it return 0 and set seconds to 0. After the fields
// are corrected, month 2 (March) encodes again.
TEST(DateRecord, EncodeOfEditedFieldsRefusesAnImpossibleDate) {
  DateRecord r(568079999);  // 2017-12-31 23:59:59
  r.tm_mday = 32;
  EXPECT_EQ(r.Encode(), 0u);
  EXPECT_EQ(r.seconds, 0u);
  r.tm_mday = 1;
  r.tm_mon = 2;
  EXPECT_EQ(r.Encode(), CountOf(2017, 2, 1, 23, 59, 59));
}

// The end and start of the day keep the date and the weekday and change only the time.
TEST(DateRecord, DayBoundsKeepTheDayAndItsWeekday) {
  DateRecord r;
  ASSERT_TRUE(r.SetFields(2017, 4, 4, 10, 11, 12));
  r.tm_wday = 4;
  r.SetEndOfDay();
  EXPECT_EQ(r.seconds, CountOf(2017, 4, 4, 23, 59, 59));
  EXPECT_EQ(r.TimeTextSeconds(), "23:59:59");
  EXPECT_EQ(r.tm_wday, 4);
  r.SetStartOfDay();
  EXPECT_EQ(r.seconds, CountOf(2017, 4, 4, 0, 0, 0));
  EXPECT_EQ(r.tm_wday, 4);

  // End of day would exceed the count range, so the record is left unset. The following
  // SetStartOfDay still reaches 2136-02-07 00:00:00.
  DateRecord last(4294967295u);  // 23:59:59 of the last day lies beyond the range
  last.SetEndOfDay();
  EXPECT_FALSE(last.IsSet());
  last.SetStartOfDay();
  EXPECT_EQ(last.seconds, CountOf(2136, 1, 7, 0, 0, 0));
}

// IsSet is false for count 0, so a record at the origin cannot be told apart from a cleared one.
TEST(DateRecord, IsSetAndClear) {
  DateRecord cleared(5000);
  DateRecordClear(cleared);
  EXPECT_FALSE(cleared.IsSet());
  EXPECT_EQ(cleared.tm_mday, 0);
  EXPECT_FALSE(DateRecord(0).IsSet());  // the origin's count is 0 as well
  EXPECT_TRUE(DateRecord(1).IsSet());
}

// SetValue takes a 64-bit count. It decodes counts up to 2^32-1, keeping the weekday, and refuses
// anything larger by clearing the record.
TEST(DateRecord, SetValueDecodesAndRefusesCountsBeyondThirtyTwoBits) {
  DateRecord r;
  r.tm_wday = 5;
  ASSERT_TRUE(r.SetValue(568079999));
  EXPECT_EQ(Fields(r), "2017-12-31 23:59:59");
  EXPECT_EQ(r.tm_wday, 5);  // kept
  ASSERT_TRUE(r.SetValue(4294967295u));
  EXPECT_EQ(Fields(r), "2136-02-07 06:28:15");

  for (uint64_t count : {uint64_t{4294967296u}, ~uint64_t{0}, uint64_t{0xFFFFFFFF80000000u}}) {
    SCOPED_TRACE(count);  // the last two: -1 and INT32_MIN sign-extended
    EXPECT_FALSE(r.SetValue(count));
    EXPECT_FALSE(r.IsSet());
    EXPECT_EQ(r.tm_mday, 0);
  }
  // Decode of an out-of-range count written directly gives zero fields rather than a date.
  r.seconds = ~uint64_t{0};  // written directly: decodes as a cleared date
  r.Decode();
  EXPECT_EQ(r.tm_mday, 0);
  EXPECT_EQ(r.tm_year, 0);
}

// ToTm keeps the tm conventions: year 2017 becomes 117, and May becomes month 4.
TEST(DateRecord, TimeTexts) {
  DateRecord r;
  ASSERT_TRUE(r.SetFields(2017, 4, 4, 9, 5, 7));
  EXPECT_EQ(DateRecordTimeTextSeconds(r), "09:05:07");
  EXPECT_EQ(r.TimeTextSeconds(), "09:05:07");
  EXPECT_EQ(DateRecordTimeText(r), "09:05");
  EXPECT_EQ(DateRecordDateText(r), "2017-05-04");
  const std::tm tm = r.ToTm();
  EXPECT_EQ(tm.tm_hour, 9);
  EXPECT_EQ(tm.tm_year, 117);
  EXPECT_EQ(tm.tm_mon, 4);
}

// The narrow date-time text is what the formatted print of the fields
// writes: over the range of counts (the hour a local clock skips or repeats
// is an hour like any other here), and for fields no count gives.
TEST(DateRecord, DateTimeTextIsTheFormattedPrintOfTheFields) {
  // The fixed counts include local daylight-saving hours, which must print like any others because
  // the fields come from plain arithmetic.
  std::vector<DateRecord> records;
  for (const uint32_t count :
       {0u, 59u, 86399u, 5097600u, 575260200u /* 2018-03-25 02:30 */, 594009000u /* 2018-10-28 02:30 */,
        762566399u /* 2024-02-29 23:59:59 */, 4294967295u})
    records.emplace_back(count);
  // Fixed seed, so the random counts repeat from run to run.
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) records.emplace_back(static_cast<uint32_t>(rng()));
  // A default record has year field 0, printed as 1900, and day 0.
  DateRecord cleared;  // year 1900, day 0
  records.push_back(cleared);
  // Fields no count can produce, including a six-digit year, second 123, and a negative year and
  // month, must still print exactly as snprintf writes them.
  DateRecord odd;
  odd.tm_year = 100000;
  odd.tm_sec = 123;
  records.push_back(odd);
  odd.tm_year = -3000;  // a sign before the zeros
  odd.tm_mon = -5;
  records.push_back(odd);
  for (const DateRecord& r : records) {
    SCOPED_TRACE(r.seconds);
    char text[80];
    r.DateTimeText(text);
    EXPECT_EQ(text, Fields(r));
  }
}

// The fields come from the toolkit's local date and time. The record starts set at 777, so a
// refusal shows up as IsSet going false.
TEST(DateRecord, FromDateTimeTakesTheLocalFields) {
  struct Case {
    const char* story;
    wxDateTime t;
    const char* fields;  // empty when refused
  } cases[] = {
      {"summer", wxDateTime(4, wxDateTime::May, 2017, 10, 11, 12), "2017-05-04 10:11:12"},
      {"winter", wxDateTime(31, wxDateTime::Dec, 2017, 23, 59, 59), "2017-12-31 23:59:59"},
      {"the hour repeated in autumn", wxDateTime(29, wxDateTime::Oct, 2017, 2, 30, 0), "2017-10-29 02:30:00"},
      {"before 2000", wxDateTime(31, wxDateTime::Dec, 1999, 23, 59, 59), ""},
      {"invalid", wxDateTime(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    DateRecord r(777);
    // An empty expected text marks a case that must be refused.
    const bool expected = c.fields[0] != '\0';
    EXPECT_EQ(r.FromDateTime(c.t), expected);
    if (expected) {
      EXPECT_EQ(Fields(r), c.fields);
      EXPECT_EQ(r.seconds, CountOf(c.t.GetYear(), c.t.GetMonth(), c.t.GetDay(), c.t.GetHour(),
                                   c.t.GetMinute(), c.t.GetSecond()));
    } else {
      EXPECT_FALSE(r.IsSet());
    }
  }
}

// The clock is fixed for each case and reset before the checks, so later tests read the real
// clock. Weekday, day of year and DST are copied from it.
TEST(DateRecord, NowCopiesEveryLocalFieldFromTheClock) {
  struct Case {
    wxDateTime when;
    const char* fields;
    int wday, yday, isdst;
    // A 1999 date still copies its fields but cannot be encoded, so the record stays unset.
    bool encoded;
  } cases[] = {
      {wxDateTime(4, wxDateTime::May, 2017, 10, 11, 12), "2017-05-04 10:11:12", 4, 123, 1, true},
      {wxDateTime(1, wxDateTime::Jan, 2024, 0, 0, 1), "2024-01-01 00:00:01", 1, 0, 0, true},
      {wxDateTime(31, wxDateTime::Dec, 1999, 12, 0, 0), "1999-12-31 12:00:00", 5, 364, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ClockSetFixed(c.when);
    const DateRecord r = DateRecordNow();
    ClockReset();
    EXPECT_EQ(Fields(r), c.fields);
    EXPECT_EQ(r.tm_wday, c.wday);
    EXPECT_EQ(r.tm_yday, c.yday);
    EXPECT_EQ(r.tm_isdst, c.isdst);
    EXPECT_EQ(r.IsSet(), c.encoded);
    if (c.encoded) {
      // tm_mon is passed unchanged because CountOf takes months 0-11.
      EXPECT_EQ(r.seconds, CountOf(r.tm_year + 1900, r.tm_mon, r.tm_mday, r.tm_hour, r.tm_min, r.tm_sec));
    }
  }
}

TEST(DateRecordSweep, DecodeAndEncodeAgreeWithTheCalendar) {
  std::mt19937_64 rng(20001231);
  std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFFFFu);
  for (int i = 0; i < 20000; ++i) {
    uint32_t count = any(rng);
    // Every fourth case from i=1 is moved back to midnight. For example, 100000 becomes 86400.
    if (i % 4 == 1) count -= count % 86400;          // midnight
    // Every fourth case from i=2 is moved to the day's last second. For example, 100000 plus 86399
    // - 13600 gives 172799.
    if (i % 4 == 2) count += 86399 - count % 86400;  // the day's last second
    SCOPED_TRACE(count);
    const std::tm reference = Utc(count);
    DateRecord r(count);
    // The decode must match gmtime_r, Encode must return the same count, and SetFields on the
    // reference fields must reproduce it.
    ASSERT_EQ(Fields(r), Fields(reference));
    ASSERT_EQ(r.Encode(), count);
    DateRecord again;
    ASSERT_TRUE(again.SetFields(reference.tm_year + 1900, reference.tm_mon, reference.tm_mday,
                                reference.tm_hour, reference.tm_min, reference.tm_sec));
    ASSERT_EQ(again.seconds, count);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &reference);
    ASSERT_EQ(again.TimeTextSeconds(), text);
  }
}
