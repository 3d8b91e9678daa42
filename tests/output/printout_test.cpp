// The report printout's layout pass, run on a memory device context set up
// the way the print preview sets up its printout (96 ppi screen and
// printer, page size in pixels and millimetres, 15 mm margins), and checked
// through the printout's record of what it drew; then the real print
// preview in its frame, paged through and closed.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/print.h>

#include <map>
#include <memory>

#include "mypreviewframe.h"
#include "printout_pages.h"
#include "printpage.h"
#include "roprintout.h"

namespace {

const wxString kEsc = wxString(wxUniChar(0x1B));
// The layout's small spacings are pixels of a 96-ppi screen, in twips.
constexpr int kPixel = printpage::kTwipsPerPixel;

using Op = ROPrintout::DrawnOp;
using Kind = ROPrintout::DrawnOp::Kind;

// A printout on a page of wMM x hMM at 96 ppi with 15 mm margins.
class Sheet {
 public:
  Sheet(const ReportDocument& doc, int wMM = 210, int hMM = 297, const wxString& header = "Naglowek raportu")
      : bitmap_(Px(wMM), Px(hMM)) {
    setup_.SetMarginTopLeft(wxPoint(15, 15));
    setup_.SetMarginBottomRight(wxPoint(15, 15));
    dc_.SelectObject(bitmap_);
    printout_.reset(new ROPrintout(header, setup_, doc, 0));
    printout_->SetPPIScreen(96, 96);
    printout_->SetPPIPrinter(96, 96);
    printout_->SetPageSizePixels(Px(wMM), Px(hMM));
    printout_->SetPageSizeMM(wMM, hMM);
    printout_->SetPaperRectPixels(wxRect(0, 0, Px(wMM), Px(hMM)));
    printout_->SetDC(&dc_);
    printout_->OnPreparePrinting();
  }
  ~Sheet() { dc_.SelectObject(wxNullBitmap); }

  ROPrintout& po() { return *printout_; }
  const ROPrintout::Metrics& m() const { return printout_->LastMetrics(); }
  std::vector<Op> Draw(int page) {
    EXPECT_TRUE(printout_->OnPrintPage(page));
    return printout_->Drawn();
  }

 private:
  static int Px(int mm) { return mm * 96 * 10 / 254; }
  wxPageSetupDialogData setup_;
  wxBitmap bitmap_;
  wxMemoryDC dc_;
  std::unique_ptr<ROPrintout> printout_;
};

std::vector<Op> OfKind(const std::vector<Op>& ops, Kind kind) {
  std::vector<Op> out;
  for (const Op& op : ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

// Text lines per column x.
std::map<int, int> LinesPerX(const std::vector<Op>& ops) {
  std::map<int, int> m;
  for (const Op& op : OfKind(ops, Kind::kText)) m[op.x]++;
  return m;
}

wxString Line40(int i) {
  wxString s = wxString::Format("%04d ", i) + wxString::FromUTF8("Zażółć gęślą jaźń");
  while (s.length() < 40) s += '-';
  return s;
}

ReportDocument Lines(int count, bool wideMark = false) {
  ReportDocument doc;
  if (wideMark) doc.AddLine(kEsc + "!" + "BIG");
  for (int i = wideMark ? 1 : 0; i < count; ++i) doc.AddLine(Line40(i));
  return doc;
}

// Lines that fill one column of an A4 sheet, from its first page.
int PerColumn(bool wide) {
  Sheet sheet(Lines(2000, wide));
  return LinesPerX(sheet.Draw(1)).begin()->second;
}

TEST(Printout, EmptyDocumentCountsOneBlankPage) {
  ReportDocument doc;
  Sheet sheet(doc);
  EXPECT_EQ(sheet.po().GetPageCount(), 1);
  EXPECT_TRUE(sheet.po().HasPage(1));
  EXPECT_FALSE(sheet.po().HasPage(2));
  EXPECT_FALSE(sheet.po().HasPage(0));
  EXPECT_TRUE(sheet.Draw(1).empty());  // not even the footer or the header
  int minPage, maxPage, from, to;
  sheet.po().GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 1, 1, 1}));
}

TEST(Printout, NoDeviceContextAbandonsThePage) {
  wxPageSetupDialogData setup;
  ROPrintout po("", setup, Lines(3), 0);
  EXPECT_FALSE(po.OnPrintPage(1));
}

// Three columns (two for a wide document) of equal length at x = k * W / c,
// the rules ro left of every further column, footer and header placed
// outside the column area, the page count over a long document.
TEST(Printout, ColumnsRulesFooterAndHeader) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    const int per = PerColumn(wide);
    const int c = wide ? 2 : 3;
    const int total = 2 * c * per + 7;
    Sheet sheet(Lines(total, wide));
    const ROPrintout::Metrics& m = sheet.m();
    EXPECT_EQ(sheet.po().GetFlags() & 1, wide ? 1 : 0);
    EXPECT_EQ(m.columns, c);
    EXPECT_EQ(sheet.po().GetPageCount(), 3);
    EXPECT_LE(sheet.po().GetFontSize(), 7);
    EXPECT_GE(sheet.po().GetFontSize(), 3);
    // A full line ends the rule's offset before the rule.
    EXPECT_LE(wide ? m.w56 : m.w40, m.columnWidth - 2 * m.ruleOffset);
    // A column ends once y passes H less 10 pixels.
    EXPECT_GT(per * m.lineHeight, m.H - 10 * kPixel);
    EXPECT_LE((per - 1) * m.lineHeight, m.H - 10 * kPixel);

    for (int page = 1; page <= 3; ++page) {
      SCOPED_TRACE(page);
      const std::vector<Op> ops = sheet.Draw(page);
      const std::map<int, int> perX = LinesPerX(ops);
      const std::vector<Op> rules = OfKind(ops, Kind::kRule);
      if (page < 3) {
        ASSERT_EQ(perX.size(), static_cast<size_t>(c));
        int k = 0;
        for (const auto& kv : perX) {
          EXPECT_EQ(kv.first, (k * m.W) / c);
          EXPECT_EQ(kv.second, per);
          ++k;
        }
        ASSERT_EQ(rules.size(), static_cast<size_t>(c - 1));
        for (int r = 0; r < c - 1; ++r) {
          EXPECT_EQ(rules[r].x, ((r + 1) * m.W) / c - m.ruleOffset);
          EXPECT_EQ(rules[r].y, 0);
          EXPECT_EQ(rules[r].h, m.H);
        }
      } else {
        EXPECT_EQ(perX, (std::map<int, int>{{0, 7}}));
        EXPECT_TRUE(rules.empty());
      }
      const std::vector<Op> footer = OfKind(ops, Kind::kFooter);
      ASSERT_EQ(footer.size(), 1u);
      EXPECT_EQ(footer[0].text, wxString::Format("Strona %d z 3", page));
      EXPECT_EQ(footer[0].x, (4 * m.W) / 5);
      EXPECT_EQ(footer[0].y, m.H + 2 * kPixel);
      const std::vector<Op> header = OfKind(ops, Kind::kHeader);
      ASSERT_EQ(header.size(), 1u);
      EXPECT_EQ(header[0].text, "Naglowek raportu");
      EXPECT_EQ(header[0].y, -2 * m.lineHeight);
      EXPECT_LT(header[0].x, m.W);
    }
  }
}

// A document that exactly fills the last column of its last page gets no
// further page holding only the footer; one line more starts it.
TEST(Printout, ExactlyFullLastColumnAddsNoFooterOnlyPage) {
  const int per = PerColumn(false);
  {
    Sheet sheet(Lines(3 * per));
    EXPECT_EQ(sheet.po().GetPageCount(), 1);
    const std::vector<Op> ops = sheet.Draw(1);
    EXPECT_EQ(OfKind(ops, Kind::kFooter).size(), 1u);
    EXPECT_EQ(OfKind(ops, Kind::kFooter)[0].text, "Strona 1 z 1");
  }
  {
    Sheet sheet(Lines(3 * per + 1));
    EXPECT_EQ(sheet.po().GetPageCount(), 2);
    EXPECT_EQ(LinesPerX(sheet.Draw(2)), (std::map<int, int>{{0, 1}}));
  }
}

TEST(Printout, NoHeaderTextDrawsNoHeader) {
  Sheet sheet(Lines(3), 210, 297, "");
  EXPECT_TRUE(OfKind(sheet.Draw(1), Kind::kHeader).empty());
}

TEST(Printout, TooNarrowPageUsesTwoPointType) {
  Sheet sheet(Lines(5), 45, 297);
  EXPECT_EQ(sheet.po().GetFontSize(), 2);
  EXPECT_EQ(LinesPerX(sheet.Draw(1)).size(), 1u);
}

// A break item takes one line and is not drawn; it starts no column.
TEST(Printout, BreakItemIsOneEmptyLine) {
  ReportDocument doc;
  doc.AddLine("A");
  doc.AddPageBreak();
  doc.AddLine("B");
  Sheet sheet(doc);
  const std::vector<Op> text = OfKind(sheet.Draw(1), Kind::kText);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].text, "B");
  EXPECT_EQ(text[1].x, 0);
  EXPECT_EQ(text[1].y, 2 * sheet.m().lineHeight);
}

wxImage Picture(int w, int h) {
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), 200, 30, 30);
  return img;
}

// Image sizes: scaled to the text width (640 px fill it), natural size up
// to that width, the wide text width when a line holding the pair ESC "!"
// shares the run (read in pairs from the line's start, as the document
// reads it: ESC ESC "!" is a pair ESC ESC and a plain "!").
TEST(Printout, ImageSizesAndCentring) {
  struct Case {
    const char* story;
    int w, h;
    bool natural;
    wxString lineBefore;  // a text line before the image (none when empty)
    bool breakBefore;     // a break item between that line and the image
    bool wideT;           // the image is sized to the wide text width
    double widthOfT;      // drawn width as a fraction of t (0: natural pixels of a 96-ppi screen)
  };
  const Case cases[] = {
      {"640 px fills the text width", 640, 64, false, "", false, false, 1.0},
      {"320 px fills half, centred", 320, 32, false, "", false, false, 0.5},
      {"wider than 640 px is capped", 1280, 64, false, "", false, false, 1.0},
      {"natural size keeps small images", 100, 40, true, "", false, false, 0},
      {"natural size shrinks wide ones", 2000, 100, true, "", false, false, 1.0},
      {"ESC ! in the run widens t", 640, 64, false, kEsc + "!" + "DUZY", false, true, 1.0},
      {"a break item ends the run", 640, 64, false, kEsc + "!" + "DUZY", true, false, 1.0},
      {"A ESC ESC ! B holds no ESC !", 640, 64, false, "A" + kEsc + kEsc + "! B", false, false, 1.0},
      {"ESC ESC ESC ! holds ESC !", 640, 64, false, kEsc + kEsc + kEsc + "!B", false, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportDocument doc;
    if (!c.lineBefore.empty()) doc.AddLine(c.lineBefore);
    if (c.breakBefore) doc.AddPageBreak();
    doc.AddImageItem(Picture(c.w, c.h), ReportImageKey("logo", 1), "podpis", c.natural);
    doc.AddLine("tekst");
    Sheet sheet(doc);
    const ROPrintout::Metrics& m = sheet.m();
    // The printout and the document read the line alike.
    EXPECT_EQ(doc.IsWide(), c.wideT || c.breakBefore);
    const double t = c.wideT ? m.w56 : m.w40;
    const std::vector<Op> images = OfKind(sheet.Draw(1), Kind::kImage);
    ASSERT_EQ(images.size(), 1u);
    const double dw = c.widthOfT > 0 ? c.widthOfT * t : c.w * kPixel;
    const double dh = c.h * dw / c.w;
    EXPECT_EQ(images[0].w, static_cast<int>(dw));
    EXPECT_EQ(images[0].h, static_cast<int>(dh));
    EXPECT_EQ(images[0].x, static_cast<int>((t - dw) / 2));
    const int before = (c.lineBefore.empty() ? 0 : 1) + (c.breakBefore ? 1 : 0);
    EXPECT_EQ(images[0].y, before * m.lineHeight + m.lineHeight / 2);
  }
}

// An image that does not fit the rest of the column goes to the top of the
// next one; one taller than a whole column is shrunk to fit it; one that
// scales to nothing, or has no pixels, is skipped. The layout ends in every case.
TEST(Printout, ImagesThatDoNotFit) {
  const int per = PerColumn(false);
  {
    ReportDocument doc;
    for (int i = 0; i < per - 3; ++i) doc.AddLine(Line40(i));
    doc.AddImageItem(Picture(640, 640), ReportImageKey("kod", 7), "", false);
    Sheet sheet(doc);
    const std::vector<Op> ops = sheet.Draw(1);
    const std::vector<Op> images = OfKind(ops, Kind::kImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].x, sheet.m().W / 3);
    EXPECT_EQ(images[0].y, sheet.m().lineHeight / 2);
    EXPECT_EQ(OfKind(ops, Kind::kRule).size(), 1u);
  }
  {
    ReportDocument doc;
    doc.AddImageItem(Picture(640, 640 * 40), ReportImageKey("dlugi", 1), "", false);
    doc.AddLine("po obrazku");
    Sheet sheet(doc);
    const ROPrintout::Metrics& m = sheet.m();
    EXPECT_EQ(sheet.po().GetPageCount(), 1);
    const std::vector<Op> ops = sheet.Draw(1);
    const std::vector<Op> images = OfKind(ops, Kind::kImage);
    ASSERT_EQ(images.size(), 1u);
    const int fit = m.H - 8 * kPixel - m.lineHeight;
    EXPECT_EQ(images[0].h, fit);
    EXPECT_EQ(images[0].w, static_cast<int>(static_cast<double>(m.w40) * fit / (640.0 * 40 * m.w40 / 640.0)));
    EXPECT_EQ(LinesPerX(ops), (std::map<int, int>{{m.W / 3, 1}}));
  }
  {
    ReportDocument doc;
    doc.AddImageItem(Picture(1, 5000), ReportImageKey("kreska", 1), "", false);  // 1/640 of t: below a pixel
    doc.AddImageItem(wxImage(), ReportImageKey("pusty", 1), "", false);
    doc.AddImageRefItem(ReportImageKey("brak", 1), "", false);
    doc.AddLine("tekst");
    Sheet sheet(doc);
    const std::vector<Op> ops = sheet.Draw(1);
    EXPECT_TRUE(OfKind(ops, Kind::kImage).empty());
    const std::vector<Op> text = OfKind(ops, Kind::kText);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].y, 0);
  }
}

// The print preview as the main window opens it: two printouts over one
// document, the frame with its control bar at 200 %, paged and closed. The
// page setup and the document the printouts were made from are gone before
// the pages are drawn, as they are once the report command has returned.
TEST(PrintPreview, OpensPagesAndCloses) {
  wxPrintPreview* preview = nullptr;
  {
    const ReportDocument doc = Lines(PerColumn(false) * 3 * 2 + 5);
    wxPrintData printData;
    printData.SetPaperId(wxPAPER_A4);
    auto setup = std::make_unique<wxPageSetupDialogData>(printData);
    setup->SetMarginTopLeft(wxPoint(15, 15));
    setup->SetMarginBottomRight(wxPoint(15, 15));
    wxPrintDialogData dialogData(printData);
    preview = new wxPrintPreview(new ROPrintout("Raport", *setup, doc, 0),
                                 new ROPrintout("Raport", *setup, doc, 0), &dialogData);
    // Whatever is left in the freed page setup must not be what the
    // printouts read.
    setup->SetMarginTopLeft(wxPoint(150, 150));
  }
  ASSERT_TRUE(preview->IsOk());
  auto* frame = new myPreviewFrame(preview, nullptr, wxString::FromUTF8("Podgląd wydruku"), wxPoint(100, 100),
                                   wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
  frame->Centre(wxBOTH);
  frame->Initialize();
  ASSERT_NE(frame->GetControlBar(), nullptr);
  EXPECT_EQ(frame->GetControlBar()->GetName(), "panel");
  frame->GetControlBar()->SetZoomControl(200);
  preview->SetZoom(200);
  frame->SetOwnedLines(new wxArrayString(1, "linia"));
  frame->Show();
  frame->Maximize();
  wxYield();

  EXPECT_EQ(preview->GetMaxPage(), 3);
  auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
  ASSERT_NE(printout, nullptr);
  for (int page : {2, 3, 1}) {
    ASSERT_TRUE(preview->SetCurrentPage(page));
    wxYield();
    const std::vector<Op> footer = OfKind(printout->Drawn(), Kind::kFooter);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0].text, wxString::Format("Strona %d z 3", page));
  }
  frame->Close(true);
  wxYield();
}

// Lines of `width` characters, Polish letters included, filled up with
// broad letters to their last character.
ReportDocument FullLines(int count, int width) {
  ReportDocument doc;
  for (int i = 0; i < count; ++i) {
    wxString line = wxString::Format("%04d ", i) + wxString::FromUTF8("Zażółć gęślą jaźń ");
    while (static_cast<int>(line.length()) < width) line += 'W';
    doc.AddLine(line);
  }
  return doc;
}

// The preview's pages are the printed pages: a report of full lines over
// several pages, in three columns and, wide, in two, opened as the main
// window opens it, breaks into the same pages and columns at every zoom of
// the window and on paper, and no line reaches the rule after its column.
TEST(PrintPreview, SameLinesOnTheSamePagesAtEveryZoomAndOnPaper) {
  for (const int width : {40, 56}) {
    SCOPED_TRACE(width);
    const ReportDocument doc = FullLines(PerColumn(width > 40) * (width > 40 ? 2 : 3) * 2 + 17, width);
    ASSERT_EQ(doc.IsWide(), width > 40);
    wxPageSetupDialogData setup = printouttest::A4WithMargins();
    wxPrintDialogData dialogData(setup.GetPrintData());
    const int flags = doc.IsWide() ? 1 : 0;
    auto* preview = new wxPrintPreview(new ROPrintout("Raport", setup, doc, flags),
                                       new ROPrintout("Raport", setup, doc, flags), &dialogData);
    ASSERT_TRUE(preview->IsOk());
    auto* frame = new myPreviewFrame(preview, nullptr, wxString::FromUTF8("Podgląd wydruku"),
                                     wxPoint(100, 100), wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
    frame->Initialize();
    frame->GetControlBar()->SetZoomControl(200);
    preview->SetZoom(200);
    frame->Show();
    frame->Maximize();
    wxYield();
    EXPECT_EQ(preview->GetMaxPage(), 3);

    const std::vector<printouttest::PlacedLine> lines =
        printouttest::ExpectSameLayoutAtEveryZoomAndOnPaper(preview);
    // Every line once, in order, in every column of the full pages.
    ASSERT_EQ(lines.size(), doc.GetItems().size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, doc.GetItems()[i].displayText);
    EXPECT_EQ(lines.back().page, 3);
    EXPECT_EQ(lines[lines.size() - 18].column, flags == 1 ? 1 : 2);
    frame->Close(true);
    wxYield();
  }
}

}  // namespace
