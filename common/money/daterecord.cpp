// Device dates: decoding and encoding counts of seconds since 2000-01-01
// 00:00:00 by Gregorian calendar arithmetic, their text forms, and medium
// time stamps as the toolkit's date-time (see daterecord.h).
#include "daterecord.h"

#include "clock.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kSecondsPerDay = 86400;
constexpr uint64_t kMaxCount = 0xFFFFFFFFu;  // 2136-02-07 06:28:15

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInYear(int64_t year) { return IsLeapYear(year) ? 366 : 365; }

int DaysInMonth(int64_t year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 1 && IsLeapYear(year)) ? 29 : kDays[month];
}

// The count of the record's fields, or false when they are not a date from
// 2000-01-01 00:00:00 to the largest count with every field in its range.
// Computed in 64 bits and checked against the 32-bit range, so no field
// value can wrap the result.
bool CountOfFields(const DateRecord& r, uint64_t* count) {
  const int64_t year = static_cast<int64_t>(r.tm_year) + 1900;
  if (year < 2000 || year > 2136) return false;
  if (r.tm_mon < 0 || r.tm_mon > 11) return false;
  if (r.tm_mday < 1 || r.tm_mday > DaysInMonth(year, r.tm_mon)) return false;
  if (r.tm_hour < 0 || r.tm_hour > 23) return false;
  if (r.tm_min < 0 || r.tm_min > 59) return false;
  if (r.tm_sec < 0 || r.tm_sec > 59) return false;

  uint64_t days = 0;
  for (int64_t y = 2000; y < year; ++y) days += static_cast<uint64_t>(DaysInYear(y));
  for (int m = 0; m < r.tm_mon; ++m) days += static_cast<uint64_t>(DaysInMonth(year, m));
  days += static_cast<uint64_t>(r.tm_mday - 1);
  const uint64_t s = days * kSecondsPerDay + static_cast<uint64_t>(r.tm_hour) * 3600 +
                     static_cast<uint64_t>(r.tm_min) * 60 + static_cast<uint64_t>(r.tm_sec);
  if (s > kMaxCount) return false;
  *count = s;
  return true;
}

// Seconds of a calendar time relative to 1970-01-01 00:00:00 of the same
// clock (any year, proleptic Gregorian; month 0 = January).
int64_t CivilSeconds(int64_t year, int month, int day, int hour, int minute, int second) {
  const int64_t m = month + 1;
  const int64_t y = m <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

void ClearBrokenDown(DateRecord& r) {
  r.tm_sec = r.tm_min = r.tm_hour = r.tm_mday = r.tm_mon = r.tm_year = 0;
  r.tm_wday = r.tm_yday = r.tm_isdst = 0;
}

}  // namespace

DateRecord::DateRecord(uint32_t count) : seconds(count) { Decode(); }

void DateRecord::Decode() {
  if (seconds > kMaxCount) {
    tm_sec = tm_min = tm_hour = tm_mday = tm_mon = tm_year = 0;
    return;
  }
  const uint64_t r = seconds % kSecondsPerDay;
  tm_sec = static_cast<int32_t>(r % 60);
  tm_min = static_cast<int32_t>((r % 3600) / 60);
  tm_hour = static_cast<int32_t>(r / 3600);

  uint64_t d = seconds / kSecondsPerDay;  // at most 49,710 days: the loops are short
  int64_t year = 2000;
  while (d >= static_cast<uint64_t>(DaysInYear(year))) {
    d -= static_cast<uint64_t>(DaysInYear(year));
    ++year;
  }
  int month = 0;
  while (d >= static_cast<uint64_t>(DaysInMonth(year, month))) {
    d -= static_cast<uint64_t>(DaysInMonth(year, month));
    ++month;
  }
  tm_mday = static_cast<int32_t>(d + 1);
  tm_mon = month;
  tm_year = static_cast<int32_t>(year - 1900);
}

uint64_t DateRecord::Encode() {
  uint64_t count = 0;
  seconds = CountOfFields(*this, &count) ? count : 0;
  return seconds;
}

bool DateRecord::FromDateTime(const wxDateTime& t) {
  if (!t.IsValid()) {
    DateRecordClear(*this);
    return false;
  }
  const wxDateTime::Tm tm = t.GetTm(wxDateTime::Local);
  return SetFields(tm.year, tm.mon, tm.mday, tm.hour, tm.min, tm.sec);
}

bool DateRecord::SetFields(int year, int month, int day, int hour, int minute, int second) {
  ClearBrokenDown(*this);
  tm_year = static_cast<int32_t>(static_cast<int64_t>(year) - 1900);
  tm_mon = month;
  tm_mday = day;
  tm_hour = hour;
  tm_min = minute;
  tm_sec = second;
  uint64_t count = 0;
  if (year < 2000 || !CountOfFields(*this, &count)) {
    DateRecordClear(*this);
    return false;
  }
  seconds = count;
  return true;
}

bool DateRecord::SetValue(uint64_t count) {
  if (count > kMaxCount) {
    DateRecordClear(*this);
    return false;
  }
  seconds = count;
  Decode();
  return true;
}

void DateRecord::SetStartOfDay() {
  tm_hour = 0;
  tm_min = 0;
  tm_sec = 0;
  Encode();
}

void DateRecord::SetEndOfDay() {
  tm_hour = 23;
  tm_min = 59;
  tm_sec = 59;
  Encode();
}

namespace {

// Writes `value` (>= 0) as "%0<width>d" writes it, at `out`; returns the end.
template <class Char>
Char* PutPadded(Char* out, int64_t value, int width) {
  Char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// The fields joined by `separator`, each as "%0<width>d"; through the
// toolkit's format when one is negative (its sign goes before the zeros).
wxString PaddedFields(const int64_t* values, const int* widths, int count, wchar_t separator,
                      const char* format) {
  for (int i = 0; i < count; ++i) {
    if (values[i] < 0) {
      return count == 3 ? wxString::Format(format, static_cast<int>(values[0]), static_cast<int>(values[1]),
                                           static_cast<int>(values[2]))
                        : wxString::Format(format, static_cast<int>(values[0]), static_cast<int>(values[1]));
    }
  }
  wchar_t text[80];
  wchar_t* end = text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) *end++ = separator;
    end = PutPadded(end, values[i], widths[i]);
  }
  return wxString(text, static_cast<size_t>(end - text));
}

}  // namespace

// Written digit by digit: the periodic report writes these for every line
// of a daily report.
wxString DateRecord::DateText() const {
  const int64_t values[3] = {int64_t{tm_year} + 1900, int64_t{tm_mon} + 1, tm_mday};
  const int widths[3] = {4, 2, 2};
  return PaddedFields(values, widths, 3, L'-', "%04d-%02d-%02d");
}

wxString DateRecord::TimeText() const {
  const int64_t values[2] = {tm_hour, tm_min};
  const int widths[2] = {2, 2};
  return PaddedFields(values, widths, 2, L':', "%02d:%02d");
}

wxString DateRecord::TimeTextSeconds() const {
  const int64_t values[3] = {tm_hour, tm_min, tm_sec};
  const int widths[3] = {2, 2, 2};
  return PaddedFields(values, widths, 3, L':', "%02d:%02d:%02d");
}

// Narrow and NUL-terminated: the import binds one for every document it
// stores, where a formatted print costs more than the row.
void DateRecord::DateTimeText(char (&out)[80]) const {
  const int64_t values[6] = {int64_t{tm_year} + 1900, int64_t{tm_mon} + 1, tm_mday, tm_hour, tm_min, tm_sec};
  for (const int64_t value : values) {
    if (value < 0) {
      // The sign goes before the zeros.
      std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(values[0]),
                    static_cast<int>(values[1]), tm_mday, tm_hour, tm_min, tm_sec);
      return;
    }
  }
  static const char kSeparators[6] = {'\0', '-', '-', ' ', ':', ':'};
  char* end = out;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) *end++ = kSeparators[i];
    end = PutPadded(end, values[i], i == 0 ? 4 : 2);
  }
  *end = '\0';
}

std::tm DateRecord::ToTm() const {
  std::tm tm{};
  tm.tm_sec = tm_sec;
  tm.tm_min = tm_min;
  tm.tm_hour = tm_hour;
  tm.tm_mday = tm_mday;
  tm.tm_mon = tm_mon;
  tm.tm_year = tm_year;
  tm.tm_wday = tm_wday;
  tm.tm_yday = tm_yday;
  tm.tm_isdst = tm_isdst;
  return tm;
}

void DateRecordClear(DateRecord& record) { std::memset(static_cast<void*>(&record), 0, sizeof record); }

DateRecord DateRecordNow() {
  DateRecord record;
  DateRecordClear(record);
  const wxDateTime now = ClockNow();
  if (!now.IsValid()) return record;
  const time_t ticks = now.GetTicks();
  std::tm tm{};
  if (localtime_r(&ticks, &tm) == nullptr) return record;
  record.tm_sec = tm.tm_sec;
  record.tm_min = tm.tm_min;
  record.tm_hour = tm.tm_hour;
  record.tm_mday = tm.tm_mday;
  record.tm_mon = tm.tm_mon;
  record.tm_year = tm.tm_year;
  record.tm_wday = tm.tm_wday;
  record.tm_yday = tm.tm_yday;
  record.tm_isdst = tm.tm_isdst;
  record.Encode();
  return record;
}

wxString DateRecordDateText(const DateRecord& record) { return record.DateText(); }
wxString DateRecordTimeText(const DateRecord& record) { return record.TimeText(); }
wxString DateRecordTimeTextSeconds(const DateRecord& record) { return record.TimeTextSeconds(); }

wxDateTime VolumeDateTime(uint32_t count) {
  // The device's clock runs on local calendar time without daylight-saving
  // jumps: its fields come by arithmetic, and the result is the local
  // date-time that shows those fields. The toolkit builds and reads a
  // date-time up to 2038-01-19 through the C library's local time and a
  // later one through a fixed standard-time offset; where the two disagree
  // near that boundary, the date-time is moved until it shows the fields.
  const DateRecord record(count);
  const wxDateTime first(static_cast<wxDateTime::wxDateTime_t>(record.tm_mday),
                         static_cast<wxDateTime::Month>(record.tm_mon), record.tm_year + 1900,
                         static_cast<wxDateTime::wxDateTime_t>(record.tm_hour),
                         static_cast<wxDateTime::wxDateTime_t>(record.tm_min),
                         static_cast<wxDateTime::wxDateTime_t>(record.tm_sec));
  if (!first.IsValid()) return wxDefaultDateTime;
  const int64_t wanted = CivilSeconds(record.tm_year + 1900, record.tm_mon, record.tm_mday, record.tm_hour,
                                      record.tm_min, record.tm_sec);
  wxDateTime t = first;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const wxDateTime::Tm shown = t.GetTm();
    const int64_t delta =
        wanted - CivilSeconds(shown.year, shown.mon, shown.mday, shown.hour, shown.min, shown.sec);
    if (delta == 0) return t;
    t += wxTimeSpan::Seconds(wxLongLong(delta));
  }
  // No date-time shows the fields (the hour skipped when daylight-saving
  // time starts): the toolkit's own placing stands.
  return first;
}
