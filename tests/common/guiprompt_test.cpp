// GuiPrompt under Xvfb: its message boxes carry the caller's caption, text,
// parent, buttons and icon, and only Yes answers a question with true. The
// boxes are answered through wxTEST_DIALOG.
#include "guiprompt.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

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
    const long mask = wxOK | wxYES_NO | wxICON_MASK;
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
