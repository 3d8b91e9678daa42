// The periodic report from the electronic copy through the windows' path,
// under Xvfb: two generated media of one register (a gap in the daily
// reports' numbering, lines wider than 40 columns) imported into a fresh
// archive, the reports list's rows read back from it, and the command run
// to each output: its question and notices through the scripted prompt,
// then the text file, the PDF file, the report view and the print preview.
// The report itself is the golden report of the same media
// (tests/golden/copy/first_gap_wide_two_media).
#include "copyreport_fixture.h"
#include "golden_support.h"
#include "import_fixture.h"
#include "medium_fixture.h"
#include "output_fixture.h"

#include "clock.h"
#include "mypreviewframe.h"
#include "nkestorage.h"
#include "printout_pages.h"
#include "reportoutput.h"
#include "roprintout.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using outputtest::Answer;
using outputtest::FileBytes;
using outputtest::OpenPreview;
using outputtest::OptionsAnswer;
using outputtest::Shell;
using outputtest::ViewAnswer;
using testsupport::TempDir;

const char kCase[] = "first_gap_wide_two_media";

std::string CaseFile(const std::string& name) {
  return testsupport::SourceDir() + "/tests/golden/copy/" + kCase + "/" + name;
}

// The messages before the output, in order.
const char kAllRows[] = u8"Nie wybrano zakresu raportów. Czy wykorzystać wszystkie widoczne pozycje?";
const char kLastRow[] =
    u8"Ostatnim dokumentem w wybranym zakresie nie jest raport dobowy. Raport okresowy będzie wykonany do "
    u8"ostatniego raportu dobowego poprzedzającego wybrany rekord końcowy.";
const char kGap[] =
    u8"We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport okresowy będzie "
    u8"niekompletny.";

class PeriodicReportFlow : public testing::Test {
 protected:
  // One archive for the suite: generating and importing the media is the
  // slow part.
  static void SetUpTestSuite() {
    if (!MERAK_MEDIUM_TEST_KEYS) return;
    media_ = new TempDir;
    std::vector<mediumtest::Job> jobs;
    for (const char* name : {"medium1", "medium2"})
      jobs.push_back({*media_ / name, goldentest::ReadText(CaseFile(std::string(name) + ".json")), {}});
    setupError_ = new std::string(mediumtest::GenerateAll(jobs));
    if (!setupError_->empty()) return;
    archive_ = new importtest::Archive;
    for (const mediumtest::Job& job : jobs) {
      const importtest::AddOutcome add = importtest::Add(job.out);
      if (add.result != 0) *setupError_ += job.out + ": " + add.AllMessages();
    }
  }
  static void TearDownTestSuite() {
    delete archive_;
    delete media_;
    delete setupError_;
    archive_ = nullptr;
    media_ = nullptr;
    setupError_ = nullptr;
  }

  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_NE(setupError_, nullptr);
    ASSERT_EQ(*setupError_, "");
    wxArrayString registers;
    ASSERT_EQ(NKEStorage::EnumCashregs(&registers), NKE_OK);
    ASSERT_EQ(registers.size(), 1u);
    uniqnum = registers[0];
    int count = 0;
    ASSERT_EQ(NKEStorage::GetDocumentReportsList(uniqnum, wxDateTime(), wxDateTime(), false, 0, 0, false, -1,
                                                 -1, false, &rows, &count),
              NKE_OK);
    wxDateTime now;
    ASSERT_TRUE(now.ParseISOCombined("2024-10-01T09:15:30"));
    ClockSetFixed(now);
    frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
  }
  void TearDown() override {
    ClockReset();
    if (frame != nullptr) frame->Destroy();
    guitest::Flush();
  }

  // The question (answered Yes) and the two notices of these media.
  void ExpectMessages() {
    prompt.ExpectQuestion(true, kAllRows);
    prompt.ExpectNotice(kLastRow);
    prompt.ExpectNotice(kGap);
  }

  std::vector<std::string> Expected() const {
    return goldentest::SplitLines(goldentest::ReadText(CaseFile("expected.txt")));
  }

  static TempDir* media_;
  static importtest::Archive* archive_;
  static std::string* setupError_;

  // A modal window that no answer of the test's claims fails the test and
  // is ended.
  guitest::ModalGuard modalGuard;
  wxFrame* frame = nullptr;
  RecordingPrompt prompt;
  wxString uniqnum;
  std::vector<NKEStorageDocDesc> rows;
};

TempDir* PeriodicReportFlow::media_ = nullptr;
importtest::Archive* PeriodicReportFlow::archive_ = nullptr;
std::string* PeriodicReportFlow::setupError_ = nullptr;

TEST_F(PeriodicReportFlow, MessagesThenTextFile) {
  TempDir dir;
  const std::string path = dir / "okresowy.txt";
  NKEReportOutput output(frame, prompt);
  ExpectMessages();
  OptionsAnswer answer(Answer::kSaveToFile);
  prompt.ExpectFileToSave(wxString::FromUTF8(path));
  prompt.ExpectNotice(u8"Plik zapisany: „" + path + u8"”.");
  output.ReportPeriodicCopy(rows, {}, uniqnum);
  prompt.ExpectAllAsked();
  EXPECT_TRUE(answer.PreviewEnabled());  // the view is offered to this report
  const std::vector<PromptRecord>& asked = prompt.Asked();
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].caption, "Pytanie");
  EXPECT_EQ(asked[0].icon, PromptIcon::kQuestion);
  for (int i : {1, 2}) {
    EXPECT_EQ(asked[i].caption, "Informacja");
    EXPECT_EQ(asked[i].icon, PromptIcon::kInformation);
    EXPECT_EQ(asked[i].parent, frame);
  }
  EXPECT_EQ(asked[3].wildcard, "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf");
  EXPECT_EQ(FileBytes(path), outputtest::CrLfFileBytes(CaseFile("expected.txt")));
}

// Lines over 40 columns: the PDF takes two columns of 94 mm, so the second
// column starts at x = 104 mm and its text, 1 mm inside (the writer's cell
// margin), at 105 mm (297.6 pt); never at 74 mm (209.8 pt) as on a page of
// three columns. Characters of the first column fall 4.21 pt apart from
// 31.2 pt, clear of both windows.
TEST_F(PeriodicReportFlow, WideReportToPdfInTwoColumns) {
  TempDir dir;
  const std::string path = dir / "okresowy.pdf";
  NKEReportOutput output(frame, prompt);
  ExpectMessages();
  OptionsAnswer answer(Answer::kSaveToFile);
  prompt.ExpectFileToSave(wxString::FromUTF8(path));
  prompt.ExpectNotice(u8"Plik zapisany: „" + path + u8"”.");
  output.ReportPeriodicCopy(rows, {}, uniqnum);
  prompt.ExpectAllAsked();
  const std::string info = Shell("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  const std::string text = Shell("pdftotext -layout -enc UTF-8 '" + path + "' -");
  EXPECT_NE(text.find("RAPORT OKRESOWY Z KOPII ELEKTR. / "), std::string::npos);
  EXPECT_NE(text.find("RAPORT OKRESOWY PODSUMOWANIE"), std::string::npos);
  const std::string boxes = Shell("pdftotext -bbox -enc UTF-8 '" + path + "' -");
  const std::regex word("<word xMin=\"([0-9.]+)\"");
  bool wideColumn = false, narrowColumn = false;

  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1].str());
    wideColumn = wideColumn || (x > 297.0 && x < 298.3);
    narrowColumn = narrowColumn || (x > 209.0 && x < 210.5);
  }
  EXPECT_TRUE(wideColumn);
  EXPECT_FALSE(narrowColumn);
}

TEST_F(PeriodicReportFlow, ViewShowsTheReportLines) {
  NKEReportOutput output(frame, prompt);
  ExpectMessages();
  OptionsAnswer answer(Answer::kPreview);
  ViewAnswer view;
  // As the main window runs it: over the reports list's state.
  DocumentListState reports;
  reports.rows = rows;
  reports.uniqnum = uniqnum;
  output.ReportPeriodicCopy(reports, wxArrayInt());
  prompt.ExpectAllAsked();
  ASSERT_TRUE(view.Answered());
  goldentest::ExpectSameLines(Expected(), goldentest::Utf8Lines(view.Lines()));
}

// The preview of the report, wide, in two columns: the same lines in the
// same columns at every zoom of its window and on paper, none reaching the
// rule between the columns; Ctrl with the wheel zooms out and back; the
// window titled "Podgląd wydruku", the report's title at the head of its
// page.
TEST_F(PeriodicReportFlow, PrintOpensThePreviewWithTheTitle) {
  NKEReportOutput output(frame, prompt);
  ExpectMessages();
  OptionsAnswer answer(Answer::kPrint);
  output.ReportPeriodicCopy(rows, {}, uniqnum);
  prompt.ExpectAllAsked();
  myPreviewFrame* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->GetOwnedLines(), nullptr);
  goldentest::ExpectSameLines(Expected(), goldentest::Utf8Lines(*preview->GetOwnedLines()));
  wxPrintPreviewBase* printPreview = preview->GetControlBar()->GetPrintPreview();
  EXPECT_EQ(printPreview->GetMaxPage(), 1);
  printouttest::ExpectCtrlWheelZoomsOutAndBack(printPreview);
  const std::vector<printouttest::PlacedLine> placed =
      printouttest::ExpectSameLayoutAtEveryZoomAndOnPaper(printPreview);
  ASSERT_EQ(placed.size(), Expected().size());
  EXPECT_EQ(placed.back().column, 1);

  // The window's title, and the report's title at the head of the page as
  // the preview showed it and as the printer printed it (the register
  // AB12345678 of device code 34 prints as its number read in base 32).
  EXPECT_EQ(preview->GetTitle().utf8_string(), u8"Podgląd wydruku");
  const std::vector<std::string> title = {"RAPORT OKRESOWY Z KOPII ELEKTR. / 363974961043688"};
  for (wxPrintout* printout : {printPreview->GetPrintout(), printPreview->GetPrintoutForPrinting()}) {
    const auto* report = dynamic_cast<const ROPrintout*>(printout);
    ASSERT_NE(report, nullptr);
    std::vector<std::string> headers;
    for (const ROPrintout::DrawnOp& op : report->Drawn())
      if (op.kind == ROPrintout::DrawnOp::Kind::kHeader) headers.push_back(op.text.utf8_string());
    EXPECT_EQ(headers, title) << (printout == printPreview->GetPrintout() ? "preview" : "paper");
  }
  preview->Close(true);
  guitest::Flush();
}

// The close box of the options dialog, and a selection of one row that is
// no daily report: no output, and in the second case no dialog either.
TEST_F(PeriodicReportFlow, NoOutputWithoutAChoiceOrADailyReport) {
  NKEReportOutput output(frame, prompt);
  {
    SCOPED_TRACE("close box");
    ExpectMessages();
    OptionsAnswer answer(Answer::kCloseBox);
    output.ReportPeriodicCopy(rows, {}, uniqnum);
    prompt.ExpectAllAsked();
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(OpenPreview(), nullptr);
  }
  {
    SCOPED_TRACE("a selected row that is no daily report");
    int other = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].doctype != 3) other = static_cast<int>(i);
    }
    ASSERT_GE(other, 0);
    prompt.ExpectNotice(u8"We wskazanym zestawie danych brak raportów dobowych.");
    output.ReportPeriodicCopy(rows, {other}, uniqnum);
    prompt.ExpectAllAsked();
  }
}

// Errors of the command reach the user as errors ("Błąd"), and end it.
TEST(PeriodicReportErrors, VolumeFailureIsShownAsAnError) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  RecordingPrompt prompt;
  {
    NKEReportOutput output(frame, prompt, [](const wxString&, std::vector<NKEStorageVolDesc>*) { return 3; });
    copytest::Day day;
    prompt.ExpectNotice(u8"Brak danych o dacie fiskalizacji [0].");
    output.ReportPeriodicCopy({copytest::DailyRow(day)}, {0}, "AB12345678");
    prompt.ExpectAllAsked();
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].caption.utf8_string(), u8"Błąd");
    EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kError);
  }
  frame->Destroy();
}

}  // namespace
