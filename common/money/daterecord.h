// Device dates: the fiscal devices count time as whole seconds since
// 2000-01-01 00:00:00 of their own clock.
//
// DateRecord is a plain broken-down date and time computed from such a count
// by calendar arithmetic alone (no time zone, no daylight-saving time), and
// back. Its first nine fields are those of the C library's broken-down time
// in order and meaning; ToTm() hands them over as one. VolumeDateTime turns a
// medium time stamp into the toolkit's date-time for the archive's lists.
//
// Counts are unsigned 32-bit: the dates 2000-01-01 00:00:00 to 2136-02-07
// 06:28:15. Encoding refuses every other date and every field outside its
// calendar range; a refused date has the count 0, as has "no date".
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <ctime>

struct DateRecord {
  int32_t tm_sec = 0;    // 0 to 59
  int32_t tm_min = 0;    // 0 to 59
  int32_t tm_hour = 0;   // 0 to 23
  int32_t tm_mday = 0;   // 1 to 31 (0 in a cleared record)
  int32_t tm_mon = 0;    // 0 (January) to 11
  int32_t tm_year = 0;   // years since 1900 (100 for 2000)
  int32_t tm_wday = 0;   // only DateRecordNow fills it
  int32_t tm_yday = 0;   // only DateRecordNow fills it
  int32_t tm_isdst = 0;  // only DateRecordNow fills it
  uint64_t seconds = 0;  // seconds since 2000-01-01 00:00:00; 0 = no date

  // A cleared record: every field 0, no date.
  DateRecord() = default;
  // Stores the count and decodes it.
  explicit DateRecord(uint32_t count);

  // Recomputes the six date and time fields from `seconds`. A count above
  // 0xFFFFFFFF (which SetValue never stores) decodes as a cleared record.
  void Decode();

  // Recomputes `seconds` from the fields and returns it: the count of the
  // date, or 0 (stored too) when the fields are not a date from 2000-01-01
  // 00:00:00 to 2136-02-07 06:28:15 with month 0 to 11, day 1 to the month's
  // length, hour 0 to 23, minute and second 0 to 59. The day of the week and
  // of the year are not looked at or recomputed.
  uint64_t Encode();

  // Fields from the local broken-down time of `t`, then Encode. false (record
  // cleared) for an invalid date-time or one that does not encode.
  [[nodiscard]] bool FromDateTime(const wxDateTime& t);

  // year (e.g. 2017), month 0 = January, day 1..31, hour, minute, second:
  // the nine fields cleared, these set, then Encode. false (record cleared)
  // when the fields do not encode.
  [[nodiscard]] bool SetFields(int year, int month, int day, int hour, int minute, int second);

  // Stores the count and decodes it. false (record cleared) for a count
  // above 0xFFFFFFFF, for example a negative count sign-extended from 32 bits.
  [[nodiscard]] bool SetValue(uint64_t count);

  // True when the count is not 0 (false for 2000-01-01 00:00:00 as well).
  bool IsSet() const { return seconds != 0; }

  // 00:00:00 or 23:59:59 of the record's day, then Encode.
  void SetStartOfDay();
  void SetEndOfDay();

  // "%04d-%02d-%02d" of year + 1900, month + 1, day.
  wxString DateText() const;
  // "%02d:%02d" of hour and minute.
  wxString TimeText() const;
  // "%02d:%02d:%02d" of hour, minute and second.
  wxString TimeTextSeconds() const;

  // "%04d-%02d-%02d %02d:%02d:%02d" of year + 1900, month + 1, day, hour,
  // minute and second, NUL-terminated in `out` (room for every int value).
  void DateTimeText(char (&out)[80]) const;

  // The nine broken-down fields as the C library's broken-down time.
  std::tm ToTm() const;
};

// Every byte of the record zero (count 0, no date).
void DateRecordClear(DateRecord& record);

// The record of the current local time (platform clock, settable in tests),
// all nine broken-down fields copied, then encoded.
DateRecord DateRecordNow();

wxString DateRecordDateText(const DateRecord& record);
wxString DateRecordTimeText(const DateRecord& record);
wxString DateRecordTimeTextSeconds(const DateRecord& record);

// A medium time stamp as the toolkit's (local) date-time whose calendar
// fields are 2000-01-01 00:00:00 plus `count` seconds, on any machine and in
// any time zone. A time that the local clock skips (the hour lost when
// daylight-saving time starts) cannot be shown: it comes out as the toolkit
// places it, one hour later with the C library here. wxDefaultDateTime when
// the toolkit cannot form the date-time.
wxDateTime VolumeDateTime(uint32_t count);
