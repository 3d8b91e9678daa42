// The report output flow of the archiver's windows under Xvfb: the real
// "Parametry raportu" dialog answered by clicking its buttons while it is
// modal, questions, file names and notices through the scripted prompt, and
// what reaches the disk (text files against the hand-written layouts, PDFs
// through pdfinfo and pdftotext) or the print preview.
#include "output_fixture.h"

#include "mypreviewframe.h"
#include "nkestorage.h"
#include "replacefile.h"
#include "report_rows.h"
#include "reportoutput.h"
#include "roprintout.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using outputtest::Answer;
using outputtest::ExpectedFileBytes;
using outputtest::FileBytes;
using outputtest::OpenPreview;
using outputtest::OptionsAnswer;
using outputtest::Shell;
using reportrows::Day;
using reportrows::Group;
using reportrows::Volume;
using testsupport::TempDir;

// The goods and the search of the hand-written file goods_rate_selected.txt.
std::vector<NKEStoragePairDesc> GoodsAtC() {
  return {Group("MLEKO 2%", 2, 12), Group(u8"MLEKO ZAGĘSZCZONE SŁODKIE", 2, 3),
          Group(u8"MLEKO ZAGĘSZCZONE SŁODZONE", 2, 1234567)};
}

SalesReportQuery RateQuery() {
  SalesReportQuery q;
  q.uniqnum = "ABC1234567";
  q.searchKind = 0;
  q.rate = 2;
  q.nameFilter = "MLE";
  q.useDates = true;
  q.dateFrom = Day(2026, 3, 1);
  q.dateTo = Day(2026, 3, 31);
  q.includeCancelled = true;
  q.complete = false;
  return q;
}

// The register's volumes as the archive would give them, or a failure.
struct FakeVolumes {
  int rc = 0;
  std::vector<NKEStorageVolDesc> rows = {Volume(1, 1, 1, Day(2026, 1, 2), Day(2026, 2, 27), 1, 58),
                                         Volume(2, 2, 2, Day(2026, 2, 28), Day(2026, 3, 31), 59, 90)};
  RegisterVolumeSource Source() {
    return [this](const wxString&, std::vector<NKEStorageVolDesc>* out) {
      if (rc == 0) *out = rows;
      return rc;
    };
  }
};

class ReportOutputFlow : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
  }
  void TearDown() override {
    SetReplaceFileFault(nullptr);
    frame->Destroy();
    guitest::Flush();
  }
  // A modal window that no answer of the test's claims fails the test and
  // is ended.
  guitest::ModalGuard modalGuard;
  wxFrame* frame = nullptr;
  RecordingPrompt prompt;
  FakeVolumes volumes;
};

TEST_F(ReportOutputFlow, OptionsDialogGivesTheChoiceAndTheGraphicsBox) {
  const struct {
    const char* story;
    Answer answer;
    bool tick;
    bool allowPreview;
    int choice;
  } cases[] = {
      {"Zapis do pliku", Answer::kSaveToFile, false, false, NKEReportOutput::kFile},
      {"Wydruk, graphics box ticked", Answer::kPrint, true, false, NKEReportOutput::kPrint},
      {u8"Podgląd, allowed", Answer::kPreview, false, true, NKEReportOutput::kView},
      {"Anuluj", Answer::kCancel, true, true, NKEReportOutput::kNothing},
      {"close box: none of the choices", Answer::kCloseBox, false, false, wxID_CANCEL - 999},
  };
  NKEReportOutput output(frame, prompt, volumes.Source());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    OptionsAnswer answer(c.answer, c.tick);
    bool printGraphics = !c.tick;  // the dialog must overwrite it
    EXPECT_EQ(output.AskReportOutput(c.allowPreview, &printGraphics), c.choice);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.PreviewEnabled(), c.allowPreview);
    EXPECT_EQ(answer.Parent(), frame);
    EXPECT_EQ(printGraphics, !c.tick);
  }
  EXPECT_TRUE(prompt.Asked().empty());
}

TEST_F(ReportOutputFlow, GoodsSummaryToTextFileMatchesTheLayout) {
  TempDir dir;
  const std::string path = dir / "towary.txt";
  NKEReportOutput output(frame, prompt, volumes.Source());
  OptionsAnswer answer(Answer::kSaveToFile);
  prompt.ExpectFileToSave(wxString::FromUTF8(path));
  prompt.ExpectNotice(u8"Plik zapisany: „" + path + u8"”.");
  // As the main window runs it: over the sales page's state.
  SalesQueryState sales;
  sales.goods = GoodsAtC();
  sales.uniqnum = "ABC1234567";
  sales.searchKind = 0;
  sales.rate = 2;
  sales.nameFilter = "MLE";
  sales.dateFrom = Day(2026, 3, 1);
  sales.dateTo = Day(2026, 3, 31);
  sales.includeCancelled = true;
  sales.complete = false;
  wxArrayInt selected;
  selected.Add(2);
  selected.Add(0);
  output.ReportGoodsSummary(sales, 1, selected);
  prompt.ExpectAllAsked();
  EXPECT_FALSE(answer.PreviewEnabled());
  ASSERT_EQ(prompt.Asked().size(), 2u);
  EXPECT_EQ(prompt.Asked()[0].message.utf8_string(), u8"Podaj nazwę pliku do zapisania");
  EXPECT_EQ(prompt.Asked()[0].wildcard, "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf");
  EXPECT_EQ(prompt.Asked()[0].parent, frame);
  EXPECT_EQ(prompt.Asked()[1].caption, "Informacja");
  EXPECT_EQ(prompt.Asked()[1].icon, PromptIcon::kInformation);
  EXPECT_EQ(FileBytes(path), ExpectedFileBytes("goods_rate_selected.txt"));
}

// "Zapis do pliku" with a name typed without an extension: the file gets
// the extension of the filter chosen with it, as desktop file choosers
// give it, and is of that type; a name with an extension keeps deciding
// whatever the filter. The box names the file written. When a file of the
// completed name exists (the selector asked only about the name without
// its extension), the window asks; No opens the selector again at that
// name, and nothing is written.
TEST_F(ReportOutputFlow, NameWithoutExtensionTakesTheTypeOfTheFilterChosen) {
  TempDir dir;
  NKEReportOutput output(frame, prompt, volumes.Source());
  SalesQueryState sales;
  sales.goods = GoodsAtC();
  sales.uniqnum = "ABC1234567";
  sales.rate = 2;
  wxArrayInt selected;
  selected.Add(0);
  const auto isPdf = [](const std::string& path) { return FileBytes(path).rfind("%PDF-", 0) == 0; };
  const struct {
    const char* typed;
    int filter;  // of "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf"
    const char* written;
    bool pdf;
  } cases[] = {
      {"towary", 1, "towary.pdf", true},
      {"zestawienie", 0, "zestawienie.txt", false},
      {"lista.txt", 1, "lista.txt", false},
      {"raport.PDF", 0, "raport.PDF", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string written = dir / c.written;
    OptionsAnswer answer(Answer::kSaveToFile);
    prompt.ExpectFileToSave(wxString::FromUTF8(dir / c.typed), c.filter);
    prompt.ExpectNotice(u8"Plik zapisany: „" + written + u8"”.");
    output.ReportGoodsSummary(sales, 0, selected);
    prompt.ExpectAllAsked();
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(isPdf(written), c.pdf);
  }
  EXPECT_FALSE(fs::exists(dir / "towary"));

  // "towary" with the PDF filter again: towary.pdf exists.
  const std::string kept = FileBytes(dir / "towary.pdf");
  const std::string question = u8"Plik „" + dir / "towary.pdf" + u8"” już istnieje. Czy zastąpić go?";
  {
    OptionsAnswer answer(Answer::kSaveToFile);
    prompt.ExpectFileToSave(wxString::FromUTF8(dir / "towary"), 1);
    prompt.ExpectQuestion(false, question);
    prompt.ExpectFileToSave(wxString());  // cancelled
    output.ReportGoodsSummary(sales, 0, selected);
    prompt.ExpectAllAsked();
  }
  const std::vector<PromptRecord>& asked = prompt.Asked();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[asked.size() - 2].defaultButton, PromptDefault::kNo);
  EXPECT_EQ(asked.back().defaultDir, wxString::FromUTF8(dir.path()));
  EXPECT_EQ(asked.back().defaultFile, "towary.pdf");
  EXPECT_EQ(FileBytes(dir / "towary.pdf"), kept);
  {
    OptionsAnswer answer(Answer::kSaveToFile);
    prompt.ExpectFileToSave(wxString::FromUTF8(dir / "towary"), 1);
    prompt.ExpectQuestion(true, question);
    prompt.ExpectNotice(u8"Plik zapisany: „" + dir / "towary.pdf" + u8"”.");
    output.ReportGoodsSummary(sales, 0, selected);
    prompt.ExpectAllAsked();
  }
  EXPECT_TRUE(isPdf(dir / "towary.pdf"));
}

// The sale-line report as PDF: a name ending in ".PDF" is PDF, always in
// three columns even when a printed line is wider than 40 characters. About
// 200 lines fill one page of three columns (two pages of two wide ones).
TEST_F(ReportOutputFlow, SaleLinesToPdfInThreeColumns) {
  std::vector<NKEStorageItemDesc> sales;
  for (int i = 0; i < 95; ++i) {
    NKEStorageItemDesc d;
    d.data = Day(2026, 3, 5, 14, 7);
    d.volumeid = 1;
    d.parnumber = 100 + i;
    d.stawka = 1;
    d.parline = wxString::Format("POZYCJA%04d", i);
    if (i == 0) d.parline += "\n" + wxString('X', 50);
    sales.push_back(d);
  }
  SalesReportQuery q;
  q.uniqnum = "ABC1234567";
  q.rate = 1;
  TempDir dir;
  const std::string path = dir / "POZYCJE.PDF";
  NKEReportOutput output(frame, prompt, volumes.Source());
  OptionsAnswer answer(Answer::kSaveToFile);
  prompt.ExpectQuestion(true, u8"Czy wydrukować wszystkie pozycje?");
  prompt.ExpectFileToSave(wxString::FromUTF8(path));
  prompt.ExpectNotice(u8"Plik zapisany: „" + path + u8"”.");
  output.ReportSaleLines(q, sales, {});
  prompt.ExpectAllAsked();
  const std::string info = Shell("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  const std::string text = Shell("pdftotext -layout -enc UTF-8 '" + path + "' -");
  EXPECT_NE(text.find(u8"Raport sprzedaży w stawce VAT: 'B'. Nr.Unik. ABC1234567"), std::string::npos);
  EXPECT_NE(text.find("POZYCJA0094"), std::string::npos);
  EXPECT_EQ(text.find("WYBRANE POZYCJE"), std::string::npos);  // all rows, after the question
  EXPECT_NE(text.find("Strona 1 z 1"), std::string::npos);
}

// A write that fails (forced, since permission bits do not stop root) is
// reported as such, never as saved, and the earlier file stays.
TEST_F(ReportOutputFlow, FailedWriteIsReportedAndKeepsTheEarlierFile) {
  const struct {
    const char* story;
    ReplaceFileStep step;
    const char* message;
  } cases[] = {
      {"no temporary file", ReplaceFileStep::kCreate, u8"Nie można zapisać pliku - nie można utworzyć pliku"},
      {"the write fails", ReplaceFileStep::kWrite, u8"Nie można zapisać pliku - błąd zapisu"},
      {"the rename fails", ReplaceFileStep::kRename, u8"Nie można zapisać pliku - brak dostępu"},
  };
  NKEReportOutput output(frame, prompt, volumes.Source());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "towary.txt";
    testsupport::WriteFileText(path, "earlier");
    SetReplaceFileFault([&](ReplaceFileStep step) { return step == c.step; });
    OptionsAnswer answer(Answer::kSaveToFile);
    prompt.ExpectFileToSave(wxString::FromUTF8(path));
    prompt.ExpectNotice(c.message);
    output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {0});
    SetReplaceFileFault(nullptr);
    prompt.ExpectAllAsked();
    EXPECT_EQ(prompt.Asked().back().caption.utf8_string(), u8"Błąd");
    EXPECT_EQ(prompt.Asked().back().icon, PromptIcon::kError);
    EXPECT_EQ(FileBytes(path), "earlier");
    EXPECT_EQ(Shell("ls '" + dir.path() + "'"), "towary.txt\n");  // no temporary file left
  }
}

TEST_F(ReportOutputFlow, NoRowsNoChoiceOrEmptyNameOutputNothing) {
  TempDir dir;
  NKEReportOutput output(frame, prompt, volumes.Source());
  {
    SCOPED_TRACE("nothing selected, answered No: no dialog");
    prompt.ExpectQuestion(false, u8"Czy wydrukować wszystkie pozycje?");
    output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {});
    prompt.ExpectAllAsked();
  }
  for (const bool goods : {false, true}) {
    SCOPED_TRACE("an empty list: nothing to print, said at once, with no question about its rows");
    prompt.ExpectNotice(EmptyListText(goods ? ReportedList::kGoodsSummary : ReportedList::kSaleLines));
    if (goods)
      output.ReportGoodsSummary(RateQuery(), {}, {});
    else
      output.ReportSaleLines(RateQuery(), {}, {});
    prompt.ExpectAllAsked();
    EXPECT_EQ(prompt.Asked().back().caption, "Informacja");
  }
  for (Answer a : {Answer::kCancel, Answer::kCloseBox}) {
    SCOPED_TRACE("options dialog left without a choice");
    OptionsAnswer answer(a);
    output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {0});
    EXPECT_TRUE(answer.Answered());
    prompt.ExpectAllAsked();
  }
  {
    SCOPED_TRACE("file dialog cancelled: nothing written, no notice");
    OptionsAnswer answer(Answer::kSaveToFile);
    prompt.ExpectFileToSave("");
    output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {0});
    prompt.ExpectAllAsked();
  }
  EXPECT_EQ(Shell("ls '" + dir.path() + "'"), "");
}

// The media block's storage failing: its error, and the report goes on
// without the block.
TEST_F(ReportOutputFlow, MediaBlockFailureIsShownAndTheReportGoesOn) {
  volumes.rc = 7;
  TempDir dir;
  const std::string path = dir / "towary.txt";
  NKEReportOutput output(frame, prompt, volumes.Source());
  OptionsAnswer answer(Answer::kSaveToFile);
  prompt.ExpectNotice(NKEStorage::CacheReadErrorText(7));
  prompt.ExpectFileToSave(wxString::FromUTF8(path));
  prompt.ExpectNotice(u8"Plik zapisany: „" + path + u8"”.");
  output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {0});
  prompt.ExpectAllAsked();
  EXPECT_EQ(prompt.Asked()[0].caption.utf8_string(), u8"Błąd");
  const std::string text = FileBytes(path);
  EXPECT_EQ(text.find(u8"NOŚNIKI"), std::string::npos);
  EXPECT_NE(text.find("D A N E   N I E K O M P L E T N E"), std::string::npos);
  EXPECT_NE(text.find("MLEKO 2%"), std::string::npos);
}

// "Wydruk": a modeless preview over the report (the header of its pages is
// the report's title), holding its own copy of the lines, open after the
// command and closed by the user.
TEST_F(ReportOutputFlow, PrintOpensThePreviewThatOwnsTheLines) {
  NKEReportOutput output(frame, prompt, volumes.Source());
  OptionsAnswer answer(Answer::kPrint);
  output.ReportGoodsSummary(RateQuery(), GoodsAtC(), {1});
  prompt.ExpectAllAsked();
  myPreviewFrame* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetTitle().utf8_string(), u8"Podgląd wydruku");
  EXPECT_EQ(preview->GetOwner(), frame);
  ASSERT_NE(preview->GetOwnedLines(), nullptr);
  const wxArrayString& lines = *preview->GetOwnedLines();
  EXPECT_EQ(lines.Last(), wxString::FromUTF8("MLEKO ZAGĘSZCZONE SŁODKIE C            3"));
  wxPrintPreviewBase* printPreview = preview->GetControlBar()->GetPrintPreview();
  auto* printout = dynamic_cast<ROPrintout*>(printPreview->GetPrintout());
  ASSERT_NE(printout, nullptr);
  EXPECT_EQ(printPreview->GetZoom(), 200);
  printPreview->SetCurrentPage(1);
  guitest::Flush();
  bool header = false;
  for (const ROPrintout::DrawnOp& op : printout->Drawn())
    header =
        header || (op.kind == ROPrintout::DrawnOp::Kind::kHeader &&
                   op.text == wxString::FromUTF8("Raport sprzedaży w stawce VAT: 'C'. Nr.Unik. ABC1234567"));
  EXPECT_TRUE(header);
  preview->Close(true);
  guitest::Flush();
  EXPECT_EQ(OpenPreview(), nullptr);
}

}  // namespace
