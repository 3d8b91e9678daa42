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
//   would print as no date);
// - the figures of the daily reports against each other, as every memory
//   writes them (RAM resets, VAT-rate and currency changes included):
//   a daily report's number follows the one before it (in an image each
//   next by one; in the register's records they rise, with gaps where the
//   read left damaged records out); a daily report of an image links to
//   an earlier daily report or to none; no sale is made under a letter
//   whose rate is not set; the running gross counter of a daily report
//   (where the memory keeps one: zero means not kept that day) is the last
//   kept counter plus the receipt and invoice gross of the daily reports
//   since then, this one included (fees are not in it), or, after a RAM
//   reset or a currency change, that gross since the reset or change alone
//   (the counter run on, as the report's subtraction of its value at a
//   currency change has it, or started again from zero; the first kept
//   counter has no base in the memory); a day has cancelled receipts
//   exactly when it has an amount of cancelled receipts;
//   and a day's sales period, where the memory keeps one, lies after the
//   daily report before and ends by this one.
// A record dated after the time the report is made is no damage: the
// computer's clock is not the memory's (ClockBehindNotice).
// A changed byte that still reads as a valid figure, text or date in its
// place and agrees with every rule above (an amount digit of a memory that
// keeps no counter, a count of receipts, a NIP digit, a date moved within
// its neighbours) is not damage any check can see.
#pragma once

#include "bcd.h"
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
  bool numberStored = true;  // kDaily: `number` is stored, not counted (its sequence is checked)
  bool damaged = false;      // kDaily: an amount is no amount; kVatRates: a rate is no rate
  wxString amountText;       // kDaily, damaged: the amount as stored, where amounts are stored as text
  wxString text;             // kFiscalisation: its text (the NIP line of the report)
  bool textEnded = true;     // kFiscalisation: the text ends as the format has it (a zero byte in an image)
  bool unknownType = false;  // kOther: a record type the memory's format does not have
  int type = 0;              // unknownType: the type as stored
  bool restartsCounter = false;  // kOther: a RAM reset or a currency change (see the counter rule above)

  // kDaily: the day's figures as the report reads them; `figures` false for
  // a daily report whose figures the report does not read (no payload, too
  // few fields), whose other members are then not looked at.
  bool figures = false;
  uint8_t lettersSold = 0;        // bit k: a non-zero receipt, invoice or fee gross at letter A + k
  BcdAmount12 sales{};            // receipt and invoice gross of every letter
  BcdAmount12 grossCounter{};     // the running gross counter; zero: not kept that day
  int cancelledCount = 0;         // cancelled receipts
  BcdAmount12 cancelledAmount{};  // their amount
  uint32_t saleStart = 0;         // the sales period (seconds since 2000); 0: none kept
  uint32_t saleEnd = 0;
  int link = 0;             // the index entry whose sales the day's figures subtract (an image's); 0: none
  bool linkBroken = false;  // `link` is no earlier daily report with figures
  // kVatRates: the rates A-G from here on; `ratesRead` false when the
  // record sets none (no payload, too few fields).
  bool ratesRead = false;
  uint16_t rates[7] = {};
};

// Fills `record` (a fresh CheckedRecord) from record i of a memory; false
// past its last record. Called for i = 0, 1, 2, ... in this order, each i
// once.
using CheckedRecordReader = std::function<bool(int i, CheckedRecord& record)>;

// What the report prints besides the records.
struct MemoryFacts {
  wxString uniqueNumber;  // as the report's footer prints it
  // Daily-report numbers each one above the one before (a memory image's
  // index holds every daily report); false: they only rise (the register's
  // records leave out the ones it answered as damaged).
  bool numbersConsecutive = true;
};

// Among records 0..last (every record a section reads, its replay from
// record 0 included), with the order of dates and the record types also
// checked over the records up to the next daily reports after `last`, two
// for a range by dates and one by numbers (a date jumped far ahead ends a
// section by dates early, and only the report after it shows the jump; a
// daily report whose type was damaged ends the range before it): the first
// damage of those above, the unique number first. Empty when none is found, else the message for the user
// naming the damaged record by its number and date (for dates out of order,
// numbers out of sequence and a counter that disagrees with the sales, both
// records, as either may be the damaged one) and the figure, ending "Raport
// nie może zostać wykonany."
wxString MemoryDamageText(const CheckedRecordReader& read, int last, bool byDates, const MemoryFacts& facts);

// Among records 0..last, the latest-dated record dated more than
// kDeviceClockLeadSeconds after `now` (the computer's time when the report is
// made): the notice that names it and the computer's time, for the user to
// check the computer's clock (the report's date comes from it). Empty when
// there is none, or when `now` is a cleared record.
wxString ClockBehindNotice(const CheckedRecordReader& read, int last, const DateRecord& now);
