// The archiver's images: the compiled-in window icons and logo, found by
// name whatever its case, and the media tree's icons staged in art/.
#include <gtest/gtest.h>

#include "resources.h"
#include "test_support.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>

namespace {

// Shares only a suite-wide set-up: the PNG handler that decoding the built-in images and the
// staged icons needs.
class Images : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Added at most once, since another suite in the same process may have registered a PNG
    // handler already; wxImage takes ownership of the new handler.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  }
};

TEST_F(Images, BuiltinImagesByNameAnyCase) {
  // Each image appears under two spellings with the same size, so a case-sensitive lookup would
  // fail one of each pair.
  const struct {
    const char* name;
    int width, height;
  } images[] = {{"frameicon", 16, 16}, {"FrameIcon", 16, 16}, {"aaaaaaaaa", 32, 32},
                {"AAAAAAAAA", 32, 32}, {"logo", 87, 81},      {"LOGO", 87, 81}};
  for (const auto& image : images) {
    SCOPED_TRACE(image.name);
    const unsigned char* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(LoadRcData(image.name, &data, &size));
    // BitmapFromPngData hands back an owned bitmap; IsOk then shows whether the bytes decoded.
    std::unique_ptr<wxBitmap> bitmap(BitmapFromPngData(data, size));
    ASSERT_TRUE(bitmap->IsOk());
    EXPECT_EQ(bitmap->GetWidth(), image.width);
    EXPECT_EQ(bitmap->GetHeight(), image.height);
  }
  wxIcon small, large;
  ASSERT_TRUE(LoadIconResource("frameicon", &small));
  ASSERT_TRUE(LoadIconResource("aaaaaaaaa", &large));
  EXPECT_EQ(small.GetWidth(), 16);
  EXPECT_EQ(large.GetWidth(), 32);
}

TEST_F(Images, UnknownNameOrDamagedBytes) {
  // Outputs are set to recognisable values first, so the test can see that failed lookups leave
  // them alone.
  const unsigned char* data = reinterpret_cast<const unsigned char*>("x");
  size_t size = 7;
  EXPECT_FALSE(LoadRcData("logo.png", &data, &size));
  EXPECT_FALSE(LoadRcData("", &data, &size));
  EXPECT_EQ(size, 7u);  // untouched
  wxIcon icon;
  EXPECT_FALSE(LoadIconResource("calculator", &icon));

  ASSERT_TRUE(LoadRcData("logo", &data, &size));
  // Half the bytes of a valid PNG: the decoder must report failure through IsOk rather than yield
  // a usable bitmap.
  std::unique_ptr<wxBitmap> cut(BitmapFromPngData(data, size / 2));
  EXPECT_FALSE(cut->IsOk());
}

// The seven tree icons the main window loads from the installation, in the
// image list's order: 16x16, with transparency.
TEST_F(Images, StagedTreeIcons) {
  const char* const names[] = {"calculator.png",
                               "book__minus.png",
                               "book.png",
                               "book__exclamation.png",
                               "clear_folder__minus.png",
                               "clear_folder.png",
                               "clear_folder__exclamation.png"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(testsupport::StageDir() + "/art/" + name, wxBITMAP_TYPE_ANY));
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 16);
    // Either an alpha channel or a mask counts as transparency, since a loaded PNG may carry
    // either.
    EXPECT_TRUE(image.HasAlpha() || image.HasMask());
  }
}

}  // namespace
