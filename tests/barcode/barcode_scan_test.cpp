// Codes read back by an independent reader: each record is written into a
// record stream the way the medium generator writes code records, decoded,
// drawn by the renderer with the real libraries, padded with a white quiet
// zone, scaled, and handed to ZXingReader, which must give back the data.
#include "barcoderenderer.h"
#include "code_scan.h"
#include "cp1250.h"
#include "filedecoder.h"
#include "stream_builder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code record of a stream holding one document with one code record;
// `params` are the kind's parameter bytes as the generator writes them.
documentLine DecodedCode(unsigned kind, const std::vector<uint8_t>& params, const std::string& data) {
  StreamBuilder s;
  s.Doc(1, 100, 7).Code("KOD", kind, params, data).Time(200);
  documentFileDecoder decoder;
  EXPECT_EQ(decoder.DecodeBuffer(s.bytes().data(), s.size(), 0, 0, 0, 0), kDecodeOk);
  if (decoder.documents.size() == 1)
    for (const documentLine& line : decoder.documents[0].lines)
      if (line.type == kRecCode) return line;
  ADD_FAILURE() << "no code record decoded";
  return documentLine();
}

// ZXing lists a symbol's corners from its own top-left corner round; on an
// image whose y axis points down the turn is clockwise (positive area) for
// a symbol as printed and counter-clockwise for a mirrored one.
long CornerTurn(const std::vector<std::pair<int, int>>& corners) {
  long area = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto& [x0, y0] = corners[i];
    const auto& [x1, y1] = corners[(i + 1) % corners.size()];
    area += static_cast<long>(x0) * y1 - static_cast<long>(x1) * y0;
  }
  return area;
}

struct ScanCase {
  const char* story;
  unsigned kind;
  std::vector<uint8_t> params;  // after the kind byte, as written in the stream
  std::string data;
  std::string expected;  // what the reader gives back
};

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

const std::string kPolish = StringToCp1250(wxString::FromUTF8("Zażółć gęślą jaźń"));
const std::string kUrl = "https://e-paragon.example/ABC1234567/2024/000123?k=4F2A";
const std::string kLong = [] {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "POZ" + std::to_string(i) + ";12,50;A|";
  return s;
}();

// Codes from the generator's kinds with the parameters it writes:
//   1, 2  module, level, 0
//   3     module, level, 0, columns, row height, rotation
//   4     module, 0
//   0, 5  nothing
const std::vector<ScanCase> kCases = {
    {"Code 128 in set B", 5, {}, "ABC", "ABC"},
    {"Code 128 of kind 0", 0, {}, "Paragon 123/2024 #7", "Paragon 123/2024 #7"},
    {"Code 128 switched to set C by code 199",
     5,
     {},
     "\xc7"
     "12345678",
     "12345678"},
    {"Code 128 odd digits: the last pair is one digit",
     5,
     {},
     "\xc7"
     "1234"
     "\xc8"
     "X",
     "1234X"},
    {"Code 128 set C back to set B by code 200",
     5,
     {},
     "\xc7"
     "9876"
     "\xc8"
     "AB-c",
     "9876AB-c"},
    {"Code 128 set A by code 201 with a control character",
     5,
     {},
     "\xc9"
     "AB\tCD",
     "AB\tCD"},
    {"Code 128 FNC1 first (GS1)",
     5,
     {},
     "\xca"
     "0112345678901231",
     "0112345678901231"},
    {"Code 128 FNC1 in set C, first and between fields",
     5,
     {},
     "\xc7\xca"
     "0112345678901231"
     "\xca"
     "1012",
     "0112345678901231\x1d"
     "1012"},
    {"QR level 0", 2, {3, 0, 0}, kUrl, kUrl},
    {"QR level 1, Polish bytes", 2, {3, 1, 0}, kPolish, kPolish},
    {"QR level 2", 2, {3, 2, 0}, "12345", "12345"},
    {"QR level 3, long text", 2, {3, 3, 0}, kLong, kLong},
    {"QR level 7 sent as level 0", 2, {3, 7, 0}, kUrl, kUrl},
    {"QR text ends at its first zero byte", 2, {3, 1, 0}, Bytes({'A', 'B', 0, 'C'}), "AB"},
    {"Aztec level 0", 1, {3, 0, 0}, "ABC", "ABC"},
    {"Aztec level 1", 1, {3, 1, 0}, kUrl, kUrl},
    {"Aztec level 2, Polish bytes", 1, {3, 2, 0}, kPolish, kPolish},
    {"Aztec level 3, long text", 1, {3, 3, 0}, kLong, kLong},
    {"Aztec takes the length, zero bytes included", 1, {3, 1, 0}, Bytes({'A', 0, 'B'}), Bytes({'A', 0, 'B'})},
    {"PDF417 2 columns, level 0, rows of 2", 3, {2, 0, 0, 2, 2, 0}, "ABC", "ABC"},
    {"PDF417 4 columns, level 2, rows of 3", 3, {2, 2, 0, 4, 3, 0}, kUrl, kUrl},
    {"PDF417 10 columns, level 5, long text", 3, {2, 5, 0, 10, 4, 0}, kLong, kLong},
    {"PDF417 Polish bytes, rotated", 3, {2, 3, 0, 3, 3, 1}, kPolish, kPolish},
    {"PDF417 long text rotated", 3, {2, 1, 0, 6, 6, 1}, kLong, kLong},
    {"Data Matrix module 1", 4, {1, 0}, "ABC", "ABC"},
    {"Data Matrix module 3, Polish bytes", 4, {3, 0}, kPolish, kPolish},
    {"Data Matrix module 5, long text", 4, {5, 0}, kLong, kLong},
    {"Data Matrix module 2, zero bytes", 4, {2, 0}, Bytes({'x', 0, 'y'}), Bytes({'x', 0, 'y'})},
};

TEST(BarcodeScan, DecodedCodesReadBackToTheirData) {
  testsupport::TempDir dir;
  int n = 0;
  for (const ScanCase& c : kCases) {
    SCOPED_TRACE(c.story);
    const documentLine line = DecodedCode(c.kind, c.params, c.data);
    ASSERT_EQ(line.codeData.size(), c.data.size());
    documentImage image;
    ASSERT_TRUE(RenderBarcodeImage(line, image));
    const std::string path = dir / ("code" + std::to_string(n++) + ".pgm");
    codescan::WritePgm(path, image, 12, 3);
    const codescan::ScanResult scan = codescan::Scan(path, codescan::FormatOf(c.kind));
    EXPECT_EQ(scan.bytes, c.expected) << scan.output;
    // A two-dimensional symbol must not come out mirrored (a mirrored bar
    // code is the same bar code turned round).
    if (c.kind >= 1 && c.kind <= 4) {
      EXPECT_EQ(scan.corners.size(), 4u) << scan.output;
      EXPECT_GT(CornerTurn(scan.corners), 0) << scan.output;
    }
  }
}

TEST(BarcodeScan, EmptyDataMatrixIsWhatTheLibraryGives) {
  // libdmtx makes no symbol from an empty message.
  const documentLine line = DecodedCode(4, {3, 0}, "");
  documentImage image;
  EXPECT_FALSE(RenderBarcodeImage(line, image));
  EXPECT_EQ(image.width, 0);
}

}  // namespace
