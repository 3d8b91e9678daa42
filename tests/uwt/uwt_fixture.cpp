// Fixtures of the main-dialog tests (see uwt_fixture.h).
#include "uwt_fixture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>

#include <cstdlib>
#include <filesystem>

namespace uwttest {

namespace {

// Returns "" when the variable is unset, so callers test with empty() instead of checking for
// null.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// Wraps the text in single quotes so that the shell takes a path containing spaces as one word.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

bool CanSign() {
  return !Env("MERAK_SIGNTOOL").empty() && std::filesystem::exists(Env("MERAK_INSTALL_PRIVATE_KEY"));
}

// previous_ is captured in the initialiser list, before the body changes directory, so the
// destructor can return to it.
Installation::Installation() : previous_(wxGetCwd()) {
  const std::string stage = testsupport::StageDir();
  // copy_file throws if a staged file is missing or already exists in dir_, so construction stops
  // before the working directory changes.
  for (const char* name : {"devices.jz", "devices.sign", "caps.jz", "caps.sign"})
    std::filesystem::copy_file(stage + "/" + name, dir_ / name);
  wxSetWorkingDirectory(wxString::FromUTF8(dir_.path()));
}

Installation::~Installation() { wxSetWorkingDirectory(previous_); }

// The tool packs the JSON into <name>.jz and then signs the .jz with the private key into
// <name>.sign. Each failed step returns at once through ASSERT_EQ, and the source .json then stays
// in dir_.
void Installation::WriteSigned(const std::string& name, const std::string& json) {
  const std::string source = dir_ / (name + ".json");
  testsupport::WriteFileText(source, json);
  const std::string jz = dir_ / (name + ".jz");
  const std::string tool = Quote(Env("MERAK_SIGNTOOL"));
  ASSERT_EQ(testsupport::RunCommand(tool + " pack --any " + Quote(source) + " " + Quote(jz) + " >/dev/null"),
            0);
  ASSERT_EQ(
      testsupport::RunCommand(tool + " sign " + Quote(jz) + " " + Quote(Env("MERAK_INSTALL_PRIVATE_KEY")) +
                              " " + Quote(dir_ / (name + ".sign")) + " >/dev/null"),
      0);
  // The JSON source is removed only when both steps succeed, so the directory keeps just the .jz
  // and .sign pair.
  std::filesystem::remove(source);
}

void Installation::CopyStagedLocale() {
  std::filesystem::copy(testsupport::StageDir() + "/locale", dir_ / "locale",
                        std::filesystem::copy_options::recursive);
}

// Toggles only the lowest bit of one byte. For example, 0x41 becomes 0x40. An offset at or past
// the end fails the test before anything is written.
void FlipByte(const std::string& path, size_t offset) {
  std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  ASSERT_LT(offset, bytes.size());
  bytes[offset] ^= 0x01;
  testsupport::WriteFileBytes(path, bytes);
}

FixedPorts::FixedPorts(std::vector<wxString> candidates, std::set<wxString> closed)
    : candidates_(std::move(candidates)), closed_(std::move(closed)) {
  // While this object lives, the code that lists and opens ports uses this probe. The destructor
  // resets the probe to nullptr, so an object created while another is alive replaces the first,
  // and whichever dies first clears the probe for both.
  SetSerialPortProbe(this);
}

FixedPorts::~FixedPorts() { SetSerialPortProbe(nullptr); }

void SettleWindows() {
  // One pass can queue new events or idle work, so several rounds of Yield and ProcessIdle let
  // that follow-on work run too.
  for (int i = 0; i < 5; ++i) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
}

void Click(wxButton* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  // ProcessEvent runs the handlers synchronously, so their effects are visible when Click returns.
  button->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxChoice* choice, int index) {
  // SetSelection sends no event itself, so the event is built by hand. Its int and string match
  // the new selection, so a handler sees the same value whether it reads the event or the control.
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(index);
  event.SetString(choice->GetString(index));
  choice->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxRadioBox* radio, int index) {
  radio->SetSelection(index);
  wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
  event.SetEventObject(radio);
  event.SetInt(index);
  radio->GetEventHandler()->ProcessEvent(event);
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace uwttest
