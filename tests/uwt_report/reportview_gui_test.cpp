// The report program's report view: its controls, the search walked
// through a table of user steps (answers and boxes scripted on a recording
// prompt), and the view opened from the main dialog's button in a real
// modal loop, its boxes answered with wxTEST_DIALOG and closed with
// "Zamknij", Escape or the close box. A screenshot of the view is left in
// screenshots/ for review.
#include "dunmarromaindialog.h"
#include "gui_support.h"
#include "guiprompt.h"
#include "programlocale.h"
#include "recording_prompt.h"
#include "reportview.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using dunmarro::DunmarROPreviewReport;

const char kEndQuestion[] = u8"Osiągnięto koniec raportu. Czy rozpocząć wyszukiwanie od początku?";
const char kStartQuestion[] = u8"Osiągnięto początek raportu. Czy rozpocząć wyszukiwanie od końca?";
const char kNotFound[] = u8"Nie znaleziono więcej wystąpień tekstu.";

wxArrayString Lines(std::initializer_list<const char*> utf8) {
  wxArrayString lines;
  for (const char* s : utf8) lines.Add(wxString::FromUTF8(s));
  return lines;
}

std::vector<long> Selected(wxListCtrl* list) {
  std::vector<long> rows;
  for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    rows.push_back(i);
  return rows;
}

void Find(DunmarROPreviewReport* view, const char* utf8, bool up) {
  view->m_searchText->SetValue(wxString::FromUTF8(utf8));
  view->m_directionBox->SetSelection(up ? 1 : 0);
  guitest::Click(view->m_findButton);
}

TEST(ReportView, ControlsOfTheDialog) {
  RecordingPrompt prompt;
  DunmarROPreviewReport* view = new DunmarROPreviewReport(nullptr, prompt);
  EXPECT_EQ(view->GetId(), 1031);
  EXPECT_EQ(view->GetTitle(), wxString::FromUTF8("Podgląd raportu"));
  EXPECT_EQ(view->GetName(), "dialog");
  EXPECT_TRUE(view->HasFlag(wxRESIZE_BORDER));
  EXPECT_TRUE(view->HasFlag(wxMAXIMIZE_BOX));
  EXPECT_EQ(view->m_linesList->GetId(), 1032);
  EXPECT_EQ(view->m_linesList->GetName(), "listCtrl");
  EXPECT_TRUE(view->m_linesList->HasFlag(wxLC_VIRTUAL));
  EXPECT_TRUE(view->m_linesList->HasFlag(wxLC_NO_HEADER));
  EXPECT_EQ(view->m_linesList->GetColumnWidth(0), 350);
  EXPECT_EQ(view->m_linesList->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
  EXPECT_EQ(view->m_searchLabel->GetLabel(), "Szukaj");
  EXPECT_EQ(view->m_searchText->GetId(), 1033);
  EXPECT_EQ(view->m_searchText->GetMinSize().x, 120);
  EXPECT_EQ(view->m_directionBox->GetId(), 1034);
  EXPECT_EQ(view->m_directionBox->GetLabel(), "Kierunek");
  EXPECT_EQ(view->m_directionBox->GetString(0), wxString::FromUTF8("W dół"));
  EXPECT_EQ(view->m_directionBox->GetString(1), wxString::FromUTF8("W górę"));
  EXPECT_EQ(view->m_directionBox->GetSelection(), 0);
  EXPECT_EQ(view->m_findButton->GetId(), 1035);
  EXPECT_EQ(view->m_findButton->GetLabel(), wxString::FromUTF8("Znajdź"));
  EXPECT_EQ(view->m_closeButton->GetLabel(), "Zamknij");
  EXPECT_EQ(view->GetEscapeId(), view->m_closeButton->GetId());
  EXPECT_EQ(view->GetCurrentLine(), 0);

  // Rows straight from the attached lines, which are not copied.
  wxArrayString lines = Lines({"RAPORT", u8"Sprzedaż 23%"});
  view->SetLines(&lines);
  EXPECT_EQ(view->m_linesList->GetItemCount(), 2);
  EXPECT_EQ(view->m_linesList->GetItemText(1), wxString::FromUTF8("Sprzedaż 23%"));
  lines[1] = "inna";
  EXPECT_EQ(view->m_linesList->GetItemText(1), "inna");
  EXPECT_EQ(view->m_linesList->OnGetItemText(2, 0), "");
  delete view;  // now, before the lines it shows go
}

// The title, labels, direction entries and buttons pass through the
// program's catalogue: with one whose every translation is marked, every
// one of them shows marked.
TEST(ReportView, LabelsGoThroughTheCatalogue) {
  const char* pseudo = std::getenv("MERAK_PSEUDO_CATALOGUE");
  ASSERT_NE(pseudo, nullptr);
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "locale/pl/LC_MESSAGES");
  std::filesystem::copy_file(pseudo, dir / "locale/pl/LC_MESSAGES/dunmarro.mo");
  const wxString previous = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir.path())));
  std::unique_ptr<wxLocale> locale(CreateProgramLocale("pl_PL"));
  RecordingPrompt prompt;
  DunmarROPreviewReport* view = new DunmarROPreviewReport(nullptr, prompt);
  const wxString labels[] = {view->GetTitle(),
                             view->m_searchLabel->GetLabel(),
                             view->m_directionBox->GetLabel(),
                             view->m_directionBox->GetString(0),
                             view->m_directionBox->GetString(1),
                             view->m_findButton->GetLabel(),
                             view->m_closeButton->GetLabel()};
  EXPECT_EQ(labels[0], wxString::FromUTF8("[[Podgląd raportu]]"));
  for (const wxString& label : labels)
    EXPECT_TRUE(label.StartsWith("[[") && label.EndsWith("]]")) << label.utf8_str().data();
  delete view;
  locale.reset();
  ASSERT_TRUE(wxSetWorkingDirectory(previous));
}

// One user step of a search: the text and direction, the boxes it brings
// up with their answers, and the selection and current line after it.
struct Box {
  const char* message;
  bool yes;  // questions only
};
struct Step {
  const char* text;
  bool up;
  std::vector<Box> boxes;
  std::vector<long> selected;
  int current;
};
struct SearchCase {
  const char* story;
  std::vector<const char*> lines;
  std::vector<Step> steps;
};

TEST(ReportView, SearchSteps) {
  const SearchCase cases[] = {
      {"both sides upper-cased, Polish letters folded too",
       {"RAPORT", "KWOTA PTU A", "SUMA", u8"łączna kwota ptu"},
       {{"kwota", false, {}, {1}, 1},
        {u8"ŁĄCZNA", false, {}, {3}, 3},
        {"Kwota", false, {}, {1}, 1}}},  // silent wrap at the start: k = 4 is past the end
      {"the current line's own match is never found again",
       {"ALFA", "beta", "gamma"},
       {{"alf", false, {{kEndQuestion, true}, {kNotFound, false}}, {}, 0}}},
      {"No at the end makes the last line current without selecting it",
       {"a", "x1", "c"},
       {{"x", false, {}, {1}, 1}, {"x", false, {{kEndQuestion, false}}, {1}, 2}}},
      {"No at the start makes line 0 current",
       {"a", "b", "c x", "d"},
       {{"x", false, {}, {2}, 2}, {"x", true, {{kStartQuestion, false}}, {2}, 0}}},
      {"a new text clears every selection before it searches; the same text keeps it",
       {"a x", "b", "c x"},
       {{"x", false, {}, {2}, 2},
        {"x", false, {}, {0}, 0},
        {"zz", false, {{kEndQuestion, true}, {kNotFound, false}}, {}, 0}}},
      {"switching the direction goes on from the line last found",
       {"x0", "x1", "x2", "x3"},
       {{"x", false, {}, {1}, 1},
        {"x", false, {}, {2}, 2},
        {"x", true, {}, {1}, 1},
        {"x", true, {}, {0}, 0}}},
      {"upwards from line 0 starts at the last line without a question",
       {"a", "b", "c x"},
       {{"x", true, {}, {2}, 2}}},
      {"no lines: not found at once, without a question", {}, {{"a", false, {{kNotFound, false}}, {}, 0}}},
      {"an empty text does nothing", {"a"}, {{"", false, {}, {}, 0}}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.story);
    RecordingPrompt prompt;
    DunmarROPreviewReport* view = new DunmarROPreviewReport(nullptr, prompt);
    wxArrayString lines;
    for (const char* s : c.lines) lines.Add(wxString::FromUTF8(s));
    view->SetLines(&lines);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const size_t askedBefore = prompt.Asked().size();
      for (const Box& box : step.boxes) {
        if (std::string(box.message) == kNotFound)
          prompt.ExpectNotice(box.message);
        else
          prompt.ExpectQuestion(box.yes, box.message);
      }
      Find(view, step.text, step.up);
      prompt.ExpectAllAsked();
      for (size_t b = askedBefore; b < prompt.Asked().size(); ++b) {
        const PromptRecord& r = prompt.Asked()[b];
        EXPECT_EQ(r.parent, view);
        EXPECT_EQ(r.caption, r.kind == PromptKind::kYesNo ? "Pytanie" : "Informacja");
        EXPECT_EQ(r.icon, r.kind == PromptKind::kYesNo ? PromptIcon::kQuestion : PromptIcon::kInformation);
      }
      EXPECT_EQ(Selected(view->m_linesList), step.selected);
      EXPECT_EQ(view->GetCurrentLine(), step.current);
    }
    // The lines were only read.
    EXPECT_EQ(lines.size(), c.lines.size());
    delete view;  // now, before the lines it shows go
  }
}

// The focus goes with the hit and leaves every other row.
TEST(ReportView, HitIsSelectedFocusedAndVisible) {
  RecordingPrompt prompt;
  DunmarROPreviewReport* view = new DunmarROPreviewReport(nullptr, prompt);
  wxArrayString lines;
  for (int i = 0; i < 400; ++i) lines.Add(wxString::Format("LINIA %03d", i));
  lines[350] = "SUMA PLN";
  view->SetLines(&lines);
  view->Show();
  ASSERT_TRUE(guitest::WaitShown(view->m_linesList));
  Find(view, "suma", false);
  EXPECT_EQ(Selected(view->m_linesList), std::vector<long>{350});
  EXPECT_EQ(view->m_linesList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 350);
  const long top = view->m_linesList->GetTopItem();
  EXPECT_LE(top, 350);
  EXPECT_GT(top + view->m_linesList->GetCountPerPage(), 350);
  EXPECT_TRUE(guitest::SaveScreenshot(view, guitest::ScreenshotDir() + "/uwt_report_view.png"));
  delete view;  // now, before the lines it shows go
}

// The main dialog with its report members in reach.
class ViewedReportDialog : public DunmarROMainDialog {
 public:
  explicit ViewedReportDialog(Prompt& prompt) : DunmarROMainDialog(nullptr, prompt, 0x00010000, 0x00010832) {}
  using DunmarROMainDialog::m_previewButton;
  using DunmarROMainDialog::m_reportHeader;
  using DunmarROMainDialog::m_reportLines;
  using DunmarROMainDialog::m_state;

 protected:
  // No start checks: the report's outputs need none of the installation.
  void OnInitDialog(wxInitDialogEvent&) override {}
  void EndProgram(int) override {}
};

// The report view shown modally now, or null.
DunmarROPreviewReport* OpenView() {
  for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node;
       node = node->GetNext()) {
    auto* view = dynamic_cast<DunmarROPreviewReport*>(node->GetData());
    if (view != nullptr && view->IsModal()) return view;
  }
  return nullptr;
}

// Report views not yet destroyed (a destroyed one goes at the next idle time).
int ViewsLeft() {
  int n = 0;
  for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
    if (dynamic_cast<DunmarROPreviewReport*>(node->GetData()) != nullptr) ++n;
  return n;
}

// A message box with this text and title, answered with `answer`.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  ExpectBox(const char* utf8, const char* title, int answer)
      : message_(wxString::FromUTF8(utf8)), title_(wxString::FromUTF8(title)), answer_(answer) {}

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

// "Podgląd raportu" of the main dialog: a modal view over the dialog's
// report lines, its boxes the toolkit's own, destroyed after it closes,
// whichever way the user closes it.
TEST(ReportViewFromMainDialog, ModalSearchThenClosedEveryWay) {
  const struct {
    const char* story;
    void (*close)(DunmarROPreviewReport*);
  } ways[] = {
      {"Zamknij", [](DunmarROPreviewReport* v) { guitest::Click(v->m_closeButton); }},
      {"Escape", [](DunmarROPreviewReport* v) { guitest::PressEscape(v); }},
      {"close box", [](DunmarROPreviewReport* v) { guitest::RequestClose(v); }},
  };
  GuiPrompt prompt;
  ViewedReportDialog* dialog = new ViewedReportDialog(prompt);
  dialog->m_reportLines = Lines({"PARAGON", "SUMA PLN 12,30", "NIEFISKALNY"});
  dialog->m_state = 2;
  dialog->UpdateControls();
  dialog->Show();
  // A view still open after 10 s is ended, and the test fails.
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (DunmarROPreviewReport* view = OpenView()) {
      ADD_FAILURE() << "the report view was still open";
      view->EndModal(guitest::kModalTimedOut);
    }
  });
  watchdog.Start(10000);
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    bool ran = false;
    dialog->CallAfter([&] {
      DunmarROPreviewReport* view = OpenView();
      ASSERT_NE(view, nullptr);
      ran = true;
      EXPECT_TRUE(view->IsModal());
      EXPECT_EQ(view->GetParent(), dialog);
      EXPECT_EQ(view->m_linesList->GetItemCount(), 3);
      EXPECT_EQ(view->m_linesList->GetItemText(1), "SUMA PLN 12,30");
      Find(view, "suma", false);
      EXPECT_EQ(Selected(view->m_linesList), std::vector<long>{1});
      wxTEST_DIALOG(Find(view, "suma", false), ExpectBox(kEndQuestion, "Pytanie", wxID_YES),
                    ExpectBox(kNotFound, "Informacja", wxID_OK));
      way.close(view);
    });
    guitest::Click(dialog->m_previewButton);  // returns when the view has closed
    EXPECT_TRUE(ran);
    EXPECT_TRUE(guitest::WaitFor([] { return ViewsLeft() == 0; }));
  }
  // ShowReportView's end code is the close code whichever way.
  for (const auto& way : ways) {
    SCOPED_TRACE(way.story);
    dialog->CallAfter([&] { way.close(OpenView()); });
    EXPECT_EQ(dunmarro::ShowReportView(dialog, prompt, &dialog->m_reportLines),
              DunmarROPreviewReport::kCloseCode);
  }
  dialog->Destroy();
  guitest::Flush();
}

}  // namespace
