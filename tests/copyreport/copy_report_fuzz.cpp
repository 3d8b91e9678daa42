// Fuzz target of the periodic report from the electronic copy
// (BuildPeriodicCopyReport) over a reports list as the archive gives it:
// rows of the kinds its reports database holds (a daily report, a VAT-rate
// change, a RAM reset, a currency change), with any number, date, stored
// summary and printed text, any choice of rows, the register's volumes and
// its device code (the layout). The archive's own rows reach it in
// archive_fuzz; here it runs without a database between, many times faster.
//
// Input: [0] bit 0: the question, when asked, is answered Yes; bit 1: the
// volumes cannot be read (1017); [1] the device code; [2] k, then k bytes:
// the chosen rows; then v (mod 4) volumes, each: number (2 bytes), first
// and last daily report (4 bytes each), state (byte, mod 3), first date (4
// bytes, seconds since 2000); then rows to the end, each: kind (byte, mod
// 4: daily report, VAT-rate change, RAM reset, currency change), number (4
// bytes), date (4 bytes, seconds since 2000), the stored summary and the
// printed text, each a length (2 bytes) and that many bytes of UTF-8.
// Integers are big-endian. The seed script writes the reports lists and
// volumes of archives the import made from generated media
// (make_archive_seeds.py).
//
// Beyond the sanitizers it checks the command's promises: a report built
// has lines and a title, one not built has none; no line carries a printer
// control pair; the same run gives the same result again ("now" is fixed).
#include "clock.h"
#include "daterecord.h"
#include "fuzz_support.h"
#include "periodiccopy.h"

#include <wx/datetime.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A length (2 bytes) and that many bytes of UTF-8.
wxString Text(fuzzsupport::ByteReader& r) {
  const std::string bytes = r.Bytes(r.Take(2));
  return wxString::FromUTF8(bytes.data(), bytes.size());
}

struct Input {
  bool yes = false;
  bool volumesFail = false;
  int deviceCode = 0;
  std::vector<int> selected;
  std::vector<NKEStorageVolDesc> volumes;
  CopyReportRows rows;
};

// The reports database's kinds: doctype and subdoctype.
const int kKinds[4][2] = {{3, 0}, {0, 1}, {0, 2}, {0, 3}};

Input Read(const uint8_t* data, size_t size) {
  Input in;
  fuzzsupport::ByteReader r(data, size);
  const uint64_t flags = r.Take(1);
  in.yes = (flags & 1) != 0;
  in.volumesFail = (flags & 2) != 0;
  in.deviceCode = static_cast<int>(r.Take(1));
  for (uint64_t k = r.Take(1); k > 0; --k) in.selected.push_back(static_cast<int>(r.Take(1)));
  for (uint64_t v = r.Take(1) % 4; v > 0; --v) {
    NKEStorageVolDesc volume;
    volume.uniqnum = "ABC1234567";
    volume.volumeid = static_cast<int>(r.Take(2));
    volume.numfrom = static_cast<int32_t>(r.Take(4));
    volume.numto = static_cast<int32_t>(r.Take(4));
    volume.isclosed = static_cast<int>(r.Take(1) % 3);
    volume.iscached = 1;
    volume.datefrom = VolumeDateTime(static_cast<uint32_t>(r.Take(4)));
    volume.dateto = volume.datefrom;
    volume.flags = in.deviceCode;
    in.volumes.push_back(volume);
  }
  while (r.More()) {
    NKEStorageDocDesc row;
    const uint64_t kind = r.Take(1) % 4;
    row.id = static_cast<int>(in.rows.size()) + 1;
    row.volumeid = in.volumes.empty() ? 1 : in.volumes.front().volumeid;
    row.doctype = kKinds[kind][0];
    row.subdoctype = kKinds[kind][1];
    row.docnumber = static_cast<int32_t>(r.Take(4));
    row.data = VolumeDateTime(static_cast<uint32_t>(r.Take(4)));
    row.filename = "ABC1234567\\0001.day";
    row.recdata = Text(r);
    row.rectxt = Text(r);
    in.rows.push_back(row);
  }
  return in;
}

PeriodicCopyResult Build(const Input& in) {
  const CopyReportVolumeSource volumes = [&in](const wxString&, std::vector<NKEStorageVolDesc>* out) {
    if (in.volumesFail) return 1017;
    out->insert(out->end(), in.volumes.begin(), in.volumes.end());
    return 0;
  };
  const CopyReportQuestion ask = [&in](const wxString&, const wxString&) { return in.yes; };
  return BuildPeriodicCopyReport(in.rows, in.selected, "ABC1234567", in.deviceCode, ask, volumes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  static const bool fixed = [] {
    ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
    return true;
  }();
  (void)fixed;
  const Input in = Read(data, size);
  const PeriodicCopyResult result = Build(in);
  if (result.built) {
    FUZZ_CHECK(!result.lines.empty());
    FUZZ_CHECK(!result.title.empty());
  } else {
    FUZZ_CHECK(result.lines.empty());
  }
  for (const wxString& line : result.lines) FUZZ_CHECK(line.Find(wxUniChar(0x1B)) == wxNOT_FOUND);

  const PeriodicCopyResult again = Build(in);
  FUZZ_CHECK(again.built == result.built);
  FUZZ_CHECK(again.lines == result.lines);
  FUZZ_CHECK(again.complete == result.complete);
  FUZZ_CHECK(again.messages.size() == result.messages.size());
  for (size_t i = 0; i < again.messages.size() && i < result.messages.size(); ++i)
    FUZZ_CHECK(again.messages[i].text == result.messages[i].text);
  return 0;
}
