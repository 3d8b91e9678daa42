// Fuzz target for the image model. Input: the device flags as a 32-bit
// big-endian word, then the image. The image is decoded as it is and once
// more framed: cut or padded to the nearest memory size (at most 1 MB) with
// the signatures written at both ends, so that mutations inside a seed image
// reach the decoders instead of failing recognition. Every accessor is
// called over its whole range and at offsets around the end of the memory.
#include "fmquorinqt.h"
#include "fuzz_support.h"
#include "vattotals.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void ReadPayloads(const FM_QuorinQT& m, int offset, PeriodTotals& sums, const VatRateHistory& history) {
  DailyTotalsRecord record;
  (void)m.ReadDailyRecord(offset, record);
  m.AccumulateImageDaily(sums, record, history);
  uint16_t rates[7];
  (void)m.ReadVatRates(offset, rates);
  int code = 0, second = 0;
  wxString text;
  (void)m.DecodeRamReset(offset, &code, &second, &text);
  (void)m.ReadCurrencyCode(offset, text);
  (void)m.ReadFiscalisationText(offset, text);
}

void Exercise(const uint8_t* data, size_t size, uint32_t flags) {
  FMBlob blob;
  blob.Resize(static_cast<int>(size));
  if (size > 0) std::memcpy(blob.data, data, size);
  FM_QuorinQT m(blob, flags);
  if (!m.IsValid()) return;

  for (int slot = -1; slot <= 5; ++slot) (void)m.GetUniqueNumber(slot);
  (void)m.GetWorkMode();
  const int count = m.GetReportCount();
  (void)m.IsReadOnly();
  (void)m.GetFiscalisationDate();

  VatRateHistory history;
  PeriodTotals sums;
  IndexEntry entry;
  int entries = 0;
  for (int i = 0; i <= FM_QuorinQT::kMaxIndexEntries; ++i) {
    const bool read = m.GetIndexEntry(i, entry);
    const int data = m.RecordData(i);
    if (!read) break;
    ++entries;
    ReadPayloads(m, entry.dataOffset, sums, history);
    if (data != entry.dataOffset) ReadPayloads(m, data, sums, history);
  }
  const int size0 = m.GetMemorySize();
  for (int offset : {-1, 0, 1, size0 - 64, size0 - 6, size0 - 3, size0 - 1, size0, size0 + 1, INT_MAX})
    ReadPayloads(m, offset, sums, history);

  for (int i = -1; i <= FM_QuorinQT::kMaxDailyReports; ++i) {
    (void)m.DailySha1Text(i);
    (void)m.DailyReportByte(i);
    int last = 0, second = 0, status = 0;
    wxString sha;
    DateRecord date;
    (void)m.GetMediumRecord(i, &last, &second, &sha, &date, &status);
    (void)m.DailyReportMarked(i);
  }
  for (int n = -1; n <= 201; ++n) (void)m.RamResetMarked(n);
  (void)m.IsLastRecordMarked(entries);
  (void)m.IsLastRecordMarked(count + 5);

  ReportTotals totals;
  m.AccumulateTotalsUpTo(totals, -1);
  BcdAmount12 counter{};
  m.GrossCounterAtCurrencyChange(entries, counter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  if (size < 4) return 0;
  const uint32_t flags = static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
                         static_cast<uint32_t>(data[2]) << 8 | data[3];
  data += 4;
  size -= 4;
  if (size > INT_MAX) return 0;
  Exercise(data, size, flags);
  // An image already recognised at its full length would only be decoded again.
  if (FM_QuorinQT::DetectMemorySize(data, static_cast<int>(size)) == static_cast<int>(size)) return 0;

  size_t framed = 256 * 1024;
  while (framed < size && framed < 1024 * 1024) framed *= 2;
  std::vector<uint8_t> image(framed, 0xFF);
  std::memcpy(image.data(), data, std::min(size, framed));
  for (int i = 0; i < 256; ++i) {
    image[i] = static_cast<uint8_t>(255 - i);
    image[framed - 256 + i] = static_cast<uint8_t>(i);
  }
  Exercise(image.data(), image.size(), flags);
  return 0;
}
