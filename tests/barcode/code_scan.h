// Codes read back by an independent reader: an image written as a PGM file
// with a white quiet zone and handed to ZXingReader, which gives back the
// symbol's bytes and corners.
#pragma once

#include "documentrecords.h"

#include <string>
#include <utility>
#include <vector>

namespace codescan {

// The image with `quiet` white pixels around it, every pixel `scale` times,
// as a binary PGM file (the red channel of each pixel).
void WritePgm(const std::string& path, const documentImage& image, int quiet, int scale);

// What ZXingReader reads from a file, looking only for `format`: the bytes
// of the symbol and the corners of where it found it.
struct ScanResult {
  std::string bytes;
  std::vector<std::pair<int, int>> corners;
  std::string output;  // the whole answer, for failure messages
};

ScanResult Scan(const std::string& path, const std::string& format);

// ZXingReader's format name of a code kind (Code128 for 0, 5 and any other).
const char* FormatOf(unsigned kind);

// WritePgm with a quiet zone of 12 and scale 3, then Scan: the bytes read.
std::string ScanImage(const std::string& path, const documentImage& image, unsigned kind);

}  // namespace codescan
