// The main dialog: start checks, device list, controls kept in step with
// the chosen device and connection, the TCP port field and its spin button,
// and closing (see dunmarromaindialog.h).
#include "dunmarromaindialog.h"

#include "builddate.h"
#include "maindialogrules.h"
#include "programicons.h"
#include "serialports.h"
#include "signedfile.h"
#include "uitext.h"

#include <wx/filefn.h>
#include <wx/iconbndl.h>
#include <wx/sckaddr.h>
#include <wx/valnum.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const char kDevicesFile[] = "devices.jz";
const char kDevicesSignature[] = "devices.sign";
const char kCapsFile[] = "caps.jz";
const char kCapsSignature[] = "caps.sign";
const char kDefaultBrand[] = "DUNMAR";
const char kSerialConnection[] = "RS232";
const char kTcpConnection[] = "TCP/IP";
const int kDefaultTcpPort = 1000;
const int kMarginMm = 15;

}  // namespace

DunmarROMainDialog::DunmarROMainDialog(wxWindow* parent, Prompt& prompt, uint32_t fileVersionMS,
                                       uint32_t fileVersionLS)
    : MainDialog(parent, kIdMainDialog, TR("DUNMAR UWT"), wxDefaultPosition, wxSize(670, 570),
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX),
      m_prompt(prompt),
      m_fileVersionMS(fileVersionMS),
      m_fileVersionLS(fileVersionLS) {
  // The window icons, each only when it loads.
  wxIconBundle icons;
  for (const char* name : {"frameicon", "aaaaaaaaa"}) {
    wxIcon icon;
    if (LoadProgramIcon(name, &icon)) icons.AddIcon(icon);
  }
  if (!icons.IsEmpty()) SetIcons(icons);

  m_printData = std::make_unique<wxPrintData>();
  m_printData->SetPaperId(wxPAPER_A4);
  m_pageSetupData = std::make_unique<wxPageSetupDialogData>(*m_printData);
  m_pageSetupData->SetMarginTopLeft(wxPoint(kMarginMm, kMarginMm));
  m_pageSetupData->SetMarginBottomRight(wxPoint(kMarginMm, kMarginMm));

  m_workDir = wxGetCwd();

  // The TCP port: field and spin button in step. Setting the text raises the
  // change event, so OnPortTextChanged sets the spin button. The validator
  // only filters typing; no transfer to or from the window is requested.
  m_port = kDefaultTcpPort;
  m_tcpPortSpin->SetRange(1, 65535);
  m_tcpPortSpin->SetValue(kDefaultTcpPort);
  m_tcpPortText->SetValue(wxString::Format("%d", kDefaultTcpPort));
  wxIntegerValidator<int> portValidator(&m_port);
  portValidator.SetRange(1, 65535);
  m_tcpPortText->SetValidator(portValidator);
}

DunmarROMainDialog::~DunmarROMainDialog() = default;

bool DunmarROMainDialog::ReadDeviceCatalog() { return m_catalog.ReadDeviceCatalog(kDevicesFile); }

bool DunmarROMainDialog::ReadCapsFile() { return m_catalog.ReadCapsFile(kCapsFile); }

void DunmarROMainDialog::BuildDeviceList() {
  m_catalog.BuildDeviceList();
  for (const wxString& name : m_catalog.m_deviceNames) {
    bool present = false;
    for (unsigned int i = 0; i < m_deviceChoice->GetCount(); ++i)
      if (m_deviceChoice->GetString(i).IsSameAs(name, false)) present = true;
    if (!present) m_deviceChoice->Append(name);
  }
}

void DunmarROMainDialog::EndProgram(int exitCode) { std::exit(exitCode); }

void DunmarROMainDialog::FatalStartError(const wxString& message, int exitCode) {
  m_startFailed = true;
  m_prompt.Tell(nullptr, message, wxString::FromUTF8("Błąd krytyczny"), PromptIcon::kError);
  EndProgram(exitCode);
}

bool DunmarROMainDialog::Show(bool show) {
  if (show && !m_started) {
    InitDialog();
    if (m_startFailed) return false;
  }
  return MainDialog::Show(show);
}

void DunmarROMainDialog::OnInitDialog(wxInitDialogEvent&) {
  // Once: the toolkit sends the event again each time the dialog is shown.
  if (m_started) return;
  m_started = true;

  // 1. The serial ports that open now, probed once.
  for (const wxString& port : ListSerialPorts()) m_portChoice->Append(port);
  if (m_portChoice->GetCount() > 0) m_portChoice->SetSelection(0);

  // 2. The signatures of the installation data (caps only after devices).
  if (!VerifyFileSignature(kDevicesFile, kDevicesSignature) ||
      !VerifyFileSignature(kCapsFile, kCapsSignature)) {
    FatalStartError(wxString::FromUTF8("Błąd krytyczny instalacji - niepoprawne podpisy cyfrowe plików ") +
                        wxString::FromUTF8("instalacji. Prosimy zainstalować aplikację ponownie."),
                    kExitBadSignature);
    return;
  }

  // 3. Their content (caps only after the catalogue), and the dump-key
  // setting of caps.jz. A malformed key is kept as such: it refuses dumps,
  // not the start.
  if (!ReadDeviceCatalog() || !ReadCapsFile()) {
    FatalStartError(wxString::FromUTF8("Błąd krytyczny instalacji - niepoprawne pliki danych aplikacji. ") +
                        wxString::FromUTF8("Prosimy zainstalować aplikację ponownie."),
                    kExitBadInstallData);
    return;
  }
  if (!ReadDumpKeySetting(kCapsFile, m_dumpKey)) m_dumpKey = DumpKey::Malformed();

  // 4. The devices that caps.jz allows.
  BuildDeviceList();

  // 5. and 6. Title and version label.
  if (m_catalog.m_capsBrand.empty()) m_catalog.m_capsBrand = kDefaultBrand;
  SetTitle(m_catalog.m_capsBrand + " UWT");
  m_versionLabel->SetLabel(
      VersionLabelText(m_catalog.m_capsVersion, m_fileVersionMS, m_fileVersionLS, FormatBuildDate()));

  // 7. and 8. The first device, and the controls for it; the user starts
  // with the device choice.
  if (m_deviceChoice->GetCount() > 0) m_deviceChoice->SetSelection(0);
  UpdateControls();
  m_deviceChoice->SetFocus();
}

void DunmarROMainDialog::UpdateControls() {
  // 1. The panels of the data state.
  switch (m_state) {
    case 0:
      m_reportPanel->Enable(false);
      m_outputPanel->Enable(false);
      break;
    case 1:
      m_reportPanel->Enable(m_device != nullptr && m_device->GetReportCount() != 0);
      m_outputPanel->Enable(false);
      break;
    case 2:
      m_reportPanel->Enable(true);
      m_outputPanel->Enable(true);
      break;
    default:
      break;
  }

  // 2. The range of the report kind: 0 by numbers, 1 by dates.
  const bool byDates = m_reportKindRadio->GetSelection() == 1;
  m_datesPanel->Enable(byDates);
  m_numbersPanel->Enable(!byDates);

  // 3. and 4. The connections of the chosen device, keeping the one
  // selected when the device offers it too.
  const ConnectionChoiceState choice = ConnectionChoiceFor(
      m_catalog.m_deviceList, m_deviceChoice->GetStringSelection(), m_connectionChoice->GetStringSelection());
  m_connectionChoice->Clear();
  for (const wxString& connection : choice.connections) m_connectionChoice->Append(connection);
  if (choice.selection >= 0) m_connectionChoice->SetSelection(choice.selection);
  if (choice.deviceKnown) m_protocolText->ChangeValue(choice.protocolText);

  // 5. The line settings of the connection.
  const wxString connection = m_connectionChoice->GetStringSelection();
  if (connection == kSerialConnection) {
    m_serialPanel->Enable(true);
    m_tcpPanel->Enable(false);
    m_bitsChoice->Enable(true);
    m_parityChoice->Enable(true);
    m_flowChoice->Enable(true);
    m_stopChoice->Enable(choice.stopBitsEnabled);
    m_stopChoice->SetSelection(0);
    if (choice.dataBitsFixed) {
      m_bitsChoice->Enable(false);
      m_bitsChoice->SetSelection(0);
    }
  } else {
    m_serialPanel->Enable(false);
    m_tcpPanel->Enable(connection == kTcpConnection);
  }
}

bool DunmarROMainDialog::CheckHostAddress() {
  const wxString host = m_ipText->GetValue();
  if (host.empty()) return false;  // the toolkit refuses it with an assertion
  wxIPV4address address;
  return address.Hostname(host);
}

void DunmarROMainDialog::OnDeviceSelected(wxCommandEvent&) { UpdateControls(); }

void DunmarROMainDialog::OnConnectionSelected(wxCommandEvent&) { UpdateControls(); }

void DunmarROMainDialog::OnReportKindSelected(wxCommandEvent&) { UpdateControls(); }

void DunmarROMainDialog::OnPortTextChanged(wxCommandEvent&) {
  // Whatever number the conversion gives, also for a text that is not a
  // whole number; the spin button keeps it within its range.
  long value = 0;
  (void)m_tcpPortText->GetValue().ToLong(&value, 10);
  value = std::min<long>(std::max<long>(value, INT_MIN), INT_MAX);
  m_tcpPortSpin->SetValue(static_cast<int>(value));
}

void DunmarROMainDialog::OnPortSpin(wxSpinEvent&) {
  // No change event, so OnPortTextChanged does not answer.
  m_tcpPortText->ChangeValue(wxString::Format("%d", m_tcpPortSpin->GetValue()));
}

void DunmarROMainDialog::OnSize(wxSizeEvent&) {
  // The dialog is laid out for its size (the event does not pass on), then
  // the spin button sits 2 pixels right of the port field, as tall as the
  // field where the toolkit allows (GTK's spin buttons have a minimum
  // height), centred on it.
  Layout();
  const wxRect field = m_tcpPortText->GetRect();
  const int height = std::max(field.height, m_tcpPortSpin->GetBestSize().y);
  m_tcpPortSpin->SetSize(field.GetRight() + 1 + 2, field.y + (field.height - height) / 2,
                         m_tcpPortSpin->GetSize().x, height);
}

void DunmarROMainDialog::OnCloseClicked(wxCommandEvent&) { Close(false); }

void DunmarROMainDialog::OnClose(wxCloseEvent& event) {
  if (!m_prompt.AskQuestion(this, wxString::FromUTF8("Czy zamknąć aplikację?"))) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  m_printData.reset();
  m_pageSetupData.reset();
  m_device.reset();
  Destroy();
  event.Skip();
}
