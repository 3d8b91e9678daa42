// Fuzz target of the record-file loader of the record-reading device. Each
// input is a record file (.fm) with its header file (.hdr) beside it, as
// fuzz_support.h splits it. Beyond the sanitizers it checks the loader's
// promises: only its documented results; a failed load leaves the object as
// it was; a loaded file holds at most one record per memory index range,
// sorted by index, each index and date in range; and a loaded file saved and
// loaded again gives the same unique number and records, its header taken
// without a warning.
#include "devicefiles.h"
#include "devzelka.h"
#include "fuzz_support.h"
#include "uniquenumber.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

DeviceDesc ZelkaEntry() {
  DeviceDesc d;
  d.devName = "Zelka";
  d.connection = "RS232";
  d.className = "DevZelka";
  d.protocolType = PROTO_CASH;
  return d;
}

// File mode: no maker library is bound.
class FileZelka : public DevZelka {
 public:
  FileZelka() : DevZelka(ZelkaEntry(), 1) {}
  using DevZelka::headerText;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  const fuzzsupport::TwoFiles files = fuzzsupport::SplitTwoFiles(data, size);
  const std::string dir = fuzzsupport::WorkDir();
  fuzzsupport::WriteTwoFiles(files, dir + "/in.fm", dir + "/in.hdr");

  FileZelka device;
  device.headerText = "untouched";
  const signed char rc = device.Load(dir + "/in.fm");
  FUZZ_CHECK(rc == 0 || rc == kLoadNotRecordFile || rc == kLoadDamagedClassName);
  if (rc != 0) {
    FUZZ_CHECK(device.GetRecords().empty() && device.GetUniqueNumber().empty());
    FUZZ_CHECK(device.headerText == "untouched");
    FUZZ_CHECK(!device.GetErrorText().empty());
    return 0;
  }
  const std::vector<FMRecord>& records = device.GetRecords();
  FUZZ_CHECK(records.size() <= size_t(kZelkaLastRecordIndex) + 1);
  for (size_t i = 0; i < records.size(); ++i) {
    FUZZ_CHECK(records[i].memIdx >= 0 && records[i].memIdx <= kZelkaLastRecordIndex);
    FUZZ_CHECK(records[i].date.seconds <= 0xFFFFFFFFull);
    if (i > 0) FUZZ_CHECK(records[i - 1].memIdx <= records[i].memIdx);
  }
  FUZZ_CHECK(device.headerText.empty() || device.headerText.EndsWith("\n"));

  if (!IsSafeUniqueNumber(device.GetUniqueNumber())) return 0;
  FUZZ_CHECK(device.Save(dir, true) == 0);
  FileZelka again;
  FUZZ_CHECK(again.Load(dir + "/" + device.GetUniqueNumber() + ".fm") == 0);
  FUZZ_CHECK(again.GetUniqueNumber() == device.GetUniqueNumber());
  FUZZ_CHECK(again.GetRecords() == records);
  // The header it saved loads again without a word.
  FUZZ_CHECK(again.GetLoadWarning().empty());
  return 0;
}
