// The library paths of the renderer with the libraries replaced through the
// function table: what each library is asked for (levels, parameters, text),
// how its matrix becomes pixels, and that every failure or oversized result
// leaves the image untouched and frees what the library returned.
#include "barcodeimage.h"
#include "barcoderenderer.h"
#include "codelibs.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the fake libraries return and what they were asked.
struct Fake {
  // QR
  bool qrFail = false;
  // Side of the square QR matrix; the tests keep qrCells at qrWidth × qrWidth cells, such as 3 and
  // 9.
  int qrWidth = 0;
  std::vector<unsigned char> qrCells;
  // Calls, frees and last arguments seen by the QR fake; the tests compare qrFrees with qrCalls to
  // show every returned result was freed.
  int qrCalls = 0, qrFrees = 0, qrVersion = -1, qrLevel = -1;
  std::string qrText;
  // Aztec
  int32_t agResult = kAgOk;
  int agWidth = 0, agHeight = 0;
  std::vector<unsigned char> agCells;
  int agCalls = 0, agReleases = 0;
  std::string agData;
  AgParams agParams{};
  // PDF417
  int pdfError = kPdf417Ok;
  int pdfColumns = 0, pdfRows = 0;
  std::vector<unsigned char> pdfBits;
  int pdfInits = 0, pdfPaints = 0, pdfFrees = 0;
  // A copy of the parameters as they stood inside the paint call, kept so codeColumns, errorLevel,
  // options and lenText can be checked after FakePdfFree has run.
  Pdf417Params pdfAsked{};
  std::string pdfText;
  // Data Matrix
  bool dmCreateFails = false, dmEncodeFails = false;
  int dmWidth = 0, dmHeight = 0;
  std::vector<unsigned char> dmPixels;  // 4 bytes per pixel
  int dmCreates = 0, dmDestroys = 0, dmModule = -1, dmSize = -1;
};
// The fakes are plain function pointers with no context argument, so their settings and counters
// live in this one object; SetUp and each refusal case reset it with Fake().
Fake g;

// Records the text, version and level it was asked with; on qrFail it returns nullptr, otherwise a
// QrResult owning a fresh copy of qrCells, which only FakeQrFree deletes.
QrResult* FakeQrEncode(const char* text, int32_t version, int32_t level) {
  ++g.qrCalls;
  g.qrText = text;
  g.qrVersion = version;
  g.qrLevel = level;
  if (g.qrFail) return nullptr;
  unsigned char* cells = new unsigned char[g.qrCells.size() + 1];
  std::copy(g.qrCells.begin(), g.qrCells.end(), cells);
  return new QrResult{1, g.qrWidth, cells};
}
// Frees both the cell array and the result, matching the two allocations in FakeQrEncode.
void FakeQrFree(QrResult* r) {
  ++g.qrFrees;
  delete[] r->data;
  delete r;
}

// Copies the data by its explicit length, so embedded zero bytes reach this fake, unlike the QR
// text, which is read as a C string.
int32_t FakeAgGenerate(AgMatrix** matrix, const char* data, int32_t length, const AgParams* params) {
  ++g.agCalls;
  g.agData.assign(data, length);
  g.agParams = *params;
  // A failing result returns without setting *matrix, so agFreed then expects no release at all.
  if (g.agResult != kAgOk) return g.agResult;
  unsigned char* cells = new unsigned char[g.agCells.size() + 1];
  std::copy(g.agCells.begin(), g.agCells.end(), cells);
  *matrix = new AgMatrix{cells, g.agWidth, g.agHeight};
  return kAgOk;
}
void FakeAgRelease(AgMatrix* m) {
  ++g.agReleases;
  delete[] m->cells;
  delete m;
}

// Delegates to the real Pdf417Init so the parameters start from the library's defaults; only the
// call is counted.
void FakePdfInit(Pdf417Params* b) {
  ++g.pdfInits;
  Pdf417Init(b);
}
void FakePdfPaint(Pdf417Params* b) {
  ++g.pdfPaints;
  g.pdfAsked = *b;
  // b->text is copied as a C string, so it ends at the first zero byte; this is how "XY\0Z"
  // arrives as "XY".
  g.pdfText = b->text;
  b->error = g.pdfError;
  if (g.pdfError != kPdf417Ok) return;
  b->outBits = new unsigned char[g.pdfBits.size() + 1];
  std::copy(g.pdfBits.begin(), g.pdfBits.end(), b->outBits);
  b->lenBits = static_cast<int>(g.pdfBits.size());
  b->bitColumns = g.pdfColumns;
  b->codeRows = g.pdfRows;
}
// Also resets outBits to nullptr after the delete, so the fake leaves no dangling bit map in the
// parameters.
void FakePdfFree(Pdf417Params* b) {
  ++g.pdfFrees;
  delete[] b->outBits;
  b->outBits = nullptr;
}

// Returns the real encoder unless dmCreateFails; dmFreed then subtracts that one create, as
// nothing came back to destroy.
DmtxEncode* FakeDmCreate() {
  ++g.dmCreates;
  return g.dmCreateFails ? nullptr : dmtxEncodeCreate();
}
DmtxPassFail FakeDmSetProp(DmtxEncode* enc, int prop, int value) {
  if (prop == DmtxPropModuleSize) g.dmModule = value;
  return dmtxEncodeSetProp(enc, prop, value);
}
// Stands in for the real encoder: n is recorded as the data length, and the image is built from
// dmPixels packed 32 bpp RGBX, 4 bytes per pixel.
DmtxPassFail FakeDmEncode(DmtxEncode* enc, int n, unsigned char*) {
  g.dmSize = n;
  if (g.dmEncodeFails) return DmtxFail;
  // The encoder frees its image's pixels when destroyed.
  auto* pxl = static_cast<unsigned char*>(std::malloc(g.dmPixels.size() + 1));
  std::copy(g.dmPixels.begin(), g.dmPixels.end(), pxl);
  enc->image = dmtxImageCreate(pxl, g.dmWidth, g.dmHeight, DmtxPack32bppRGBX);
  return DmtxPass;
}
DmtxPassFail FakeDmDestroy(DmtxEncode** enc) {
  ++g.dmDestroys;
  return dmtxEncodeDestroy(enc);
}

class BarcodePaths : public ::testing::Test {
 protected:
  // Resets g, then installs the table; the brace list fills CodeLibraries in its declaration
  // order, so the entries must stay in that order, with dmtxImageGetProp left real.
  void SetUp() override {
    g = Fake();
    libs_ = {FakeQrEncode, FakeQrFree,   FakeAgGenerate, FakeAgRelease, FakePdfInit,      FakePdfPaint,
             FakePdfFree,  FakeDmCreate, FakeDmSetProp,  FakeDmEncode,  dmtxImageGetProp, FakeDmDestroy};
    SetCodeLibraries(&libs_);
  }
  void TearDown() override { SetCodeLibraries(nullptr); }

  // A code record named "KOD1", the name the refusal test looks for in the logged line; codeData
  // is assigned from the string's full length, so embedded zero bytes are kept.
  static documentLine Line(int32_t kind, const std::string& data) {
    documentLine line;
    line.type = kRecCode;
    line.graphicName = "KOD1";
    line.codeKind = kind;
    line.codeData.assign(data.begin(), data.end());
    line.moduleSize = 2;
    line.rowHeight = 3;
    line.columns = 4;
    return line;
  }

  CodeLibraries libs_{};
};

// The image as rows of '#' (black) and '.' (white).
std::vector<std::string> Rows(const documentImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) row += barcodeimage::IsBlack(image, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Traced: cells 1,0,2 / 3,0,0 / 0,0,0xFF keep only their low bit, giving #.. / #.. / ..#; levels 0
// to 3 pass through and 4, 7 and -1 are expected to arrive as 0.
TEST_F(BarcodePaths, QrLevelTextAndCells) {
  const std::vector<std::pair<int32_t, int32_t>> levels = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                           {4, 0}, {7, 0}, {-1, 0}};
  g.qrWidth = 3;
  // Only the lowest bit of a cell is its colour.
  g.qrCells = {1, 0, 2, 3, 0, 0, 0, 0, 0xFF};
  for (const auto& [level, sent] : levels) {
    SCOPED_TRACE(level);
    documentLine line = Line(kCodeKindQr, std::string("AB\0C", 4));
    line.eccLevel = level;
    documentImage image;
    ASSERT_TRUE(RenderBarcodeImage(line, image));
    EXPECT_EQ(g.qrLevel, sent);
    EXPECT_EQ(g.qrVersion, 0);
    EXPECT_EQ(g.qrText, "AB");
    EXPECT_EQ(Rows(image), (std::vector<std::string>{"#..", "#..", "..#"}));
  }
  // Every successful encode of the loop must have been freed exactly once.
  EXPECT_EQ(g.qrFrees, g.qrCalls);
}

TEST_F(BarcodePaths, AztecLevelByteAndMirroredMatrix) {
  // Levels 0 to 3 are expected to map to 5, 25, 45 and 65 percent (steps of 20), and 13 to 9.
  const std::vector<std::pair<int32_t, int>> levels = {{0, 5}, {1, 25}, {2, 45}, {3, 65}, {13, 9}};
  // Cell (0, 0) dark: the top-right pixel; cell (1, 1) dark: (1, 1).
  g.agWidth = 3;
  g.agHeight = 2;
  // Row-major cells: row 0 is 1,0,0 and row 1 is 0,7,0; mirrored left to right, these become "..#"
  // and ".#.", and the nonzero 7 counts as dark.
  g.agCells = {1, 0, 0, 0, 7, 0};
  for (const auto& [level, sent] : levels) {
    SCOPED_TRACE(level);
    documentLine line = Line(kCodeKindAztec, std::string("A\0B", 3));
    line.eccLevel = level;
    documentImage image;
    ASSERT_TRUE(RenderBarcodeImage(line, image));
    EXPECT_EQ(g.agParams.eccPercent, sent);
    EXPECT_EQ(g.agParams.version, 6);
    EXPECT_EQ(g.agParams.dataMode, 1);
    EXPECT_EQ(g.agParams.sizeMode, 2);
    EXPECT_EQ(g.agData, std::string("A\0B", 3));
    EXPECT_EQ(Rows(image), (std::vector<std::string>{"..#", ".#."}));
  }
  EXPECT_EQ(g.agReleases, g.agCalls);
}

TEST_F(BarcodePaths, Pdf417BlockRowsAndRotation) {
  // 10 bit columns, 2 code rows, 2 bytes per row.
  g.pdfColumns = 10;
  g.pdfRows = 2;
  // With 10 bit columns, a row takes two bytes: 0x80 0x40 sets bits 0 and 9, giving "#........#",
  // and 0x60 0x00 sets bits 1 and 2; each code row is repeated rowHeight = 2 times, giving 4 image
  // rows.
  g.pdfBits = {0x80, 0x40, 0x60, 0x00};
  documentLine line = Line(kCodeKindPdf417, std::string("XY\0Z", 4));
  line.columns = 5;
  line.eccLevel = 3;
  line.rowHeight = 2;
  documentImage image;
  ASSERT_TRUE(RenderBarcodeImage(line, image));
  EXPECT_EQ(g.pdfAsked.codeColumns, 5);
  EXPECT_EQ(g.pdfAsked.errorLevel, 3);
  EXPECT_EQ(g.pdfAsked.options, 0x12);
  EXPECT_LT(g.pdfAsked.lenText, 0);  // up to the first zero byte
  EXPECT_EQ(g.pdfText, "XY");
  EXPECT_EQ(Rows(image), (std::vector<std::string>{"#........#", "#........#", ".##.......", ".##......."}));

  // Turned clockwise: the width is the unrotated height; the left column
  // becomes the top row, read from the bottom up.
  line.rotation = 1;
  documentImage turned;
  ASSERT_TRUE(RenderBarcodeImage(line, turned));
  EXPECT_EQ(turned.width, 4);
  EXPECT_EQ(turned.height, 10);
  EXPECT_EQ(Rows(turned), (std::vector<std::string>{"..##", "##..", "##..", "....", "....", "....", "....",
                                                    "....", "....", "..##"}));
  // One init and one free for each of the two renders.
  EXPECT_EQ(g.pdfInits, 2);
  EXPECT_EQ(g.pdfFrees, 2);
}

TEST_F(BarcodePaths, DataMatrixModuleSizeDataAndPixels) {
  // 2 × 2 pixels of 4 bytes; the first byte 0 is black.
  g.dmWidth = 2;
  g.dmHeight = 2;
  // Only a first byte of 0 is black: pixel (0,0) has 0, (1,0) has 255, (0,1) has 1 and (1,1) has
  // 0, giving "#." and ".#".
  g.dmPixels = {0, 9, 9, 9, 255, 0, 0, 0, 1, 0, 0, 0, 0, 255, 255, 255};
  documentLine line = Line(kCodeKindDataMatrix, "");
  line.moduleSize = 7;
  documentImage image;
  ASSERT_TRUE(RenderBarcodeImage(line, image));
  EXPECT_EQ(g.dmModule, 7);
  EXPECT_EQ(g.dmSize, 0);  // empty data go to the library
  EXPECT_EQ(Rows(image), (std::vector<std::string>{"#.", ".#"}));
  EXPECT_EQ(g.dmDestroys, 1);
}

// One refused render: arrange sets the fakes' outcome before the call, and logged demands exactly
// one log line naming the graphic.
struct RefusalCase {
  const char* story;
  documentLine line;
  std::function<void()> arrange;
  std::function<int()> librariesEntered;  // calls that reached a library; null: none may
  std::function<bool()> balanced;         // everything returned was freed
  bool logged;
};

// Each case starts from a fresh Fake and an image whose width is preset to 5, so any write to the
// image shows up as a changed width or non-empty rgb.
TEST_F(BarcodePaths, RefusalsLeaveTheImageAndFreeWhatTheyGot) {
  auto qrCalls = [] { return g.qrCalls; };
  auto agCalls = [] { return g.agCalls; };
  auto pdfCalls = [] { return g.pdfInits + g.pdfPaints; };
  auto dmCalls = [] { return g.dmCreates; };
  auto none = [] { return g.qrCalls + g.agCalls + g.pdfInits + g.pdfPaints + g.dmCreates; };
  // A failed QR encode returns nullptr and needs no free; any other call must be freed, even when
  // its result is then refused for its size.
  auto qrFreed = [] { return g.qrFrees == g.qrCalls - (g.qrFail ? 1 : 0); };
  auto agFreed = [] { return g.agReleases == (g.agResult == kAgOk ? g.agCalls : 0); };
  auto pdfFreed = [] { return g.pdfFrees == g.pdfPaints; };
  auto dmFreed = [] { return g.dmDestroys == g.dmCreates - (g.dmCreateFails ? 1 : 0); };
  // Builds the default line and lets a case change one field inline within the initializer list.
  auto withLine = [](int32_t kind, const std::string& data, std::function<void(documentLine&)> change) {
    documentLine line = BarcodePaths::Line(kind, data);
    change(line);
    return line;
  };
  auto same = [](documentLine&) {};
  // The first cases are refused before any library is entered: unknown kinds, and empty data for
  // every kind but Data Matrix, whose empty data go to the library.
  const std::vector<RefusalCase> cases = {
      {"code kind 6", Line(6, "x"), [] {}, nullptr, [] { return true; }, false},
      {"code kind 255", Line(255, "x"), [] {}, nullptr, [] { return true; }, false},
      {"code kind -1", Line(-1, "x"), [] {}, nullptr, [] { return true; }, false},
      {"empty Code 128", Line(kCodeKind128, ""), [] {}, nullptr, [] { return true; }, false},
      {"empty Code 128 of kind 5", Line(kCodeKind128Alt, ""), [] {}, nullptr, [] { return true; }, false},
      {"empty Aztec", Line(kCodeKindAztec, ""), [] {}, nullptr, [] { return true; }, false},
      {"empty QR", Line(kCodeKindQr, ""), [] {}, nullptr, [] { return true; }, false},
      {"empty PDF417", Line(kCodeKindPdf417, ""), [] {}, nullptr, [] { return true; }, false},
      {"QR encoder fails", Line(kCodeKindQr, "x"), [] { g.qrFail = true; }, qrCalls, qrFreed, false},
      {"QR wider than a page", Line(kCodeKindQr, "x"), [] { g.qrWidth = kCodeMaxImageSide + 1; }, qrCalls,
       qrFreed, true},
      {"QR of width 0", Line(kCodeKindQr, "x"), [] { g.qrWidth = 0; }, qrCalls, qrFreed, true},
      {"Aztec encoder fails", Line(kCodeKindAztec, "x"), [] { g.agResult = kAgNoSymbol; }, agCalls, agFreed,
       false},
      {"Aztec taller than a page", Line(kCodeKindAztec, "x"),
       [] {
         g.agWidth = 2;
         g.agHeight = kCodeMaxImageSide + 1;
       },
       agCalls, agFreed, true},
      {"Aztec of negative width", Line(kCodeKindAztec, "x"),
       [] {
         g.agWidth = -2;
         g.agHeight = 2;
       },
       agCalls, agFreed, true},
      {"PDF417 reports an error", Line(kCodeKindPdf417, "x"), [] { g.pdfError = kPdf417TextTooBig; },
       pdfCalls, pdfFreed, false},
      {"PDF417 rows times row height taller than a page",
       withLine(kCodeKindPdf417, "x", [](documentLine& l) { l.rowHeight = kCodeMaxRowHeight; }),
       [] {
         g.pdfColumns = 8;
         // Integer division plus one row makes rows × kCodeMaxRowHeight exceed kCodeMaxImageSide;
         // eight columns fit one byte per row.
         g.pdfRows = kCodeMaxImageSide / kCodeMaxRowHeight + 1;
         g.pdfBits.assign(g.pdfRows, 0);
       },
       pdfCalls, pdfFreed, true},
      {"PDF417 bit map shorter than its rows", Line(kCodeKindPdf417, "x"),
       [] {
         // Ten columns over two rows need four bytes, but only three are given; this is refused
         // without a log line.
         g.pdfColumns = 10;
         g.pdfRows = 2;
         g.pdfBits = {0, 0, 0};
       },
       pdfCalls, pdfFreed, false},
      {"PDF417 row height 0", withLine(kCodeKindPdf417, "x", [](documentLine& l) { l.rowHeight = 0; }), [] {},
       nullptr, [] { return true; }, true},
      {"PDF417 row height 51", withLine(kCodeKindPdf417, "x", [](documentLine& l) { l.rowHeight = 51; }),
       [] {}, nullptr, [] { return true; }, true},
      {"Data Matrix module size 0",
       withLine(kCodeKindDataMatrix, "x", [](documentLine& l) { l.moduleSize = 0; }), [] {}, nullptr,
       [] { return true; }, true},
      {"Data Matrix module size 21",
       withLine(kCodeKindDataMatrix, "x", [](documentLine& l) { l.moduleSize = 21; }), [] {}, nullptr,
       [] { return true; }, true},
      {"Data Matrix encoder not created", Line(kCodeKindDataMatrix, "x"), [] { g.dmCreateFails = true; },
       dmCalls, dmFreed, false},
      {"Data Matrix encoding fails", Line(kCodeKindDataMatrix, "x"), [] { g.dmEncodeFails = true; }, dmCalls,
       dmFreed, false},
      {"Data Matrix image wider than a page", withLine(kCodeKindDataMatrix, "x", same),
       [] {
         g.dmWidth = kCodeMaxImageSide + 1;
         g.dmHeight = 1;
         g.dmPixels.assign(4 * g.dmWidth, 0);
       },
       dmCalls, dmFreed, true},
  };

  // Log lines are recorded instead of printed.
  struct Recorder : wxLog {
    std::vector<wxString> lines;
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text); }
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.story);
    g = Fake();
    c.arrange();
    // The recorder is active only around the render, so gtest's own output is unaffected; after
    // the previous target is restored, the test deletes the recorder itself.
    Recorder* recorder = new Recorder;
    wxLog* previous = wxLog::SetActiveTarget(recorder);
    documentImage image;
    image.width = 5;
    const bool drawn = RenderBarcodeImage(c.line, image);
    wxLog::SetActiveTarget(previous);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(image.width, 5);
    EXPECT_TRUE(image.rgb.empty());
    EXPECT_TRUE(c.balanced());
    if (c.librariesEntered) {
      EXPECT_GT(c.librariesEntered(), 0);
    } else {
      EXPECT_EQ(none(), 0);
    }
    ASSERT_EQ(recorder->lines.size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_TRUE(recorder->lines[0].Contains("KOD1")) << recorder->lines[0];
    }
    delete recorder;
  }
}

// The exact minimum and maximum module size and row height are accepted; a single one-column code
// row makes the PDF417 image exactly rowHeight pixels tall.
TEST_F(BarcodePaths, BoundsThemselvesAreAccepted) {
  g.pdfColumns = 1;
  g.pdfRows = 1;
  g.pdfBits = {0x80};
  g.dmWidth = g.dmHeight = 1;
  g.dmPixels = {0, 0, 0, 0};
  for (int32_t size : {kCodeMinModuleSize, kCodeMaxModuleSize}) {
    documentLine line = Line(kCodeKindDataMatrix, "x");
    line.moduleSize = size;
    documentImage image;
    EXPECT_TRUE(RenderBarcodeImage(line, image)) << size;
  }
  for (int32_t height : {kCodeMinRowHeight, kCodeMaxRowHeight}) {
    documentLine line = Line(kCodeKindPdf417, "x");
    line.rowHeight = height;
    documentImage image;
    ASSERT_TRUE(RenderBarcodeImage(line, image)) << height;
    EXPECT_EQ(image.height, height);
  }
}

}  // namespace
