// The report view dialog: its rows come from the caller's lines, its search
// goes down or up with wrap-around questions, "Zamknij" ends it with code 4.
// Every message box is answered through wxTEST_DIALOG and checked for its
// text and title; a box nobody expects fails the test.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "nkepreviewreport.h"
#include "recording_prompt.h"

namespace {

// Runs code during which no modal dialog may appear.
#define NO_BOX(code)                                                \
  {                                                                 \
    wxTestingModalHook wx_hook(__FILE__, __LINE__, __WXFUNCTION__); \
    code;                                                           \
    wx_hook.CheckUnmetExpectations();                               \
  }

const wxString kEndQuestion =
    wxString::FromUTF8("Osiągnięto koniec raportu, Czy rozpocząć wyszukiwanie od początku?");
const wxString kStartQuestion =
    wxString::FromUTF8("Osiągnięto początek raportu, Czy rozpocząć wyszukiwanie od końca?");
const wxString kNotFound = wxString::FromUTF8("Nie znaleziono więcej wystąpień tekstu");

// A message box with this text and title, answered with `answer`.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  ExpectBox(const wxString& message, const wxString& title, int answer)
      : message_(message), title_(title), answer_(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    EXPECT_EQ(dlg->GetMessage(), message_);
    EXPECT_EQ(dlg->GetTitle(), title_);
    return answer_;
  }

 private:
  wxString message_;
  wxString title_;
  int answer_;
};

ExpectBox EndQuestion(int answer) { return ExpectBox(kEndQuestion, "Pytanie", answer); }
ExpectBox StartQuestion(int answer) { return ExpectBox(kStartQuestion, "Pytanie", answer); }
ExpectBox NotFound() { return ExpectBox(kNotFound, "Informacja", wxID_OK); }

wxArrayString Lines(std::initializer_list<const char*> utf8) {
  wxArrayString a;
  for (const char* s : utf8) a.Add(wxString::FromUTF8(s));
  return a;
}

class ReportView : public ::testing::Test {
 protected:
  void SetUp() override { dlg = new NKEPreviewReport(nullptr); }
  void TearDown() override { dlg->Destroy(); }

  void Find(const char* utf8, bool up) {
    dlg->text->SetValue(wxString::FromUTF8(utf8));
    dlg->direction->SetSelection(up ? 1 : 0);
    wxCommandEvent click(wxEVT_BUTTON, PreviewReport::ID_FIND);
    click.SetEventObject(dlg->findButton);
    dlg->findButton->GetEventHandler()->ProcessEvent(click);
  }
  // Selected rows, in order.
  std::vector<long> Selected() const {
    std::vector<long> rows;
    for (long i = dlg->listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = dlg->listCtrl->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
      rows.push_back(i);
    }
    return rows;
  }

  NKEPreviewReport* dlg = nullptr;
};

TEST_F(ReportView, ControlsAndRows) {
  EXPECT_EQ(dlg->GetId(), 1125);
  EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("Podgląd raportu"));
  EXPECT_EQ(dlg->GetSize(), wxSize(660, 600));
  EXPECT_EQ(dlg->listCtrl->GetId(), 1126);
  EXPECT_TRUE(dlg->listCtrl->HasFlag(wxLC_VIRTUAL));
  EXPECT_EQ(dlg->listCtrl->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
  EXPECT_EQ(dlg->direction->GetString(0), wxString::FromUTF8("W dół"));
  EXPECT_EQ(dlg->direction->GetString(1), wxString::FromUTF8("W górę"));
  EXPECT_EQ(dlg->findButton->GetLabel(), wxString::FromUTF8("Znajdź"));

  // Rows come straight from the caller's array; none past its end.
  EXPECT_EQ(dlg->listCtrl->OnGetItemText(0, 0), "");
  const wxArrayString lines = Lines({"RAPORT", u8"Sprzedaż 23%"});
  dlg->SetLines(&lines);
  EXPECT_EQ(dlg->listCtrl->GetItemCount(), 2);
  EXPECT_EQ(dlg->listCtrl->GetItemText(1), wxString::FromUTF8("Sprzedaż 23%"));
  EXPECT_EQ(dlg->listCtrl->OnGetItemText(2, 0), "");
  EXPECT_EQ(dlg->listCtrl->OnGetItemText(-1, 0), "");
}

TEST_F(ReportView, FirstSearchStartsAtTheEdgeSoTheFirstLineIsFound) {
  const wxArrayString lines = Lines({"ALFA", "beta", "gamma", "delta"});
  dlg->SetLines(&lines);
  EXPECT_EQ(dlg->GetCurrent(), -1);
  NO_BOX(Find("alf", false));  // no box may appear
  EXPECT_EQ(Selected(), std::vector<long>{0});
  EXPECT_EQ(dlg->GetCurrent(), 0);

  // New lines: no current row again; upwards the search starts at the last row.
  const wxArrayString other = Lines({"x", "y", "DELTA"});
  dlg->SetLines(&other);
  EXPECT_EQ(dlg->GetCurrent(), -1);
  NO_BOX(Find("Delta", true));
  EXPECT_EQ(dlg->GetCurrent(), 2);
}

TEST_F(ReportView, DownwardsWrapsWithQuestionAndReportsNothingMore) {
  const wxArrayString lines = Lines({"ALFA", "beta", "alfabet", "gamma"});
  dlg->SetLines(&lines);
  NO_BOX(Find("ALF", false));
  EXPECT_EQ(dlg->GetCurrent(), 0);
  NO_BOX(Find("ALF", false));
  EXPECT_EQ(dlg->GetCurrent(), 2);
  EXPECT_EQ(Selected(), std::vector<long>{2});
  // Past the end: Yes wraps to row 0, which matches.
  wxTEST_DIALOG(Find("ALF", false), EndQuestion(wxID_YES));
  EXPECT_EQ(Selected(), std::vector<long>{0});
  // Only on the current row: round the whole report, then "nothing more".
  NO_BOX(Find("beta", false));
  EXPECT_EQ(dlg->GetCurrent(), 1);
  wxTEST_DIALOG(Find("BETA", false), EndQuestion(wxID_YES), NotFound());
  EXPECT_EQ(dlg->GetCurrent(), 1);
  EXPECT_EQ(Selected(), std::vector<long>{1});
}

TEST_F(ReportView, NoToTheQuestionMakesTheEdgeCurrentAndKeepsSelection) {
  const wxArrayString lines = Lines({"ALFA", "beta", "gamma"});
  dlg->SetLines(&lines);
  NO_BOX(Find("beta", false));
  wxTEST_DIALOG(Find("nic", false), EndQuestion(wxID_NO));
  EXPECT_EQ(dlg->GetCurrent(), 2);
  EXPECT_EQ(Selected(), std::vector<long>{1});
  // The next search downwards starts at row 0 without a question.
  NO_BOX(Find("alfa", false));
  EXPECT_EQ(dlg->GetCurrent(), 0);

  // Upwards past row 0: the start question; No makes row 0 current.
  NO_BOX(Find("beta", true));
  wxTEST_DIALOG(Find("nic", true), StartQuestion(wxID_NO));
  EXPECT_EQ(dlg->GetCurrent(), 0);
  EXPECT_EQ(Selected(), std::vector<long>{1});
  // From row 0 upwards the search wraps to the last row without a question.
  wxTEST_DIALOG(Find("nic", true), NotFound());
  NO_BOX(Find("GAMMA", true));
  EXPECT_EQ(dlg->GetCurrent(), 2);
}

TEST_F(ReportView, TextNowhereExaminesEveryRowOnce) {
  const wxArrayString lines = Lines({"a", "b", "c"});
  dlg->SetLines(&lines);
  wxTEST_DIALOG(Find("zzz", false), EndQuestion(wxID_YES), NotFound());
  dlg->SetLines(&lines);
  wxTEST_DIALOG(Find("zzz", true), StartQuestion(wxID_YES), NotFound());
  EXPECT_TRUE(Selected().empty());
}

// The caller's lines shrink below the current row without SetLines: the
// search still ends after one round.
TEST_F(ReportView, ShrunkLinesStillEndTheSearch) {
  wxArrayString lines = Lines({"a", "b", "c", "d"});
  dlg->SetLines(&lines);
  NO_BOX(Find("d", false));
  ASSERT_EQ(dlg->GetCurrent(), 3);
  lines.RemoveAt(2, 2);
  wxTEST_DIALOG(Find("zzz", false), EndQuestion(wxID_YES), NotFound());
}

TEST_F(ReportView, SingleLine) {
  const wxArrayString lines = Lines({u8"Zażółć gęślą jaźń"});
  dlg->SetLines(&lines);
  // Case-insensitive both ways, Polish letters included.
  NO_BOX(Find(u8"GĘŚLĄ", false));
  EXPECT_EQ(Selected(), std::vector<long>{0});
  // The only line is current: the next step wraps to it and examines it.
  NO_BOX(Find(u8"żółć", false));
  EXPECT_EQ(dlg->GetCurrent(), 0);
  wxTEST_DIALOG(Find("xyz", false), EndQuestion(wxID_YES), NotFound());
  wxTEST_DIALOG(Find("xyz", true), StartQuestion(wxID_YES), NotFound());
}

TEST_F(ReportView, EmptyTextOrNoLinesDoNothing) {
  NO_BOX(Find("a", false));  // no lines attached
  const wxArrayString lines = Lines({"a"});
  dlg->SetLines(&lines);
  NO_BOX(Find("", false));
  EXPECT_TRUE(Selected().empty());
  const wxArrayString none;
  dlg->SetLines(&none);
  NO_BOX(Find("a", true));
  EXPECT_EQ(dlg->listCtrl->GetItemCount(), 0);
}

// Shown modally: a search with its boxes, then "Zamknij" ends it with 4.
TEST_F(ReportView, ModalSearchAndClose) {
  const wxArrayString lines = Lines({"PARAGON", "SUMA PLN 12,30", "NIEFISKALNY"});
  dlg->SetLines(&lines);
  dlg->CallAfter([this] {
    NO_BOX(Find("suma", false));
    EXPECT_EQ(Selected(), std::vector<long>{1});
    wxCommandEvent click(wxEVT_BUTTON, PreviewReport::ID_CLOSE);
    click.SetEventObject(dlg->closeButton);
    dlg->closeButton->GetEventHandler()->ProcessEvent(click);
  });
  EXPECT_EQ(dlg->ShowModal(), NKEPreviewReport::kCloseCode);
}

// With a prompt of the caller's, the questions and the notice go there, with
// the dialog as parent, their captions and icons; the answers steer the
// search as the boxes' answers do.
TEST(ReportViewPrompt, QuestionsAndNoticeGoThroughTheGivenPrompt) {
  RecordingPrompt prompt;
  NKEPreviewReport* view = new NKEPreviewReport(nullptr, prompt);
  const wxArrayString lines = Lines({"ALFA", "beta"});
  view->SetLines(&lines);
  const auto find = [view](const char* text, bool up) {
    view->text->SetValue(text);
    view->direction->SetSelection(up ? 1 : 0);
    wxCommandEvent click(wxEVT_BUTTON, PreviewReport::ID_FIND);
    click.SetEventObject(view->findButton);
    view->findButton->GetEventHandler()->ProcessEvent(click);
  };

  prompt.ExpectQuestion(true, kEndQuestion);
  prompt.ExpectNotice(kNotFound);
  find("zzz", false);
  prompt.ExpectQuestion(false, kStartQuestion);
  find("zzz", true);
  EXPECT_EQ(view->GetCurrent(), 0);  // No at the start makes row 0 current
  prompt.ExpectAllAsked();

  ASSERT_EQ(prompt.Asked().size(), 3u);
  for (const PromptRecord& r : prompt.Asked()) EXPECT_EQ(r.parent, view);
  EXPECT_EQ(prompt.Asked()[0].kind, PromptKind::kYesNo);
  EXPECT_EQ(prompt.Asked()[0].caption, "Pytanie");
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kQuestion);
  EXPECT_EQ(prompt.Asked()[1].kind, PromptKind::kNotice);
  EXPECT_EQ(prompt.Asked()[1].caption, "Informacja");
  EXPECT_EQ(prompt.Asked()[1].icon, PromptIcon::kInformation);
  view->Destroy();
}

}  // namespace
