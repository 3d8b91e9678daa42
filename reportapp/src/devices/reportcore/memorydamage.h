// What a periodic report says of the fiscal memory it is built from, alike
// for the memory images and the register's records. One MemoryCheck walks
// the records once per report, in memory order, up to the last record the
// report reads, and gives two kinds of answer.
//
// Refusals ("Uszkodzona pamięć fiskalna: ... Raport nie może zostać
// wykonany."), for a value that is no value or a structure no device writes,
// and only where the report would print it or a figure built from it
// (memorydamage.cpp, kScopes, says which value refuses from where):
// - always: a unique number with characters a unique number cannot hold,
//   a fiscalisation text (the NIP line of every report) with a control
//   character or that does not end as its format has it;
// - a record inside a section of the report: a record of a type the
//   memory's format does not have, a daily report with no fiscalisation
//   before it (whose date the report prints as no date), an amount that is
//   no amount (a byte with a nibble above 9, a text that does not parse;
//   a gross counter only where the running totals print it), a VAT rate
//   that is no rate, a link to the record itself, to a later one or to a
//   record that is no daily report (a link word of 0xFFFF is none, and a
//   link to a daily report without a payload cannot be followed: the day
//   keeps its own figures); a payload, its own or that of the daily report
//   its figures subtract, that shares bytes with another record's or runs
//   beyond the memory (an image's: a byte belongs to one record only, so
//   one of the two data pointers is damaged);
// - a value in force at a record of a section: the VAT rates, the code of
//   the currency (characters a currency code cannot hold), and in a report
//   that prints the running totals (detailed, with an electronic copy) a
//   running gross counter that a day without a counter of its own carries
//   on, or that the start/stop layout subtracts at a currency change;
// - an earlier daily report in a report that prints the running totals:
//   its receipt and invoice gross and its link, and the rates it was added
//   up at. Such a refusal says that the same report without the running
//   totals ("Raport szczegółowy" off) can be made.
// What an earlier record holds beyond that (its counts, its cancelled
// amount, its fees, its sales period) is neither printed nor added into the
// report and stops nothing.
//
// Notices, for a rule that rests on how a device counts or keeps its clock,
// each broken by a day of the report's sections, or by an earlier day where
// it reaches what the report prints: the report is made, and the notice
// names the day, the figure, what it contradicts, and what to do (compare
// with the device's printed daily report, or its service). The rules:
// - the daily reports' numbers follow one another (an image's each next by
//   one from 1; the register's records rise, with gaps where the read left
//   damaged records out); a break before the sections that makes the
//   header's count of daily reports differ from the numbers of its days is
//   named too; so are a detailed report's RAM reset numbers;
// - no sale is made under a letter whose rate is not set (the report counts
//   it in the day's and the period's total only);
// - a daily report's payload is not every byte 0xFF (unwritten memory, or a
//   day without sales of a device that writes no counter and no link); nor
//   is that of the VAT rates in force at the range or changed inside it
//   (unwritten memory, or every rate 0,00 %);
// - no count, fee or cancelled amount is negative (the format types them as
//   signed; the report prints them so);
// - cancelled receipts go with an amount of cancelled receipts and an
//   amount with cancelled receipts (a receipt cancelled before its first
//   line is one of 0,00, which a device may write);
// - a day's sales period, where the memory keeps one, starts before it
//   ends, after the daily report before, and ends by this one (by the end
//   of its minute where its time has no seconds);
// - the running gross counter of a daily report (where the memory keeps
//   one: zero means not kept that day) is the last kept counter plus what
//   the device's counter adds up of the daily reports since then (their
//   receipt gross, and their invoice gross, their fees, both or neither:
//   the days whose records tell these apart decide which), or after a RAM
//   reset or a currency change that since the reset or change alone (the
//   counter started again from zero); the first kept counter, which has no
//   base in the memory, is not below the least it may add up since the
//   memory's start or its last reset or change. A report that prints the
//   running totals checks it over the days before its sections too: their
//   sales are in the totals;
// - dates follow the order of time: a daily report is not dated before the
//   daily report or a record before it, nor a record before the daily
//   report before it (a clock set back after a daily report breaks them).
//   By dates, where that leaves daily reports dated in the range out of it
//   or takes ones dated outside it in, the notice says so and that a report
//   by numbers is exact (the report by dates walks the memory's order).
// A device that counts its counter otherwise (with invoices its daily
// record cannot hold, converted at a currency change) or sets its clock back
// gives these notices with a sound memory; so may a damaged one. A rule
// broken again by further days of the report is named once, with the
// further days listed after it; the paragraphs go in the memory's order of
// their first days. Unknown record types before the sections or just after
// them are named too, as a record the report passes over.
//
// A record dated after the time the report is made is no damage: the
// computer's clock is not the memory's. The latest such record among those
// the report's sections read gives the clock notice; where a later record
// goes back to a date not after that time, it says that the device's date
// was wrong, not the computer's clock.
//
// A changed byte that still reads as a valid value in its place and agrees
// with every rule above (a count of receipts, an amount of a memory that
// keeps no counter, a NIP digit, a date moved within its neighbours) is not
// damage any check can see.
#pragma once

#include "bcd.h"
#include "daterecord.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

// How far a device's clock may run ahead of the computer's before a record
// dated after the report's time is named: time zones and the clock
// corrections the devices allow stay within a day.
constexpr uint64_t kDeviceClockLeadSeconds = 24 * 3600;

// The link word of a daily report that links to no record: an unwritten
// word reads so.
constexpr int kNoLinkWord = 0xFFFF;

// Whether every byte of `bytes` is packed BCD: no nibble above 9.
bool IsPackedBcd(const uint8_t* bytes, size_t length);

// Whether every byte of `amount` is 0x00: for packed BCD the same as
// BcdIsZero12, in a few instructions (the check reads every amount of every
// daily report; one that is no packed BCD makes its day damaged).
inline bool IsZeroBytes(const BcdAmount12& amount) {
  uint64_t head;
  uint32_t tail;
  std::memcpy(&head, amount.data(), sizeof head);
  std::memcpy(&tail, amount.data() + sizeof head, sizeof tail);
  return (head | tail) == 0;
}

// Whether a stored VAT rate is one: unused (0xFFFF), exempt (0xEEEE) or a
// percentage in two packed-BCD bytes.
bool IsVatRateCode(uint16_t rate);

// Whether `text` is a unique number as the devices give them: 1 to 31
// characters, each a letter (A-Z, a-z or a Polish letter), a digit, a
// blank or a dot ("ABC1234567", "ZEL 1000001", "ABC.XY").
bool IsUniqueNumberText(const wxString& text);

// Whether `code` is a currency code as the devices write them: letters (A-Z,
// a-z or Polish letters), digits, blanks and dots, or none.
bool IsCurrencyCodeText(const wxString& code);

// Whether `text` holds no control character (C0, DEL, C1).
bool HasNoControlCharacters(const wxString& text);

// What to do about damage a report names but prints around (a record it
// passes over, a digest or RAM reset that fails its check): read the memory
// again, then ask the device's service.
wxString ReadAgainAdvice();

// The memory's unique number holds characters no unique number can: said
// where a report is refused and where a loaded image is.
wxString DamagedUniqueNumberText(bool refused);

// One record of a memory as the check sees it.
struct CheckedRecord {
  enum class Kind { kOther, kDaily, kVatRates, kFiscalisation };
  Kind kind = Kind::kOther;
  DateRecord date;           // only its seconds are read
  int number = 0;            // kDaily, a RAM reset: its number
  bool numberStored = true;  // kDaily, a RAM reset: `number` is stored, not counted (its sequence is checked)
  // kDaily: amounts that are no amount, by where the report carries them:
  // a gross or invoice gross of a letter, its own or the linked report's
  // (the running totals); the gross counter; any other (cancelled amount,
  // fees: the day's block and the section's sums only).
  bool salesDamaged = false;
  bool counterDamaged = false;
  bool otherDamaged = false;
  bool erased =
      false;  // kDaily, kVatRates: its payload reads as unwritten memory (an image's; see the rules above)
  wxString amountText;        // kDaily, damaged: the amount as stored, where amounts are stored as text
  bool ratesDamaged = false;  // kVatRates: a rate is no rate
  wxString text;              // kFiscalisation: its text (the NIP line of the report)
  bool textEnded = true;      // kFiscalisation: the text ends as the format has it (a zero byte in an image)
  bool unknownType = false;   // kOther: a record type the memory's format does not have
  int type = 0;               // unknownType: the type as stored
  bool restartsCounter = false;  // kOther: a RAM reset or a currency change (see the counter rule above)
  bool ramReset = false;         // kOther: a RAM reset, numbered `number` when numberStored
  bool currencyChange = false;   // kOther: a currency change
  bool codeDamaged = false;      // currencyChange: its code is no text (IsCurrencyCodeText)
  // kDaily, kVatRates, kFiscalisation, a currency change: its payload, or
  // that of the daily report whose sales its figures subtract (record
  // `misplacedRecord`), shares bytes with the payload of record
  // `misplacedWith` or (the two equal) runs beyond the memory (an image's:
  // FM_QuorinQT::MisplacedPayload). -1: neither.
  int misplacedRecord = -1;
  int misplacedWith = -1;

  // kDaily: the day's figures as the report reads them; `figures` false for
  // a daily report whose figures the report does not read (no payload, too
  // few fields), whose other members are then not looked at. Amounts as the
  // report prints them: a stored 16-digit amount is never negative, one of
  // 12 digits (cancelled amount, fees) is when its top digit is 5 to 9.
  bool figures = false;
  uint8_t lettersSold = 0;     // bit k: a non-zero receipt, invoice or fee gross at letter A + k
  BcdAmount12 receiptSales{};  // receipt gross of every letter (a register's: all its sales)
  BcdAmount12 invoiceSales{};  // invoice gross of every letter
  BcdAmount12 fees{};          // fees of every letter and the fee amount
  BcdAmount12 grossCounter{};  // the running gross counter; zero: not kept that day
  // Counts and amounts the report prints, zero where it prints none.
  int receiptCount = 0;
  int cancelledCount = 0;         // cancelled receipts
  BcdAmount12 cancelledAmount{};  // their amount
  int invoiceCount = 0;
  int valuationCount = 0;
  int cancelledParkingCount = 0;
  BcdAmount12 feeByRate[7] = {};
  BcdAmount12 feeAmount{};
  uint32_t saleStart = 0;  // the sales period (seconds since 2000); 0: none kept
  uint32_t saleEnd = 0;
  int link = 0;  // the index entry whose sales the day's figures subtract (an image's); 0: none
  // `link` is the record itself, a later one or a record that is no daily
  // report (one without a payload is none to follow: the figures are the
  // day's own).
  bool linkBroken = false;
  // kVatRates: the rates A-G from here on; `ratesRead` false when the
  // record sets none (no payload, too few fields).
  bool ratesRead = false;
  uint16_t rates[7] = {};
};

// Fills `record` (a fresh CheckedRecord) from record i of a memory; false
// past its last record. With `figures` false only the kind, the date and a
// daily report's number are looked at (and need be filled). Called for
// i = 0, 1, 2, ... in this order, each i once per reading; a range by dates
// reads the records' dates once more, from record 0.
using CheckedRecordReader = std::function<bool(int i, CheckedRecord& record, bool figures)>;

// What the report prints besides the records, and what it asks for.
struct MemoryFacts {
  wxString uniqueNumber;  // as the report's footer prints it
  // Daily-report numbers each one above the one before (a memory image's
  // index holds every daily report); false: they only rise (the register's
  // records leave out the ones it answered as damaged).
  bool numbersConsecutive = true;
  // A range by dates, from `rangeFrom` to `rangeEnd` (seconds since 2000):
  // where the daily reports' dates are out of order, the sections may leave
  // out daily reports dated inside it or take ones dated outside it.
  bool byDates = false;
  uint64_t rangeFrom = 0;
  uint64_t rangeEnd = 0;
  // The report prints the records of its sections (detailed): the daily
  // blocks and the RAM resets with their numbers.
  bool detailed = false;
  // The report prints the running totals in its daily blocks (detailed,
  // with an electronic copy): every earlier daily report's sales enter them.
  bool runningTotalsPrinted = false;
  // The daily blocks subtract the gross counter kept at the last currency
  // change before the section (the start/stop layout).
  bool counterBaseAtCurrency = false;
  // The computer's time when the report is made; cleared: no clock notice.
  DateRecord now;
};

// The check of one report run (see the top of this file).
//
// Section (first, last) is called before each section of the run is
// written, with increasing bounds; it reads the records not yet read up to
// `last` and answers the first refusal among them, empty when none.
// Notices, after the last section, reads the records just after it and
// answers the notices of the whole run, each its own paragraph. A run
// without a section answers NoDataNotice instead: by dates, why daily
// reports dated in the range are in no section; empty otherwise.
class MemoryCheck {
 public:
  MemoryCheck(CheckedRecordReader read, MemoryFacts facts);
  ~MemoryCheck();
  MemoryCheck(const MemoryCheck&) = delete;
  MemoryCheck& operator=(const MemoryCheck&) = delete;

  [[nodiscard]] wxString Section(int first, int last);
  wxString Notices();
  wxString NoDataNotice();

 private:
  class Walk;
  std::unique_ptr<Walk> walk_;
};
