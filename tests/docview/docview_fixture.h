// Test media of the document view and the documents report.
//
// ShopArchive: the generated medium of media/shop.json (two day files: a
// receipt with a logo, a QR and an Aztec code, an invoice with PDF417 and
// Data Matrix, a receipt with the same logo and a Code 128, a daily report
// with printer styles, and a receipt of the next day with a logo of its
// own), imported into a fresh archive, its documents listed as the
// "Dokumenty" page lists them, and the generator's manifest.
//
// StreamMedium: a medium directory holding day files written byte by byte
// (StreamBuilder), for the small cases, each signed as the device signs it
// (openssl with the build's first medium test key) for the register ABC.
#pragma once

#include "documentpage.h"
#include "import_fixture.h"
#include "nkestorage_records.h"
#include "stream_builder.h"
#include "test_support.h"

#include <rapidjson/document.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace docviewtest {

// ESC and a character: a printer control pair.
std::string Esc(char code);
wxString WxEsc(char code);

// `text` repeated `count` times.
std::string Repeat(const std::string& text, size_t count);

// A page's paragraph of `text` (UTF-8) filled to `width` characters (or
// with one blank after a text that fills it), "&", "<", ">" escaped, every
// blank as "&nbsp;"; `style` the declarations of its style attribute.
std::string P(const std::string& style, const std::string& text, size_t width);

// What lies between a page's fixed head and tail (UTF-8).
std::string Body(const DocumentPage& page);

struct ShopArchive {
  importtest::Archive archive;
  testsupport::TempDir media;
  std::string medium;   // the medium directory
  wxString mediumPath;  // the volume's stored path
  int deviceCode = -1;  // the volume's flags
  std::vector<NKEStorageDocDesc> rows;
  rapidjson::Document manifest;

  // The document of the manifest that starts at `start` of the day file
  // `path` ("DOC1234567/0007.day").
  const rapidjson::Value& ManifestDocument(const std::string& path, int64_t start) const;
  // The offset of graphic `name` of that document.
  int64_t GraphicOffset(const std::string& path, int64_t start, const std::string& name) const;
};

// Generates and imports the shop medium; empty with a failure added when
// that fails (or the built-in medium keys are not the test keys: then the
// caller skips).
std::unique_ptr<ShopArchive> MakeShopArchive();

// Rows of the shop: the list order (by date and time).
enum ShopRow { kReceiptWithQr = 0, kInvoice = 1, kReceiptWith128 = 2, kDailyReport = 3, kNextDayReceipt = 4 };

// `bytes` of a day file edited after it was signed: the first run of `from`
// changed to `to` (of the same length). A test failure, and `bytes` as they
// were, when `from` is not there.
std::vector<uint8_t> Edited(std::vector<uint8_t> bytes, const std::string& from, const std::string& to);

// The day files of StreamMedium verify only under the build's test keys.
#define SKIP_WITHOUT_MEDIUM_TEST_KEYS() \
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys"

class StreamMedium {
 public:
  // The medium of register `uniqnum`: its day files lie in the directory of
  // that name.
  explicit StreamMedium(const std::string& uniqnum = "ABC") : uniqnum_(uniqnum) {}
  wxString Uniqnum() const { return wxString::FromUTF8(uniqnum_); }
  // Writes `stream` as the day file <register>/<name> of the medium and
  // signs it.
  void Write(const std::string& name, const StreamBuilder& stream);
  // Writes <register>/<name>.sig: the signature of the day file's bytes as
  // they are now, the unique number and the number of the name's leading
  // digits (LE32).
  void Sign(const std::string& name) const;
  // The row of a document at `offset` for `length` bytes of
  // <register>/<name>.
  NKEStorageDocDesc Row(const std::string& name, int offset, int length, int volumeid = 1) const;
  wxString MediumPath() const { return wxString::FromUTF8(dir_.path()); }
  std::string DayFile(const std::string& name) const { return dir_ / (uniqnum_ + "/" + name); }

 private:
  testsupport::TempDir dir_;
  std::string uniqnum_;
};

}  // namespace docviewtest
