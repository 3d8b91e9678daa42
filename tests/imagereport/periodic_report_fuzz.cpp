// Fuzz target of both periodic reports through the damage check: a memory
// image (FM_QuorinQT::BuildReport) or the register's records
// (FM_Zelka::BuildReport), each reported for the input's range and for the
// whole memory by numbers and by dates.
//
// Input: byte 0 chooses (bit 0: records, else an image; bit 1: the input's
// range by dates, else by numbers; bit 2: detailed); bytes 1 and 2 are the
// first and last daily report of the range (by dates: 16 days each from
// 2016-12-31);
// bytes 3-6 the device flags (big-endian); the rest is the memory:
// - an image, cut or padded to the nearest memory size (at most 1 MB) with
//   the signatures written at both ends, as the image model's fuzz target
//   frames it;
// - records, each: kind selector (byte; the low three bits choose 1, 2, 4, 8,
//   16, 128, 256 or a kind no walk knows), date (4 bytes, seconds since
//   2000), field count (byte, at most 15), then per field a letter selector
//   (byte: B, L, N, S, V) and for B, L and V a 4-byte value, for N and S a
//   length byte and that many bytes of Windows-1250 text.
//
// The seeds (make_report_fuzz_seeds.py) hold daily reports linked to
// earlier ones, closed electronic-copy media, the read-only state, records
// of a type no memory has and a running counter that jumps.
//
// Beyond the sanitizers it checks the report's promises: a report refused
// gives no notice; a report built gives lines; the same request gives the
// same lines and notices again ("now" is fixed).
#include "clock.h"
#include "cp1250.h"
#include "fmquorinqt.h"
#include "fmzelka.h"
#include "fuzz_support.h"
#include "report_fuzz_request.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Input {
  bool records = false;
  bool byDates = false;
  bool detailed = false;
  int from = 1;
  int to = 1;
  uint32_t flags = 0;
  const uint8_t* memory = nullptr;
  size_t size = 0;
};

// The requests of one input: its own range, then the whole memory.
std::vector<ReportRequest> Requests(const Input& in) {
  return {fuzzsupport::ReportRequestOf(in.byDates, in.detailed, in.from, in.to),
          fuzzsupport::ReportRequestOf(false, true, 1, 2000),
          fuzzsupport::ReportRequestOf(true, true, 0, 255)};
}

template <typename Builder>
void Report(const Builder& builder, const ReportRequest& request) {
  wxArrayString lines;
  ReportRequest run = request;
  const wxString result = builder.BuildReport(lines, run);
  if (!result.empty()) {
    FUZZ_CHECK(run.damageNotice.empty());
    return;
  }
  FUZZ_CHECK(!lines.empty());
  wxArrayString again;
  ReportRequest second = request;
  FUZZ_CHECK(builder.BuildReport(again, second).empty());
  FUZZ_CHECK(again == lines);
  FUZZ_CHECK(second.damageNotice == run.damageNotice);
}

void ReportImage(const Input& in) {
  size_t framed = 256 * 1024;
  while (framed < in.size && framed < 1024 * 1024) framed *= 2;
  std::vector<uint8_t> image(framed, 0xFF);
  std::memcpy(image.data(), in.memory, std::min(in.size, framed));
  for (int i = 0; i < 256; ++i) {
    image[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    image[framed - 256 + static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  FMBlob blob;
  blob.Resize(static_cast<int>(image.size()));
  std::memcpy(blob.data, image.data(), image.size());
  const FM_QuorinQT model(blob, in.flags);
  if (!model.IsValid()) return;
  for (const ReportRequest& request : Requests(in)) Report(model, request);
}

void ReportRecords(const Input& in) {
  static const int kKinds[] = {1, 2, 4, 8, 16, 128, 256, 3};
  static const char kLetters[] = {'B', 'L', 'N', 'S', 'V'};
  std::vector<FMRecord> records;
  fuzzsupport::ByteReader r(in.memory, in.size);
  while (r.More() && records.size() <= 1840) {
    FMRecord record;
    record.memIdx = static_cast<int>(records.size());
    record.type = kKinds[r.Take(1) & 7];
    (void)record.date.SetValue(static_cast<uint32_t>(r.Take(4)));
    const uint64_t count = r.Take(1) & 15;
    for (uint64_t k = 0; k < count; ++k) {
      FMField field;
      field.type = kLetters[r.Take(1) % 5];
      if (field.type == 'N' || field.type == 'S') {
        const std::string text = r.Bytes(r.Take(1));
        field.svalue = Cp1250ToString(text);
      } else {
        field.ivalue = static_cast<int32_t>(r.Take(4));
      }
      record.fields.push_back(field);
    }
    records.push_back(record);
  }
  const FM_Zelka view(&records, in.flags, "ZEL 12345");
  for (const ReportRequest& request : Requests(in)) Report(view, request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  // "Now" fixed: the clock notice names the computer's time.
  static const bool fixed = [] {
    ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
    return true;
  }();
  (void)fixed;
  if (size < 7 || size > INT_MAX) return 0;
  Input in;
  in.records = (data[0] & 1) != 0;
  in.byDates = (data[0] & 2) != 0;
  in.detailed = (data[0] & 4) != 0;
  in.from = data[1];
  in.to = data[2];
  in.flags = static_cast<uint32_t>(data[3]) << 24 | static_cast<uint32_t>(data[4]) << 16 |
             static_cast<uint32_t>(data[5]) << 8 | data[6];
  in.memory = data + 7;
  in.size = size - 7;
  if (in.records)
    ReportRecords(in);
  else
    ReportImage(in);
  return 0;
}
