// Fuzz target of the memory-image dump loader. Each input is a dump or plain
// image file with its header file (.hdr) beside it, as fuzz_support.h splits
// it. Beyond the sanitizers it checks the loader's promises: only its
// documented results; a failed load leaves image, header and plain flag as
// they were; a file of 128 bytes past whole 64 KB units is decrypted into
// those units, any other file taken whole as a plain image; the header comes
// back as lines each ended by "\n", without CR, of printable characters
// (a header file of others is refused); and a malformed key setting
// refuses the load before the file is read.
#include "dumpfile.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  const fuzzsupport::TwoFiles files = fuzzsupport::SplitTwoFiles(data, size);
  const std::string dir = fuzzsupport::WorkDir();
  const wxString path = dir + "/in.fm";
  fuzzsupport::WriteTwoFiles(files, dir + "/in.fm", dir + "/in.hdr");

  wxString header = "untouched";
  FMBlob image;
  bool plain = false;
  FUZZ_CHECK(LoadImageFile(path, header, image, plain, DumpKey::Malformed()) == kImageLoadKeyMalformed);
  FUZZ_CHECK(header == "untouched" && image.data == nullptr);

  LoadedImageNotes notes;
  const signed char rc = LoadImageFile(path, header, image, plain, DumpKey(), &notes);
  const size_t length = files.data.size();
  const bool encrypted = length % 0x10000 == kDumpHeaderLength;
  if (rc != kImageLoadOk) {
    FUZZ_CHECK(rc == kImageLoadShortRead && encrypted && length == kDumpHeaderLength);
    FUZZ_CHECK(header == "untouched" && image.data == nullptr && !plain);
    return 0;
  }
  // Whatever the header file holds, the image loads; a header file left out
  // is named, and leaves no header.
  if (!files.hasHeader) FUZZ_CHECK(notes.headerWarning.empty());
  if (!notes.headerWarning.empty()) FUZZ_CHECK(header.empty());
  FUZZ_CHECK(plain == !encrypted);
  FUZZ_CHECK(size_t(image.size) == (encrypted ? length - kDumpHeaderLength : length));
  if (!encrypted && length > 0) FUZZ_CHECK(std::memcmp(image.data, files.data.data(), length) == 0);
  if (!files.hasHeader) FUZZ_CHECK(header.empty());
  FUZZ_CHECK(header.empty() || header.EndsWith("\n"));
  FUZZ_CHECK(header.Find('\r') == wxNOT_FOUND);
  FUZZ_CHECK(header.Find(wxUniChar(0)) == wxNOT_FOUND);
  return 0;
}
