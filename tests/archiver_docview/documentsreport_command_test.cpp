// The documents report command over the generated shop medium imported into
// a fresh archive: saved as PDF (its text read by pdftotext, its code
// images extracted by pdfimages and read back by ZXingReader, the shared
// logo embedded once), saved as text (compared with the expected file of
// the report's text form), printed through the print preview; and the
// ways it ends without output; and the whole run through the main window's
// report output.
#include <gtest/gtest.h>

#include "code_scan.h"
#include "docview_fixture.h"
#include "documentsreport.h"
#include "documentsreportcommand.h"
#include "golden_support.h"
#include "gui_support.h"
#include "mypreviewframe.h"
#include "output_fixture.h"
#include "nkestorage.h"
#include "recording_prompt.h"
#include "reportoutput.h"
#include "reportutils.h"
#include "printout_pages.h"
#include "roprintout.h"
#include "test_support.h"

#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/print.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The command's output services as a test scripts them: the options
// dialog's choice, the file name, an empty media block and the banner; the
// print preview opened as the main window opens it, paged through once,
// and what its printout drew kept; files saved by the main window's report
// output.
class ScriptedOutlet : public DocumentsReportOutlet {
 public:
  explicit ScriptedOutlet(Prompt& prompt) : files_(nullptr, prompt) {}
  int choice = 1;
  bool printGraphics = true;
  wxString fileName;
  int asked = 0;
  int namesAsked = 0;
  // The preview: its page count and what each page drew.
  int previewPages = 0;
  std::vector<std::vector<ROPrintout::DrawnOp>> previewDrawn;
  wxString previewTitle;
  std::vector<std::string> previewLines;

  int AskReportOutput(bool allowPreview, bool* graphics) override {
    EXPECT_FALSE(allowPreview);
    ++asked;
    if (graphics != nullptr) *graphics = printGraphics;
    return choice;
  }
  wxString AskReportFileName(const wxString& wildcard) override {
    EXPECT_EQ(wildcard, "Pliki PDF (*.pdf)|*.pdf|Pliki tekstowe (*.txt)|*.txt");
    ++namesAsked;
    return fileName;
  }
  // Files are saved by the main window's report output.
  bool SaveReportDocumentAsText(const ReportDocument& doc, const wxString& path) override {
    return files_.SaveReportDocumentAsText(doc, path);
  }
  bool SaveReportDocumentAsPdf(const ReportDocument& doc, const wxString& path,
                               const wxString& title) override {
    return files_.SaveReportDocumentAsPdf(doc, path, title);
  }
  int AddMediaBlock(const wxString& uniqnum, wxArrayString&) override {
    EXPECT_EQ(uniqnum, "DOC1234567");
    return 0;
  }
  void AddIncompleteDataBanner(bool complete, wxArrayString& lines) override {
    if (complete) return;
    lines.Add(wxString('!', 40));
    lines.Add(CentreText40(SpacedText("DANE NIEKOMPLETNE", 0)));
    lines.Add(wxString('!', 40));
  }
  void ShowReportPrintPreview(const ReportDocument& doc, const wxString& title,
                              wxArrayString* lines) override {
    previewTitle = title;
    previewLines = goldentest::Utf8Lines(*lines);
    wxPageSetupDialogData setup = printouttest::A4WithMargins();
    wxPrintDialogData dialogData(setup.GetPrintData());
    const int flags = doc.IsWide() ? 1 : 0;
    auto* preview = new wxPrintPreview(new ROPrintout(title, setup, doc, flags),
                                       new ROPrintout(title, setup, doc, flags), &dialogData);
    if (!preview->IsOk()) {
      ADD_FAILURE() << "no print preview";
      delete preview;
      delete lines;
      return;
    }
    auto* frame = new myPreviewFrame(preview, nullptr, wxString::FromUTF8("Podgląd wydruku"),
                                     wxPoint(100, 100), wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
    frame->Initialize();
    frame->SetOwnedLines(lines);
    frame->Show();
    wxYield();
    previewPages = preview->GetMaxPage();
    auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
    for (int page = 1; page <= previewPages && printout != nullptr; ++page) {
      if (!preview->SetCurrentPage(page)) break;
      wxYield();
      previewDrawn.push_back(printout->Drawn());
    }
    frame->Close(true);
    wxYield();
  }

 private:
  NKEReportOutput files_;
};

// The standard output of a command (stderr left alone).
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

documentImage ReadPng(const std::string& path) {
  documentImage out;
  wxImage image;
  if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  out.rgb.assign(image.GetData(), image.GetData() + static_cast<size_t>(out.width) * out.height * 3);
  return out;
}

class DocumentsReportCommand : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    shop_ = docviewtest::MakeShopArchive().release();
  }
  static void TearDownTestSuite() {
    delete shop_;
    shop_ = nullptr;
  }
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_NE(shop_, nullptr);
    mediumPath_ = shop_->mediumPath;
  }

  DocumentsReportList List(bool complete = true) const {
    DocumentsReportList list;
    list.rows = shop_->rows;
    list.uniqnum = "DOC1234567";
    list.complete = complete;
    return list;
  }

  void Run(ScriptedOutlet& outlet, RecordingPrompt& prompt, const std::vector<int>& selected,
           bool complete = true) {
    DoDocumentReport(nullptr, prompt, outlet, mediumPath_, List(complete), selected);
  }

  static docviewtest::ShopArchive* shop_;
  testsupport::TempDir dir_;
  wxString mediumPath_;
};

docviewtest::ShopArchive* DocumentsReportCommand::shop_ = nullptr;

const std::vector<int> kAllFour = {docviewtest::kReceiptWithQr, docviewtest::kInvoice,
                                   docviewtest::kReceiptWith128, docviewtest::kDailyReport};

// Saved as PDF: the text of every document and the title on each page; each
// code image as drawn, read back from the file; the logo both receipts of
// the day share embedded once.
TEST_F(DocumentsReportCommand, SavedAsPdfWithItsTextAndReadableCodes) {
  RecordingPrompt prompt;
  ScriptedOutlet outlet(prompt);
  outlet.fileName = wxString::FromUTF8(dir_ / "raport.PDF");
  prompt.ExpectNotice(u8"Plik zapisany: „" + (dir_ / "raport.PDF") + u8"”.");
  Run(outlet, prompt, kAllFour);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "raport.PDF"));
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].caption, "Informacja");

  const std::string text = Output("pdftotext -layout '" + dir_ / "raport.PDF" + "' -");
  for (const char* expected : {u8"Raport dokumentów. Nr.Unik. DOC1234567", "PARAGON FISKALNY",
                               "FAKTURA VAT nr 7/05/2024", u8"Nabywca: Hurtownia Łąka", "RAPORT DOBOWY",
                               "SUMA PLN                           11,18", "Strona 1 z"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nnot in\n" << text;

  // Every image placement, and the images themselves.
  const std::string list = Output("pdfimages -list '" + dir_ / "raport.PDF" + "'");
  std::set<std::string> objects;
  size_t placements = 0;
  for (const std::string& line : goldentest::SplitLines(list)) {
    if (line.find("image") == std::string::npos || line.find("page") != std::string::npos) continue;
    ++placements;
    char type[32];
    int page, num, width, height, object;
    if (sscanf(line.c_str(), "%d %d %31s %d %d %*s %*s %*s %*s %*s %d", &page, &num, type, &width, &height,
               &object) == 6)
      objects.insert(std::to_string(object));
  }
  // The receipt's logo and two codes; the invoice's two codes; the second
  // receipt's logo (the same image) and its Code 128.
  EXPECT_EQ(placements, 7u) << list;
  EXPECT_EQ(objects.size(), 6u) << list;

  ASSERT_EQ(std::system(("pdfimages -png '" + dir_ / "raport.PDF" + "' '" + dir_ / "img" + "'").c_str()), 0);
  std::set<std::string> decoded;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename();
    if (name.rfind("img", 0) != 0) continue;
    const documentImage image = ReadPng(entry.path());
    if (image.height <= 2) continue;  // the logo
    const std::string scanPath = dir_ / ("scan-" + name + ".pgm");
    codescan::WritePgm(scanPath, image, 12, 3);
    const codescan::ScanResult scan = codescan::Scan(scanPath, "Aztec,QRCode,PDF417,DataMatrix,Code128");
    EXPECT_FALSE(scan.bytes.empty()) << name << " " << image.width << "x" << image.height << "\n"
                                     << scan.output;
    decoded.insert(scan.bytes);
  }
  EXPECT_EQ(decoded, (std::set<std::string>{"https://e-paragon.example/DOC1234567/11", "PARAGON 11 / 11,18",
                                            "FV 7/05/2024 NIP 1234563218", "FV7/05/2024", "5901234123457"}));
}

// Saved as text: the report's text form, every line ended by CR LF, the
// banner of an incomplete list first.
TEST_F(DocumentsReportCommand, SavedAsTextMatchesTheExpectedFile) {
  RecordingPrompt prompt;
  ScriptedOutlet outlet(prompt);
  outlet.fileName = wxString::FromUTF8(dir_ / "raport.pdf.txt");
  prompt.ExpectNotice(u8"Plik zapisany: „" + (dir_ / "raport.pdf.txt") + u8"”.");
  Run(outlet, prompt,
      {docviewtest::kReceiptWithQr, docviewtest::kReceiptWith128, docviewtest::kDailyReport,
       docviewtest::kNextDayReceipt},
      false);
  std::string expected;
  for (const std::string& line : goldentest::SplitLines(
           goldentest::ReadText(testsupport::SourceDir() + "/tests/docview/expected/documents_report.txt")))
    expected += line + "\r\n";
  EXPECT_EQ(goldentest::ReadText(dir_ / "raport.pdf.txt"), expected);
}

// Printed: the preview gets the report with its title and head lines, and
// its pages draw the documents' lines and code images.
TEST_F(DocumentsReportCommand, PrintedThroughThePreview) {
  RecordingPrompt prompt;
  ScriptedOutlet outlet(prompt);
  outlet.choice = 2;
  Run(outlet, prompt, {docviewtest::kReceiptWithQr, docviewtest::kInvoice}, false);
  EXPECT_EQ(outlet.namesAsked, 0);
  EXPECT_EQ(outlet.previewTitle, wxString::FromUTF8("Raport dokumentów. Nr.Unik. DOC1234567"));
  EXPECT_EQ(outlet.previewLines.size(), 3u);
  ASSERT_GE(outlet.previewPages, 1);
  ASSERT_EQ(outlet.previewDrawn.size(), static_cast<size_t>(outlet.previewPages));
  size_t images = 0;
  bool receiptLine = false, invoiceLine = false;
  for (const auto& page : outlet.previewDrawn)
    for (const ROPrintout::DrawnOp& op : page) {
      if (op.kind == ROPrintout::DrawnOp::Kind::kImage) ++images;
      if (op.kind == ROPrintout::DrawnOp::Kind::kText) {
        receiptLine |= op.text.Contains("PARAGON FISKALNY");
        invoiceLine |= op.text.Contains("FAKTURA VAT nr 7/05/2024");
      }
    }
  // The receipt's and the invoice's two codes each (the printout leaves out
  // the logo, two pixels high, which scales to nothing at print size).
  EXPECT_EQ(images, 4u);
  EXPECT_TRUE(receiptLine);
  EXPECT_TRUE(invoiceLine);
}

// Nothing chosen, the options cancelled or closed, no file name, a medium
// given up: no output, and only the boxes each case shows.
TEST_F(DocumentsReportCommand, EndsWithoutOutput) {
  {
    SCOPED_TRACE("nothing chosen");
    RecordingPrompt prompt;
    ScriptedOutlet outlet(prompt);
    prompt.ExpectNotice("Wybierz pozycje do wydrukowania");
    Run(outlet, prompt, {});
    EXPECT_EQ(outlet.asked, 0);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].caption, wxString::FromUTF8("Ostrzeżenie"));
  }
  for (int choice : {0, wxID_CANCEL - 999}) {
    SCOPED_TRACE(choice);
    RecordingPrompt prompt;
    ScriptedOutlet outlet(prompt);
    outlet.choice = choice;
    Run(outlet, prompt, {docviewtest::kInvoice});
    EXPECT_EQ(outlet.namesAsked, 0);
    EXPECT_EQ(outlet.previewPages, 0);
    EXPECT_TRUE(prompt.Asked().empty());
  }
  {
    SCOPED_TRACE("no file name");
    RecordingPrompt prompt;
    ScriptedOutlet outlet(prompt);
    Run(outlet, prompt, {docviewtest::kInvoice});
    EXPECT_EQ(outlet.namesAsked, 1);
    EXPECT_TRUE(prompt.Asked().empty());
  }
  {
    SCOPED_TRACE("the medium given up");
    const std::string moved = shop_->media / "elsewhere";
    std::filesystem::rename(shop_->medium, moved);
    RecordingPrompt prompt;
    ScriptedOutlet outlet(prompt);
    outlet.fileName = wxString::FromUTF8(dir_ / "none.pdf");
    DocumentsReportList list = List();
    // The medium dialog answered "Anuluj" through the locator's seam is
    // the view's business; here the stored place is simply wrong and the
    // real dialog is given up by its button.
    wxTimer robot;
    robot.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal() && dialog->GetId() == 1099) dialog->EndModal(16);
      }
    });
    robot.Start(50);
    DoDocumentReport(nullptr, prompt, outlet, mediumPath_, list, {docviewtest::kInvoice});
    robot.Stop();
    std::filesystem::rename(moved, shop_->medium);
    EXPECT_EQ(outlet.namesAsked, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.pdf"));
    EXPECT_TRUE(prompt.Asked().empty());
  }
}

// Through the main window's report output: the real options dialog (codes
// and graphics left out), the media block at the head, the file dialog
// through the prompt; then the real print preview taking the head lines.
TEST_F(DocumentsReportCommand, RunsThroughTheMainWindowsReportOutput) {
  {
    RecordingPrompt prompt;
    NKEReportOutput output(nullptr, prompt);
    prompt.ExpectFileToSave(wxString::FromUTF8(dir_ / "raport.txt"));
    prompt.ExpectNotice(u8"Plik zapisany: „" + (dir_ / "raport.txt") + u8"”.");
    outputtest::OptionsAnswer answer(outputtest::Answer::kSaveToFile, true);
    DoDocumentReport(nullptr, prompt, output, mediumPath_, List(), {docviewtest::kReceiptWith128});
    EXPECT_TRUE(answer.Answered());
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[0].wildcard, "Pliki PDF (*.pdf)|*.pdf|Pliki tekstowe (*.txt)|*.txt");
    const std::vector<std::string> lines = goldentest::SplitLines(goldentest::ReadText(dir_ / "raport.txt"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], u8"        DOSTĘPNE NOŚNIKI DANYCH");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "              LOGO SKLEPU"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "                KOD 128"), lines.end());
    // No code text under a Code 128 left out.
    for (const std::string& line : lines) EXPECT_EQ(line.find("5901234123457"), std::string::npos) << line;
  }
  {
    RecordingPrompt prompt;
    NKEReportOutput output(nullptr, prompt);
    outputtest::OptionsAnswer answer(outputtest::Answer::kPrint);
    DoDocumentReport(nullptr, prompt, output, mediumPath_, List(false), {docviewtest::kInvoice});
    EXPECT_TRUE(answer.Answered());
    myPreviewFrame* frame = outputtest::OpenPreview();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetOwnedLines(), nullptr);
    const std::vector<std::string> head = goldentest::Utf8Lines(*frame->GetOwnedLines());
    ASSERT_GE(head.size(), 3u);
    EXPECT_EQ(head.back(), std::string(40, '!'));
    frame->Close(true);
    guitest::Flush();
  }
}

}  // namespace
