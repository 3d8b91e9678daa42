// Toolkit images to the PDF writer's RGB: transparency flattened onto white.
#include <gtest/gtest.h>

#include "pdfimage.h"

namespace {

// Reads the three bytes of pixel (x, y) from the row-major RGB buffer; for (2, 1) in a 3-wide
// image the index is 3 * (1 * 3 + 2) = 15.
std::vector<uint8_t> Pixel(const PdfRgbImage& img, int x, int y) {
  const size_t i = 3 * (static_cast<size_t>(y) * img.width + x);
  return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

TEST(PdfImageFromWxImage, FlattensTransparencyOntoWhite) {
  wxImage img(3, 2);
  img.SetRGB(wxRect(0, 0, 3, 2), 10, 20, 30);
  img.SetRGB(2, 1, 200, 100, 50);

  PdfRgbImage plain = PdfImageFromWxImage(img);
  ASSERT_EQ(plain.width, 3);
  ASSERT_EQ(plain.height, 2);
  ASSERT_EQ(plain.rgb.size(), 18u);
  // The last pixel in byte order is the bottom-right one, so the converted rows keep the image's
  // top-to-bottom order.
  EXPECT_EQ(Pixel(plain, 2, 1), (std::vector<uint8_t>{200, 100, 50}));  // rows top to bottom

  img.InitAlpha();
  img.SetAlpha(0, 0, 0);    // fully transparent: white
  img.SetAlpha(1, 0, 128);  // half: halfway to white
  const PdfRgbImage alpha = PdfImageFromWxImage(img);
  EXPECT_EQ(Pixel(alpha, 0, 0), (std::vector<uint8_t>{255, 255, 255}));
  // Each channel becomes c * a / 255 + 255 * (255 - a) / 255; for red, 10 * 128 / 255 + 127 gives
  // about 132.
  EXPECT_EQ(Pixel(alpha, 1, 0), (std::vector<uint8_t>{132, 137, 142}));
  EXPECT_EQ(Pixel(alpha, 2, 0), (std::vector<uint8_t>{10, 20, 30}));

  wxImage masked(2, 1);
  masked.SetRGB(0, 0, 1, 2, 3);
  masked.SetRGB(1, 0, 4, 5, 6);
  // Pixels of exactly the mask colour count as transparent and turn white; the others keep their
  // colour.
  masked.SetMaskColour(1, 2, 3);
  const PdfRgbImage m = PdfImageFromWxImage(masked);
  EXPECT_EQ(Pixel(m, 0, 0), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(Pixel(m, 1, 0), (std::vector<uint8_t>{4, 5, 6}));

  // An empty image gives zero width and no bytes instead of failing.
  const PdfRgbImage none = PdfImageFromWxImage(wxImage());
  EXPECT_EQ(none.width, 0);
  EXPECT_TRUE(none.rgb.empty());
}

}  // namespace
