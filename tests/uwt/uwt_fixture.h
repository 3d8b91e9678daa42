// Fixtures of the main-dialog tests: a temporary installation directory
// that is the working directory while it lives (signed data made with the
// build's signing tool and key), a fixed set of serial ports, and the main
// dialog with its start checks kept from ending the test process.
#pragma once

#include "dunmarromaindialog.h"
#include "recording_prompt.h"
#include "serialports.h"
#include "test_support.h"

#include <set>
#include <string>
#include <vector>

namespace uwttest {

// The signing tool and the key are there (a maker's build may sign with a
// key it does not have).
bool CanSign();

class Installation {
 public:
  // Copies the staged devices.jz, caps.jz and their signatures; the
  // working directory is the installation until the object dies.
  Installation();
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // Packs `json` (any text) into <name>.jz and signs it into <name>.sign.
  void WriteSigned(const std::string& name, const std::string& json);
  // Copies the staged locale/ directory.
  void CopyStagedLocale();
  std::string operator/(const std::string& name) const { return dir_ / name; }
  const std::string& path() const { return dir_.path(); }

 private:
  testsupport::TempDir dir_;
  wxString previous_;
};

// XORs 0x01 into the byte at `offset`.
void FlipByte(const std::string& path, size_t offset);

// Ports as given; those in `closed` do not open. In use while it lives.
class FixedPorts : public SerialPortProbe {
 public:
  explicit FixedPorts(std::vector<wxString> candidates, std::set<wxString> closed = {});
  ~FixedPorts() override;
  std::vector<wxString> Candidates() override { return candidates_; }
  bool CanOpen(const wxString& path) override { return closed_.count(path) == 0; }

 private:
  std::vector<wxString> candidates_;
  std::set<wxString> closed_;
};

// The main dialog with its members in reach; a failed start check is
// recorded instead of ending the process.
class TestMainDialog : public DunmarROMainDialog {
 public:
  explicit TestMainDialog(Prompt& prompt, uint32_t fileVersionMS = 0x00010000,
                          uint32_t fileVersionLS = 0x00010832)
      : DunmarROMainDialog(nullptr, prompt, fileVersionMS, fileVersionLS) {}

  int endedWith = -1;  // the exit code asked for, -1 while none
  // The pacing of every device read: short polls, so no test waits real
  // seconds.
  ReadTiming readTiming = FastReadTiming();

  std::unique_ptr<BaseDevice> CreateDevice(const DeviceDesc& entry, int fileMode) override {
    std::unique_ptr<BaseDevice> device = DunmarROMainDialog::CreateDevice(entry, fileMode);
    if (device != nullptr) device->SetReadTiming(readTiming);
    return device;
  }

  static ReadTiming FastReadTiming() {
    ReadTiming timing;
    timing.pollMs = 10;
    timing.passSleepMs = 0;
    return timing;
  }

  using DunmarROMainDialog::m_bitsChoice;
  using DunmarROMainDialog::m_catalog;
  using DunmarROMainDialog::m_closeButton;
  using DunmarROMainDialog::m_connectionChoice;
  using DunmarROMainDialog::m_dateFromPicker;
  using DunmarROMainDialog::m_datesPanel;
  using DunmarROMainDialog::m_dateToPicker;
  using DunmarROMainDialog::m_detailedCheck;
  using DunmarROMainDialog::m_device;
  using DunmarROMainDialog::m_deviceChoice;
  using DunmarROMainDialog::m_dumpKey;
  using DunmarROMainDialog::m_flowChoice;
  using DunmarROMainDialog::m_ipText;
  using DunmarROMainDialog::m_loadButton;
  using DunmarROMainDialog::m_numberFromText;
  using DunmarROMainDialog::m_numbersPanel;
  using DunmarROMainDialog::m_numberToText;
  using DunmarROMainDialog::m_outputPanel;
  using DunmarROMainDialog::m_pageSetupData;
  using DunmarROMainDialog::m_parityChoice;
  using DunmarROMainDialog::m_portChoice;
  using DunmarROMainDialog::m_previewButton;
  using DunmarROMainDialog::m_printButton;
  using DunmarROMainDialog::m_printData;
  using DunmarROMainDialog::m_protocolText;
  using DunmarROMainDialog::m_readButton;
  using DunmarROMainDialog::m_reportHeader;
  using DunmarROMainDialog::m_reportKindRadio;
  using DunmarROMainDialog::m_reportLines;
  using DunmarROMainDialog::m_reportPanel;
  using DunmarROMainDialog::m_runReportButton;
  using DunmarROMainDialog::m_saveButton;
  using DunmarROMainDialog::m_serialPanel;
  using DunmarROMainDialog::m_speedChoice;
  using DunmarROMainDialog::m_state;
  using DunmarROMainDialog::m_stopChoice;
  using DunmarROMainDialog::m_tcpPanel;
  using DunmarROMainDialog::m_tcpPortSpin;
  using DunmarROMainDialog::m_tcpPortText;
  using DunmarROMainDialog::m_versionLabel;
  using DunmarROMainDialog::m_workDir;

 protected:
  void EndProgram(int exitCode) override { endedWith = exitCode; }
};

// Lets the toolkit process pending events and idle work.
void SettleWindows();

// Clicks a button as the user does: its click event, sent to the button.
void Click(wxButton* button);

// Selects entry `index` of a choice or radio box as the user does: the
// selection changes, then its event is sent.
void Choose(wxChoice* choice, int index);
void Choose(wxRadioBox* radio, int index);

std::string Utf8(const wxString& text);

}  // namespace uwttest
