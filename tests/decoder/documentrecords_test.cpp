// Decoded document records: deep copies, text queries and bitmap pixels.
#include "documentrecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Text record holding only its text; every other field keeps its initial value.
documentLine TextRecord(const wxString& text) {
  documentLine line;
  line.type = kRecText;
  line.text = text;
  return line;
}

// Bitmap record with the given size; the byte count is not checked against the size, so tests can
// pass short or padded rows.
documentLine BitmapRecord(uint32_t w, uint32_t h, std::vector<uint8_t> bytes) {
  documentLine line;
  line.type = kRecBitmap;
  line.bitmapWidth = w;
  line.bitmapHeight = h;
  line.bitmapBytes = std::move(bytes);
  return line;
}

// Pixels are stored row-major as three bytes each, at (y * width + x) * 3. Any pixel that is not
// black must be pure white, so a grey or stray value fails the test instead of counting as white.
bool IsBlack(const documentImage& img, int x, int y) {
  const uint8_t* px = img.rgb.data() + (size_t(y) * img.width + x) * 3;
  if (px[0] == 0 && px[1] == 0 && px[2] == 0) return true;
  EXPECT_TRUE(px[0] == 255 && px[1] == 255 && px[2] == 255)
      << "pixel " << x << "," << y << " neither black nor white";
  return false;
}

}  // namespace

// A fresh record has continuationState 1, -1 in both extra values, no totals, no rates and a zero
// PA.
TEST(DocumentLine, NewRecordHasTheInitialValues) {
  const documentLine line;
  EXPECT_EQ(line.continuationState, 1);
  EXPECT_EQ(line.extraValue1, -1);
  EXPECT_EQ(line.extraValue2, -1);
  EXPECT_FALSE(line.HasTotals());
  EXPECT_FALSE(line.rates.has_value());
  EXPECT_EQ(line.PA, BcdAmount6{});
}

// Copy construction and copy assignment each allocate new totals blocks and copy every field, so
// the copies stay whole once the source is destroyed.
TEST(DocumentLine, CopyOwnsItsOwnTotalsRatesAndBuffers) {
  auto source = std::make_unique<documentLine>();
  source->type = kRecSummary;
  source->AllocTotals();
  source->receiptTotals->TO[0] = BcdAmount6{0, 0, 0, 0, 0x12, 0x34};
  source->receiptTotals->CO = 7;
  source->invoiceTotals->CC = 3;
  source->thirdTotals->CA = BcdAmount6{0, 0, 0, 0, 0, 0x99};
  // Seven 16-bit rates; slot 4 holds 0xEEEE and is checked after the copy.
  source->rates = std::array<uint16_t, 7>{0x2300, 0x0800, 0x0500, 0, 0xEEEE, 0xFFFF, 0xFFFF};
  source->bitmapBytes = {1, 2, 3};
  source->codeData = {'Q', 'R'};
  source->PA = BcdAmount6{0, 0, 0, 0, 0x01, 0x00};

  documentLine copy(*source);
  documentLine assigned;
  assigned = *source;
  ASSERT_TRUE(copy.HasTotals());
  EXPECT_NE(copy.receiptTotals.get(), source->receiptTotals.get());
  EXPECT_NE(copy.thirdTotals.get(), source->thirdTotals.get());
  source.reset();  // the copies must not refer to anything of the source

  for (const documentLine* c : {&copy, &assigned}) {
    ASSERT_TRUE(c->receiptTotals && c->invoiceTotals && c->thirdTotals);
    EXPECT_EQ(c->receiptTotals->TO[0], (BcdAmount6{0, 0, 0, 0, 0x12, 0x34}));
    EXPECT_EQ(c->receiptTotals->CO, 7);
    EXPECT_EQ(c->invoiceTotals->CC, 3);
    EXPECT_EQ(c->thirdTotals->CA, (BcdAmount6{0, 0, 0, 0, 0, 0x99}));
    EXPECT_EQ((*c->rates)[4], 0xEEEE);
    EXPECT_EQ(c->bitmapBytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(c->codeData, (std::vector<uint8_t>{'Q', 'R'}));
    EXPECT_EQ(c->PA[4], 0x01);
  }

  // A copy of a record without totals has none, also when assigned over one
  // that had them.
  documentLine plain;
  // Assigning a record that has no totals over one that has them drops all three blocks, not only
  // the receipt block.
  documentLine target(copy);
  target = plain;
  EXPECT_FALSE(target.HasTotals());
  EXPECT_FALSE(target.invoiceTotals || target.thirdTotals);

  // Self-assignment through a reference must keep the totals; freeing the old blocks before
  // copying would lose them.
  documentLine& self = copy;
  copy = self;
  ASSERT_TRUE(copy.HasTotals());
  EXPECT_EQ(copy.receiptTotals->CO, 7);
}

// The document copy also copies each line's totals, so changing CO in the source afterwards leaves
// the copy at 0. Reset sets type and number back to -1, start and length to 0, and clears the
// lines.
TEST(DecodedDocument, CopyIsDeepAndResetRestoresTheInitialState) {
  decodedDocument doc;
  doc.type = 3;
  doc.number = 12;
  doc.start = 40;
  doc.length = 100;
  documentLine summary;
  summary.type = kRecSummary;
  summary.AllocTotals();
  doc.lines.push_back(summary);

  decodedDocument copy(doc);
  doc.lines[0].receiptTotals->CO = 99;
  EXPECT_EQ(copy.lines[0].receiptTotals->CO, 0);

  doc.Reset();
  EXPECT_EQ(doc.type, -1);
  EXPECT_EQ(doc.number, -1);
  EXPECT_EQ(doc.start, 0);
  EXPECT_EQ(doc.length, 0);
  EXPECT_TRUE(doc.lines.empty());
  EXPECT_EQ(copy.number, 12);
}

// GetTextLines appends to the array it is given, splits text records at newlines and drops empty
// pieces: "ALPHA\n\nBETA" gives two lines, "\nGAMMA\n" one and "" none. Item records add nothing.
TEST(DecodedDocument, TextQueriesLookOnlyAtTextRecords) {
  const wxString esc(wxUniChar(0x1B));
  decodedDocument doc;
  doc.lines.push_back(TextRecord("ALPHA\n\nBETA"));
  documentLine item;
  item.type = kRecItem;
  item.text = esc + "!WIDE ITEM";  // an item's text does not make the document wide
  doc.lines.push_back(item);
  doc.lines.push_back(TextRecord("\nGAMMA\n"));
  doc.lines.push_back(TextRecord(""));

  wxArrayString lines;
  lines.Add("KEPT");
  doc.GetTextLines(lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "KEPT");
  EXPECT_EQ(lines[1], "ALPHA");
  EXPECT_EQ(lines[2], "BETA");
  EXPECT_EQ(lines[3], "GAMMA");

  EXPECT_FALSE(doc.HasWideText());
  // HasLineType looks at record types only, so the item record counts here while no rates record
  // exists.
  EXPECT_TRUE(doc.HasLineType(kRecItem));
  EXPECT_FALSE(doc.HasLineType(kRecRates));
  // Pairs are read from the line's start: ESC ESC "!" is the pair ESC ESC
  // and a plain "!".
  doc.lines.push_back(TextRecord("A" + esc + esc + "! B"));
  // ESC ESC is read as a pair first, which leaves the "!" unpaired, so this line is not wide.
  EXPECT_FALSE(doc.HasWideText());
  // Two blanks, then ESC ESC as a pair, then ESC "!", which marks the document wide.
  doc.lines.push_back(TextRecord("  " + esc + esc + esc + "!SUMA PLN"));
  EXPECT_TRUE(doc.HasWideText());
}

// Each row takes (10 + 7) / 8 = 2 bytes, so row 1 is bytes 2 and 3, and column 9 is bit 9 - 8 = 1
// from the top of byte 3, which is 0x40.
TEST(DocumentLine, BitmapBitsRunRowByRowMostSignificantFirst) {
  // 10 pixels wide: 2 bytes per row. Column 9 of row 1 is bit 1 (from the
  // most significant) of byte 3.
  const documentLine bmp = BitmapRecord(10, 2, {0x00, 0x00, 0x00, 0x40});
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 10; ++x) EXPECT_EQ(bmp.BitmapPixel(x, y), x == 9 && y == 1) << x << "," << y;
  // Padding bits of a row are not pixels of the next row.
  const documentLine pad = BitmapRecord(10, 2, {0x00, 0x3F, 0x00, 0x00});
  EXPECT_FALSE(pad.BitmapPixel(0, 1));
}

// Scale 1 gives one RGB pixel per bit, 3 * 2 * 3 = 18 bytes; scale 2 paints each bit as a 2 x 2
// block, so pixel (x, y) comes from bit (x / 2, y / 2).
TEST(DocumentLine, ToImagePaintsSetBitsBlackAndScales) {
  // 3 x 2: row 0 = X.X, row 1 = .X.
  const documentLine bmp = BitmapRecord(3, 2, {0xA0, 0x40});
  documentImage img;
  ASSERT_TRUE(bmp.ToImage(img, 1.0));
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 2);
  ASSERT_EQ(img.rgb.size(), 18u);
  const char* expected[] = {"X.X", ".X."};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(IsBlack(img, x, y), expected[y][x] == 'X') << x << "," << y;

  documentImage twice;
  ASSERT_TRUE(bmp.ToImage(twice, 2.0));
  ASSERT_EQ(twice.width, 6);
  ASSERT_EQ(twice.height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(IsBlack(twice, x, y), expected[y / 2][x / 2] == 'X') << x << "," << y;

  // 3 * 0.5 = 1.5 and 2 * 0.5 = 1 are truncated to 1 x 1.
  documentImage half;
  ASSERT_TRUE(bmp.ToImage(half, 0.5));
  EXPECT_EQ(half.width, 1);
  EXPECT_EQ(half.height, 1);
}

// An 8 x 3 bitmap needs three bytes; with only one present, ToImage still succeeds and paints the
// rows with no bytes as white.
TEST(DocumentLine, ToImageReadsMissingBytesAsWhite) {
  // 8 x 3 but only one row of bytes present: rows 1 and 2 are white.
  const documentLine bmp = BitmapRecord(8, 3, {0xFF});
  documentImage img;
  ASSERT_TRUE(bmp.ToImage(img, 1.0));
  for (int x = 0; x < 8; ++x) {
    EXPECT_TRUE(IsBlack(img, x, 0));
    EXPECT_FALSE(IsBlack(img, x, 2));
  }
}

// ToImage returns false for a record that is not a bitmap, even when its bitmap fields are filled,
// and for a scale of zero, a negative scale, NaN or 1e12. In each of these cases the image keeps
// its earlier size and bytes.
TEST(DocumentLine, ToImageLeavesTheImageAloneForOtherRecordsAndBadScales) {
  documentImage img;
  img.width = 5;
  img.height = 1;
  img.rgb.assign(15, 7);
  documentLine code;
  code.type = kRecCode;
  code.bitmapWidth = 8;
  code.bitmapHeight = 1;
  code.bitmapBytes = {0xFF};
  EXPECT_FALSE(code.ToImage(img, 1.0));

  const documentLine bmp = BitmapRecord(8, 1, {0xFF});
  for (double scale : {0.0, -1.0, std::nan(""), 1e12}) EXPECT_FALSE(bmp.ToImage(img, scale)) << scale;
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.rgb, std::vector<uint8_t>(15, 7));
}
