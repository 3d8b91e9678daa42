// The device interface of the periodic-report program: one object per read
// or load of a fiscal device. It reads the device's fiscal memory on its own
// worker thread (a joinable wxThread running the subclass's Entry) while the
// GUI thread polls the progress and passes on the user's cancel; it keeps the
// data read, saves and loads them, answers questions about them and builds
// the periodic report.
//
// Lifecycle: EMPTY --Read--> READ (errorCode 0) | FAILED (errorCode != 0,
// the data gathered so far kept); EMPTY --Load--> LOADED. The thread runs at
// most once per object and is always joined before Read returns.
//
// Threads: while the worker runs, it and the GUI thread share only
// `progress` (worker writes) and `cancelRequested` (GUI writes), both atomic.
// Everything else the worker writes (error code and text, header, data) is
// read by the GUI thread after the join.
#pragma once

#include "daterecord.h"
#include "devicedesc.h"
#include "readmonitor.h"
#include "reportrequest.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <vector>

// Error codes of a read (errorCode), besides 0 and the maker library's own
// error numbers.
constexpr int kReadNoDevice = -1;        // no device handle, or port and status failures
constexpr int kReadDeviceStatus = -2;    // the printer reports a bad status
constexpr int kReadLostConnection = -3;  // a single request ran out of tries
constexpr int kReadCancelled = -4;       // cancelled by the user
// BuildReport: the builder refused (its text in GetErrorText).
constexpr signed char kReportFailed = -9;

// "Przerwano na życzenie użytkownika."
wxString CancelledText();

// A class name of the device catalogue as a device sees it: the device name
// the catalogue lists for it, and whether the device's own family reads its
// data (the catalogue group of the class creates the device's class).
struct CatalogueClass {
  wxString className;
  wxString devName;
  bool ownFamily = false;
};

// Pacing of the read cycle. The defaults are the program's; tests shorten
// them so that no test waits real seconds.
struct ReadTiming {
  int pollMs = 1000;     // GUI poll of the running worker
  int passSleepMs = 20;  // pause between passes of a block read
};

class BaseDevice : public wxThread {
 public:
  // Joinable thread, catalogEntry := entry, empty texts, default
  // connectionEntry. The subclass binds its maker library (file mode 0).
  explicit BaseDevice(const DeviceDesc& entry);
  ~BaseDevice() override;
  BaseDevice(const BaseDevice&) = delete;
  BaseDevice& operator=(const BaseDevice&) = delete;

  // PROTO_DUNMAR, PROTO_QUORIN or PROTO_CASH.
  virtual int GetProtocolKind() const = 0;

  // The read cycle (the program shows it with ReadWithProgressWindow,
  // reportapp/src/progress), on the GUI thread: connectionEntry := entry, start the
  // worker, poll it every ReadTiming::pollMs (progress to the monitor,
  // monitor's cancel to the worker) until it ends, join it, and return
  // errorCode. Subclasses add their questions after the join.
  [[nodiscard]] virtual int ReadWith(const DeviceDesc& entry, ReadMonitor& monitor);

  wxString GetErrorText() const { return errorText; }
  int GetErrorCode() const { return errorCode; }
  // What the last successful Load found wrong beside the data that did not
  // stop it (a header file that was left out); empty when nothing.
  const wxString& GetLoadWarning() const { return loadWarning; }
  const wxString& GetHeaderText() const { return headerText; }
  int GetProgress() const { return progress.load(); }
  const DeviceDesc& GetCatalogEntry() const { return catalogEntry; }
  const DeviceDesc& GetConnectionEntry() const { return connectionEntry; }

  // Stores headerText into request->deviceHeader and runs the subclass's
  // builder (BuildReportLines). A non-empty builder text becomes errorText
  // and the result is kReportFailed (-9), `lines` untouched; otherwise
  // *lines := the report lines and the result is 0.
  [[nodiscard]] virtual signed char BuildReport(wxArrayString* lines, ReportRequest* request);

  virtual int GetReportCount() = 0;
  // The records the data hold (the register's records, the memory's index
  // entries), for comparing two sets of data of one device; 0 unless the
  // device counts them.
  virtual int GetRecordCount() { return 0; }
  // Records the last read met damaged and left out (0 unless the device
  // reports such records).
  virtual int GetDamagedRecordCount() const { return 0; }
  virtual wxString GetUniqueNumber() const = 0;
  // -1 unless the device reports its work mode.
  virtual int GetWorkMode() { return -1; }
  // A cleared record unless the data hold the fiscalisation.
  virtual DateRecord GetFiscalisationDate();

  // Saves the data read into `directory`; Load reads them back. Codes: see
  // the subclasses.
  [[nodiscard]] virtual signed char Save(const wxString& directory, bool overwrite) = 0;
  [[nodiscard]] virtual signed char Load(const wxString& path) = 0;

  void SetReadTiming(const ReadTiming& timing) { this->timing = timing; }
  const ReadTiming& GetReadTiming() const { return timing; }

  // The class names of the catalogue (CatalogueClasses, devicefactory.h): a
  // saved file names the class that wrote it, and a file of another family,
  // or of a class no family has, is refused on loading; messages name a
  // class by its device name. None until set: every class is taken and
  // named as stored.
  void SetCatalogueClasses(const std::vector<CatalogueClass>& classes) { catalogueClasses = classes; }

 protected:
  // The worker's body: reads the device, leaves the outcome in errorCode and
  // errorText, returns 0.
  ExitCode Entry() override = 0;

  // The report builder hook: fills `lines` for `request` (whose
  // deviceHeader is set) and returns an empty text, or returns the text that
  // tells why no report could be built.
  virtual wxString BuildReportLines(wxArrayString& lines, ReportRequest& request) = 0;

  // Worker side.
  bool IsCancelRequested() const { return cancelRequested.load() != 0; }
  void SetError(int code, const wxString& text) {
    errorCode = code;
    errorText = text;
  }
  void SetCancelled() { SetError(kReadCancelled, CancelledText()); }

  bool HasCatalogueClasses() const { return !catalogueClasses.empty(); }
  // The catalogue class of a class name as a file stores it
  // (IsStoredClassName); null when none matches.
  const CatalogueClass* FindCatalogueClass(const wxString& stored) const;
  // The device name the catalogue lists for a stored class name; the name as
  // stored when no class matches.
  wxString CatalogueDeviceName(const wxString& stored) const;

  DeviceDesc catalogEntry;
  int errorCode = 0;
  wxString errorText;
  wxString headerText;  // header lines joined with "\n"
  wxString loadWarning;
  DeviceDesc connectionEntry;
  std::atomic<int> progress{0};         // 0 to 100, written by the worker
  std::atomic<int> cancelRequested{0};  // 1 once the user asked to stop
  ReadTiming timing;
  std::vector<CatalogueClass> catalogueClasses;

 private:
  friend class RequestReader;
  bool started_ = false;
};
