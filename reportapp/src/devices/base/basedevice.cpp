// The read cycle and the report wrapper shared by every device class.
#include "basedevice.h"

#include "devicefiles.h"

#include <wx/utils.h>

#include <cassert>

wxString CancelledText() { return wxString::FromUTF8("Przerwano na życzenie użytkownika."); }

BaseDevice::BaseDevice(const DeviceDesc& entry) : wxThread(wxTHREAD_JOINABLE), catalogEntry(entry) {}

BaseDevice::~BaseDevice() {
  // Read joins the worker before it returns; a started thread is never left
  // running behind a deleted object.
  assert(!started_ || !IsAlive());
}

int BaseDevice::ReadWith(const DeviceDesc& entry, ReadMonitor& monitor) {
  connectionEntry = entry;
  errorCode = 0;
  errorText.clear();
  progress = 0;
  // Cleared here, before the worker exists, so that a cancel given while the
  // worker is starting is not lost.
  cancelRequested = 0;
  if (started_) {
    // One read per object: the thread cannot run twice.
    SetError(kReadNoDevice, wxString::FromUTF8("Nie można utworzyć urządzenia"));
    return errorCode;
  }
  started_ = true;
  if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR) {
    started_ = false;
    SetError(kReadNoDevice, wxString::FromUTF8("Nie można uruchomić wątku odczytu urządzenia"));
    return errorCode;
  }
  monitor.Started();
  while (IsAlive()) {
    monitor.Progress(progress.load());
    if (monitor.Cancelled()) cancelRequested = 1;
    if (!IsAlive()) break;
    wxMilliSleep(static_cast<unsigned long>(timing.pollMs > 0 ? timing.pollMs : 1));
  }
  monitor.Progress(progress.load());
  monitor.Finished();
  Wait();
  return errorCode;
}

signed char BaseDevice::BuildReport(wxArrayString* lines, ReportRequest* request) {
  assert(lines != nullptr && request != nullptr);
  request->deviceHeader = headerText;
  wxArrayString built;
  const wxString failure = BuildReportLines(built, *request);
  if (!failure.empty()) {
    errorText = failure;
    return kReportFailed;
  }
  lines->swap(built);  // the finished lines, moved
  return 0;
}

DateRecord BaseDevice::GetFiscalisationDate() {
  DateRecord cleared;
  DateRecordClear(cleared);
  return cleared;
}

const CatalogueClass* BaseDevice::FindCatalogueClass(const wxString& stored) const {
  for (const CatalogueClass& c : catalogueClasses)
    if (IsStoredClassName(stored, c.className)) return &c;
  return nullptr;
}

wxString BaseDevice::CatalogueDeviceName(const wxString& stored) const {
  const CatalogueClass* found = FindCatalogueClass(stored);
  return found != nullptr ? found->devName : stored;
}
