// Black-and-white drawing on a documentImage, shared by the code drawers.
// Callers bound the size before they ask for an image.
#pragma once

#include "documentrecords.h"

#include <cstddef>

namespace barcodeimage {

// A white image of `width` × `height` pixels (both positive and bounded).
inline documentImage White(int width, int height) {
  documentImage image;
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255);
  return image;
}

// Pixel (x, y), inside the image: black (0, 0, 0) or white (255, 255, 255).
inline void Set(documentImage& image, int x, int y, bool black) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
  const unsigned char v = black ? 0 : 255;
  image.rgb[at] = image.rgb[at + 1] = image.rgb[at + 2] = v;
}

inline bool IsBlack(const documentImage& image, int x, int y) {
  return image
             .rgb[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3] ==
         0;
}

}  // namespace barcodeimage
