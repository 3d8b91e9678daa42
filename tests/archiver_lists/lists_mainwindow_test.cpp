// The list pages in the real main window: the window's handlers reach them
// (tree activation, notebook pages, "Filtruj", the sales refresh, the report
// selection) and the rows stay where the report commands read them.
#include "gui_support.h"
#include "guiids.h"
#include "installed_frame.h"
#include "nkestorage.h"
#include "output_fixture.h"
#include "reportoutput.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/richtext/richtextctrl.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

template <typename T>
T* Control(wxWindow* frame, int id) {
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
}

TEST(ListsInTheMainWindow, HandlersReachTheListPages) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  InstalledFrame app;
  const std::string medium = app.Medium("basic", "basic.json");
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(medium), monitor, 1).result, 0);
  }
  NKEMainFrame* frame = app.Open();
  ASSERT_NE(frame, nullptr);
  // The window opens on page "Sprzedaż": filling the other pages moves no
  // focus there.
  EXPECT_EQ(Control<wxAuiNotebook>(frame, ID_NOTEBOOK)->GetSelection(), 0);

  // "Raportuj" of each page before its list was filled: which list is
  // empty and how to fill it, said at once as information, with no
  // question about its rows and no report options.
  const struct {
    int button;
    ReportedList list;
  } empties[] = {{ID_REPORT_GOODS, ReportedList::kGoodsSummary},
                 {ID_REPORT_SALE_LINES, ReportedList::kSaleLines},
                 {ID_REPORT_DOCUMENTS, ReportedList::kDocuments},
                 {ID_REPORT_REPORTS, ReportedList::kReports}};
  for (const auto& empty : empties) {
    SCOPED_TRACE(empty.button);
    app.prompt.ExpectNotice(EmptyListText(empty.list));
    guitest::Click(app.Button(empty.button));
    app.prompt.ExpectAllAsked();
    ASSERT_FALSE(app.prompt.Asked().empty());
    EXPECT_EQ(app.prompt.Asked().back().caption, "Informacja");
    EXPECT_EQ(app.prompt.Asked().back().icon, PromptIcon::kInformation);
  }
  const size_t askedBefore = app.prompt.Asked().size();

  // Activating the register: page "Dokumenty" with the register's volumes
  // in its choice, every document listed, the reports too.
  ASSERT_TRUE(app.ActivateFirstRegister().IsOk());
  EXPECT_EQ(Control<wxAuiNotebook>(frame, ID_NOTEBOOK)->GetSelection(), 1);
  wxChoice* medium1031 = Control<wxChoice>(frame, ID_DOCUMENT_MEDIUM);
  ASSERT_EQ(medium1031->GetCount(), 3u);
  EXPECT_EQ(medium1031->GetStringSelection(), "<dowolny>");
  EXPECT_EQ(Control<wxListCtrl>(frame, ID_DOCUMENTS_LIST)->GetItemCount(), 13);
  EXPECT_EQ(frame->Lists().documentList.rows.size(), 13u);
  EXPECT_EQ(frame->Lists().documentList.uniqnum, "ABC1234567");
  wxListCtrl* reports = Control<wxListCtrl>(frame, ID_REPORTS_LIST);
  ASSERT_GT(reports->GetItemCount(), 0);
  EXPECT_EQ(reports->GetColumnCount(), 5);

  // A selected report shows its printed text.
  reports->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Flush();
  EXPECT_FALSE(Control<wxRichTextCtrl>(frame, ID_REPORT_TEXT)->GetValue().empty());

  // The sales page: the goods of rate A.
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  EXPECT_GT(Control<wxListCtrl>(frame, ID_GOODS_LIST)->GetItemCount(), 0);
  EXPECT_EQ(frame->Lists().salesQuery.uniqnum, "ABC1234567");
  EXPECT_EQ(app.prompt.Asked().size(), askedBefore);

  // "Raportuj" of the goods list: the selected goods (the first and the
  // last of three) through the report options to a text file.
  wxListCtrl* goods = Control<wxListCtrl>(frame, ID_GOODS_LIST);
  ASSERT_EQ(goods->GetItemCount(), 3);
  goods->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  goods->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  const std::string report = app.Path("towary.txt");
  app.prompt.ExpectFileToSave(wxString::FromUTF8(report));
  app.prompt.ExpectNotice(u8"Plik zapisany: „" + report + u8"”.");
  {
    outputtest::OptionsAnswer answer(outputtest::Answer::kSaveToFile);
    guitest::Click(app.Button(ID_REPORT_GOODS));
    EXPECT_TRUE(answer.Answered());
  }
  app.prompt.ExpectAllAsked();
  std::ifstream in(report, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(goods->GetItemText(0).utf8_string()), std::string::npos) << text;
  EXPECT_EQ(text.find(goods->GetItemText(1).utf8_string()), std::string::npos) << text;
  EXPECT_NE(text.find(goods->GetItemText(2).utf8_string()), std::string::npos) << text;
}

}  // namespace
