// The document view's pages of a generated medium imported into a fresh
// archive: a receipt with a logo, a QR and an Aztec code, an invoice with
// PDF417 and Data Matrix, a receipt with a Code 128 and a daily report,
// opened one after another from the documents list. Every page is checked
// paragraph by paragraph, and every code image is read back by ZXingReader.
#include "code_scan.h"
#include "docview_fixture.h"
#include "documentpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using docviewtest::Body;
using docviewtest::P;

namespace {

const std::string kBold = "font-weight:bold;";
const std::string kDashes(40, '-');

std::string Img(int n) {
  return "<p align='center'><img align='center' src='memory:__img_" + std::to_string(n) + ".png' /></p>";
}

std::string Graphic(int n, const std::string& width) {
  return "<p align='center'><img align='center' src='memory:__img_" + std::to_string(n) + ".png' width='" +
         width + "'/></p>";
}

// The shop's header lines as every sale shows them.
std::string Header() {
  return P(kBold, "S K L E P ", 40) + P("", "   ul. Polna 3 & Co, 20-001 Lublin", 40) +
         P("font-style:italic;text-decoration:underline;", "NIP 712-000-00-00", 40);
}

class DocumentPageMedia : public testing::Test {
 protected:
  static void SetUpTestSuite() { shop_ = docviewtest::MakeShopArchive().release(); }
  static void TearDownTestSuite() {
    delete shop_;
    shop_ = nullptr;
  }
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_NE(shop_, nullptr);
  }

  DocumentPage Open(docviewtest::ShopRow row) const {
    return BuildDocumentPage(shop_->mediumPath, shop_->rows[row], "DOC1234567", shop_->deviceCode);
  }

  std::string Scanned(const DocumentPage& page, size_t image, unsigned kind) const {
    if (image >= page.images.size()) return "(no image " + std::to_string(image) + ")";
    return codescan::ScanImage(scans_ / ("image" + std::to_string(image) + ".pgm"), page.images[image].image,
                               kind);
  }

  static docviewtest::ShopArchive* shop_;
  testsupport::TempDir scans_;
};

docviewtest::ShopArchive* DocumentPageMedia::shop_ = nullptr;

TEST_F(DocumentPageMedia, ThreeDocumentsOpenedInTurnGiveTheirPages) {
  // The receipt: its logo through a graphic reference and the QR code on
  // top, the Aztec code under the totals.
  const DocumentPage receipt = Open(docviewtest::kReceiptWithQr);
  EXPECT_EQ(receipt.result, 0);
  EXPECT_EQ(receipt.width, 40);
  EXPECT_EQ(Body(receipt), Graphic(0, "10.0%") + Img(1) + Header() +
                               P("", "            PARAGON FISKALNY", 40) +
                               P("", u8"Chleb żytni               1 x4,20 4,20 C", 40) +
                               P("", "Mleko 2% 1l               2 x3,49 6,98 C", 40) + P("", kDashes, 40) +
                               P("", u8"SPRZEDAŻ OPODATKOWANA C            11,18", 40) +
                               P("", "SUMA PLN                           11,18", 40) + Img(2));
  ASSERT_EQ(receipt.images.size(), 3u);
  const documentImage& logo = receipt.images[0].image;
  ASSERT_EQ(logo.width, 64);
  ASSERT_EQ(logo.height, 2);
  // Rows ff00ff00ff00ff00 and 0f0f0f0f0f0f0f0f of the bitmap.
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(logo.rgb[static_cast<size_t>(x) * 3] == 0, (x / 8) % 2 == 0) << x;
    EXPECT_EQ(logo.rgb[static_cast<size_t>(64 + x) * 3] == 0, x % 8 >= 4) << x;
  }
  EXPECT_EQ(Scanned(receipt, 1, 2), "https://e-paragon.example/DOC1234567/11");
  EXPECT_EQ(Scanned(receipt, 2, 1), "PARAGON 11 / 11,18");

  // The invoice: both codes under the totals; its images count from 0 again.
  const DocumentPage invoice = Open(docviewtest::kInvoice);
  EXPECT_EQ(invoice.result, 0);
  EXPECT_EQ(Body(invoice), Header() + P("", "        FAKTURA VAT nr 7/05/2024", 40) +
                               P("", u8"Nabywca: Hurtownia Łąka", 40) + P("", "NIP: 1234563218", 40) +
                               P("", "Kawa mielona 250g     10 x15,99 159,90 A", 40) + P("", kDashes, 40) +
                               P("", u8"SPRZEDAŻ OPODATKOWANA A           159,90", 40) +
                               P("", "SUMA PLN                          159,90", 40) + Img(0) + Img(1));
  ASSERT_EQ(invoice.images.size(), 2u);
  EXPECT_EQ(invoice.images[0].name, "__img_0.png");
  EXPECT_EQ(Scanned(invoice, 0, 3), "FV 7/05/2024 NIP 1234563218");
  EXPECT_EQ(Scanned(invoice, 1, 4), "FV7/05/2024");

  // The daily report: a double-width line makes it 56 columns; large and
  // small print.
  const DocumentPage report = Open(docviewtest::kDailyReport);
  EXPECT_EQ(report.result, 0);
  EXPECT_EQ(report.width, 56);
  EXPECT_EQ(Body(report), P("", "RAPORT DOBOWY", 56) + P("", "Raport dobowy nr                    0007", 56) +
                              P("", u8"SPRZEDAŻ OPODATKOWANA A           159,90", 56) +
                              P("margin-top: 10pt; margin-bottom: 10pt;font-size:400%;", "SUMA 178,78", 14) +
                              P("font-size:73%;", "Kopia elektroniczna: 3 dokumenty", 56) +
                              P("", "koniec", 56));
  EXPECT_TRUE(report.images.empty());
  EXPECT_TRUE(report.undrawnCodes.empty());
}

TEST_F(DocumentPageMedia, LogoOfAnotherDocumentAndCode128WithItsText) {
  // The logo's bitmap lies in the first receipt; this receipt only refers
  // to it.
  const DocumentPage page = Open(docviewtest::kReceiptWith128);
  EXPECT_EQ(page.result, 0);
  EXPECT_EQ(Body(page), Graphic(0, "10.0%") + Header() + P("", "            PARAGON FISKALNY", 40) +
                            P("", "Gazeta                    1 x3,80 3,80 B", 40) + P("", kDashes, 40) +
                            P("", u8"SPRZEDAŻ OPODATKOWANA B             3,80", 40) +
                            P("", "SUMA PLN                            3,80", 40) + Img(1) +
                            "<p align='center'>5901234123457</p>");
  ASSERT_EQ(page.images.size(), 2u);
  EXPECT_EQ(page.images[0].image.width, 64);
  EXPECT_EQ(Scanned(page, 1, 5), "5901234123457");
}

}  // namespace
