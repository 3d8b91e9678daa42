// RecordingPrompt: the scripted, recording Prompt of the tests.
#include "recording_prompt.h"

#include <gtest/gtest.h>

namespace {

// Converts through utf8_str, so Polish texts reach the failure messages as UTF-8 whatever the
// locale is.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Fills only what a box prompt has. The selector fields stay empty, and defaultButton stays at its
// default kYes until AskYesNo sets it.
PromptRecord BoxRecord(PromptKind kind, wxWindow* parent, const wxString& message, const wxString& caption,
                       PromptIcon icon) {
  PromptRecord r;
  r.kind = kind;
  r.parent = parent;
  r.caption = caption;
  r.message = message;
  r.icon = icon;
  return r;
}

// Caption and icon keep their defaults (empty, kPlain), because selectors have neither.
PromptRecord SelectorRecord(PromptKind kind, wxWindow* parent, const wxString& message, const wxString& dir,
                            const wxString& file, const wxString& ext, const wxString& wildcard) {
  PromptRecord r;
  r.kind = kind;
  r.parent = parent;
  r.message = message;
  r.defaultDir = dir;
  r.defaultFile = file;
  r.defaultExt = ext;
  r.wildcard = wildcard;
  return r;
}

}  // namespace

std::string PromptKindName(PromptKind kind) {
  // The switch names every PromptKind, so "?" comes back only for a value outside the enumerators.
  switch (kind) {
    case PromptKind::kYesNo:
      return "yes/no question";
    case PromptKind::kNotice:
      return "notice";
    case PromptKind::kFileToOpen:
      return "file to open";
    case PromptKind::kFileToSave:
      return "file to save";
    case PromptKind::kDirectory:
      return "directory";
  }
  return "?";
}

// The caption part is left out when the caption is empty. For example, kind kYesNo with caption
// "Exit" and message "Quit now?" gives: yes/no question [Exit] "Quit now?".
std::string DescribePrompt(const PromptRecord& record) {
  std::string text = PromptKindName(record.kind);
  if (!record.caption.empty()) text += " [" + Utf8(record.caption) + "]";
  text += " \"" + Utf8(record.message) + "\"";
  return text;
}

// A test that never calls ExpectAllAsked still fails for scripted prompts that were left unasked.
RecordingPrompt::~RecordingPrompt() { ExpectAllAsked(); }

void RecordingPrompt::ExpectQuestion(bool answerYes, const wxString& message) {
  // The braces fill Scripted in member order (kind, message, yes, path), and filterIndex stays 0.
  script_.push_back({PromptKind::kYesNo, message, answerYes, wxString()});
}

void RecordingPrompt::ExpectQuestion(bool answerYes, const char* utf8Message) {
  ExpectQuestion(answerYes, wxString::FromUTF8(utf8Message));
}

void RecordingPrompt::ExpectNotice(const wxString& message) {
  script_.push_back({PromptKind::kNotice, message, false, wxString()});
}

void RecordingPrompt::ExpectNotice(const char* utf8Message) { ExpectNotice(wxString::FromUTF8(utf8Message)); }

void RecordingPrompt::ExpectNotice(const std::string& utf8Message) {
  // Passing data and size converts the whole byte string rather than stopping at the first NUL.
  ExpectNotice(wxString::FromUTF8(utf8Message.data(), utf8Message.size()));
}

void RecordingPrompt::ExpectQuestion(bool answerYes, const std::string& utf8Message) {
  ExpectQuestion(answerYes, wxString::FromUTF8(utf8Message.data(), utf8Message.size()));
}

void RecordingPrompt::ExpectFileToOpen(const wxString& path) {
  script_.push_back({PromptKind::kFileToOpen, wxString(), false, path});
}

void RecordingPrompt::ExpectFileToSave(const wxString& path, int filterIndex) {
  // Only this entry sets the fifth member, filterIndex, which AskFileToSave hands back to its
  // caller.
  script_.push_back({PromptKind::kFileToSave, wxString(), false, path, filterIndex});
}

void RecordingPrompt::ExpectDirectory(const wxString& path) {
  script_.push_back({PromptKind::kDirectory, wxString(), false, path});
}

void RecordingPrompt::ExpectAllAsked() {
  for (const Scripted& s : script_) {
    // An entry keeps only kind and message, so the text names just those two; the caption part is
    // omitted.
    PromptRecord never;
    never.kind = s.kind;
    never.message = s.message;
    ADD_FAILURE() << "scripted prompt never asked: " << DescribePrompt(never);
  }
  // Clearing keeps the destructor's own call from reporting the same entries a second time.
  script_.clear();
}

bool RecordingPrompt::Next(const PromptRecord& record, Scripted& answer) {
  // The prompt is recorded before any check, so Asked() also holds unexpected prompts, and number
  // is its 1-based position among all prompts asked.
  asked_.push_back(record);
  const size_t number = asked_.size();
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected prompt " << number << ": " << DescribePrompt(record)
                  << " (the script has no more prompts)";
    return false;
  }
  answer = script_.front();
  // The entry is consumed even on a mismatch. With a script of [question, notice] and a flow that
  // asks a notice first, prompt 1 fails and the question entry is gone, so the next prompt is
  // checked against the notice.
  script_.pop_front();
  PromptRecord wanted;
  wanted.kind = answer.kind;
  wanted.message = answer.message;
  // The kind must always match; an empty scripted message accepts any text.
  if (answer.kind != record.kind || (!answer.message.empty() && answer.message != record.message)) {
    ADD_FAILURE() << "prompt " << number << ": expected " << DescribePrompt(wanted) << ", got "
                  << DescribePrompt(record);
    return false;
  }
  return true;
}

bool RecordingPrompt::AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption,
                               PromptIcon icon, PromptDefault defaultButton) {
  Scripted answer;
  PromptRecord record = BoxRecord(PromptKind::kYesNo, parent, message, caption, icon);
  record.defaultButton = defaultButton;
  // Short-circuit: on a mismatch or an empty script the answer is No, even when the entry says
  // yes.
  return Next(record, answer) && answer.yes;
}

void RecordingPrompt::Tell(wxWindow* parent, const wxString& message, const wxString& caption,
                           PromptIcon icon) {
  Scripted answer;
  (void)Next(BoxRecord(PromptKind::kNotice, parent, message, caption, icon), answer);
}

wxString RecordingPrompt::AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                        const wxString& defaultFile, const wxString& defaultExt,
                                        const wxString& wildcard) {
  return Select(SelectorRecord(PromptKind::kFileToOpen, parent, message, defaultDir, defaultFile, defaultExt,
                               wildcard));
}

wxString RecordingPrompt::AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                        const wxString& defaultFile, const wxString& defaultExt,
                                        const wxString& wildcard, int* filterIndex) {
  Scripted answer;
  if (!Next(SelectorRecord(PromptKind::kFileToSave, parent, message, defaultDir, defaultFile, defaultExt,
                           wildcard),
            answer))
    return wxString();
  // This is reached only on a match; otherwise the path is empty and *filterIndex is left
  // untouched.
  if (filterIndex != nullptr) *filterIndex = answer.filterIndex;
  return answer.path;
}

wxString RecordingPrompt::AskDirectory(wxWindow* parent, const wxString& message,
                                       const wxString& defaultPath) {
  return Select(SelectorRecord(PromptKind::kDirectory, parent, message, defaultPath, wxString(), wxString(),
                               wxString()));
}

// Shared by the open and directory selectors: an empty path on a mismatch, which callers see as a
// cancelled selector.
wxString RecordingPrompt::Select(const PromptRecord& record) {
  Scripted answer;
  return Next(record, answer) ? answer.path : wxString();
}
