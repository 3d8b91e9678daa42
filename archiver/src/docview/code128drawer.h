// Code 128 drawn by the program itself, one pixel per module, 48 pixels high,
// with no quiet zone: the start symbol begins at column 0 and the stop symbol
// ends at the last column.
//
// The encoder never chooses a code set. It starts in set B and the data
// choose every switch: their character codes 195 to 206 stand for the symbol
// values 95 to 106, so 199 switches to set C, 200 to set B, 201 to set A and
// 202 is FNC1 (see Value()). In set C two characters make one value, read
// as a decimal number the way atoi reads them.
#pragma once

#include "documentrecords.h"

#include <wx/string.h>

#include <string>
#include <vector>

class Code128Drawer {
 public:
  static constexpr int kSetA = 0;
  static constexpr int kSetB = 1;
  static constexpr int kSetC = 2;
  static constexpr int kBarHeight = 48;
  static constexpr int kStopValue = 106;

  Code128Drawer() = default;

  // Draws `text` into `out`. A character is read as its Windows-1250 byte.
  // Returns false, logs why and leaves `out` untouched when the text cannot
  // be encoded: a character without a Windows-1250 byte, a code above 206,
  // a character the current set has no symbol for, a negative number read in
  // set C, or a symbol wider than kCodeMaxImageSide.
  [[nodiscard]] bool Draw(const wxString& text, documentImage& out);

  // The check symbol value of the text last given to Draw: (start value +
  // the sum of position × value over the data values, positions from 1,
  // switch and function symbols included) mod 103; -1 when the text cannot
  // be encoded.
  int ComputeCheck() const;

  // The bar and space modules of a symbol value ('b' bar, 's' space):
  // eleven for 0 to 105, thirteen for the stop symbol, empty outside 0..106.
  static const std::string& PatternOf(int value);

  // The symbol value of character code `code` (0..206) in set A or B, or -1
  // when the set has no symbol for it or the code is outside the table.
  static int Value(int set, int code);

 private:
  // Starting set B, fresh state.
  void PrepareImage();
  // Emits start, data, check and stop into a new image of the exact width.
  [[nodiscard]] bool Encode();
  // Paints the pattern at the x position and advances it.
  void DrawPattern(const std::string& pattern);
  // The data values of the text read from `m_codeSet`; false when the text
  // cannot be encoded (see Draw).
  [[nodiscard]] bool DataValues(std::vector<int>& values) const;
  int CheckOf(const std::vector<int>& values) const;

  int m_codeSet = kSetB;
  wxString m_text;
  documentImage m_image;
  int m_imageWidth = 0;
  int m_moduleWidth = 1;
  int m_barHeight = kBarHeight;
  int m_x = 0;
  // m_text as Windows-1250 bytes, the character codes the walk reads; false
  // in m_textEncodable when a character has no byte.
  std::string m_codes;
  bool m_textEncodable = true;
};
