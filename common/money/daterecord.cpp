// Device dates (see daterecord.h).
#include "daterecord.h"

#include <cstring>

DateRecord::DateRecord(uint32_t count) : seconds(count) { Decode(); }
void DateRecord::Decode() {}
uint64_t DateRecord::Encode() { return seconds; }
bool DateRecord::FromDateTime(const wxDateTime&) { return false; }
bool DateRecord::SetFields(int, int, int, int, int, int) { return false; }
bool DateRecord::SetValue(uint64_t) { return false; }
void DateRecord::SetStartOfDay() {}
void DateRecord::SetEndOfDay() {}
wxString DateRecord::DateText() const { return wxString(); }
wxString DateRecord::TimeText() const { return wxString(); }
wxString DateRecord::TimeTextSeconds() const { return wxString(); }
std::tm DateRecord::ToTm() const { return std::tm(); }
void DateRecordClear(DateRecord& record) { std::memset(static_cast<void*>(&record), 0, sizeof record); }
DateRecord DateRecordNow() { return DateRecord(); }
wxString DateRecordDateText(const DateRecord& record) { return record.DateText(); }
wxString DateRecordTimeText(const DateRecord& record) { return record.TimeText(); }
wxString DateRecordTimeTextSeconds(const DateRecord& record) { return record.TimeTextSeconds(); }
wxDateTime VolumeDateTime(uint32_t) { return wxDefaultDateTime; }
