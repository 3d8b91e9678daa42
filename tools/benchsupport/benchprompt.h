// The prompt of the benchmarks that drive the archiver's windows: every
// question answered alike, every notice written to standard error and
// counted (a run expects none), every selector cancelled.
#pragma once

#include "prompt.h"

#include <cstdio>

namespace bench {

class BenchPrompt : public Prompt {
 public:
  // `tool` names the benchmark in the notices; `yes` answers the questions.
  BenchPrompt(const char* tool, bool yes) : tool_(tool), yes_(yes) {}

  using Prompt::AskYesNo;
  bool AskYesNo(wxWindow*, const wxString&, const wxString&, PromptIcon, PromptDefault) override {
    return yes_;
  }
  void Tell(wxWindow*, const wxString& message, const wxString&, PromptIcon) override {
    std::fprintf(stderr, "%s: notice: %s\n", tool_, message.utf8_str().data());
    ++notices;
  }
  wxString AskFileToOpen(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&,
                         const wxString&) override {
    return wxString();
  }
  wxString AskFileToSave(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&,
                         const wxString&, int*) override {
    return wxString();
  }
  wxString AskDirectory(wxWindow*, const wxString&, const wxString&) override { return wxString(); }

  int notices = 0;

 private:
  const char* tool_;
  bool yes_;
};

}  // namespace bench
