// Shared pieces of the image periodic report: the texts of amounts and
// counts, the record-type tests of the walks, the reading of payloads that
// tells an absent payload from a present one, the replay of the cumulative
// totals that the start/stop layout's daily blocks read, and the entry point
// through which the memory-image devices build their report.
//
// Absent payloads (pointer 0xFFFF, or bytes outside the memory): a daily
// report, VAT-rate or currency record without one is passed over by every
// walk of the report as if it were not in the index, except that a daily
// report still takes its position among the daily reports (so the numbers
// of a range agree with the report count); a RAM reset without one prints
// like one whose check byte fails (code 0, second word 0, empty status).
#pragma once

#include "bcd.h"
#include "fmblob.h"
#include "fmquorinqt.h"
#include "memorydamage.h"
#include "reportrecords.h"
#include "reportrequest.h"
#include "reporttotals.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace imagereport {

constexpr int kWidth = 40;

// The texts the driver returns.
wxString NoDataText();       // "Brak danych w podanym okresie."
wxString NoVatRecordText();  // the text of a missing VAT-rate record

// Two decimals with the process-wide separator (the driver sets ",").
wxString Amount(const BcdAmount12& amount);
wxString Amount(const BcdAmount6& amount);
// "%d".
wxString Count(int64_t value);
// "A" + letter.
wxChar LetterOf(int k);
// UTF-8 text of a literal (wxString::FromUTF8, without its converter).
wxString U8(const char* text);
// U8 of a literal whose every "%c" is replaced by `first`, then `second`, in
// turn (a "%c" beyond them stays as it is); the same as wxString::Format of
// the converted literal with those characters. The callers' formats hold
// no other conversion.
wxString U8WithLetters(const char* format, wxChar first, wxChar second = 0);
// "HH:MM" of a date: the first five characters of the time with seconds.
wxString Time5(const DateRecord& date);

// The detailed flag of a request (bit 0 of `detailed`).
inline bool IsDetailed(const ReportRequest& request) { return (request.detailed & 1) != 0; }

// A daily report's payload read with ReadDailyRecord into `record` (zeroed
// first). False only when the payload itself is absent; a link that cannot
// be followed leaves the record's own amounts and counts as present.
bool ReadDailyPayload(const FM_QuorinQT& image, int offset, DailyTotalsRecord& record);

// Code, second word and status of a RAM reset; 0, 0 and empty text when the
// payload is absent or fails its check byte.
void ReadRamReset(const FM_QuorinQT& image, int offset, int& code, int& second, wxString& status);

// The upper-cased currency code of a payload; false when absent.
bool ReadCurrency(const FM_QuorinQT& image, int offset, wxString& code);

// Entry i is a daily report with a payload, as every layout walk sees it.
bool IsPrintedDaily(const FM_QuorinQT& image, int storedType, int dataOffset);

// The index entries of `image` as MemoryCheck (memorydamage.h) reads them:
// a daily report's figures as the report reads them (its sales less those
// of the daily report it links to), its amounts (its own and the linked
// report's sales) checked for packed BCD, its link for a daily report
// before it with a payload; a VAT-rate record's rates; the fiscalisation
// text; RAM resets and currency changes; stored types the format does not
// have. `image` must outlive the reader.
CheckedRecordReader CheckedRecords(const FM_QuorinQT& image);

// What MemoryCheck needs of `image` and `request` besides the records: the
// unique number (last slot), a range by dates, and whether the report
// prints the running totals and subtracts the counter at a currency change.
MemoryFacts CheckFacts(const FM_QuorinQT& image, const ReportRequest& request);

// The numbers of the daily reports among entries first..last whose SHA-1
// entry fails its check, for a device with an electronic copy (without
// FLAG_NO_EJ): the report prints an empty line for each such digest.
std::vector<int> FailedDigests(const FM_QuorinQT& image, int first, int last);
// The notice that names them; empty for none.
wxString FailedDigestsNotice(const std::vector<int>& numbers);

// The RAM resets with a payload whose check byte fails among the entries
// a section prints with its daily reports (from after the daily report
// before entry `first` up to entry `last`): the layouts print each with code
// 0 and no status.
std::vector<IndexEntry> FailedRamResets(const FM_QuorinQT& image, int first, int last);
// The notice that names them by number and date; empty for none.
wxString FailedRamResetsNotice(const std::vector<IndexEntry>& resets);

}  // namespace imagereport

// The cumulative totals replayed from entry 0 (daily reports and VAT-rate
// records, as FM_QuorinQT::AccumulateTotalsUpTo does), kept between calls so
// that a walk over increasing indexes replays every entry once. Asking for
// an index below the last one starts again from entry 0.
class TotalsReplay {
 public:
  TotalsReplay(const FM_QuorinQT& image, bool freeIsZero);
  // The totals after entries 0..last (or up to the first entry that cannot
  // be read).
  const ReportTotals& UpTo(int last);

 private:
  void Restart();
  const FM_QuorinQT& image_;
  bool freeIsZero_;
  ReportTotals totals_;
  int next_ = 0;        // next entry to replay
  bool ended_ = false;  // an entry could not be read
};

// BaseDevice::BuildReport of the memory-image devices: the header text goes
// into request.deviceHeader, an image model over `image` and the catalogue
// flags builds the report; on success `lines` are replaced by the report and
// the result is 0; otherwise `errorText` takes the builder's message, `lines`
// stay as they were and the result is -9.
[[nodiscard]] int BuildImageDeviceReport(const FMBlob& image, uint32_t catalogFlags,
                                         const wxString& headerText, wxArrayString& lines,
                                         ReportRequest& request, wxString& errorText);
