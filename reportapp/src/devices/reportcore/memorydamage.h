// Damage in a fiscal memory that a periodic report would print as figures,
// looked for alike in the memory images and in the register's records
// before a report section is written: an amount that is no amount (a byte
// with a nibble above 9 reads as 00, a text that does not parse as 0,00), a
// VAT rate that is no rate, and a daily report dated earlier than the one
// before it (every count in these memories is a date, so a date that goes
// backwards is the date that is no date).
#pragma once

#include "daterecord.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// Whether every byte of `bytes` is packed BCD: no nibble above 9.
bool IsPackedBcd(const uint8_t* bytes, size_t length);

// Whether a stored VAT rate is one: unused (0xFFFF), exempt (0xEEEE) or a
// percentage in two packed-BCD bytes.
bool IsVatRateCode(uint16_t rate);

// One record of a memory as the check sees it.
struct CheckedRecord {
  enum class Kind { kOther, kDaily, kVatRates };
  Kind kind = Kind::kOther;
  DateRecord date;
  int number = 0;        // kDaily: the daily report's number
  bool damaged = false;  // kDaily: an amount is no amount; kVatRates: a rate is no rate
  wxString amountText;   // kDaily, damaged: the amount as stored, where amounts are stored as text
};

// Fills `record` (a fresh CheckedRecord) from record i of a memory; false
// past its last record. Called for i = 0, 1, 2, ... in this order, each i
// once.
using CheckedRecordReader = std::function<bool(int i, CheckedRecord& record)>;

// Among records 0..last (every record a section reads, its replay from
// record 0 included), a damaged daily report or VAT-rate record, or a daily
// report dated earlier than the daily report before it; the order of dates
// also over the next daily reports after `last`, two for a range by dates
// and one by numbers (a date jumped far ahead ends a section by dates early,
// and only the report after it shows the jump). Empty when none is found,
// else the message for the user naming the first damaged record by its
// number and date (for dates out of order both daily reports, as either
// date may be the damaged one), ending "Raport nie może zostać wykonany."
wxString MemoryDamageText(const CheckedRecordReader& read, int last, bool byDates);
