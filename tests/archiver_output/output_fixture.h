// Pieces of the report output window tests: the report options dialog and
// the report view answered while they are modal (a timer finds the shown
// dialog and acts as the user does), the open print preview, and files
// read back.
#pragma once

#include "gui_support.h"
#include "recording_prompt.h"
#include "test_support.h"

#include <wx/arrstr.h>
#include <wx/timer.h>

#include <string>

class myPreviewFrame;
class wxDialog;
class wxWindow;

namespace outputtest {

enum class Answer { kSaveToFile, kPrint, kPreview, kCancel, kCloseBox };

// Answers the next "Parametry raportu" shown modally while the object
// lives: ticks "Nie drukuj grafik i kodów kreskowych" when asked, then
// clicks the button (or the close box). Fails the test when the button is
// disabled. Until it has answered, it claims that dialog (ModalClaim); a
// second one is not its own.
class OptionsAnswer {
 public:
  explicit OptionsAnswer(Answer answer, bool tickNoGraphics = false);
  ~OptionsAnswer();
  bool Answered() const { return answered_; }
  bool PreviewEnabled() const { return previewEnabled_; }
  wxWindow* Parent() const { return parent_; }

 private:
  void Poll();
  Answer answer_;
  bool tick_;
  bool answered_ = false;
  bool previewEnabled_ = false;
  wxWindow* parent_ = nullptr;
  const wxDialog* dialog_ = nullptr;  // the one answered
  wxTimer timer_;
  guitest::ModalClaim claim_;
};

// Closes the next report view ("Podgląd raportu") shown modally while the
// object lives, first taking a copy of the lines it shows; claims it as
// OptionsAnswer claims its dialog.
class ViewAnswer {
 public:
  ViewAnswer();
  ~ViewAnswer();
  bool Answered() const { return answered_; }
  const wxArrayString& Lines() const { return lines_; }

 private:
  void Poll();
  bool answered_ = false;
  wxArrayString lines_;
  const wxDialog* view_ = nullptr;  // the one closed
  wxTimer timer_;
  guitest::ModalClaim claim_;
};

// The print preview window that is open (the last one made), after the
// event loop has run a little; null when none is.
myPreviewFrame* OpenPreview();

// A file's bytes ("" when it cannot be read).
std::string FileBytes(const std::string& path);
// tests/archiver_output/expected/<name> as a report text file's bytes: CR LF
// after every line.
std::string ExpectedFileBytes(const std::string& name);
// Any file of lines each ending in LF, as the same lines' report text file.
std::string CrLfFileBytes(const std::string& path);
// A shell command's standard output.
std::string Shell(const std::string& command);

}  // namespace outputtest
