// FM_Zelka: the read-only view over the fiscal-memory records of the
// record-reading device, and the periodic report built from them.
//
// Record kinds (FMRecord::type) and the fields read (field n counted from 0;
// "integer" is FMField::ivalue, "text" FMField::svalue):
//   1   daily report: 0 report number; 1 receipts; 2 cancelled receipts;
//       3-9 gross sales of letters A-G as digit texts in hundredths ("12345"
//       is 123,45); 10 amount of the cancelled receipts (digits); 11 goods-
//       database changes (non-zero = changed); 12 cancelled parking tickets
//       (only with FLAG_KWITY_PARKING and more than 12 fields)
//   2   VAT rates: 0 record number; 1-7 rate codes of A-G (low 16 bits)
//   4   RAM reset: 0 reset number; 1 reset code; 2 second code word
//   8   marks the RAM reset before it (printed with a star)
//   16  currency: its first 'S' field names the currency from here on
//   128 fiscalisation: date; 0 text printed centred in the report header
//   256 transition to the read-only state: date
// Every other kind is passed over.
//
// The view does not own the records; the device constructs one on the stack
// for each query and each report run. A report run is cut into sections at
// every currency record; each section is a complete report, header to
// footer, and its ReportTotals is rebuilt by replaying the memory from
// record 0 up to the section start.
#pragma once

#include "fmrecord.h"
#include "memorydamage.h"
#include "reportrecords.h"
#include "reportrequest.h"
#include "vattotals.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <utility>
#include <vector>

// Record kinds.
constexpr int kZelkaDaily = 1;
constexpr int kZelkaVatRates = 2;
constexpr int kZelkaRamReset = 4;
constexpr int kZelkaResetMark = 8;
constexpr int kZelkaCurrency = 16;
constexpr int kZelkaFiscalisation = 128;
constexpr int kZelkaReadOnly = 256;

// "Brak danych w podanym okresie."
wxString ZelkaNoDataText();
// "Błąd pamięci fiskalnej, brak rekordu stawek VAT"
wxString ZelkaNoVatRecordText();

// A digit text in hundredths as an amount text: padded on the left with '0'
// to at least three characters, "," before the last two ("5" -> "0,05").
wxString AmountFromDigits(const wxString& digits);

class FM_Zelka {
 public:
  // records: the device's records (not owned, must outlive the view).
  FM_Zelka(const std::vector<FMRecord>* records, uint32_t flags, const wxString& uniqueNumber);
  virtual ~FM_Zelka();

  FM_Zelka(const FM_Zelka&) = delete;
  FM_Zelka& operator=(const FM_Zelka&) = delete;

  bool valid;

  // ---- Queries of the device --------------------------------------------
  int GetReportCount() const;               // records of kind 1
  DateRecord GetFiscalisationDate() const;  // first kind 128; cleared when none
  bool IsReadOnly() const;                  // a record of kind 256 exists
  wxString GetUniqueNumber(int) const { return uniqueNumber; }
  uint32_t GetFlags() const { return flags; }

  // ---- Record readers -----------------------------------------------------
  // false when i is outside the records. Otherwise kind, date and index = i;
  // number = integer of field 0 for kinds 1, 2 and 4 with at least one field
  // (unchanged when the record has none), 0 for every other kind.
  bool ReadIndexEntry(int i, DateRecord& date, int& number, int& index, int& kind) const;
  // The same as an IndexEntry: valid = the result, index, date, number,
  // dataOffset = i, storedType = the kind.
  IndexEntry EntryAt(int i) const;
  // false, daily unchanged, when record i is missing or has fewer than 12
  // fields. Otherwise every field of `daily` that the record does not supply
  // is set to 0 and the others are read (amounts through AmountFromDigits;
  // a text that is no amount reads as 0, which the report refuses first:
  // MemoryCheck); linkIndex is the index of the nearest earlier daily
  // report, 0xFFFF when none.
  bool ReadDailyRecord(int i, DailyTotalsRecord& daily) const;
  // false, rates unchanged, when record i has fewer than 8 fields.
  bool ReadVatRates(int i, uint16_t rates[7]) const;
  // false, nothing changed, when record i has fewer than 3 fields. Appends
  // "P" to status when code has bit 0x800 and is not 0xFFFF, then "W" when
  // code or second is non-zero, else "Z".
  bool DecodeRamReset(int i, int& code, int& second, wxString& status) const;
  // The text of the first 'S' field of record i; false, out unchanged, when
  // there is none.
  bool GetFirstText(int i, wxString& out) const;

  // ---- Report --------------------------------------------------------------
  // Finds the next section of a report run (request: the caller's request,
  // section: the working copy with a fresh, empty section.totals). 0, or -1
  // with `error` set to ZelkaNoVatRecordText() when no VAT-rate record
  // precedes the section. By numbers, a currency record inside the range
  // advances request.fromNumber.
  [[nodiscard]] int NextSection(ReportRequest& request, ReportRequest& section, wxString& error) const;

  // Appends one complete report per section of the requested range to
  // `lines` (marker lines removed) and sets request.title. Empty on success,
  // else the text to show; sections written before a failing walk stay,
  // except after damage (MemoryCheck), whose text comes at once and
  // whose lines are not to be used.
  // Sets the process-wide decimal separator to ','.
  wxString BuildReport(wxArrayString& lines, ReportRequest& request) const;

  void WriteSection(wxArrayString& lines, ReportRequest& section, wxString& error) const;
  void WriteHeader(wxArrayString& lines, ReportRequest& section) const;
  void WriteFooter(wxArrayString& lines, const ReportRequest& section) const;
  void AccumulateRecordDaily(PeriodTotals& sums, const DailyTotalsRecord& day,
                             const VatRateHistory& history) const;

  // The detailed report's block of one daily report (see zelkacounters.cpp).
  void WriteCounters(wxArrayString& lines, const ReportRequest& request, const DailyTotalsRecord& day,
                     wxArrayString ramResetLines, const IndexEntry& entry,
                     const VatRateHistory& history) const;
  // One RAM reset: "ZEROWANIE RAM " + ("*" or " ") + status : date; number :
  // time; a separator. request, code and second are not printed.
  void WriteRamResets(wxArrayString& lines, const ReportRequest& request, int code, int second, bool starred,
                      const IndexEntry& entry, const wxString& status) const;

  // The RAM reset at index j is starred when, among the next 1999 records,
  // the first of kind 8, 4 or 1 is of kind 8.
  bool IsResetStarred(int j) const;

  // The records as MemoryCheck (memorydamage.h) reads them: a daily report
  // of twelve fields or more with its figures, and an amount text that is
  // no amount (read as 0,00 otherwise) named with that text; a VAT-rate
  // record with a rate that is no rate; the fiscalisation text (field 0 of
  // the first fiscalisation record); RAM resets and currency records. The
  // view must outlive the reader.
  CheckedRecordReader CheckedRecords() const;
  // What MemoryCheck needs besides the records: the unique number, a range
  // by dates, and whether the report prints the running totals (detailed,
  // without FLAG_NO_EJ). The register keeps no gross counter.
  MemoryFacts CheckFacts(const ReportRequest& request) const;

  // The daily reports a section holds (records sectionFirst..sectionLast up
  // to a currency record): the numbers of the first and the last (field 0;
  // a record without it counts by its position), -1 when none, and the
  // numbers missing before each of them (after the daily report before it,
  // or from 1), as ranges first..last. Reports answered as damaged by the
  // register leave such gaps.
  struct SectionNumbers {
    int first = -1;
    int last = -1;
    std::vector<std::pair<int, int>> missing;
  };
  SectionNumbers NumbersOfSection(const ReportRequest& section) const;

 private:
  int RecordCount() const { return static_cast<int>(records->size()); }
  const FMRecord* RecordAt(int i) const;
  // The RAM reset at index i laid out as a block of its own.
  wxArrayString RamResetBlock(const ReportRequest& request, int i) const;

  // The steps of WriteSection (zelkareport.cpp). The records from
  // sectionFirst to sectionLast, up to a currency record: daily reports
  // (with their block when detailed), VAT-rate changes (`rates` follows
  // them), RAM resets.
  void WriteSectionRecords(wxArrayString& lines, ReportRequest& section, uint16_t rates[7],
                           PeriodTotals& sums, VatRateHistory& history) const;
  void WriteSectionDaily(wxArrayString& lines, ReportRequest& section, int i, PeriodTotals& sums,
                         const VatRateHistory& history) const;
  // The detailed block of the daily report at i, with the RAM resets just
  // before it; their count.
  int WriteDailyBlock(wxArrayString& lines, const ReportRequest& section, int i, const DailyTotalsRecord& day,
                      const VatRateHistory& history) const;
  // The blocks of the RAM resets between the daily report at i and the one
  // before it, earliest first; `resets` counts them.
  wxArrayString RamResetsBefore(const ReportRequest& section, int i, int& resets) const;
  void WriteVatRateChange(wxArrayString& lines, ReportRequest& section, int i, uint16_t rates[7],
                          VatRateHistory& history) const;
  // A RAM reset is printed where it stands only when no later daily report
  // or currency record falls within the range (ResetListedLater); otherwise
  // it goes with that daily report.
  void WriteSectionRamReset(wxArrayString& lines, const ReportRequest& section, int i,
                            PeriodTotals& sums) const;
  bool ResetListedLater(int i, const DateRecord& to) const;
  // Net sales and VAT per letter, exempt sales, the two grand totals.
  void WriteTaxTotals(wxArrayString& lines, const PeriodTotals& sums, const VatRateHistory& history) const;
  // Currency, counters and media lines, the RAM reset limit, a separator.
  void WriteSectionCounts(wxArrayString& lines, const ReportRequest& section, const PeriodTotals& sums) const;
  // The moment the memory became read-only, when it did.
  void WriteReadOnlyMoment(wxArrayString& lines) const;

  const std::vector<FMRecord>* records;
  wxString uniqueNumber;
  uint32_t flags;
};
