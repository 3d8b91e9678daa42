// ZXingReader over images of codes (see code_scan.h).
#include "code_scan.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace codescan {

// Each output pixel is mapped back to the image, so the file is (width + 2 × quiet) × scale wide:
// a 68-pixel image with quiet 12 and scale 3 gives (68 + 24) × 3 = 276. Only the first byte of
// each RGB triple is used, and pixels outside the image are white (255).
void WritePgm(const std::string& path, const documentImage& image, int quiet, int scale) {
  const int width = (image.width + 2 * quiet) * scale;
  const int height = (image.height + 2 * quiet) * scale;
  std::vector<uint8_t> bytes;
  const std::string head = "P5 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
  bytes.assign(head.begin(), head.end());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Integer division repeats each source pixel `scale` times, and subtracting `quiet` shifts
      // the image inward. With scale 3 and quiet 12, x = 35 gives 11 − 12 = −1 (white margin),
      // while x = 36 gives 0.
      const int sx = x / scale - quiet;
      const int sy = y / scale - quiet;
      const bool inside = sx >= 0 && sy >= 0 && sx < image.width && sy < image.height;
      bytes.push_back(inside ? image.rgb[(static_cast<size_t>(sy) * image.width + sx) * 3] : 255);
    }
  testsupport::WriteFileBytes(path, bytes);
}

ScanResult Scan(const std::string& path, const std::string& format) {
  ScanResult result;
  // Standard error is merged into the output so that a failure message shows the reader's
  // complaints. A nonzero exit is reported, but whatever was printed is still parsed.
  const int rc =
      testsupport::RunCommand("ZXingReader -format " + format + " '" + path + "' 2>&1", &result.output);
  EXPECT_EQ(rc, 0) << result.output;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "Bytes:") {
      unsigned byte;
      while (fields >> std::hex >> byte) result.bytes.push_back(static_cast<char>(byte));
    } else if (key == "Position:") {
      int x, y;
      char times;
      while (fields >> x >> times >> y) result.corners.emplace_back(x, y);
    }
  }
  return result;
}

const char* FormatOf(unsigned kind) {
  switch (kind) {
    case 1:
      return "Aztec";
    case 2:
      return "QRCode";
    case 3:
      return "PDF417";
    case 4:
      return "DataMatrix";
    default:
      return "Code128";
  }
}

std::string ScanImage(const std::string& path, const documentImage& image, unsigned kind) {
  WritePgm(path, image, 12, 3);
  const ScanResult scan = Scan(path, FormatOf(kind));
  // An empty result counts as a failure even when the reader exits with 0.
  EXPECT_FALSE(scan.bytes.empty()) << scan.output;
  return scan.bytes;
}

}  // namespace codescan
