// The main dialog's working flows: reading the chosen device (with the
// progress window) and saving what was read in the working directory,
// loading a saved data file, the work-mode check, and running the periodic
// report over the data held.
//
// m_state across the flows: a confirmed new read deletes the old device
// object and sets 0; data read with a unique number that pass the work-mode
// check set 1 (data failing it keep 0, the object stays); a load replaces
// the object and sets 1 only with usable data and consent, a refused load
// leaves the object and m_state as they were; a built report sets 2, a
// refused build 1. Every refusal of the report range leaves
// m_state, the lines and the panels as they were.
#include "dataload.h"
#include "devicefactory.h"
#include "dunmarromaindialog.h"
#include "imagedevice.h"
#include "readflowrules.h"
#include "readwithprogress.h"

#include <wx/filename.h>

namespace {

const char kSerialConnection[] = "RS232";
const char kTcpConnection[] = "TCP/IP";

wxString DeviceChoiceErrorText(int which) {
  return wxString::Format(wxString::FromUTF8("Błąd wyboru urządzenia! (%d)"), which);
}

}  // namespace

std::unique_ptr<BaseDevice> DunmarROMainDialog::CreateDevice(const DeviceDesc& entry, int fileMode) {
  wxString error;
  std::unique_ptr<BaseDevice> device = CreateCatalogueDevice(
      m_catalog.m_catalogue, entry, fileMode == 0 ? DeviceMode::kRead : DeviceMode::kFile, error);
  if (auto* image = dynamic_cast<ImageDevice*>(device.get())) image->SetDumpKey(m_dumpKey);
  return device;
}

wxString DunmarROMainDialog::WorkModeName(int mode) { return ::WorkModeName(mode); }

bool DunmarROMainDialog::WorkModesCompatible(int a, int b) { return ::WorkModesCompatible(a, b); }

bool DunmarROMainDialog::CheckWorkMode(const DeviceDesc& entry, bool dataSaved) {
  if (WorkModeNotChecked(entry)) return true;
  const int mode = m_device != nullptr ? m_device->GetWorkMode() : -1;
  if (WorkModesCompatible(mode, entry.reqMode)) return true;
  m_prompt.ShowError(this, WorkModeMismatchText(entry.reqMode, mode, dataSaved));
  return false;
}

int DunmarROMainDialog::SavedRecordCount(const DeviceDesc& entry, const wxString& unique) {
  std::unique_ptr<BaseDevice> saved = CreateDevice(entry, 1);
  if (saved == nullptr) return -1;
  const wxFileName path(m_workDir, unique, "fm");
  return saved->Load(path.GetFullPath()) == 0 ? saved->GetRecordCount() : -1;
}

bool DunmarROMainDialog::ChosenEntry(DeviceDesc& entry) const {
  return ChosenCatalogueEntry(m_catalog.m_deviceList, m_deviceChoice->GetStringSelection(),
                              m_connectionChoice->GetStringSelection(), entry);
}

wxString DunmarROMainDialog::ConnectionText(const wxString& defaults) const {
  const wxString connection = m_connectionChoice->GetStringSelection();
  if (connection == kSerialConnection) {
    SerialLineSettings settings;
    settings.port = m_portChoice->GetStringSelection();
    settings.speed = m_speedChoice->GetStringSelection();
    settings.dataBits = m_bitsChoice->GetStringSelection();
    settings.stopBits = m_stopChoice->GetStringSelection();
    settings.parity = m_parityChoice->GetSelection();
    settings.flow = m_flowChoice->GetSelection();
    return SerialConnectionText(settings);
  }
  if (connection == kTcpConnection) return TcpConnectionText(m_ipText->GetValue(), m_tcpPortSpin->GetValue());
  return defaults;
}

bool DunmarROMainDialog::DiscardHeldData(const wxString& question) {
  if (m_device == nullptr) return true;
  if (m_state != 0 && !m_prompt.AskQuestion(this, question)) return false;
  m_state = 0;
  m_device.reset();
  m_numberFromText->ChangeValue(wxString());
  m_numberToText->ChangeValue(wxString());
  return true;
}

bool DunmarROMainDialog::CreateChosenDevice(DeviceDesc& entry, int fileMode) {
  if (!ChosenEntry(entry)) {
    m_prompt.ShowError(this, DeviceChoiceErrorText(1));
    UpdateControls();
    return false;
  }
  m_device = CreateDevice(entry, fileMode);
  if (m_device == nullptr) {
    m_prompt.ShowError(this, DeviceChoiceErrorText(2));
    UpdateControls();
    return false;
  }
  return true;
}

void DunmarROMainDialog::OnReadDeviceClicked(wxCommandEvent&) {
  // 1. A TCP/IP read needs a usable address before anything else.
  if (m_connectionChoice->GetStringSelection() == kTcpConnection && !CheckHostAddress()) {
    m_prompt.ShowError(this, wxString::FromUTF8("Błąd w adresie IP"));
    return;
  }
  // 2. Data held are discarded only with consent.
  if (!DiscardHeldData(wxString::FromUTF8(
          u8"Poprzez ponowny odczyt zostaną usunięte poprzednie dane z pamięci! Czy kontynuować?")))
    return;
  // 3. and 4. The entry and its device object.
  DeviceDesc entry;
  if (!CreateChosenDevice(entry, 0)) return;
  // 5. and 6. The read, with the dialog disabled while the worker runs.
  entry.defParams = ConnectionText(entry.defParams);
  Enable(false);
  const int result = ReadWithProgressWindow(*m_device, this, entry, m_prompt);
  // Every box after the read shows over the dialog as the user finds it
  // when the box is closed: enabled, its panels as the data now held allow
  // (the report's buttons disabled while no report is built).
  Enable(true);
  UpdateControls();
  // 7. A failed read keeps the object (no report from it) with m_state 0.
  // The user's own stop is no error.
  if (result == kReadCancelled) {
    m_prompt.ShowInformation(this, m_device->GetErrorText());
    return;
  }
  if (result != 0) {
    m_prompt.ShowError(this, ReadFailureText(result, m_device->GetErrorText(), entry.connection));
    return;
  }
  const wxString unique = m_device->GetUniqueNumber();
  if (unique.empty()) {
    // 8. What the device found wrong with the data follows the message.
    const wxString reason = m_device->GetErrorText();
    m_prompt.ShowError(this, reason.empty() ? DataContentErrorText() : DataContentErrorText() + " " + reason);
  } else {
    // 9.
    m_state = 1;
    UpdateControls();
    m_prompt.ShowInformation(this, wxString::FromUTF8("Dane odczytane, numer unikatowy: ") + unique);
    // 10. Saved at once; an earlier file of this device only with consent.
    // The data stay usable whatever the save gives. `saved`: 0 written,
    // above 0 an earlier file kept, below 0 the write failed.
    int saved = m_device->Save(m_workDir, false);
    if (saved > 0) {
      const OverwriteQuestion question = OverwriteQuestionFor(
          m_device->GetRecordCount(), SavedRecordCount(entry, unique), m_device->GetDamagedRecordCount());
      if (m_prompt.AskYesNo(this, question.text, wxString::FromUTF8("Pytanie"), PromptIcon::kQuestion,
                            question.defaultNo ? PromptDefault::kNo : PromptDefault::kYes))
        saved = m_device->Save(m_workDir, true);
    }
    if (saved < 0) {
      m_prompt.ShowError(
          this, wxString::Format(
                    wxString::FromUTF8(
                        u8"Błąd zapisu danych fiskalnych (kod: %d), dane dostępne tylko w trakcie tej sesji"),
                    saved));
    }
    // 11. A refusal points to the saved file only when one was written.
    if (CheckWorkMode(entry, saved == 0)) {
      const int count = m_device->GetReportCount();
      if (count == 0) m_prompt.ShowInformation(this, NonFiscalMemoryText());
      m_numberFromText->SetValue("1");
      m_numberToText->SetValue(wxString::Format("%d", count));
    } else {
      m_state = 0;
    }
  }
  // 12.
  UpdateControls();
}

void DunmarROMainDialog::OnLoadFileClicked(wxCommandEvent&) {
  // 1.
  const wxString path = m_prompt.AskFileToOpen(this, wxString::FromUTF8("Wybierz plik do załadowania"), "",
                                               "", "", wxString::FromUTF8("Pliki modułów (*.fm)|*.fm"));
  if (path.empty()) return;
  // 2. The device and connection chosen are those the file belongs to. The
  // file is loaded into a device object of its own and judged before the
  // data held are touched: a file that is refused leaves them, and asks
  // nothing.
  DeviceDesc entry;
  if (!ChosenEntry(entry)) {
    m_prompt.ShowError(this, DeviceChoiceErrorText(1));
    UpdateControls();
    return;
  }
  std::unique_ptr<BaseDevice> device = CreateDevice(entry, 1);
  if (device == nullptr) {
    m_prompt.ShowError(this, DeviceChoiceErrorText(2));
    UpdateControls();
    return;
  }
  wxFileName dataFile(path);
  dataFile.SetExt("fm");
  const SavedDataLoad load = LoadSavedData(*device, entry, dataFile.GetFullPath());
  if (!load.usable) {
    m_prompt.ShowError(this, load.refusal);
    UpdateControls();
    return;
  }
  // 3. A missing header file leaves the header empty.
  if (!load.missingHeader.empty()) m_prompt.ShowInformation(this, load.missingHeader);
  // 4. The data held are replaced only with consent.
  if (!DiscardHeldData(
          wxString::FromUTF8("Odczyt z pliku usunie poprzednie dane z pamięci! Czy kontynuować?")))
    return;
  m_device = std::move(device);
  // 5. A header file left out is told first.
  if (!load.warning.empty()) m_prompt.ShowWarning(this, load.warning);
  m_prompt.ShowInformation(this, load.loaded);
  m_state = 1;
  m_numberFromText->SetValue("1");
  m_numberToText->SetValue(wxString::Format("%d", load.reportCount));
  if (!load.nonFiscal.empty()) m_prompt.ShowInformation(this, load.nonFiscal);
  // 6. Loaded data are not saved again.
  UpdateControls();
}

void DunmarROMainDialog::OnRunReportClicked(wxCommandEvent&) {
  // The panel is enabled only with data held; a click without them (sent
  // by a program, not a user) has nothing to report on.
  if (m_device == nullptr) return;
  // 1. to 4. The request from the report kind and its range.
  ReportRequest request;
  const bool detailed = m_detailedCheck->GetValue();
  if (m_reportKindRadio->GetSelection() == 1) {
    const wxString error =
        FillRequestByDates(request, m_dateFromPicker->GetValue(), m_dateToPicker->GetValue(), detailed,
                           m_device->GetFiscalisationDate());
    if (!error.empty()) {
      m_prompt.ShowError(this, error);
      return;
    }
  } else {
    const NumberRange range = CheckNumberRange(m_numberFromText->GetValue(), m_numberToText->GetValue(),
                                               m_device->GetReportCount());
    if (range.toFromCount) m_numberToText->SetValue(wxString::Format("%d", range.to));
    if (!range.error.empty()) {
      m_prompt.ShowError(this, range.error);
      return;
    }
    request = RequestByNumbers(range.from, range.to, detailed);
  }
  // 5. and 6. The device replaces the lines only when it built a report.
  const int result = m_device->BuildReport(&m_reportLines, &request);
  if (result != 0) {
    m_prompt.ShowError(this, wxString::FromUTF8("Błąd wykonania raportu: ") + m_device->GetErrorText());
    m_state = 1;
  } else {
    m_reportHeader = request.title.empty() ? wxString() : request.title + " / " + m_device->GetUniqueNumber();
    m_state = 2;
    m_prompt.ShowInformation(this, wxString::FromUTF8("Raport przygotowany"));
    // What the report says of the memory is named: damage it prints around,
    // a memory dated after the computer's clock, and days that break a rule
    // on how a device counts or keeps its clock.
    if (!request.damageNotice.empty()) m_prompt.ShowWarning(this, request.damageNotice);
  }
  // 7.
  UpdateControls();
}
