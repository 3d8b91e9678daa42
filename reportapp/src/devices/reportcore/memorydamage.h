// Damage in a fiscal memory that a periodic report would print, looked for
// alike in the memory images and in the register's records before a report
// section is written. What the memories let one check:
// - the identity the report prints: the unique number must be one (letters,
//   digits, blanks and dots), the fiscalisation text (the NIP line) must
//   hold no control character and end as its format has it;
// - the records: a record of a type the memory's format does not have;
// - the figures: an amount that is no amount (a byte with a nibble above 9
//   reads as 00, a text that does not parse as 0,00), a VAT rate that is no
//   rate;
// - the dates, which a fiscal memory writes in the order of time: a daily
//   report dated earlier than a record before it (the fiscalisation
//   included), a record dated earlier than the daily report before it, a
//   daily report with no fiscalisation before it (whose date the report
//   would print as no date).
// A record dated after the time the report is made is no damage: the
// computer's clock is not the memory's (ClockBehindNotice).
// A changed byte that still reads as a valid figure, text or date in its
// place (an amount of other digits, a date moved within its neighbours) is
// not damage any check can see.
#pragma once

#include "daterecord.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// How far a device's clock may run ahead of the computer's before a record
// dated after the report's time is named (ClockBehindNotice): time zones
// and the clock corrections the devices allow stay within a day.
constexpr uint64_t kDeviceClockLeadSeconds = 24 * 3600;

// Whether every byte of `bytes` is packed BCD: no nibble above 9.
bool IsPackedBcd(const uint8_t* bytes, size_t length);

// Whether a stored VAT rate is one: unused (0xFFFF), exempt (0xEEEE) or a
// percentage in two packed-BCD bytes.
bool IsVatRateCode(uint16_t rate);

// Whether `text` is a unique number as the devices give them: 1 to 31
// characters, each a letter (A-Z, a-z or a Polish letter), a digit, a
// blank or a dot ("ABC1234567", "ZEL 1000001", "ABC.XY").
bool IsUniqueNumberText(const wxString& text);

// Whether `text` holds no control character (C0, DEL, C1).
bool HasNoControlCharacters(const wxString& text);

// One record of a memory as the check sees it.
struct CheckedRecord {
  enum class Kind { kOther, kDaily, kVatRates, kFiscalisation };
  Kind kind = Kind::kOther;
  DateRecord date;
  int number = 0;            // kDaily: the daily report's number
  bool damaged = false;      // kDaily: an amount is no amount; kVatRates: a rate is no rate
  wxString amountText;       // kDaily, damaged: the amount as stored, where amounts are stored as text
  wxString text;             // kFiscalisation: its text (the NIP line of the report)
  bool textEnded = true;     // kFiscalisation: the text ends as the format has it (a zero byte in an image)
  bool unknownType = false;  // kOther: a record type the memory's format does not have
  int type = 0;              // unknownType: the type as stored
};

// Fills `record` (a fresh CheckedRecord) from record i of a memory; false
// past its last record. Called for i = 0, 1, 2, ... in this order, each i
// once.
using CheckedRecordReader = std::function<bool(int i, CheckedRecord& record)>;

// What the report prints besides the records.
struct MemoryFacts {
  wxString uniqueNumber;  // as the report's footer prints it
};

// Among records 0..last (every record a section reads, its replay from
// record 0 included), with the order of dates and the record types also
// checked over the records up to the next daily reports after `last`, two
// for a range by dates and one by numbers (a date jumped far ahead ends a
// section by dates early, and only the report after it shows the jump; a
// daily report whose type was damaged ends the range before it): the first
// damage of those above, the unique number first. Empty when none is found, else the message for the user
// naming the damaged record by its number and date (for dates out of order
// both records, as either date may be the damaged one), ending "Raport nie
// może zostać wykonany."
wxString MemoryDamageText(const CheckedRecordReader& read, int last, bool byDates, const MemoryFacts& facts);

// Among records 0..last, the latest-dated record dated more than
// kDeviceClockLeadSeconds after `now` (the computer's time when the report is
// made): the notice that names it and the computer's time, for the user to
// check the computer's clock (the report's date comes from it). Empty when
// there is none, or when `now` is a cleared record.
wxString ClockBehindNotice(const CheckedRecordReader& read, int last, const DateRecord& now);
