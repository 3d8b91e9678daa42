// The periodic-report program's main dialog: the one top-level window. It
// owns the device catalogue read at start, the devices offered, the device
// object whose data were last read or loaded, the last report's lines and
// header, and the print settings.
//
// Start (OnInitDialog): serial ports -> signatures of devices.jz and caps.jz
// (failure: "Błąd krytyczny" box, exit code 18) -> catalogue and caps.jz
// read (failure: box, exit code 19) -> dump-key setting -> device list ->
// title and version label -> controls -> focus on the device choice. It runs
// once, when the dialog is first shown and before it appears, so a failed
// check shows its box without an unfilled dialog behind it. From then on
// the handlers run on the GUI event loop until a confirmed close destroys
// the dialog.
//
// Data state m_state: 0 no usable data, 1 data read or loaded and accepted,
// 2 report built. UpdateControls turns it into the enabled panels: the
// report panel only with accepted data holding at least one daily report,
// the output panel only after a report was built. The read, load and report
// flows set it.
//
// Everything the dialog asks or tells goes through the Prompt it was given.
#pragma once

#include "basedevice.h"
#include "devicecatalog.h"
#include "dumpkey.h"
#include "devicedesc.h"
#include "maindialog.h"
#include "prompt.h"

#include <wx/arrstr.h>
#include <wx/cmndata.h>

#include <cstdint>
#include <memory>

class DunmarROMainDialog : public MainDialog {
 public:
  // `prompt` outlives the dialog. The two words are the program file's
  // version as the application read it (fileversion.h); the version label
  // shows them when caps.jz gives no version.
  DunmarROMainDialog(wxWindow* parent, Prompt& prompt, uint32_t fileVersionMS, uint32_t fileVersionLS);
  ~DunmarROMainDialog() override;

  // The first showing runs the start (InitDialog) while the dialog is still
  // hidden; after a failed start check the dialog is not shown (false).
  bool Show(bool show = true) override;

  // Enables and fills the controls from m_state, the report kind and the
  // chosen device and connection.
  void UpdateControls();

  // Whether the text of the IP field is a usable host address: a dotted
  // IPv4 address, or a host name the system resolves (which may ask the
  // name service). The empty text is not.
  [[nodiscard]] bool CheckHostAddress();

  // The catalogue readers and the device list (devicecatalog.h), on the
  // files of the working directory.
  [[nodiscard]] bool ReadDeviceCatalog();
  [[nodiscard]] bool ReadCapsFile();
  // Fills m_catalog.m_deviceList and appends each distinct device name to
  // the device choice, in display order.
  void BuildDeviceList();

 protected:
  void OnClose(wxCloseEvent& event) override;
  void OnInitDialog(wxInitDialogEvent& event) override;
  void OnSize(wxSizeEvent& event) override;
  void OnDeviceSelected(wxCommandEvent& event) override;
  void OnConnectionSelected(wxCommandEvent& event) override;
  void OnReportKindSelected(wxCommandEvent& event) override;
  void OnPortTextChanged(wxCommandEvent& event) override;
  void OnPortSpin(wxSpinEvent& event) override;
  void OnCloseClicked(wxCommandEvent& event) override;
  // Reading a device, loading a data file and running the report (buttons
  // 1014 to 1016; readflows.cpp). None passes its event on.
  void OnReadDeviceClicked(wxCommandEvent& event) override;
  void OnLoadFileClicked(wxCommandEvent& event) override;
  void OnRunReportClicked(wxCommandEvent& event) override;

  // The last report's three outputs (buttons 1025 to 1027, reportoutput.cpp):
  // the report view over m_reportLines; the print preview over copies of
  // m_reportLines, m_reportHeader and m_pageSetupData; the save to a text or
  // PDF file named by the user, a failure shown as "Błąd".
  void OnPreviewClicked(wxCommandEvent& event) override;
  void OnPrintClicked(wxCommandEvent& event) override;
  void OnSaveToFileClicked(wxCommandEvent& event) override;

 public:
  // The device object for a catalogue entry: the class of the first group
  // ("oravi", "tv", "quorin", "zelka") that lists the entry's className,
  // constructed with the entry and `fileMode` (0 read a device: binds the
  // family's maker library, a missing one ends the program; 1 load a file:
  // binds nothing); memory-image devices get the dump key of caps.jz. Null
  // when no group lists the class. Tests override it to pace the read.
  [[nodiscard]] virtual std::unique_ptr<BaseDevice> CreateDevice(const DeviceDesc& entry, int fileMode);

  // Whether the data of m_device may be used with `entry`: always without
  // FLAG_MULTIMODE or a required mode; otherwise when the memory's work mode
  // fits the required one. A mismatch is shown as an error that points to
  // the saved file only when `dataSaved` (the data just read were written
  // to the working directory; never after a load).
  [[nodiscard]] bool CheckWorkMode(const DeviceDesc& entry, bool dataSaved);
  static wxString WorkModeName(int mode);
  static bool WorkModesCompatible(int a, int b);

 protected:
  // The entry of m_deviceList for the chosen device name and connection, as
  // a copy; false when none matches.
  [[nodiscard]] bool ChosenEntry(DeviceDesc& entry) const;
  // Drops the data held (m_device), asking `question` first when they are
  // usable for a report (m_state != 0); false when the user keeps them.
  // "Numer od" and "Numer do" go empty with the data, as before any data:
  // only data that a read or load accepts fill them again.
  [[nodiscard]] bool DiscardHeldData(const wxString& question);
  // The chosen entry into `entry` and its device object (CreateDevice with
  // `fileMode`) into m_device; false, the error shown and the controls
  // updated, when there is no such entry or no device for it.
  [[nodiscard]] bool CreateChosenDevice(DeviceDesc& entry, int fileMode);
  // The records of the data of device `unique` saved in m_workDir, loaded
  // by a device object of `entry` for files; -1 when they do not load.
  int SavedRecordCount(const DeviceDesc& entry, const wxString& unique);
  // The connection text of the chosen connection from the line controls;
  // `defaults` for a connection other than RS232 and TCP/IP.
  wxString ConnectionText(const wxString& defaults) const;

  // Ends the process with `exitCode` after a failed start check; in the
  // program it does not return. Tests replace it to stay alive.
  virtual void EndProgram(int exitCode);

  Prompt& m_prompt;
  bool m_started = false;      // the start ran (the toolkit initialises again on showing)
  bool m_startFailed = false;  // a start check failed
  uint32_t m_fileVersionMS;
  uint32_t m_fileVersionLS;

  int m_port = 1000;  // bound to the port field's integer validator
  int m_state = 0;
  // Catalogue (m_catalogue), caps class names (m_capsDevices), caps
  // version and brand (m_capsVersion, m_capsBrand; "DUNMAR" when empty),
  // and the devices offered (m_deviceList, in display order).
  DeviceCatalog m_catalog;
  // The device object holding the data read or loaded; null until the
  // first read or load.
  std::unique_ptr<BaseDevice> m_device;
  // The working directory at construction; read data are saved there.
  wxString m_workDir;
  // The dump-file key of caps.jz ("dumpKey"), read at start. A malformed
  // setting keeps the program running; saving and loading dumps then fail
  // with their own message. Handed to every memory-image device created.
  DumpKey m_dumpKey;
  wxArrayString m_reportLines;  // the last report's lines (40 columns)
  wxString m_reportHeader;      // the header printed above them
  // Print settings (A4) and page set-up (margins 15 mm); released when the
  // close is confirmed.
  std::unique_ptr<wxPrintData> m_printData;
  std::unique_ptr<wxPageSetupDialogData> m_pageSetupData;

 private:
  // The "Błąd krytyczny" box (no parent, OK, error icon), then EndProgram.
  void FatalStartError(const wxString& message, int exitCode);
};

// Exit codes of a failed start.
constexpr int kExitBadSignature = 18;
constexpr int kExitBadInstallData = 19;
