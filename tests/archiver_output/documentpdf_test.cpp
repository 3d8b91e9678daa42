// A report document (lines, images, breaks) as a PDF file: where the
// writer's page record puts each image (box width by the neighbouring
// double-width lines, enlargement of small natural-size images, centring),
// one embedding per image key, the image names, and the file through the
// window's save with pdftotext and pdfimages.
#include "output_fixture.h"

#include "reportblocks.h"
#include "reportdocumentpdf.h"
#include "reportoutput.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

wxImage Picture(int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 0, 0, 0);
  return image;
}

std::vector<PdfDrawOp> Images(const MyPdfDocument& pdf) {
  std::vector<PdfDrawOp> out;
  for (const PdfPageRecord& page : pdf.Pages())
    for (const PdfDrawOp& op : page.ops)
      if (op.kind == PdfDrawOp::Kind::kImage) out.push_back(op);
  return out;
}

TEST(ReportDocumentPdf, ImageSizesAndPlaces) {
  const wxString esc(static_cast<wxChar>(27));
  const struct {
    const char* story;
    int pixels;
    bool natural;
    bool doubleWidthNeighbour;
    double width;  // mm
    double x;      // mm, column 0 starts at 10
  } cases[] = {
      {"640 pixels fill 0.65 of the column", 640, false, false, 40.95, 10.0},
      {"320 pixels: half of it, centred", 320, false, false, 20.475, 10.0 + 10.2375},
      {"next to a double-width line: 0.9 of the column", 640, false, true, 56.7, 10.0},
      {"32 pixels at natural size: tripled", 32, true, false, 6.1425, 10.0 + (40.95 - 6.1425) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    ReportDocument doc;
    // The image is the very first item: its backward run is empty.
    doc.AddImageItem(Picture(c.pixels, c.pixels / 2), ReportImageKey("/m/0001.day", 77), "LOGO", c.natural);
    doc.AddLine(c.doubleWidthNeighbour ? esc + "!RAPORT" : wxString("RAPORT"));
    doc.AddPageBreak();
    doc.AddLine(esc + "!behind a break: not a neighbour");
    MyPdfDocument pdf;
    ASSERT_EQ(SetUpReportPdf(pdf, "", false), PdfStatus::kOk);
    ASSERT_EQ(LayOutReportDocumentPdf(pdf, doc), PdfStatus::kOk);
    const std::vector<PdfDrawOp> images = Images(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].w, c.width, 1e-6);
    EXPECT_NEAR(images[0].h, c.width / 2, 1e-6);
    EXPECT_NEAR(images[0].x, c.x, 1e-6);
    EXPECT_NEAR(images[0].y, 10.0, 1e-6);  // no title: top margin 10 mm
  }
}

// An image that no longer fits at the foot of a column starts the next
// column; a key used twice is placed twice under one name; an image
// without pixels is shown by its caption.
TEST(ReportDocumentPdf, ColumnsNamesAndMissingPictures) {
  ReportDocument doc;
  for (int i = 0; i < 96; ++i) doc.AddLine(wxString::Format("L%02d", i));
  const ReportImageKey key("/m/0001.day", 0x1234567890LL);
  doc.AddImageItem(Picture(640, 320), key, "LOGO", false);  // 20.475 mm high: below 284 mm
  doc.AddImageRefItem(key, "LOGO", false);
  doc.AddImageItem(wxImage(), ReportImageKey("/m/0001.day", 5), "PUSTY", false);
  MyPdfDocument pdf;
  ASSERT_EQ(SetUpReportPdf(pdf, "", false), PdfStatus::kOk);
  ASSERT_EQ(LayOutReportDocumentPdf(pdf, doc), PdfStatus::kOk);
  const std::vector<PdfDrawOp> images = Images(pdf);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_NEAR(images[0].x, 73.0, 1e-6);  // column 1
  EXPECT_NEAR(images[0].y, 10.0, 1e-6);
  EXPECT_NEAR(images[1].y, 10.0 + 20.475 + 1, 1e-6);
  const wxString name = Md5Hex("/m/0001.day") + "@0x34567890";
  EXPECT_EQ(images[0].imageName, name);
  EXPECT_EQ(images[1].imageName, name);
  bool caption = false;
  for (const PdfDrawOp& op : pdf.Pages().back().ops) caption = caption || op.text == "PUSTY";
  EXPECT_TRUE(caption);
}

TEST(ReportDocumentPdf, Md5HexIsRfc1321) {
  EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(ReportDocumentPdf, SavedThroughTheWindowWithOneEmbeddedImage) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  {
    RecordingPrompt prompt;
    NKEReportOutput output(frame, prompt);
    ReportDocument doc;
    doc.AddLine(wxString::FromUTF8("PARAGON FISKALNY ŻÓŁW"));
    doc.AddImageItem(Picture(320, 100), ReportImageKey("/m/0001.day", 9), "LOGO", false);
    doc.AddPageBreak();
    doc.AddImageRefItem(ReportImageKey("/m/0001.day", 9), "LOGO", false);
    TempDir dir;
    const std::string pdfPath = dir / "dokumenty.pdf";
    const std::string textPath = dir / "dokumenty.txt";
    prompt.ExpectNotice(u8"Plik zapisany: „" + pdfPath + u8"”.");
    prompt.ExpectNotice(u8"Plik zapisany: „" + textPath + u8"”.");
    EXPECT_TRUE(output.SaveReportDocumentAsPdf(doc, wxString::FromUTF8(pdfPath), "Raport"));
    EXPECT_TRUE(output.SaveReportDocumentAsText(doc, wxString::FromUTF8(textPath)));
    prompt.ExpectAllAsked();
    EXPECT_NE(outputtest::Shell("pdftotext -enc UTF-8 '" + pdfPath + "' -").find(u8"PARAGON FISKALNY ŻÓŁW"),
              std::string::npos);
    // Two placements of one image object.
    const std::string list =
        outputtest::Shell("pdfimages -list '" + pdfPath + "' | tail -n +3 | awk '{print $11}'");
    EXPECT_EQ(list.size() > 0 ? std::count(list.begin(), list.end(), '\n') : 0, 2);
    EXPECT_EQ(list.substr(0, list.find('\n')), list.substr(list.find('\n') + 1, list.find('\n')));
    EXPECT_EQ(outputtest::FileBytes(textPath), u8"PARAGON FISKALNY ŻÓŁW\r\nLOGO\r\nLOGO\r\n");
  }
  frame->Destroy();
}

}  // namespace
