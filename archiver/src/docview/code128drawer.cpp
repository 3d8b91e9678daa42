// Code 128 symbols: the value table, the 107 patterns of ISO/IEC 15417 and
// the walk that turns a text into symbol values.
#include "code128drawer.h"

#include "barcodeimage.h"
#include "barcoderenderer.h"
#include "cp1250.h"

#include <wx/log.h>

#include <array>

namespace {

// Bar and space widths of the symbol values 0 to 106, bar first; each adds
// up to 11 modules, the stop symbol to 13.
constexpr const char* kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Character codes 195 to 206 lie past the letters and map to the symbol values 95 to 106 in both
// sets.
constexpr int kTableCodes = 207;  // character codes 0..206
// The start value is kStartA + set: 103 in set A, 104 in set B, 105 in set C.
constexpr int kStartA = 103;
constexpr int kCheckModulus = 103;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;  // FNC4 in set B
constexpr int kCodeA = 101;  // FNC4 in set A
constexpr int kFnc1 = 102;

// The width digits expand into alternating bars and spaces; for example, "212222" becomes
// "bbsbbssbbss", which is 11 modules.
std::array<std::string, 107> MakePatterns() {
  std::array<std::string, 107> patterns;
  for (int v = 0; v < 107; ++v)
    for (int i = 0; kWidths[v][i] != '\0'; ++i)
      patterns[v].append(kWidths[v][i] - '0', i % 2 == 0 ? 'b' : 's');
  return patterns;
}

// Two characters (the second may be the end of the text, -1) read as atoi
// reads them: blanks skipped, an optional sign, then the digits.
int AtoiPair(int first, int second) {
  // The third slot, -1, is neither blank, sign nor digit, so every loop stops there and at most
  // two characters are read.
  const int c[3] = {first, second, -1};
  int i = 0;
  auto blank = [](int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
  while (blank(c[i])) ++i;
  bool negative = false;
  if (c[i] == '+' || c[i] == '-') negative = c[i++] == '-';
  int value = 0;
  while (c[i] >= '0' && c[i] <= '9') value = value * 10 + (c[i++] - '0');
  // Worked values: ('4', '2') gives 42, (' ', '7') gives 7, ('-', '5') gives -5, and a last lone
  // '4' followed by -1 gives 4.
  return negative ? -value : value;
}

}  // namespace

const std::string& Code128Drawer::PatternOf(int value) {
  // Built once, on the first call, and shared by every drawer.
  static const std::array<std::string, 107> patterns = MakePatterns();
  static const std::string none;
  return value >= 0 && value < 107 ? patterns[value] : none;
}

int Code128Drawer::Value(int set, int code) {
  if (code < 0 || code >= kTableCodes || (set != kSetA && set != kSetB)) return -1;
  if (code >= 195) return code - 100;  // the special symbols, both sets
  if (set == kSetA) {
    // In set A, codes 0..31 map to 64..95 and 32..95 map to 0..63; in set B, codes 32..126 map to
    // 0..94. For example, 'A' (65) is 33 in both sets.
    if (code < 32) return code + 64;
    if (code < 96) return code - 32;
    return -1;
  }
  if (code >= 32 && code <= 126) return code - 32;
  return -1;
}

bool Code128Drawer::DataValues(std::vector<int>& values) const {
  if (!m_textEncodable) return false;
  const int length = static_cast<int>(m_codes.size());
  // Past the end the lambda returns -1, which lets AtoiPair read the last character of an odd set
  // C run alone.
  auto codeAt = [&](int i) { return i < length ? static_cast<unsigned char>(m_codes[i]) : -1; };
  int set = m_codeSet;
  values.clear();
  for (int i = 0; i < length;) {
    const int code = codeAt(i);
    if (code >= kTableCodes) return false;
    if (set == kSetC) {
      // In set C a code is first looked up as a special symbol: 200, 201 and 202 give 100, 101 and
      // 102, which switch to set B, switch to set A, or emit FNC1.
      const int special = Value(kSetA, code);
      if (special == kCodeA || special == kCodeB || special == kFnc1) {
        values.push_back(special);
        if (special == kCodeA) set = kSetA;
        if (special == kCodeB) set = kSetB;
        ++i;
        continue;
      }
      const int pair = AtoiPair(code, codeAt(i + 1));
      if (pair < 0) return false;
      values.push_back(pair);
      i += 2;
      continue;
    }
    const int value = Value(set, code);
    if (value < 0) return false;
    values.push_back(value);
    ++i;
    // Value 100 switches only from set A and value 101 only from set B; in their own set they are
    // FNC4 and keep the set. Value 99 switches to set C from either set.
    if (set == kSetA && value == kCodeB)
      set = kSetB;
    else if (set == kSetB && value == kCodeA)
      set = kSetA;
    else if (value == kCodeC)
      set = kSetC;
  }
  return true;
}

int Code128Drawer::CheckOf(const std::vector<int>& values) const {
  // The sum starts at the start value. For "AB" in set B the values are 33 and 34: (104 + 1 × 33)
  // % 103 = 34, then (34 + 2 × 34) % 103 = 102.
  long sum = kStartA + m_codeSet;
  for (size_t i = 0; i < values.size(); ++i)
    sum = (sum + static_cast<long>(i + 1) % kCheckModulus * values[i]) % kCheckModulus;
  return static_cast<int>(sum);
}

int Code128Drawer::ComputeCheck() const {
  std::vector<int> values;
  return DataValues(values) ? CheckOf(values) : -1;
}

void Code128Drawer::PrepareImage() {
  m_codeSet = kSetB;
  m_barHeight = kBarHeight;
  m_moduleWidth = 1;
  m_imageWidth = 0;
  m_x = 0;
  m_image = documentImage();
}

bool Code128Drawer::Encode() {
  std::vector<int> values;
  if (!DataValues(values)) {
    wxLogWarning(wxString::FromUTF8("Kod 128 pominięty: dane zawierają znak, którego nie można zakodować"));
    return false;
  }
  const int check = CheckOf(values);
  // The start symbol is put in only after the check is computed, because CheckOf already counts
  // the start value.
  values.insert(values.begin(), kStartA + m_codeSet);
  values.push_back(check);
  values.push_back(kStopValue);

  // The width is known before anything is drawn; a value read in set C is
  // at most 99, so every value has its pattern.
  long width = 0;
  // For "AB", the start, two data symbols and the check take 4 × 11 modules, and the stop takes
  // 13: 57 pixels in all.
  for (int v : values) width += static_cast<long>(PatternOf(v).size()) * m_moduleWidth;
  if (width > kCodeMaxImageSide) {
    wxLogWarning(wxString::FromUTF8("Kod 128 pominięty: szerokość %ld poza zakresem 1..%d"), width,
                 kCodeMaxImageSide);
    return false;
  }
  m_imageWidth = static_cast<int>(width);
  m_image = barcodeimage::White(m_imageWidth, m_barHeight);
  for (int v : values) DrawPattern(PatternOf(v));
  return true;
}

void Code128Drawer::DrawPattern(const std::string& pattern) {
  for (char module : pattern) {
    if (module == 'b')
      for (int x = m_x; x < m_x + m_moduleWidth; ++x)
        for (int y = 0; y < m_barHeight; ++y) barcodeimage::Set(m_image, x, y, true);
    // Spaces only move x on, since the image starts white.
    m_x += m_moduleWidth;
  }
}

bool Code128Drawer::Draw(const wxString& text, documentImage& out) {
  m_text = text;
  m_textEncodable = IsCp1250Representable(text);
  m_codes = m_textEncodable ? StringToCp1250(text) : std::string();
  // Resets the set to B before Encode runs, so the start value and check always use set B.
  PrepareImage();
  if (!Encode()) return false;
  out = std::move(m_image);
  // Resetting the member after the move ensures the drawer holds no pixels once the image is
  // handed over.
  m_image = documentImage();
  return true;
}
