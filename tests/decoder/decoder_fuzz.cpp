// Fuzz target of the record stream decoder. Each input is a daily-report
// file; it is decoded whole under device codes of every summary layout (and
// one without), then, for the first code, each document again by its byte
// range, each bitmap reference followed with the stop-after-graphic rule,
// each bitmap turned into pixels and the documents copied. Beyond the
// sanitizers it checks the decoder's own promises: only documented result
// codes, documents inside the input, records inside their document, bitmap
// byte counts that match their size, and a range decode that finds the same
// document.
#include "filedecoder.h"
#include "fuzz_support.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

bool Documented(int rc) {
  return rc == 0 || rc == kDecodeBadRecord || (rc >= 2001 && rc <= 2090) || rc == 2107 || rc == 2108;
}

void CheckDocuments(const std::vector<decodedDocument>& docs, size_t size) {
  for (const decodedDocument& d : docs) {
    FUZZ_CHECK(d.start >= 0 && d.length >= 0 && uint64_t(d.start + d.length) <= size);
    for (const documentLine& l : d.lines) {
      FUZZ_CHECK(l.offset >= d.start && (l.offset < d.start + d.length || d.length == 0));
      if (l.type == kRecBitmap)
        FUZZ_CHECK(l.bitmapBytes.size() == (size_t(l.bitmapWidth) + 7) / 8 * l.bitmapHeight);
      if (l.type == kRecSummary) FUZZ_CHECK(l.receiptTotals && l.invoiceTotals && l.thirdTotals);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  static const bool quiet = [] {
    wxLog::EnableLogging(false);  // the item look-back's warning
    return true;
  }();
  (void)quiet;

  static const int kCodes[] = {-1, 1, 3, 4, 12, 15, 22, 27};
  for (int code : kCodes) {
    documentFileDecoder whole;
    whole.keepTextLines = true;
    const int rc = whole.DecodeBuffer(data, size, -1, -1, code, 0);
    FUZZ_CHECK(Documented(rc));
    CheckDocuments(whole.documents, size);
    if (code != -1) continue;

    const std::vector<decodedDocument> copy = whole.documents;
    size_t ranges = 0, refs = 0;
    for (const decodedDocument& d : copy) {
      if (rc == 0 && ranges++ < 8) {
        documentFileDecoder one;
        one.keepTextLines = true;
        FUZZ_CHECK(one.DecodeBuffer(data, size, d.start, d.length, code, 0) == 0);
        FUZZ_CHECK(one.documents.size() == 1 && one.documents[0].start == d.start &&
                   one.documents[0].length == d.length && one.documents[0].lines.size() == d.lines.size());
      }
      for (const documentLine& l : d.lines) {
        if (l.type == kRecBitmap) {
          documentImage img;
          FUZZ_CHECK(l.ToImage(img, 1.0) && img.rgb.size() == size_t(img.width) * img.height * 3);
        }
        if (l.type == kRecBitmapRef && refs++ < 4) {
          documentFileDecoder fetch;
          const int frc = fetch.DecodeBuffer(data, size, l.refOffset, -1, code, 1);
          FUZZ_CHECK(Documented(frc) || frc == kDecodeBadOffset);
          CheckDocuments(fetch.documents, size);
        }
      }
    }
  }
  return 0;
}
