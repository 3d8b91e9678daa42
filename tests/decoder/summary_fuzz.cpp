// Fuzz target of the document summary reader. Each input is a stored text
// (UTF-8). Beyond the sanitizers it checks the reader's promises: a
// malformed text gives 1010 and leaves the record as it was; a text that
// reads gives a record with its seven rates, whose summary, written and read
// back, is written again equal; the written text names the record's type.
#include "documentsummary.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

// A record with every summary field set, to see that a refused text leaves
// it alone.
documentLine Preset() {
  documentLine l;
  l.type = 'E';
  l.currency = "PLN";
  l.attribute = 3;
  l.number = 77;
  l.rates = std::array<uint16_t, 7>{0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF};
  l.AllocTotals();
  l.receiptTotals->CO = 5;
  l.QU = 9;
  l.TW = -1;
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
  (void)GetSummaryRecordType(text);

  static const wxString preset = Preset().ToSummary();
  documentLine read = Preset();
  const int rc = read.FromSummary(text);
  FUZZ_CHECK(rc == 0 || rc == kSummaryMalformed);
  if (rc != 0) {
    FUZZ_CHECK(read.ToSummary() == preset);
    return 0;
  }
  FUZZ_CHECK(read.rates.has_value());

  const wxString written = read.ToSummary();
  FUZZ_CHECK(GetSummaryRecordType(written) == read.type);
  documentLine again;
  FUZZ_CHECK(again.FromSummary(written) == 0);
  FUZZ_CHECK(again.ToSummary() == written);
  return 0;
}
