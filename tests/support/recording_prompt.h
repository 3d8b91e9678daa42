// RecordingPrompt: the Prompt of window and flow tests. It answers from a
// script (the prompts the test expects, in order, each with its answer) and
// records every prompt it was asked, so a test can check kind, parent,
// caption, message, icon, a question's default button, a selector's
// defaults and wildcard.
//
//   RecordingPrompt prompt;
//   prompt.ExpectQuestion(false, "Czy zamknąć aplikację?");  // answered No
//   prompt.ExpectFileToSave("/tmp/raport.pdf");               // chosen path
//   prompt.ExpectNotice();                                    // any text
//   RunTheFlow(prompt);
//   EXPECT_EQ(prompt.Asked()[1].wildcard, "Pliki tekstowe (*.txt)|*.txt|...");
//
// A prompt that the script does not expect (nothing left, or another kind,
// or another text where the script names one) fails the test with a message
// naming both, and is answered No / cancelled. A scripted prompt that was
// never asked fails the test when the double is destroyed (or at
// ExpectAllAsked). Texts are compared exactly.
#pragma once

#include "prompt.h"

#include <deque>
#include <string>
#include <vector>

enum class PromptKind { kYesNo, kNotice, kFileToOpen, kFileToSave, kDirectory };

// What a prompt asked. Boxes fill caption, message and icon; selectors fill
// message (their title), the defaults and the wildcard (directories only
// defaultDir).
struct PromptRecord {
  PromptKind kind = PromptKind::kNotice;
  wxWindow* parent = nullptr;
  wxString caption;
  wxString message;
  PromptIcon icon = PromptIcon::kPlain;
  PromptDefault defaultButton = PromptDefault::kYes;  // questions only
  wxString defaultDir;
  wxString defaultFile;
  wxString defaultExt;
  wxString wildcard;
};

// "yes/no question", "notice", "file to open", "file to save", "directory".
std::string PromptKindName(PromptKind kind);
// One line naming a prompt: kind, caption and message, for failure texts.
std::string DescribePrompt(const PromptRecord& record);

class RecordingPrompt : public Prompt {
 public:
  RecordingPrompt() = default;
  ~RecordingPrompt() override;
  RecordingPrompt(const RecordingPrompt&) = delete;
  RecordingPrompt& operator=(const RecordingPrompt&) = delete;

  // The script. An empty `message` accepts any text; the `utf8` forms take
  // the text as UTF-8 bytes (a std::string too: converted as wxString
  // converts it, by the C library's locale, a text that is not ASCII could
  // come out empty and accept any text).
  void ExpectQuestion(bool answerYes, const wxString& message = wxString());
  void ExpectQuestion(bool answerYes, const char* utf8Message);
  void ExpectQuestion(bool answerYes, const std::string& utf8Message);
  void ExpectNotice(const wxString& message = wxString());
  void ExpectNotice(const char* utf8Message);
  void ExpectNotice(const std::string& utf8Message);
  // An empty path answers as a cancelled selector.
  void ExpectFileToOpen(const wxString& path);
  // `filterIndex`: the filter of the wildcard the user chose with it.
  void ExpectFileToSave(const wxString& path, int filterIndex = 0);
  void ExpectDirectory(const wxString& path);

  // Every prompt asked so far, in order (unexpected ones included).
  const std::vector<PromptRecord>& Asked() const { return asked_; }
  // Scripted prompts not asked yet.
  size_t Pending() const { return script_.size(); }
  // Fails the test for every scripted prompt not asked yet, and forgets them.
  void ExpectAllAsked();

  using Prompt::AskYesNo;
  bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon,
                PromptDefault defaultButton) override;
  void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) override;
  wxString AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt,
                         const wxString& wildcard) override;
  using Prompt::AskFileToSave;
  wxString AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt, const wxString& wildcard,
                         int* filterIndex) override;
  wxString AskDirectory(wxWindow* parent, const wxString& message, const wxString& defaultPath) override;

 private:
  struct Scripted {
    PromptKind kind;
    wxString message;  // empty: any
    bool yes = false;
    wxString path;
    int filterIndex = 0;
  };
  // Records `record`, takes the next scripted prompt and checks it against
  // the record; false (after a test failure) when it does not match.
  bool Next(const PromptRecord& record, Scripted& answer);
  // A selector's prompt: the scripted path, or empty.
  wxString Select(const PromptRecord& record);

  std::deque<Scripted> script_;
  std::vector<PromptRecord> asked_;
};
