// documentImage to wxImage (see documentimagewx.h).
#include "documentimagewx.h"

#include <cstring>

wxImage DocumentImageToWx(const documentImage& image) {
  // The size check ensures the memcpy below fills exactly the width × height × 3 bytes of the
  // wxImage, which is created without clearing.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    return wxImage();
  wxImage out(image.width, image.height, false);
  if (!out.IsOk()) return wxImage();
  std::memcpy(out.GetData(), image.rgb.data(), image.rgb.size());
  return out;
}
