// PdfImageFromWxImage: RGB with transparency flattened onto white.
#include "pdfimage.h"

PdfRgbImage PdfImageFromWxImage(const wxImage& image) {
  PdfRgbImage out;
  // An invalid or empty image returns width and height 0 and no pixels.
  if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  const size_t pixels = static_cast<size_t>(out.width) * out.height;
  const unsigned char* rgb = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  const bool masked = image.HasMask();
  const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
  out.rgb.resize(3 * pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = rgb + 3 * i;
    unsigned char* q = out.rgb.data() + 3 * i;
    // A mask-coloured pixel turns white whatever its alpha.
    if (masked && p[0] == mr && p[1] == mg && p[2] == mb) {
      q[0] = q[1] = q[2] = 255;
      continue;
    }
    const unsigned a = alpha ? alpha[i] : 255;
    // Blends towards white with rounding: alpha 128 over 0 gives (0 + 255·127 + 127) / 255 = 127,
    // and alpha 255 keeps the colour exactly.
    for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>((p[c] * a + 255 * (255 - a) + 127) / 255);
  }
  return out;
}
