// GuiPrompt under Xvfb: its message boxes carry the caller's caption, text,
// parent, buttons and icon, and only Yes answers a question with true. The
// boxes are answered through wxTEST_DIALOG.
#include "guiprompt.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// A message box as expected, answered with `answer`; `parent` null: any.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  ExpectBox(const wxString& message, const wxString& caption, long buttonsAndIcon, wxWindow* parent,
            int answer)
      : message_(message), caption_(caption), style_(buttonsAndIcon), parent_(parent), answer_(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    EXPECT_EQ(dlg->GetMessage(), message_);
    EXPECT_EQ(dlg->GetTitle(), caption_);
    // Without a parent the toolkit itself picks the top window.
    if (parent_ != nullptr) {
      EXPECT_EQ(dlg->GetParent(), parent_);
    }
    const long mask = wxOK | wxYES_NO | wxNO_DEFAULT | wxICON_MASK;
    EXPECT_EQ(dlg->GetMessageDialogStyle() & mask, style_) << std::hex << dlg->GetMessageDialogStyle();
    if (style_ & wxYES_NO) {
      EXPECT_EQ(dlg->GetYesLabel(), "Tak");
      EXPECT_EQ(dlg->GetNoLabel(), "Nie");
    }
    return answer_;
  }

 private:
  wxString message_, caption_;
  long style_;
  wxWindow* parent_;
  int answer_;
};

TEST(GuiPrompt, BoxesCarryCaptionTextParentAndIcon) {
  GuiPrompt prompt;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Okno");
  frame->Show();  // a hidden window is no parent for a modal box
  const wxString question = wxString::FromUTF8("Czy zamknąć aplikację?");
  const wxString caption = wxString::FromUTF8("Ostrzeżenie/Pytanie");
  bool yes = false;
  wxTEST_DIALOG(yes = prompt.AskYesNo(frame, question, caption, PromptIcon::kQuestion),
                ExpectBox(question, caption, wxYES_NO | wxICON_QUESTION, frame, wxID_YES));
  EXPECT_TRUE(yes);
  wxTEST_DIALOG(yes = prompt.AskQuestion(nullptr, question),
                ExpectBox(question, "Pytanie", wxYES_NO | wxICON_QUESTION, nullptr, wxID_NO));
  EXPECT_FALSE(yes);
  // Closing a question any other way is No.
  wxTEST_DIALOG(yes = prompt.AskQuestion(frame, question),
                ExpectBox(question, "Pytanie", wxYES_NO | wxICON_QUESTION, frame, wxID_CANCEL));
  EXPECT_FALSE(yes);

  const struct {
    const char* caption;
    PromptIcon icon;
    long style;
  } notices[] = {
      {u8"Błąd", PromptIcon::kError, wxOK | wxICON_ERROR},
      {u8"Ostrzeżenie", PromptIcon::kWarning, wxOK | wxICON_WARNING},
      {"Informacja", PromptIcon::kInformation, wxOK | wxICON_INFORMATION},
      // No icon given: the toolkit's default for an OK box.
      {u8"Podgląd", PromptIcon::kPlain, wxOK | wxICON_INFORMATION},
  };
  for (const auto& n : notices) {
    SCOPED_TRACE(n.caption);
    const wxString text =
        wxString::FromUTF8("Problem z utworzeniem podglądu.\nProszę sprawdzić ustawienia drukarki?");
    wxTEST_DIALOG(prompt.Tell(nullptr, text, wxString::FromUTF8(n.caption), n.icon),
                  ExpectBox(text, wxString::FromUTF8(n.caption), n.style, nullptr, wxID_OK));
  }
  frame->Destroy();
}

}  // namespace

namespace {

// The few GTK calls that press Enter in a shown message box, looked up in
// the toolkit's own GTK library (the tests are built without GTK's headers).
struct GtkList {
  void* data;
  GtkList* next;
  GtkList* prev;
};
struct GtkCalls {
  GtkList* (*listToplevels)() = nullptr;
  void (*freeList)(GtkList*) = nullptr;
  const char* (*typeName)(void*) = nullptr;
  int (*isVisible)(void*) = nullptr;
  int (*activateDefault)(void*) = nullptr;
  void (*respond)(void*, int) = nullptr;
  bool Ok() const { return listToplevels && freeList && typeName && isVisible && activateDefault && respond; }
};

GtkCalls LookUpGtk() {
  GtkCalls calls;
  calls.listToplevels = reinterpret_cast<GtkList* (*)()>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
  calls.freeList = reinterpret_cast<void (*)(GtkList*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
  calls.typeName = reinterpret_cast<const char* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
  calls.isVisible = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
  calls.activateDefault =
      reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_activate_default"));
  calls.respond = reinterpret_cast<void (*)(void*, int)>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  return calls;
}

// Presses Enter (GTK's activation of the window's default button, which is
// what Return does in a dialog) in the first message box that is shown
// while the object lives. A box that takes no Enter within 10 s is closed
// (GTK's "delete" response) and the test fails.
class PressEnterInMessageBox {
 public:
  explicit PressEnterInMessageBox(const GtkCalls& gtk) : gtk_(gtk) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    timer_.Start(50);
  }
  bool Pressed() const { return pressed_; }

 private:
  void Poll() {
    constexpr int kDeleteResponse = -4;
    const bool late = watch_.Time() > 10000;
    GtkList* windows = gtk_.listToplevels();
    for (GtkList* item = windows; item != nullptr && !pressed_; item = item->next) {
      if (std::strcmp(gtk_.typeName(item->data), "GtkMessageDialog") != 0 || !gtk_.isVisible(item->data))
        continue;
      if (late) {
        ADD_FAILURE() << "the message box took no Enter";
        gtk_.respond(item->data, kDeleteResponse);
        timer_.Stop();
        break;
      }
      pressed_ = gtk_.activateDefault(item->data) != 0;
    }
    gtk_.freeList(windows);
    if (pressed_) timer_.Stop();
  }
  const GtkCalls& gtk_;
  wxTimer timer_;
  wxStopWatch watch_;
  bool pressed_ = false;
};

// A question whose Yes deletes data is shown with No as its default
// button: Enter answers No. Other questions keep Yes on Enter.
TEST(GuiPrompt, EnterTakesTheQuestionsDefaultButton) {
  GuiPrompt prompt;
  const wxString question =
      wxString::FromUTF8("Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  // The box as the toolkit is asked to make it.
  bool yes = true;
  wxTEST_DIALOG(yes = prompt.AskToDelete(nullptr, question),
                ExpectBox(question, "Pytanie", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr, wxID_NO));
  EXPECT_FALSE(yes);

  // The real box, answered by Enter.
  const GtkCalls gtk = LookUpGtk();
  ASSERT_TRUE(gtk.Ok()) << "GTK's calls not found in the process";
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Okno");
  frame->Show();
  const struct {
    const char* story;
    PromptDefault button;
    bool yes;
  } cases[] = {{"default No", PromptDefault::kNo, false}, {"default Yes", PromptDefault::kYes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    PressEnterInMessageBox enter(gtk);
    const bool answer = prompt.AskYesNo(frame, question, "Pytanie", PromptIcon::kQuestion, c.button);
    EXPECT_TRUE(enter.Pressed());
    EXPECT_EQ(answer, c.yes);
  }
  frame->Destroy();
}

}  // namespace
