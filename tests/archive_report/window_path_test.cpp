// The report runner against the archiver's window, under Xvfb: for the
// same media (imported with the import driver), register and reports list,
// the window's "Raport okresowy" command (NKEReportOutput, its boxes
// answered through the scripted prompt, the report view chosen) shows the
// same boxes in the same order as the runner reports, and its report view
// shows exactly the lines the runner writes.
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
    guitest::Pump(50);
  }
  EXPECT_GE(compared, 6);
}
