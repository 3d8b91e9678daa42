// Read-only view over a raw fiscal-memory image (FM_QuorinQT): recognises the
// memory size by the signature at both ends, keeps a private copy of that
// many bytes and decodes the record index and the typed payloads on demand.
// Nothing is ever written to the image and nothing is cached between calls.
//
// Image layout (offsets from the start, every integer big-endian):
//   0              256     signature 255, 254, ..., 0
//   256            5 x 32  unique-number slots: zero-ended 8-bit text; first
//                          byte 0 = empty slot, 0xFF = unwritten, ends the list
//   512            4       record base (with FLAG_FM_START_1MEG 0x100000 above
//                          the image offset it stands for)
//   758            10      work-mode pairs (value, ~value) x 5
//   768            10 each record index, entries 0..4275 (offset < 43519):
//                          [0..3] date (s since 2000) [4..5] number
//                          [6..7] data pointer in units, 0xFFFF = no payload
//                          [8] stored type [9] spare; date 0xFFFFFFFF ends it
//   base + p x u   varies  payloads; u = 8 with FLAG_FM_1MEG or
//                          FLAG_FM_512K_2015, else 4. Daily-report and VAT
//                          payloads are stored bitwise inverted (the link
//                          index of a daily report excepted).
//   S              26 each daily SHA-1 entries (0x60000 / 1 MB: 0xE0000)
//   T              1831    daily-report bytes (0x6C000 / 0xEC000)
//   M              30 each medium records (0x6D000 / 0xED000)
//   B              2030    markers: 200 RAM resets, then 1830 daily reports;
//                          0xFF = not written
//   size - 256     256     signature 0, 1, ..., 255
//
// Every byte is read through one bounds-checked accessor: a position that
// lies outside the memory (a damaged pointer, a fixed area beyond a smaller
// memory) is "no such data", never a read beyond the copy. Payload readers
// take an image offset; an offset of 0 or less (RecordData's and
// ReadIndexEntry's "no payload") is no payload.
#pragma once

#include "bcd.h"
#include "daterecord.h"
#include "fmblob.h"
#include "reportrecords.h"
#include "reporttotals.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

struct VatRateHistory;
struct ReportRequest;
namespace uwt {
class ReportTextBuffer;
}
class TotalsReplay;

// Work modes 3 and 8 print tickets; 0 and 5 are the standard modes.
bool IsTicketWorkMode(int mode);
bool IsStandardWorkMode(int mode);

class FM_QuorinQT {
 public:
  // Logical record types that callers ask for.
  enum LogicalType {
    kDailyReport = 1,
    kFiscalisation = 2,
    kRamReset = 3,
    kAfterRamReset = 4,
    kVatRates = 5,
    kReadOnly = 6,
    kCurrency = 8,
  };

  static constexpr int kMaxDailyReports = 1831;  // SHA-1, byte and medium tables
  static constexpr int kMaxIndexEntries = 4276;

  // Takes a private copy of the recognised memory; the blob is not kept.
  // With FLAG_MULTIMODE the flags are adjusted for the stored work mode: a
  // mode other than 1 clears FLAG_APTEKA and FLAG_APTEKA_EXT; a mode other
  // than 0, 5, 3 and 8 sets FLAG_NO_FV_PRN.
  FM_QuorinQT(const FMBlob& image, uint32_t flags);
  FM_QuorinQT(const FM_QuorinQT&) = delete;
  FM_QuorinQT& operator=(const FM_QuorinQT&) = delete;
  virtual ~FM_QuorinQT();

  // Recognised, and the record base lies inside the memory.
  bool IsValid() const { return valid; }
  uint32_t GetFlags() const { return flags; }
  int GetMemorySize() const { return memorySize; }
  uint32_t GetRecordBase() const { return recordBase; }

  // Largest of 4 MB, 2 MB, 1 MB, 512 KB, 256 KB (not above the image size)
  // whose first 256 bytes are 255..0 and last 256 bytes 0..255; -1 when none.
  static int DetectMemorySize(const FMBlob& image);
  static int DetectMemorySize(const uint8_t* data, int size);

  // Slot 0..4: that slot's text; any other value: the last non-empty slot
  // before the first unwritten one. A text longer than two characters loses
  // its first two.
  wxString GetUniqueNumber(int slot) const;
  // First byte of the last of the leading pairs whose second byte is the
  // complement of the first; 0 when the first pair already fails.
  int GetWorkMode() const;

  // Stored index byte of a logical type, -1 when the type does not exist
  // under FLAG_ID_SET2 (logical 4 and 7).
  int StoredRecordType(int logicalType) const;

  // False for an entry beyond the index area, one that lies outside the
  // image, or an unwritten one (date 0xFFFFFFFF). dataOffset is -1 when the
  // entry has no payload. Outputs may be null.
  bool ReadIndexEntry(int i, DateRecord* date, int* number, int* dataOffset, int* storedType) const;
  // ReadIndexEntry with the date as its count of seconds, not decoded.
  bool ReadIndexEntrySeconds(int i, uint32_t* seconds, int* number, int* dataOffset, int* storedType) const;
  // ReadIndexEntry into `entry` (index = i, valid = the result).
  bool GetIndexEntry(int i, IndexEntry& entry) const;
  // Payload offset of entry i without the index-area bound; 0 when none.
  int RecordData(int i) const;

  // The readers below return false for an absent payload (offset 0 or less,
  // or bytes outside the memory) and leave their outputs as they were,
  // except DecodeDailyRecord/ReadDailyRecord, which zero the record first.
  // Seven inverted words, letters A-G.
  bool ReadVatRates(int offset, uint16_t rates[7]) const;
  // 6 bytes: code(2) second(2) check part(1) check(1) = (b0+..+b4-19) mod 256.
  // False, nothing set, on a failed check. Outputs may be null.
  bool DecodeRamReset(int offset, int* code, int* second, wxString* status) const;
  // Up to three 8-bit characters, ended early by a zero byte.
  bool ReadCurrencyCode(int offset, wxString& code) const;
  // Up to 31 8-bit characters, ended by a zero byte (the fiscalisation text).
  bool ReadFiscalisationText(int offset, wxString& text) const;
  // Whether a zero byte ends the fiscalisation text at `offset` within its
  // 32 bytes, as the format has it (false for an absent payload).
  bool FiscalisationTextEnded(int offset) const;
  // Whether `storedType` is the stored byte of a record type (logical 0 to
  // 8 under the flags' type set).
  bool IsKnownStoredType(int storedType) const;
  // Decodes the daily-report payload of the layout variant that `flags`
  // selects; fields the variant does not store are zero.
  bool DecodeDailyRecord(int offset, DailyTotalsRecord& record) const;
  // Whether every byte of the daily-report payload at `offset` is 0xFF, as
  // unwritten memory reads (it decodes as a day of zeros with a link word of
  // 0xFFFF); false for an absent payload.
  bool DailyPayloadErased(int offset) const;
  // The same for the VAT-rate payload at `offset` (it reads as seven rates
  // of 0,00 %).
  bool VatRatesErased(int offset) const;
  // A link that can be followed: `link` (a daily report's link word, not 0)
  // names an index entry that can be read and has a daily-report payload,
  // decoded into `linked`. The report and its check follow links by it
  // alone.
  bool FollowLink(uint16_t link, DailyTotalsRecord& linked) const;
  // DecodeDailyRecord, then subtracts the sales and invoice sales of the
  // linked daily report. False (the record keeping its own values) when the
  // link cannot be followed (FollowLink).
  bool ReadDailyRecord(int offset, DailyTotalsRecord& record) const;
  // The day's own sales and invoice sales: `record`'s less `linked`'s.
  static void SubtractLinkedSales(DailyTotalsRecord& record, const DailyTotalsRecord& linked);

  // i = 0..1830: 40 upper-case hex digits of report i+1's digest; empty on a
  // failed check byte or an absent table.
  wxString DailySha1Text(int i) const;
  // Byte i of the daily-report table; 0 outside 0..1830 or an absent table.
  int DailyReportByte(int i) const;
  // Medium record i = 0..1830; false on a failed check byte or an absent
  // table. Each output may be null.
  bool GetMediumRecord(int i, int* lastReport, int* second, wxString* sha1Hex, DateRecord* date,
                       int* status) const;
  // The number and stored type of index entries 0, 1, ... up to the first
  // that ReadIndexEntry cannot read; read at the first call and kept.
  struct IndexKey {
    int number;
    int storedType;
  };
  const std::vector<IndexKey>& IndexKeys() const;
  // The second words of the medium records 0, 1, ... up to the first that
  // GetMediumRecord cannot read; read at the first call and kept (the image
  // does not change).
  const std::vector<int>& MediumSeconds() const;
  // Whether entry i's payload shares bytes with another's. The payloads
  // that a reader reads (daily reports, the fiscalisation text up to its
  // zero byte, RAM resets, VAT rates, currency changes) are held to lying
  // apart and inside the memory; entries without a payload and of types
  // whose payload no reader reads are passed over. -1: it does, or entry i
  // has no such payload; i: it runs beyond the memory; else an entry whose
  // payload shares bytes with it. Worked out for the whole index at the
  // first call and kept (the image does not change).
  int MisplacedPayload(int i) const;
  // Whether any entry's MisplacedPayload is not -1.
  bool AnyMisplacedPayload() const;
  // Markers (0xFF = not written). Numbers beyond the table count as marked;
  // an absent table (or a number below 1) as not written.
  bool RamResetMarked(int number) const;
  bool DailyReportMarked(int number) const;
  // The marker of the last daily report or RAM reset among entries
  // count-1 down to 0; false when there is none.
  bool IsLastRecordMarked(int count) const;

  DateRecord GetFiscalisationDate() const;
  int GetReportCount() const;
  bool IsReadOnly() const;

  // Adds one daily report to the section sums at the rates history.current.
  void AccumulateImageDaily(PeriodTotals& totals, const DailyTotalsRecord& record,
                            const VatRateHistory& history) const;
  // Replays daily reports and VAT-rate records from entry 0 into `totals`,
  // stopping after entry `last` when it is 0 or more.
  void AccumulateTotalsUpTo(ReportTotals& totals, int last) const;
  // The last non-zero gross counter before the last currency record among
  // entries 0..count-1; `out` unchanged when there is none.
  void GrossCounterAtCurrencyChange(int count, BcdAmount12& out) const;

  // ---- Periodic report (library devices_imagereport) ----------------------
  //
  // BuildReport turns a request (numbers or dates, detailed or summary) into
  // report lines appended to `lines`: one complete report per section, a
  // section ending at the end of the range or at a currency change. Empty
  // result on success; else the message for the user ("Brak danych w
  // podanym okresie." when no section held a daily report, a message naming
  // the damaged record when the memory a section reads is damaged, and the
  // lines are then not to be used). By dates the
  // caller's from/to are widened to whole days; by numbers after a currency
  // change the caller's fromNumber moves past it; title is copied back.
  wxString BuildReport(wxArrayString& lines, ReportRequest& request) const;
  // Fixes the next section in the working copy `section` (bounds, dates,
  // numbers, rate record, currency) and replays everything before it into
  // section.totals. 0, or -1 with `error` set when no VAT-rate record is in
  // force at the section start.
  [[nodiscard]] int NextSection(ReportRequest& request, ReportRequest& section, wxString& error) const;
  // One section in the standard layout / the start/stop layout; 0 always.
  int WriteSection(wxArrayString& lines, ReportRequest& request, wxString& error) const;
  int WriteSectionStartStop(wxArrayString& lines, ReportRequest& request, wxString& error) const;
  // The block of one daily report in the standard layout.
  void WriteBodyB(wxArrayString& lines, const ReportRequest& request, const DailyTotalsRecord& record,
                  wxArrayString resetLines, const IndexEntry& entry, const VatRateHistory& history) const;
  // The block of one daily report in the start/stop layout. `replay` keeps
  // the totals replayed from entry 0 between the blocks of one section (the
  // same totals as AccumulateTotalsUpTo, built once instead of per block);
  // null replays from entry 0 for this block alone.
  void WriteBodyA(uwt::ReportTextBuffer& buffer, const ReportRequest& request,
                  const DailyTotalsRecord& record, const uwt::ReportTextBuffer& resets,
                  const IndexEntry& entry, const VatRateHistory& history, int& blockCounter, int resetCount,
                  const BcdAmount12& counterBase, TotalsReplay* replay = nullptr) const;

 private:
  // The one accessor for image bytes: a pointer to `length` bytes at
  // `offset`, or null when any of them lies outside the memory.
  const uint8_t* Bytes(int64_t offset, int64_t length) const;
  int Unit() const;
  int Sha1Area() const;
  int DailyByteArea() const;
  int MediumArea() const;
  int MarkerArea() const;
  bool MarkerWritten(int64_t offset) const;
  // Stored type of entry i when it can be read, else -1.
  int EntryType(int i) const;
  // Whether the `length` bytes at `offset` are there and all 0xFF.
  bool PayloadErased(int offset, int length) const;
  // The bytes of the fiscalisation payload at `offset`: the text and its
  // zero byte; its first byte alone when the text does not end within its
  // 32 bytes (the text's own damage, which the report names) or the memory
  // ends first.
  int64_t FiscalPayloadLength(int offset) const;
  // Fills misplaced_ (MisplacedPayload) for the whole index.
  void FindMisplacedPayloads() const;

  bool valid = false;
  uint8_t* image = nullptr;
  int memorySize = 0;
  uint32_t recordBase = 0;
  uint32_t flags = 0;
  mutable bool indexKeysRead_ = false;
  mutable std::vector<IndexKey> indexKeys_;
  mutable bool mediumSecondsRead_ = false;
  mutable std::vector<int> mediumSeconds_;
  mutable bool misplacedRead_ = false;
  mutable std::vector<int> misplaced_;  // MisplacedPayload of entries 0, 1, ...
  mutable bool anyMisplaced_ = false;
};
