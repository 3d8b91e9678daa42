// The stand-ins for the code libraries on their own: what they refuse and
// how they report it, and what the PDF417 block says back. Whether their
// symbols scan is shown through the renderer (barcode_scan_test.cpp).
#include "codelibs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 4000 bytes are used for the too-long cases of the QR, Aztec and PDF417 tests.
const std::string kTooLong(4000, 'x');  // more than any symbol of the three holds

TEST(QrEncoderStandIn, RefusesWithNull) {
  EXPECT_EQ(QrEncodeText(nullptr, 0, 0), nullptr);
  // A third argument of 4 or −1 is refused, as is 41 as the second argument; 0 there picks the
  // size automatically.
  EXPECT_EQ(QrEncodeText("A", 0, 4), nullptr);
  EXPECT_EQ(QrEncodeText("A", 0, -1), nullptr);
  EXPECT_EQ(QrEncodeText("A", 41, 0), nullptr);
  EXPECT_EQ(QrEncodeText(kTooLong.c_str(), 0, 3), nullptr);
  // Freeing null must be harmless.
  QrFreeResult(nullptr);

  // Version 0 picks the smallest symbol: 21 modules for a short text.
  QrResult* result = QrEncodeText("A", 0, 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->version, 1);
  EXPECT_EQ(result->width, 21);
  // The lowest bit of the first byte is the top-left module, which is dark in every QR symbol.
  EXPECT_EQ(result->data[0] & 1, 1);  // the finder pattern's corner
  QrFreeResult(result);
}

TEST(AztecEncoderStandIn, RefusalsLeaveTheMatrixPointer) {
  const AgParams good{kAgParamsVersion, kAgDataBytes, kAgSizeAuto, 25};
  struct Case {
    const char* story;
    const char* data;
    int32_t length;
    AgParams params;
    bool nullParams;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"null data", nullptr, 1, good, false, kAgBadArguments},
      {"negative length", "A", -1, good, false, kAgBadArguments},
      {"null parameters", "A", 1, good, true, kAgBadArguments},
      {"another record version", "A", 1, {5, kAgDataBytes, kAgSizeAuto, 25}, false, kAgBadParams},
      {"another data mode", "A", 1, {kAgParamsVersion, 0, kAgSizeAuto, 25}, false, kAgBadParams},
      {"another size mode", "A", 1, {kAgParamsVersion, kAgDataBytes, 1, 25}, false, kAgBadParams},
      {"empty data", "", 0, good, false, kAgNoSymbol},
      {"too long", kTooLong.c_str(), static_cast<int32_t>(kTooLong.size()), good, false, kAgNoSymbol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The pointer starts at a real object rather than null, so the test can also tell whether a
    // refusal wrote null into it.
    AgMatrix sentinel{};
    AgMatrix* matrix = &sentinel;
    EXPECT_EQ(ag_generate(&matrix, c.data, c.length, c.nullParams ? nullptr : &c.params), c.result);
    EXPECT_EQ(matrix, &sentinel);
  }
  // A null place for the result pointer is refused before anything else.
  EXPECT_EQ(ag_generate(nullptr, "A", 1, &good), kAgBadArguments);
  ag_release_matrix(nullptr);

  // A larger share of check words never makes the symbol smaller.
  int lastWidth = 0;
  for (uint8_t percent : {5, 25, 45, 65}) {
    AgMatrix* matrix = nullptr;
    const AgParams params{kAgParamsVersion, kAgDataBytes, kAgSizeAuto, percent};
    // 28 is the exact length of the text. The fourth parameter field is the share of check words,
    // and each symbol must be square and at least as wide as the one before.
    ASSERT_EQ(ag_generate(&matrix, "PARAGON 0001/2024 ABC1234567", 28, &params), kAgOk);
    EXPECT_EQ(matrix->width, matrix->height);
    EXPECT_GE(matrix->width, lastWidth) << int(percent);
    lastWidth = matrix->width;
    ag_release_matrix(matrix);
  }
}

TEST(Pdf417StandIn, ErrorsAndTheColumnsItKept) {
  struct Case {
    const char* story;
    const char* text;
    int columns;
    int level;
    int options;
    int error;
    int keptColumns;  // with kPdf417FixedColumns; 0: more than asked
  };
  // The level is checked only when kPdf417UseErrorLevel is set. Without it, level 9 passes (see
  // the "unused" case).
  const int fixed = kPdf417FixedColumns | kPdf417UseErrorLevel;
  const std::vector<Case> cases = {
      {"four columns", "ABCDEFGH", 4, 2, fixed, kPdf417Ok, 4},
      {"no columns: one", "ABCDEFGH", 0, 2, fixed, kPdf417Ok, 1},
      {"more than thirty: thirty", "ABCDEFGH", 40, 2, fixed, kPdf417Ok, 30},
      {"level 8", "ABCDEFGH", 10, 8, fixed, kPdf417Ok, 10},
      {"level 8 needs more than 90 rows of four columns: widened", "ABCDEFGH", 4, 8, fixed, kPdf417Ok, 0},
      {"level 9", "ABCDEFGH", 4, 9, fixed, kPdf417InvalidParams, -1},
      {"level -1", "ABCDEFGH", 4, -1, fixed, kPdf417InvalidParams, -1},
      {"level 9 unused without its option", "ABCDEFGH", 4, 9, kPdf417FixedColumns, kPdf417Ok, 4},
      {"no text", nullptr, 4, 2, fixed, kPdf417InvalidParams, -1},
      {"too long", kTooLong.c_str(), 2, 8, fixed, kPdf417TextTooBig, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Pdf417Params block;
    Pdf417Init(&block);
    block.text = c.text;
    block.codeColumns = c.columns;
    block.errorLevel = c.level;
    block.options = c.options;
    Pdf417Paint(&block);
    EXPECT_EQ(block.error, c.error);
    if (c.error == kPdf417Ok) {
      if (c.keptColumns > 0) {
        EXPECT_EQ(block.codeColumns, c.keptColumns);
      } else {
        EXPECT_GT(block.codeColumns, c.columns);
      }
      // For example, 4 columns give 68 + 69 = 137 bits per row.
      EXPECT_EQ(block.bitColumns, 17 * block.codeColumns + 69);  // start, indicators, stop
      EXPECT_GE(block.codeRows, 3);
      EXPECT_LE(block.codeRows, 90);
      // Each row is rounded up to whole bytes: 137 bits take (137 + 7) / 8 = 18 bytes, so
      // `lenBits` counts bytes, not bits.
      EXPECT_EQ(block.lenBits, (block.bitColumns + 7) / 8 * block.codeRows);
      // Every row opens with the start pattern: eight bars, then 0 1 0 1 0 1 0 0.
      for (int r = 0; r < block.codeRows; ++r) {
        // Row r starts at byte r × bytes-per-row, so every row must begin on a byte boundary.
        EXPECT_EQ(block.outBits[r * ((block.bitColumns + 7) / 8)], 0xFF);
        EXPECT_EQ(block.outBits[r * ((block.bitColumns + 7) / 8) + 1], 0x54);
      }
    } else {
      // A failed paint leaves no output, and Pdf417Free must still accept the block and leave
      // `outBits` null.
      EXPECT_EQ(block.outBits, nullptr);
    }
    Pdf417Free(&block);
    EXPECT_EQ(block.outBits, nullptr);
  }
}

TEST(Pdf417StandIn, LengthUpToTheFirstZeroByteOrAsGiven) {
  // The same symbol for "AB" read up to its zero byte and for two bytes.
  auto paint = [](const char* text, int length) {
    Pdf417Params block;
    Pdf417Init(&block);
    block.text = text;
    // A length of −1 reads up to the first zero byte, so it gives the same symbol as length 2.
    // Length 15 covers every byte before the final zero, so its symbol must differ.
    block.lenText = length;
    Pdf417Paint(&block);
    // The bits are copied before Pdf417Free, which sets `outBits` to null.
    std::vector<unsigned char> bits(block.outBits, block.outBits + block.lenBits);
    Pdf417Free(&block);
    return bits;
  };
  const char text[] = {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 0};
  EXPECT_EQ(paint(text, -1), paint(text, 2));
  EXPECT_NE(paint(text, -1), paint(text, 15));
}

}  // namespace
