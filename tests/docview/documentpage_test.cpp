// The document view's page over small day files written byte by byte: the
// paragraphs of styled text pieces, the places and names of code and
// graphic images, and what a page shows when the document cannot be read.
#include "docview_fixture.h"
#include "documentpage.h"

#include "filedecoder.h"
#include "nkestorage.h"
#include "storeddocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using docviewtest::Body;
using docviewtest::Esc;
using docviewtest::P;
using docviewtest::StreamMedium;
using docviewtest::WxEsc;

namespace {

// The page's fixed head, up to the table cell that holds the document.
const std::string kHead =
    "<!DOCTYPE html public \"-//W3C//DTD HTML 4.0 Transitional//en\" "
    "\"http://www.w3.org/TR/REC-html40/loose.dtd\"><html><head><title>Document Preview</title>"
    "<meta charset='UTF-8'> <meta name='viewport' content='width=device-width, initial-scale=1.0'> "
    "<style media='screen' type='text/css'> p { margin: 0px;  padding: 0px;} </style></head><body>"
    "<table border='0' align='center' style='font-size: small;font-family: Courier New,monospace;"
    "line-height: 130%;'> <tr><td>";

// Each case passes one text piece, with its ESC pairs, through DocumentParagraph at the given page
// width and compares the resulting UTF-8 HTML with the paragraph P builds. For example, "ABC" +
// ESC W + "DEF" at 40 columns starts the bold spacing at column 3 and gives "ABCD E F ".
TEST(DocumentParagraph, PrinterPairsBecomeStyledFilledText) {
  const std::string bold = "font-weight:bold;";
  const std::string large = "margin-top: 10pt; margin-bottom: 10pt;font-size:400%;";
  // The story only names the case in a failure. The width is the page's column count, the piece is
  // the raw input and the expected text is the whole paragraph with its style and filling.
  const struct {
    const char* story;
    int width;
    std::string piece;
    std::string expected;
  } cases[] = {
      {"a plain piece is filled to the page width", 40, "ABC", P("", "ABC", 40)},
      {"ESC W and TOTAL 12,00: bold, every character followed by a blank, filled", 40,
       Esc('W') + "TOTAL 12,00", P(bold, "T O T A L   1 2 , 0 0 ", 40)},
      {"spacing starts at the column where the pair stood", 40, "ABC" + Esc('W') + "DEF",
       P(bold, "ABCD E F ", 40)},
      {"the column counts only the visible characters before the pair", 40,
       "AB" + Esc('4') + "C" + Esc('W') + "DE", P(bold + "font-style:italic;", "ABCD E ", 40)},
      {"ESC E and ESC B are bold and spaced like ESC W", 40, "A" + Esc('E') + "BC", P(bold, "AB C ", 40)},
      {"of several bold pairs the last of W, E, B decides the column", 40,
       "A" + Esc('W') + "BC" + Esc('B') + "DE", P(bold, "ABCD E ", 40)},
      {"a piece longer than the line keeps every character and gets one blank", 40, std::string(45, 'x'),
       P("", std::string(45, 'x'), 40)},
      {"a piece as long as the line gets one blank", 40, std::string(40, 'y'),
       P("", std::string(40, 'y'), 40)},
      {"large print: 14 columns, margins and 400 per cent", 40, Esc('d') + "SUMA 12,00",
       P(large, "SUMA 12,00", 14)},
      {"small print on a 56-column page: 73 per cent", 56, Esc('e') + "drobny",
       P("font-size:73%;", "drobny", 56)},
      {"small print on a 40-column page: 52 per cent", 40, Esc('e') + "drobny",
       P("font-size:52%;", "drobny", 40)},
      {"italic comes before underline whatever their order in the piece", 40, Esc('_') + Esc('4') + "NIP",
       P("font-style:italic;text-decoration:underline;", "NIP", 40)},
      {"every style in its fixed order", 40, Esc('d') + Esc('e') + Esc('_') + Esc('4') + Esc('B') + "X",
       P(bold + "font-style:italic;text-decoration:underline;font-size:52%;" + large, "X ", 14)},
      {"ESC ! is dropped and spaces nothing", 56, Esc('!') + "RAPORT DOBOWY", P("", "RAPORT DOBOWY", 56)},
      {"an unknown pair is dropped", 40, "A" + Esc('x') + "B", P("", "AB", 40)},
      {"pairs read from the start: ESC ESC is a pair, the W after it plain text", 40, "A" + Esc('\x1b') + "W",
       P("", "AW", 40)},
      {"an ESC ending the piece is dropped", 40, "AB\x1b", P("", "AB", 40)},
      {"HTML characters are escaped", 40, "<b>&\"",
       "<p >&lt;b&gt;&amp;\"" + docviewtest::Repeat("&nbsp;", 35) + "</p>"},
      {"Polish letters count as one column each", 40, u8"Żółć", P("", u8"Żółć", 40)},
  };
  for (const auto& c : cases) {
    // All cases share one EXPECT_EQ, so the trace is the only thing that tells which case failed.
    SCOPED_TRACE(c.story);
    // The piece goes in through wxString::FromUTF8, so each Polish letter is one character and
    // takes one column, as the last case requires.
    EXPECT_EQ(DocumentParagraph(wxString::FromUTF8(c.piece), c.width).utf8_string(), c.expected);
  }
}

// One day file holds two documents, and the row covers only the first. The page must list that
// document's paragraphs and images in record order and name the codes it could not draw.
TEST(DocumentPage, RecordsGiveParagraphsAndNamedImagesInOrder) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder s;
  s.Doc(1, 100, 5);
  // The bitmap record's offset, kept so that the reference named STOPKA can point back at it.
  const uint32_t logoAt = static_cast<uint32_t>(s.size());
  // 320 pixels wide, two rows: a bitmap met directly adds nothing.
  std::vector<uint8_t> rows(80, 0x00);
  // At 320 pixels and one bit each, a row is 40 bytes, so the 80 bytes hold 2 rows. 0x80 sets
  // pixel (0,0) and 0x01 sets pixel (319,1), which are the two black pixels checked below.
  rows[0] = 0x80;
  rows[79] = 0x01;
  s.Bitmap("LOGO", 320, 2, rows);
  // The offset of the text record, used by the reference named ZLE so that it aims at something
  // that is not a bitmap.
  const uint32_t textAt = static_cast<uint32_t>(s.size());
  // The empty lines made by the newlines add no paragraph. The kind-5 code gives image 0 and then
  // its text, and the kind-0 code shows its name and its text decoded as Windows-1250. The kind-6
  // code shows only its name. STOPKA becomes image 1 at 50%, and ZLE adds nothing.
  s.Line("\nPARAGON\n\nFISKALNY\n")
      .Line(Esc('W') + "SUMA 1,00")
      .Code("KOD 128", 5, {}, "ABC")
      .Code("ZLY 128", 0, {}, "A\xff")  // 0xFF has no Code 128 value
      .Code("NIEZNANY", 6, {}, "X")
      .BitmapRef("STOPKA", 0, 0, logoAt)
      .BitmapRef("ZLE", 0, 0, textAt)  // names a text record
      .Time(200);
  // The row's length ends after Time(200), so the second document lies outside the range.
  const int length = static_cast<int>(s.size());
  // NASTEPNY must not appear in the body, which shows that reading stops at the row's length.
  s.Doc(1, 300, 6).Line("NASTEPNY");
  medium.Write("0001.day", s);

  const DocumentPage page =
      BuildDocumentPage(medium.MediumPath(), medium.Row("0001.day", 0, length), medium.Uniqnum(), 0);
  EXPECT_EQ(page.result, 0);
  EXPECT_TRUE(page.found);
  EXPECT_EQ(page.width, 40);
  EXPECT_EQ(page.path.utf8_string(), medium.DayFile("0001.day"));
  // Only the fixed head is compared here; the body is checked through Body.
  EXPECT_EQ(page.html.utf8_string().substr(0, kHead.size()), kHead);
  EXPECT_EQ(Body(page),
            P("", "PARAGON", 40) + P("", "FISKALNY", 40) + P("font-weight:bold;", "S U M A   1 , 0 0 ", 40) +
                "<p align='center'><img align='center' src='memory:__img_0.png' /></p>"
                "<p align='center'>ABC</p>"
                "<p align='center'>ZLY&nbsp;128</p>"
                "<p align='center'>A\xcb\x99</p>"  // 0xFF is U+02D9 in Windows-1250
                "<p align='center'>NIEZNANY</p>"
                "<p align='center'><img align='center' src='memory:__img_1.png' width='50.0%'/></p>");
  ASSERT_EQ(page.images.size(), 2u);
  EXPECT_EQ(page.images[0].name, "__img_0.png");
  EXPECT_EQ(page.images[0].image.width, 68);  // start, A, B, C, check, stop
  EXPECT_EQ(page.images[0].image.height, 48);
  EXPECT_EQ(page.images[1].name, "__img_1.png");
  const documentImage& logo = page.images[1].image;
  ASSERT_EQ(logo.width, 320);
  ASSERT_EQ(logo.height, 2);
  // The red byte of pixel (x,y) in row-major RGB with three bytes per pixel. For example, (319,1)
  // is byte (320 + 319) * 3 = 1917.
  const auto black = [&logo](int x, int y) { return logo.rgb[(static_cast<size_t>(y) * 320 + x) * 3] == 0; };
  EXPECT_TRUE(black(0, 0));
  EXPECT_FALSE(black(1, 0));
  EXPECT_TRUE(black(319, 1));
  EXPECT_FALSE(black(318, 1));
  // Only the two codes that produced no image are listed, in record order. The bad graphic
  // reference is not among them.
  EXPECT_EQ(page.undrawnCodes, wxArrayString(2, std::vector<wxString>{"ZLY 128", "NIEZNANY"}.data()));
}

// The ESC ! line widens the page to 56 columns, and every paragraph is filled to 56 columns,
// including the plain "x" that follows.
TEST(DocumentPage, DoubleWidthLineMakesThePage56Columns) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder s;
  s.Doc(3, 100, 7).Line(Esc('!') + "RAPORT").Line("x").Time(200);
  medium.Write("0007.day", s);
  const DocumentPage page = BuildDocumentPage(
      medium.MediumPath(), medium.Row("0007.day", 0, static_cast<int>(s.size())), medium.Uniqnum(), 0);
  EXPECT_EQ(page.width, 56);
  EXPECT_EQ(Body(page), P("", "RAPORT", 56) + P("", "x", 56));
}

// Each case gives a row that cannot be fully read. It checks the result code, the refusal text,
// the found flag and the body, and no case may yield images.
TEST(DocumentPage, UnreadableDocumentsGiveTheirCodeAndAnEmptyPage) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder good;
  good.Doc(1, 100, 1).Line("PIERWSZY").Time(150);
  // The offset where the second document starts, used by the case whose time stamp is cut.
  const int firstLength = static_cast<int>(good.size());
  good.Doc(1, 200, 2).Line("DRUGI").U8('B').U16(7);  // the time stamp is cut after 2 bytes
  medium.Write("0001.day", good);
  StreamBuilder unknown;
  // 0x49 after the line is a record byte the decoder does not know.
  unknown.Doc(1, 100, 1).Line("A").U8(0x49);
  medium.Write("0002.day", unknown);
  // Opening a FIFO for reading would wait for a writer for ever.
  ASSERT_EQ(::mkfifo(medium.DayFile("0003.day").c_str(), 0600), 0);

  // A file that cannot be opened is named in the message.
  const auto notOpened = [&](const std::string& path) {
    // The expected refusal for a path that cannot be opened, built by the same function the page
    // uses.
    return DayFileUnreadableText(wxString::FromUTF8(path), true).utf8_string();
  };
  const struct {
    const char* story;
    NKEStorageDocDesc row;
    int result;
    bool found;
    std::string body;
    std::string refusal;
  } cases[] = {
      {"the day file is missing", medium.Row("0009.day", 0, 10), kDecodeCannotOpen, false, "",
       notOpened(medium.DayFile("0009.day"))},
      {"the stored name leaves the medium",
       [&] {
         NKEStorageDocDesc row = medium.Row("0001.day", 0, 10);
         // The stored name climbs out of the medium with "..". The expected message joins it to
         // the medium path with "/" exactly as stored.
         row.filename = "..\\ABC\\0001.day";
         return row;
       }(),
       kDecodeCannotOpen, false, "", notOpened(medium.MediumPath().utf8_string() + "/..\\ABC\\0001.day")},
      {"a FIFO in place of the day file is not read", medium.Row("0003.day", 0, 10), kDecodeCannotOpen, false,
       "", notOpened(medium.DayFile("0003.day"))},
      {"the offset lies beyond the file", medium.Row("0001.day", 1000, 10), kDecodeBadOffset, false, "", ""},
      {"the document's time stamp is cut short", medium.Row("0001.day", firstLength, 20), 2005, false, "",
       ""},
      {"an unknown record byte", medium.Row("0002.day", 0, 12), kDecodeBadRecord, false, "", ""},
      {"a range without an end shows the document completed before the failure", medium.Row("0001.day", 0, 0),
       2005, true, P("", "PIERWSZY", 40), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    // Device code 0, as in the other tests over StreamMedium.
    const DocumentPage page = BuildDocumentPage(medium.MediumPath(), c.row, medium.Uniqnum(), 0);
    EXPECT_EQ(page.result, c.result);
    EXPECT_EQ(page.refusal.utf8_string(), c.refusal);
    EXPECT_EQ(page.found, c.found);
    EXPECT_EQ(Body(page), c.body);
    EXPECT_TRUE(page.images.empty());
  }
}

// A day file that is not the one the import verified is refused before a
// byte of its document is read: the page is empty and carries the message
// the window shows instead of the view. A file longer than the format
// allows is refused by its size alone (sparse here, never read).
TEST(DocumentPage, DayFilesThatDoNotVerifyAreRefused) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder s;
  // The amount is later replaced by "999,99", which has the same length, so the row's offset and
  // length stay valid for the edited file.
  s.Doc(1, 100, 1).Line("SUMA PLN                          175,58").Time(150);
  const int length = static_cast<int>(s.size());
  medium.Write("0001.day", s);
  medium.Write("0002.day", s);
  medium.Write("0003.day", s);
  // Write leaves a .sig beside each day file, which the removal and the copy below rely on.
  medium.Write("0004.day", s);
  // 0001: the amount edited after signing.
  testsupport::WriteFileBytes(
      medium.DayFile("0001.day"),
      docviewtest::Edited(testsupport::ReadFileBytes(medium.DayFile("0001.day")), "175,58", "999,99"));
  // 0002: its signature file removed; 0003: signed as another number's file.
  std::filesystem::remove(medium.DayFile("0002.sig"));
  // 0003 now carries 0004's signature, which does not match its own bytes.
  std::filesystem::copy_file(medium.DayFile("0004.sig"), medium.DayFile("0003.sig"),
                             std::filesystem::copy_options::overwrite_existing);
  // 0005: 3 GiB, and one byte past the longest file the format allows.
  for (const auto& sparse : {std::make_pair("0005.day", int64_t{3} << 30),
                             std::make_pair("0006.day", NKEStorage::kMaxDayFileSize + 1)}) {
    medium.Write(sparse.first, s);
    // Each sparse file starts with the same document and is then grown by truncate, so no bytes
    // are written for the gap. 0005 is 3 << 30 = 3,221,225,472 bytes.
    ASSERT_EQ(::truncate(medium.DayFile(sparse.first).c_str(), static_cast<off_t>(sparse.second)), 0);
  }

  const struct {
    const char* file;
    int result;
    bool tooLong;
    // tooLong selects the size wording when the expected text is built with DayFileRefusalText.
    const char* words;  // what the message says of the file
  } cases[] = {
      {"0001.day", 1012, false, u8"nie zgadza się ze swoim podpisem: zmieniono go po archiwizacji."},
      {"0002.day", 1005, false, u8"Nie można sprawdzić podpisu pliku"},
      {"0003.day", 1012, false, u8"nie zgadza się ze swoim podpisem"},
      {"0005.day", 1005, true, u8"jest dłuższy, niż pozwala format kopii elektronicznej."},
      {"0006.day", 1005, true, u8"jest dłuższy, niż pozwala format kopii elektronicznej."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const DocumentPage page =
        BuildDocumentPage(medium.MediumPath(), medium.Row(c.file, 0, length), medium.Uniqnum(), 0);
    EXPECT_EQ(page.result, c.result);
    const wxString path = wxString::FromUTF8(medium.DayFile(c.file));
    // The whole message must equal DayFileRefusalText for the same path, code and size flag. The
    // checks below pin its parts.
    EXPECT_EQ(page.refusal, DayFileRefusalText(path, c.result, c.tooLong));
    EXPECT_TRUE(page.refusal.Contains(path)) << page.refusal;
    EXPECT_TRUE(page.refusal.Contains(wxString::FromUTF8(c.words))) << page.refusal;
    EXPECT_TRUE(page.refusal.EndsWith(wxString::FromUTF8("Dokument nie zostanie odczytany. Kod: ") +
                                      wxString::Format("%d", c.result)))
        << page.refusal;
    EXPECT_FALSE(page.found);
    EXPECT_EQ(Body(page), "");
    EXPECT_TRUE(page.images.empty());
  }
  // Signed again as it now is, the edited file shows what it now says.
  medium.Sign("0001.day");
  const DocumentPage resigned =
      BuildDocumentPage(medium.MediumPath(), medium.Row("0001.day", 0, length), medium.Uniqnum(), 0);
  EXPECT_EQ(resigned.refusal, "");
  // The edited amount is what the page now shows, with no refusal.
  EXPECT_EQ(Body(resigned), P("", "SUMA PLN                          999,99", 40));
}

// A graphic reference is decoded from its own record on; text lines before
// the bitmap (not kept) are passed over, however long they run, as a
// decoding of the whole rest of the file would pass over them.
TEST(DocumentPage, GraphicReferencePastLongTextFindsItsBitmap) {
  SKIP_WITHOUT_MEDIUM_TEST_KEYS();
  StreamMedium medium;
  StreamBuilder s;
  s.Doc(1, 100, 1);
  // The reference points at the first text line, not at the bitmap, so decoding from there must
  // pass over every line. The ASSERT below confirms that the reference and the time take exactly
  // the 19 bytes added here.
  const uint32_t linesAt = static_cast<uint32_t>(s.size()) + 14 + 5;  // after the reference and the time
  s.BitmapRef("LOGO", 0, 0, linesAt).Time(200);
  ASSERT_EQ(s.size(), linesAt);
  // 2000 records of 102 bytes each.
  for (int i = 0; i < 2000; ++i) s.Line(std::string(100, 'x'));  // 204,000 bytes
  // A single byte for a bitmap 8 pixels wide and 1 row high.
  s.Bitmap("LOGO", 8, 1, {0x81});
  medium.Write("0001.day", s);
  const DocumentPage page = BuildDocumentPage(
      medium.MediumPath(), medium.Row("0001.day", 0, static_cast<int>(s.size())), medium.Uniqnum(), 0);
  EXPECT_EQ(page.result, 0);
  ASSERT_EQ(page.images.size(), 1u);
  EXPECT_EQ(page.images[0].image.width, 8);
  EXPECT_EQ(page.images[0].image.height, 1);
}

// Each case builds the four fields shown above the page and joins them with "|" so that one
// comparison checks all of them.
TEST(DocumentViewFields, FieldsAboveThePage) {
  const NKEDocTypes types;
  NKEStorageDocDesc invoice;
  invoice.doctype = 2;
  invoice.volumeid = 3;
  invoice.data = wxDateTime(6, wxDateTime::May, 2024, 9, 5, 59);
  // A default row leaves the kind and the volume at -1 and sets no date. The expected empty type
  // and date fields follow from that, and the volume prints as -1.
  NKEStorageDocDesc unnamed;  // kind -1, volume -1, no date
  const struct {
    const char* story;
    NKEStorageDocDesc row;
    const char* uniqnum;
    int deviceCode;
    std::string expected;  // the four fields joined by "|"
  } cases[] = {
      {"an invoice of a register printed as it stands", invoice, "ABC1234567", 0,
       "ABC1234567|Faktura VAT|2024-05-06 09:05|3"},
      {"a device code of 12 prints the unique number in decimal", invoice, "A", 12,
       "0000000010|Faktura VAT|2024-05-06 09:05|3"},
      {"a kind without a name and a row without a date", unnamed, "ABC1234567", 0, "ABC1234567|||-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const DocumentViewFields fields = MakeDocumentViewFields(c.row, c.uniqnum, types, c.deviceCode);
    EXPECT_EQ((fields.uniqueNumber + "|" + fields.documentType + "|" + fields.date + "|" + fields.volume)
                  .utf8_string(),
              c.expected);
  }
}

}  // namespace
