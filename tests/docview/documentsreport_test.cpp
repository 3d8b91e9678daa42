// The documents report: chosen documents of a generated medium imported
// into a fresh archive, as a ReportDocument (items, image keys, images read
// back by ZXingReader) and as its text form compared with
// expected/documents_report.txt, written by hand from the report's rules and
// the medium's description; and over small day files written byte by byte,
// graphics left out, codes that cannot be drawn, the "BC=" log lines, the
// read failures, a medium given up and a volume row that cannot be read.
#include "code_scan.h"
#include "docview_fixture.h"
#include "documentsreport.h"

#include "golden_support.h"
#include "nkestorage.h"
#include "reportutils.h"
#include "storeddocument.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using docviewtest::Esc;
using docviewtest::StreamMedium;

namespace {

// Records the texts logged at the message level while it is active.
class MessageLog : public wxLog {
 public:
  // The constructor makes this log the active wxLog target and keeps the target it replaced, and
  // the destructor puts that one back. Capture therefore lasts exactly as long as the object's
  // scope, so nested MessageLogs must end in reverse order.
  MessageLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~MessageLog() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> messages;

 protected:
  // Only records at wxLOG_Message level are kept, and the other levels are dropped. A test
  // comparing `messages` as a whole therefore sees just the message-level texts logged during the
  // build.
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
    if (level == wxLOG_Message) messages.push_back(text.utf8_string());
  }

 private:
  wxLog* previous_;
};

// The text form as UTF-8 lines.
std::vector<std::string> TextLines(const ReportDocument& report) {
  // Turns the report's text form into UTF-8 strings, so expected lines can be written as plain or
  // u8 literals and compared as whole vectors.
  return goldentest::Utf8Lines(ReportDocumentTextLines(report));
}

// Copies a wxImage's packed RGB buffer into the scanner's image type, three bytes per pixel. A
// 64×2 image gives 384 bytes. The size is cast to size_t before multiplying, and an image that is
// not OK returns a default value with nothing copied.
documentImage FromWx(const wxImage& image) {
  documentImage out;
  if (!image.IsOk()) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  std::memcpy(out.rgb.data(), image.GetData(), out.rgb.size());
  return out;
}

// A locate callback that ignores the unique number and volume id and always answers `mediumPath`
// with success. Every volume a request names is therefore found in that one directory.
DocumentsReportLocate At(const wxString& mediumPath) {
  return [mediumPath](const wxString&, int, wxString& path) {
    path = mediumPath;
    return true;
  };
}

// The shop archive is built once for the whole suite and shared by every test through the static
// pointer. Each test gets its own temporary `scans_` directory for the files the code scanner
// reads.
class DocumentsReportMedia : public testing::Test {
 protected:
  static void SetUpTestSuite() { shop_ = docviewtest::MakeShopArchive().release(); }
  static void TearDownTestSuite() {
    delete shop_;
    shop_ = nullptr;
  }
  void SetUp() override {
    // The skip comes before the assert because MakeShopArchive also returns null, without a
    // failure, when the keys are not the test keys. Only under the test keys does a null archive
    // mean the build failed.
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_NE(shop_, nullptr);
  }

  // Every request carries the shop's whole list of rows. `selected` holds indexes into that list
  // (ShopRow values), so documents are chosen by their list position.
  DocumentsReportRequest Request(const std::vector<int>& selected) const {
    DocumentsReportRequest request;
    request.rows = shop_->rows;
    request.uniqnum = "DOC1234567";
    request.selected = selected;
    return request;
  }

  static docviewtest::ShopArchive* shop_;
  testsupport::TempDir scans_;
};

docviewtest::ShopArchive* DocumentsReportMedia::shop_ = nullptr;

TEST_F(DocumentsReportMedia, TextFormMatchesTheExpectedReport) {
  // Four documents from two day files. The receipts of 0007.day and the receipt of 0008.day are
  // told apart by the paths used below.
  DocumentsReportRequest request = Request({docviewtest::kReceiptWithQr, docviewtest::kReceiptWith128,
                                            docviewtest::kDailyReport, docviewtest::kNextDayReceipt});
  // The head the window puts first for an incomplete list: its banner.
  request.headerLines.Add(wxString('!', 40));
  request.headerLines.Add(CentreText40(SpacedText("DANE NIEKOMPLETNE", 0)));
  request.headerLines.Add(wxString('!', 40));
  // At() answers the shop's stored medium path for every volume the rows name.
  const DocumentsReportResult result = BuildDocumentsReport(request, At(shop_->mediumPath));
  ASSERT_EQ(result.outcome, DocumentsReportResult::kBuilt);
  EXPECT_EQ(result.title.utf8_string(), u8"Raport dokumentów. Nr.Unik. DOC1234567");
  // With these four documents the report is wide, while the QR receipt alone in the next test
  // gives a report that is not.
  EXPECT_TRUE(result.report.IsWide());
  goldentest::ExpectSameLines(goldentest::SplitLines(goldentest::ReadText(
                                  testsupport::SourceDir() + "/tests/docview/expected/documents_report.txt")),
                              TextLines(result.report));

  // The head, then a break before the documents, and a break on either side
  // of each separator line.
  std::vector<size_t> breaks;
  // Breaks are counted over the report items, not over the text lines.
  const std::vector<ReportItem>& items = result.report.GetItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == ReportItem::kBreak) breaks.push_back(i);
  // There are seven breaks: one after the three head lines (index 3), and one pair around each of
  // the three separator lines between four documents. With a separator at item 20, the pair sits
  // at 19 and 21, the pairs are checked at b = 1, 3 and 5, and each separator's text starts with
  // '*'.
  ASSERT_EQ(breaks.size(), 7u);
  EXPECT_EQ(breaks[0], 3u);
  for (size_t b = 1; b < 7; b += 2) {
    EXPECT_EQ(breaks[b + 1], breaks[b] + 2);
    EXPECT_EQ(items[breaks[b] + 1].text[0], '*');
  }

  // The logo of the first day is stored once for both of its receipts; the
  // next day's logo is another file's and is stored apart.
  const wxString day7 = NKEStorage::DocumentFilePath(shop_->mediumPath, "DOC1234567\\0007.day");
  const wxString day8 = NKEStorage::DocumentFilePath(shop_->mediumPath, "DOC1234567\\0008.day");
  // An image key is a file path plus a graphic's offset in that file. Two receipts of one day file
  // referring to the same logo bytes therefore share a key, while the next day's logo has its own.
  const ReportImageKey logo7(day7, shop_->GraphicOffset("DOC1234567/0007.day", 0, "LOGO"));
  const ReportImageKey logo8(day8, shop_->GraphicOffset("DOC1234567/0008.day", 0, "LOGO"));
  int logo7Items = 0;
  // Two items carry the day-7 logo key, yet the report stores five images in all, so that logo's
  // bitmap is held only once.
  for (const ReportItem& item : items) logo7Items += item.image == logo7;
  EXPECT_EQ(logo7Items, 2);
  EXPECT_EQ(result.report.GetImages().size(), 5u);  // two logos, QR, Aztec, Code 128
  EXPECT_TRUE(result.report.HasImage(logo8));
  EXPECT_EQ(result.report.GetImage(logo8).GetWidth(), 8);
}

TEST_F(DocumentsReportMedia, ReceiptWithCodesGivesItsItemsAndImages) {
  const DocumentsReportResult result =
      BuildDocumentsReport(Request({docviewtest::kReceiptWithQr}), At(shop_->mediumPath));
  ASSERT_EQ(result.outcome, DocumentsReportResult::kBuilt);
  EXPECT_FALSE(result.report.IsWide());

  const wxString file = NKEStorage::DocumentFilePath(shop_->mediumPath, "DOC1234567\\0007.day");
  const std::string path = "DOC1234567/0007.day";
  const ReportImageKey logo(file, shop_->GraphicOffset(path, 0, "LOGO"));
  const ReportImageKey qr(file, shop_->GraphicOffset(path, 0, "KOD QR"));
  const ReportImageKey aztec(file, shop_->GraphicOffset(path, 0, "KOD AZTEC"));
  // Only the QR and Aztec rows expect naturalSize true; the logo line and every text line expect
  // false.
  const struct {
    int kind;
    bool naturalSize;
    std::string displayText;
    ReportImageKey image;
  } expected[] = {
      {ReportItem::kBreak, false, "", {}},
      {ReportItem::kLineOrImage, false, "              LOGO SKLEPU", logo},
      {ReportItem::kLineOrImage, true, "                 KOD QR", qr},
      {ReportItem::kLineOrImage, false, "S K L E P ", {}},
      {ReportItem::kLineOrImage, false, "   ul. Polna 3 & Co, 20-001 Lublin", {}},
      {ReportItem::kLineOrImage, false, "NIP 712-000-00-00", {}},
      {ReportItem::kLineOrImage, false, "            PARAGON FISKALNY", {}},
      {ReportItem::kLineOrImage, false, u8"Chleb żytni               1 x4,20 4,20 C", {}},
      {ReportItem::kLineOrImage, false, "Mleko 2% 1l               2 x3,49 6,98 C", {}},
      {ReportItem::kLineOrImage, false, std::string(40, '-'), {}},
      {ReportItem::kLineOrImage, false, u8"SPRZEDAŻ OPODATKOWANA C            11,18", {}},
      {ReportItem::kLineOrImage, false, "SUMA PLN                           11,18", {}},
      {ReportItem::kLineOrImage, true, "               KOD AZTEC", aztec},
  };
  const std::vector<ReportItem>& items = result.report.GetItems();
  // The counts are checked first, so the indexed loop below never reads past the expected table.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    // Each failure message carries the item index.
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].kind, expected[i].kind);
    EXPECT_EQ(items[i].naturalSize, expected[i].naturalSize);
    EXPECT_EQ(items[i].displayText.utf8_string(), expected[i].displayText);
    EXPECT_EQ(items[i].image.name, expected[i].image.name);
    EXPECT_EQ(items[i].image.value, expected[i].image.value);
  }
  // The printed line keeps its control pairs; the drawn text has none.
  EXPECT_EQ(items[3].text.utf8_string(), Esc('W') + "SKLEP");

  // Three images: the logo, the QR code and the Aztec code.
  ASSERT_EQ(result.report.GetImages().size(), 3u);
  const wxImage logoImage = result.report.GetImage(logo);
  ASSERT_TRUE(logoImage.IsOk());
  // The logo is 64×2. Set bits are drawn black (red 0) and clear bits white (255), with each
  // byte's high bit as the leftmost pixel. A row starting with 0x0f therefore gives white at x = 3
  // and black at x = 4.
  EXPECT_EQ(logoImage.GetWidth(), 64);
  EXPECT_EQ(logoImage.GetHeight(), 2);
  EXPECT_EQ(logoImage.GetRed(0, 0), 0);    // ff...
  EXPECT_EQ(logoImage.GetRed(8, 0), 255);  // 00...
  EXPECT_EQ(logoImage.GetRed(4, 1), 0);    // 0f...
  EXPECT_EQ(logoImage.GetRed(3, 1), 255);
  // Each code image is converted, written under scans_ and decoded. The QR gives the receipt's
  // link, and the Aztec gives its number and the 11,18 total shown on the SUMA line.
  EXPECT_EQ(codescan::ScanImage(scans_ / "qr.pgm", FromWx(result.report.GetImage(qr)), 2),
            "https://e-paragon.example/DOC1234567/11");
  EXPECT_EQ(codescan::ScanImage(scans_ / "aztec.pgm", FromWx(result.report.GetImage(aztec)), 1),
            "PARAGON 11 / 11,18");
}

// The receipt's total edited in its day file after the import: the report
// is refused with the message that names the file, and holds nothing; the
// file as it was gives the report again.
TEST_F(DocumentsReportMedia, ADayFileChangedAfterTheImportIsRefused) {
  // The day file of the shared shop medium is edited in place with a same-length replacement.
  const wxString file = NKEStorage::DocumentFilePath(shop_->mediumPath, "DOC1234567\\0007.day");
  const std::string path = file.utf8_string();
  const std::vector<uint8_t> original = testsupport::ReadFileBytes(path);
  testsupport::WriteFileBytes(path, docviewtest::Edited(original, "11,18", "99,99"));
  // The next-day receipt is selected first, so a document of 0008.day is read before the edited
  // file is reached. The refusal still leaves the report without items or images.
  const DocumentsReportResult refused = BuildDocumentsReport(
      Request({docviewtest::kNextDayReceipt, docviewtest::kReceiptWithQr}), At(shop_->mediumPath));
  // The original bytes are restored before any expectation is checked, so a failing check cannot
  // leave the suite-wide medium edited for later tests.
  testsupport::WriteFileBytes(path, original);
  EXPECT_EQ(refused.outcome, DocumentsReportResult::kReadError);
  EXPECT_EQ(refused.readResult, 1012);
  EXPECT_EQ(refused.message, DayFileRefusalText(file, 1012, false));
  EXPECT_TRUE(refused.message.Contains(file));
  EXPECT_TRUE(refused.report.GetItems().empty());
  EXPECT_TRUE(refused.report.GetImages().empty());

  // With the file restored, the same receipt builds again, so the refusal is not carried from one
  // call to the next.
  const DocumentsReportResult again =
      BuildDocumentsReport(Request({docviewtest::kReceiptWithQr}), At(shop_->mediumPath));
  EXPECT_EQ(again.outcome, DocumentsReportResult::kBuilt);
}

// ---- Small day files ----

// One receipt with a logo, a Code 128 and a QR code; its logo's offset.
struct CodesReceipt {
  // The builder holding the document's bytes.
  StreamBuilder stream;
  // The stream offset at which the LOGO bitmap record begins.
  uint32_t logoAt = 0;
  // The stream's whole size, used as the row's length.
  int length = 0;
};

CodesReceipt MakeCodesReceipt() {
  CodesReceipt r;
  r.stream.Doc(1, 100, 1);
  // The offset is taken after Doc and before Bitmap is appended, so it is the position of the LOGO
  // bitmap record that the BitmapRef below points to.
  r.logoAt = static_cast<uint32_t>(r.stream.size());
  r.stream.Bitmap("LOGO", 8, 1, {0xF0})
      .BitmapRef("LOGO", 0, 0, r.logoAt)
      .Line("PARAGON")
      .Code("K128", 5, {}, "ABC")
      .Code("KQR", 2, {3, 1, 0}, "https://qr.example/1")
      .Time(200);
  // The size is taken after the Time record, so a row of this length covers the whole document.
  r.length = static_cast<int>(r.stream.size());
  return r;
}

// With graphics printed, K128 adds an "ABC" text line and three images are stored. With graphics
// left out, only the centred names remain, with no "ABC" and no images, yet both "BC=" messages
// are logged in either case. Names are centred in 40 columns with (40 − length) / 2 leading
// blanks, rounded down, so "ABC" gets 18.
TEST(DocumentsReport, GraphicsLeftOutShowTheirNamesAndCodesAreLoggedAllTheSame) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  const CodesReceipt receipt = MakeCodesReceipt();
  medium.Write("0001.day", receipt.stream);
  const struct {
    bool printGraphics;
    std::vector<std::string> lines;
    size_t images;
  } cases[] = {
      {true,
       {"                  LOGO", "PARAGON", "                  K128", "                  ABC",
        "                  KQR"},
       3},
      {false, {"                  LOGO", "PARAGON", "                  K128", "                  KQR"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printGraphics ? "graphics printed" : "graphics left out");
    DocumentsReportRequest request;
    // A single row, so of the indexes selected below only 0 is inside the list.
    request.rows = {medium.Row("0001.day", 0, receipt.length)};
    request.uniqnum = "ABC";
    request.selected = {0, 1, -1};  // rows beyond the list are passed over
    request.printGraphics = c.printGraphics;
    // A fresh log for each case, so the messages of the first case are not counted in the second.
    MessageLog log;
    const DocumentsReportResult result = BuildDocumentsReport(request, At(medium.MediumPath()), nullptr);
    ASSERT_EQ(result.outcome, DocumentsReportResult::kBuilt);
    EXPECT_EQ(TextLines(result.report), c.lines);
    EXPECT_EQ(result.report.GetImages().size(), c.images);
    EXPECT_EQ(log.messages, (std::vector<std::string>{"BC=K128", "BC=KQR"}));
  }
}

// The document holds a code of type 6, a QR with empty data, a bitmap reference to the Line
// record, and one to offset 100000, past the end of the file. Each of these is shown as its
// centred name and stores no image. For example, "ZA PLIKIEM" (10 letters) gets 15 blanks.
TEST(DocumentsReport, CodesThatCannotBeDrawnAndMissingGraphicsShowTheirNames) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder s;
  s.Doc(1, 100, 1);
  // textAt is taken before the Line is appended, so the BRAK reference points at the text record
  // rather than at a bitmap.
  const uint32_t textAt = static_cast<uint32_t>(s.size());
  s.Line("PARAGON")
      .Code("NIEZNANY", 6, {}, "X")
      .Code("PUSTY QR", 2, {3, 1, 0}, "")
      .BitmapRef("BRAK", 0, 0, textAt)
      .BitmapRef("ZA PLIKIEM", 0, 0, 100000)
      .Time(200);
  medium.Write("0001.day", s);
  DocumentsReportRequest request;
  request.rows = {medium.Row("0001.day", 0, static_cast<int>(s.size()))};
  request.uniqnum = medium.Uniqnum();
  request.selected = {0};
  const DocumentsReportResult result = BuildDocumentsReport(request, At(medium.MediumPath()), nullptr);
  ASSERT_EQ(result.outcome, DocumentsReportResult::kBuilt);
  EXPECT_EQ(TextLines(result.report),
            (std::vector<std::string>{"PARAGON", "                NIEZNANY", "                PUSTY QR",
                                      "                  BRAK", "               ZA PLIKIEM"}));
  EXPECT_TRUE(result.report.GetImages().empty());
}

// 0002.day ends inside its time field, 0003.day has record byte 0x49 where a record should start,
// and 0009.day is never written. Each failing row sits between two good copies of the codes
// receipt.
TEST(DocumentsReport, AFailedReadEndsTheReportWithItsMessage) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  const CodesReceipt receipt = MakeCodesReceipt();
  medium.Write("0001.day", receipt.stream);
  StreamBuilder cut;
  cut.Doc(1, 100, 2).Line("A").U8('B').U16(7);  // the time stamp is cut after 2 bytes
  medium.Write("0002.day", cut);
  StreamBuilder unknown;
  unknown.Doc(1, 100, 3).Line("A").U8(0x49);
  medium.Write("0003.day", unknown);

  const struct {
    const char* story;
    NKEStorageDocDesc failing;
    int result;
    std::string message;
  } cases[] = {
      {"a field cut short gives 1007 and the detail", medium.Row("0002.day", 0, 20), 2005,
       u8"Błąd pobierania danych. Kod: 1007, Detale: 5"},
      {"an unknown record byte", medium.Row("0003.day", 0, 20), 1006, u8"Błąd pobierania danych. Kod: 1006"},
      {"a missing day file, named", medium.Row("0009.day", 0, 20), 1005,
       u8"Nie można otworzyć pliku " + medium.DayFile("0009.day") +
           u8" na nośniku: nie ma go tam albo nie jest zwykłym plikiem. Dokument nie zostanie odczytany. Kod: "
           u8"1005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    DocumentsReportRequest request;
    // The first row reads well, yet its items are discarded once the second fails, and the third
    // row is never reached.
    request.rows = {medium.Row("0001.day", 0, receipt.length), c.failing,
                    medium.Row("0001.day", 0, receipt.length)};
    request.uniqnum = medium.Uniqnum();
    request.selected = {0, 1, 2};
    int located = 0;
    // Counts the locate calls, one per document reached. Two calls for three rows show that the
    // build stops at the failure.
    const DocumentsReportLocate locate = [&](const wxString&, int, wxString& path) {
      ++located;
      path = medium.MediumPath();
      return true;
    };
    const DocumentsReportResult result = BuildDocumentsReport(request, locate, nullptr);
    EXPECT_EQ(result.outcome, DocumentsReportResult::kReadError);
    // In the cut-field case the read result (2005) differs from the code the message names (1007);
    // in the other two cases they match.
    EXPECT_EQ(result.readResult, c.result);
    EXPECT_EQ(result.message.utf8_string(), c.message);
    EXPECT_TRUE(result.report.GetItems().empty());
    EXPECT_TRUE(result.report.GetImages().empty());
    EXPECT_EQ(located, 2);  // the third document is not read
  }
}

// Two documents of one day file: the file is verified for the first and,
// unchanged, not again for the second (its signature file taken away in
// between does not matter); a file replaced by an edited copy in between
// is verified again and refused.
TEST(DocumentsReport, EachDayFileIsVerifiedOnceWhileItIsUnchanged) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamBuilder s;
  // The first line's amount has the same length as its replacement below, so Edited keeps every
  // offset of both rows valid.
  s.Doc(1, 100, 1).Line("PIERWSZY 175,58").Time(150);
  const int first = static_cast<int>(s.size());
  s.Doc(1, 200, 2).Line("DRUGI").Time(250);
  // The second document starts where the first ends and runs to the end of the stream.
  const int second = static_cast<int>(s.size()) - first;
  const struct {
    const char* story;
    std::function<void(StreamMedium&)> between;
    DocumentsReportResult::Outcome outcome;
    int readResult;
  } cases[] = {
      {"the signature file taken away",
       [](StreamMedium& m) { std::filesystem::remove(m.DayFile("0001.sig")); }, DocumentsReportResult::kBuilt,
       0},
      {"the file replaced by an edited copy",
       [](StreamMedium& m) {
         // The edited copy is written to a new file and renamed over 0001.day, so the day file is
         // replaced by another file rather than rewritten in place.
         testsupport::WriteFileBytes(
             m.DayFile("0001.new"),
             docviewtest::Edited(testsupport::ReadFileBytes(m.DayFile("0001.day")), "175,58", "999,99"));
         std::filesystem::rename(m.DayFile("0001.new"), m.DayFile("0001.day"));
       },
       DocumentsReportResult::kReadError, 1012},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    // A fresh medium for each case, because both cases alter the day file or its signature.
    StreamMedium medium;
    medium.Write("0001.day", s);
    DocumentsReportRequest request;
    request.rows = {medium.Row("0001.day", 0, first), medium.Row("0001.day", first, second)};
    request.uniqnum = medium.Uniqnum();
    request.selected = {0, 1};
    int located = 0;
    const DocumentsReportLocate locate = [&](const wxString&, int, wxString& path) {
      // `between` runs on the second locate call, after the first document has been read and
      // verified and before the second is read.
      if (++located == 2) c.between(medium);
      path = medium.MediumPath();
      return true;
    };
    const DocumentsReportResult result = BuildDocumentsReport(request, locate, nullptr);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.readResult, c.readResult);
    if (c.outcome == DocumentsReportResult::kBuilt) {
      // Two documents of one file, with a line of 40 '*' between them.
      EXPECT_EQ(TextLines(result.report),
                (std::vector<std::string>{"PIERWSZY 175,58", std::string(40, '*'), "DRUGI"}));
    }
  }
}

TEST(DocumentsReport, AMediumGivenUpEndsTheReportWithoutOutput) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  const CodesReceipt receipt = MakeCodesReceipt();
  medium.Write("0001.day", receipt.stream);
  DocumentsReportRequest request;
  // Both rows describe the same document, but on volumes 1 and 2.
  request.rows = {medium.Row("0001.day", 0, receipt.length, 1), medium.Row("0001.day", 0, receipt.length, 2)};
  request.uniqnum = "ABC";
  request.selected = {0, 1};
  std::vector<int> asked;
  const DocumentsReportLocate locate = [&](const wxString& uniqnum, int volumeid, wxString& path) {
    EXPECT_EQ(uniqnum, "ABC");
    asked.push_back(volumeid);
    path = medium.MediumPath();
    // Only volume 1 is found, so the build gives up at the second row. It leaves no items and no
    // message, although the first document was read.
    return volumeid == 1;
  };
  const DocumentsReportResult result = BuildDocumentsReport(request, locate, nullptr);
  EXPECT_EQ(result.outcome, DocumentsReportResult::kGaveUp);
  // The callback is asked once per row, in row order, each time with the request's unique number.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_TRUE(result.report.GetItems().empty());
  EXPECT_TRUE(result.message.empty());
}

TEST(DocumentsReport, AVolumeRowThatCannotBeReadKeepsThePreviousDeviceCode) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium("ABC123.XY");
  StreamBuilder s;
  s.Doc(1, 100, 1).Line("A").Time(150);
  medium.Write("0001.day", s);
  const int length = static_cast<int>(s.size());
  // Volume 1 was written by a device of code 12; volume 2's row cannot be
  // read.
  const DocumentsReportVolumes volumes = [](const wxString&, int volumeid,
                                            std::vector<NKEStorageVolDesc>* out) {
    // Any volume other than 1 gives a non-zero result and no row; volume 1 gives one row with
    // flags 12.
    if (volumeid != 1) return 1002;
    NKEStorageVolDesc row;
    row.volumeid = 1;
    row.flags = 12;
    out->push_back(row);
    return 0;
  };
  const struct {
    const char* story;
    std::vector<int> volumesRead;
    int deviceCode;
  } cases[] = {
      {"the row of the first volume gives the code", {1, 2}, 12},
      {"no row read: code 0", {2, 2}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    DocumentsReportRequest request;
    request.uniqnum = "ABC123.XY";
    // The first case has rows on volumes 1 and 2, so the code 12 read for volume 1 is kept when
    // volume 2's row fails. The second case has both rows on volume 2, so no row is ever read and
    // the code stays 0.
    for (const int v : c.volumesRead) request.rows.push_back(medium.Row("0001.day", 0, length, v));
    request.selected = {0, 1};
    const DocumentsReportResult result = BuildDocumentsReport(request, At(medium.MediumPath()), volumes);
    ASSERT_EQ(result.outcome, DocumentsReportResult::kBuilt);
    EXPECT_EQ(result.deviceCode, c.deviceCode);
    // The title shows the unique number formatted with whichever device code was kept.
    EXPECT_EQ(result.title, wxString::FromUTF8(u8"Raport dokumentów. Nr.Unik. ") +
                                UniqnumDisplayText("ABC123.XY", c.deviceCode));
    EXPECT_EQ(TextLines(result.report), (std::vector<std::string>{"A", std::string(40, '*'), "A"}));
  }
}

}  // namespace
