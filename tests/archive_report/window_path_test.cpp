// The report runner against the archiver's window, under Xvfb: for the
// same media (imported with the import driver), register and reports list,
// the window's "Raport okresowy" command (NKEReportOutput, its boxes
// answered through the scripted prompt, the report view chosen) shows the
// same boxes in the same order as the runner reports, and its report view
// shows exactly the lines the runner writes; the sales page's reports saved
// by the window and by the runner are the same file.
#include "archive_report_fixture.h"
#include "golden_support.h"
#include "output_fixture.h"

#include "clock.h"
#include "nkestorage.h"
#include "reportoutput.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

using archivereporttest::Day;
using archivereporttest::GoldenDir;
using archivereporttest::Installation;
using archivereporttest::PeriodicCase;
using archivereporttest::PeriodicCases;
using archivereporttest::Request;
using archivereporttest::RunTool;
using archivereporttest::ToolRun;
using goldentest::SplitLines;

TEST(ArchiveReportWindow, RunnerWritesWhatTheReportViewShows) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  std::string loaded;
  std::unique_ptr<Installation> install;
  int compared = 0;
  for (const PeriodicCase& c : PeriodicCases()) {
    SCOPED_TRACE(std::string(c.folder) + " " + testing::PrintToString(c.request.ToolArgs("", "")));
    if (loaded != c.folder) {
      install = std::make_unique<Installation>(GoldenDir() + "/" + c.folder);
      ASSERT_EQ(install->Error(), "");
      loaded = c.folder;
    }
    const wxString uniqnum = install->Register();
    ASSERT_FALSE(uniqnum.empty());
    const ToolRun tool = RunTool(c.request.ToolArgs(install->Dir(), uniqnum));
    if (tool.exitCode != 0) continue;  // no report: no view to compare with
    ++compared;

    // The window's list and command, with the clock at the same "now".
    std::vector<NKEStorageDocDesc> rows;
    int count = 0;
    const Request& r = c.request;
    ASSERT_EQ(NKEStorage::GetDocumentReportsList(uniqnum, Day(r.dateFrom), Day(r.dateTo), r.useDates,
                                                 r.numberFrom, r.numberTo, r.useNumbers, r.subtype, r.volume,
                                                 false, &rows, &count),
              NKE_OK);
    RecordingPrompt prompt;
    const std::vector<std::string> messages = SplitLines(tool.err);
    for (const std::string& message : messages) {
      const size_t colon = message.find(": ");
      ASSERT_NE(colon, std::string::npos) << message;
      const wxString text = wxString::FromUTF8(message.substr(colon + 2));
      if (message.compare(0, colon, "Pytanie") == 0)
        prompt.ExpectQuestion(true, text);
      else
        prompt.ExpectNotice(text);
    }
    wxDateTime now;
    ASSERT_TRUE(now.ParseISOCombined(wxString(r.now).Left(10) + "T" + wxString(r.now).Mid(11)));
    ClockSetFixed(now);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    {
      NKEReportOutput output(frame, prompt);
      outputtest::OptionsAnswer options(outputtest::Answer::kPreview);
      outputtest::ViewAnswer view;
      output.ReportPeriodicCopy(rows, r.selected, uniqnum);
      EXPECT_TRUE(options.Answered());
      ASSERT_TRUE(view.Answered());
      goldentest::ExpectSameLines(goldentest::Utf8Lines(view.Lines()), SplitLines(tool.out));
      EXPECT_EQ(view.Lines().size(), SplitLines(tool.out).size());
    }
    ClockReset();
    prompt.ExpectAllAsked();
    std::vector<std::string> asked;
    for (const PromptRecord& record : prompt.Asked())
      asked.push_back(record.caption.utf8_string() + ": " + record.message.utf8_string());
    EXPECT_EQ(asked, messages);
    frame->Destroy();
    guitest::Flush();
  }
  EXPECT_GE(compared, 6);
}

// The sales page's two reports: the runner's text file equals, byte for
// byte, the file the window's "Raportuj" commands save for the same search
// and rows (the window's question answered Yes where nothing is selected).
TEST(ArchiveReportWindow, ListReportFilesEqualTheWindowsFiles) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  testsupport::TempDir folder;
  testsupport::WriteFileText(
      folder / "medium.json",
      goldentest::ReadText(testsupport::SourceDir() + "/tools/medium_gen/examples/basic.json"));
  Installation install(folder.path());
  ASSERT_EQ(install.Error(), "");
  const wxString uniqnum = install.Register();
  ASSERT_FALSE(uniqnum.empty());

  struct Case {
    const char* story;
    bool goodsReport;
    std::vector<std::string> search;  // the runner's search options
    SalesReportQuery query;           // the same search as the page keeps it
    std::vector<int> selected;        // report rows; empty: the question, answered Yes
  };
  SalesReportQuery byName;
  byName.uniqnum = uniqnum;
  byName.searchKind = 1;
  byName.nameFilter = "%a%";
  SalesReportQuery byRate;
  byRate.uniqnum = uniqnum;
  byRate.searchKind = 0;
  byRate.rate = 0;
  byRate.includeCancelled = true;
  const std::vector<Case> cases = {
      {"goods by name, every row", true, {"--name", "%a%"}, byName, {}},
      {"goods by name, chosen rows", true, {"--name", "%a%"}, byName, {4, 1}},
      {"sale lines at rate A with cancelled ones", false, {"--rate", "A", "--cancelled"}, byRate, {}},
      {"sale lines at rate A, one chosen", false, {"--rate", "A", "--cancelled"}, byRate, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    testsupport::TempDir out;
    std::vector<std::string> args = {
        "--install",          install.Dir(), "--out", out / "tool.txt", c.goodsReport ? "goods" : "sales",
        uniqnum.utf8_string()};
    args.insert(args.end(), c.search.begin(), c.search.end());
    if (!c.selected.empty()) {
      std::string rows;
      for (int row : c.selected) rows += (rows.empty() ? "" : ",") + std::to_string(row);
      args.insert(args.end(), {"--select", rows});
    }
    const ToolRun tool = RunTool(args);
    ASSERT_EQ(tool.exitCode, 0) << tool.err;

    // The page's search, then its report command saving to a text file.
    NKEStorage::SetCacheDir(wxString::FromUTF8(install.Dir() + "/cache"));
    std::vector<NKEStoragePairDesc> goods;
    ASSERT_EQ(NKEStorage::GetPairList(uniqnum, wxDateTime(), wxDateTime(), c.query.nameFilter, c.query.rate,
                                      c.query.searchKind, c.query.includeCancelled, &goods, false),
              NKE_OK);
    std::vector<NKEStorageItemDesc> saleLines;
    for (const NKEStoragePairDesc& group : goods)
      ASSERT_EQ(NKEStorage::GetItemsList(uniqnum, wxDateTime(), wxDateTime(), group.towar, group.stawka,
                                         c.query.includeCancelled, &saleLines, false),
                NKE_OK);
    ASSERT_GT(c.goodsReport ? goods.size() : saleLines.size(), 1u);
    RecordingPrompt prompt;
    if (c.selected.empty()) prompt.ExpectQuestion(true, PrintAllRowsQuestion());
    prompt.ExpectFileToSave(wxString::FromUTF8(out / "window.txt"));
    prompt.ExpectNotice(u8"Plik zapisany: „" + (out / "window.txt") + u8"”.");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    {
      NKEReportOutput output(frame, prompt);
      outputtest::OptionsAnswer options(outputtest::Answer::kSaveToFile);
      if (c.goodsReport)
        output.ReportGoodsSummary(c.query, goods, c.selected);
      else
        output.ReportSaleLines(c.query, saleLines, c.selected);
      EXPECT_TRUE(options.Answered());
    }
    prompt.ExpectAllAsked();
    frame->Destroy();
    guitest::Flush();
    const std::string window = goldentest::ReadText(out / "window.txt");
    EXPECT_FALSE(window.empty());
    EXPECT_EQ(goldentest::ReadText(out / "tool.txt"), window);
    const std::string question =
        c.selected.empty() ? "Pytanie: " + PrintAllRowsQuestion().utf8_string() + "\n" : "";
    EXPECT_EQ(tool.err, question);
  }
}
