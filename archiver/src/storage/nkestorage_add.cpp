// Adding a medium: the storage's add operations (start, poll, stop, finish),
// the import thread's main routine with its checks of the medium, and the
// registration of the medium's volumes. current.dat holds one volume record,
// history.dat any number one after another (layout in
// nkestorage_mediumfiles.h).
#include "daterecord.h"
#include "filedecoder.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"
#include "reportutils.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cassert>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

using nkemedium::VolumeField;

// The decoder's code for a record byte it does not know.
constexpr int kUnknownRecord = 1006;

// The message of a volume record that `fileName` ends inside `field`.
wxString ShortRecordMessage(const char* fileName, VolumeField field) {
  const char* tag = "(6)";
  switch (field) {
    case VolumeField::kNumber:
      tag = "(2)";
      break;
    case VolumeField::kState:
      tag = "(2a)";
      break;
    case VolumeField::kGap:
      tag = "(2b)";
      break;
    case VolumeField::kNumFrom:
      tag = "(3)";
      break;
    case VolumeField::kDateFrom:
      tag = "(4)";
      break;
    case VolumeField::kNumTo:
      tag = "(5)";
      break;
    default:
      break;
  }
  return wxString::FromUTF8("Błąd w pliku pliku ") + fileName + " " + tag + " ";
}

// The registry's table of volumes as an add's connection names it (the
// registry attached under this schema).
const char* const kVolumes = "registry.volumes";

// Inserts `volume` into `table` (the registry's table `volumes`) of the
// open database (a counted fault point). Throws wxSQLite3Exception.
void InsertVolume(wxSQLite3Database& db, const NKEStorageVolDesc& volume, const char* table = "volumes") {
  nkefault::DatabaseOperation();
  wxSQLite3Statement st =
      db.PrepareStatement(wxString("INSERT INTO ") + table +
                          " (uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags,path) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?);");
  st.Bind(1, volume.uniqnum);
  st.Bind(2, volume.volumeid);
  st.Bind(3, volume.numfrom);
  st.Bind(4, volume.numto);
  st.Bind(5, nkedb::DateText(volume.datefrom));
  st.Bind(6, nkedb::DateText(volume.dateto));
  st.Bind(7, volume.isclosed);
  st.Bind(8, volume.iscached);
  st.Bind(9, volume.flags);
  st.Bind(10, volume.path);
  st.ExecuteUpdate();
}

// ": <reason>" of a failure code that has one, else nothing.
wxString ReasonSuffix(int code) {
  const wxString reason = NKEStorage::FailureReason(code);
  return reason.empty() ? wxString() : ": " + reason;
}

// The fields of a volume record after its volume number.
void SetVolumeFields(const nkemedium::VolumeRecord& record, NKEStorageVolDesc& volume) {
  volume.isclosed = record.state;
  volume.numfrom = record.numfrom;
  volume.datefrom = VolumeDateTime(record.datefrom);
  volume.numto = record.numto;
  volume.dateto = VolumeDateTime(record.dateto);
}

}  // namespace

// ---- NKEStorage: the add operations ----

NKEStorage::NKEStorage() = default;

NKEStorage::~NKEStorage() { delete addThread_; }

int NKEStorage::StartAdd(const wxString& mediumDir, const std::function<void(int, int)>& hook) {
  if (addThread_) {
    // The caller did not finish its last add: stop it and let it go rather
    // than leave a thread behind.
    addThread_->RequestStop();
    addThread_->Join();
    delete addThread_;
    addThread_ = nullptr;
  }
  try {
    addThread_ = new NKEStorageAddThread(mediumDir, hook);
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
  return addThread_->Start() ? NKE_OK : NKE_OUT_OF_MEMORY;
}

bool NKEStorage::IsAddRunning() const { return addThread_ != nullptr && addThread_->IsRunning(); }

void NKEStorage::AbortAdd() {
  if (addThread_) addThread_->RequestStop();
}

int NKEStorage::FinishAdd(wxArrayString* messages) {
  if (!addThread_) return NKE_NO_ADD;
  if (addThread_->IsRunning()) addThread_->RequestStop();
  addThread_->Join();
  if (messages) *messages = addThread_->Messages();
  const int result = addThread_->Result();
  delete addThread_;
  addThread_ = nullptr;
  return result;
}

NKEAddProgress NKEStorage::GetAddProgress() const {
  NKEAddProgress progress;
  if (!addThread_) return progress;
  progress.filesDone = addThread_->FilesDone();
  progress.filesTotal = addThread_->FilesTotal();
  progress.stopping = addThread_->StopRequested();
  progress.waiting = addThread_->BusyWait().Waiting(&progress.heldFile);
  return progress;
}

bool NKEStorage::WaitForAdd(int milliseconds) {
  return addThread_ == nullptr || addThread_->WaitUntilEnded(milliseconds);
}

NKEAddOutcome NKEStorage::RunAdd(const wxString& mediumDir, NKEAddMonitor& monitor, int pollIntervalMs,
                                 const std::function<void(int, int)>& hook) {
  NKEAddOutcome outcome;
  // A thread that did not start is held as an ended add: FinishAdd gives its
  // code and message. Only a thread object that could not be made is not.
  const int started = StartAdd(mediumDir, hook);
  monitor.Started();
  if (addThread_) {
    for (;;) {
      monitor.Progress(GetAddProgress());
      if (!outcome.cancelled && monitor.Cancelled()) {
        AbortAdd();
        outcome.cancelled = true;
      }
      if (WaitForAdd(pollIntervalMs)) break;
    }
    addThread_->Join();
    outcome.partial = addThread_->Partial();
    outcome.adviceGiven = addThread_->AdviceGiven();
    outcome.result = FinishAdd(&outcome.messages);
  } else {
    outcome.result = started;
  }
  monitor.Finished(outcome);
  return outcome;
}

int NKEStorageAddThread::FilterDeviceCode(int code) {
  return (code == 1 || code == 3 || code == 4 || code == 9 || code >= 12) ? code : 0;
}

wxString NKEStorage::UnreadableDeviceText(const wxString& mediumDir) {
  wxString uniqnum;
  int current = 0;
  int deviceCode = -1;
  if (VolumeId(mediumDir, uniqnum, current, nullptr, &deviceCode) != NKE_OK) return wxString();
  const int kept = NKEStorageAddThread::FilterDeviceCode(deviceCode);
  if (documentFileDecoder::SummaryLayout(kept) >= 0) return wxString();
  // Without a layout the summary record is read as its byte alone: a
  // device that writes a body there gives daily-report files that do not
  // decode. The first file that is the device's (its signature verifies)
  // tells.
  wxString registerDir = FindMediumFile(mediumDir, uniqnum);
  if (registerDir.empty()) registerDir = mediumDir + wxFILE_SEP_PATH + uniqnum;
  if (NKEStorageAddThread::DecodeFirstDayFile(registerDir, uniqnum, kept) != kUnknownRecord)
    return wxString();
  // One literal, so that grepping the text finds this line.
  // clang-format off
  return wxString::Format(L"Nośnik zapisało urządzenie o kodzie %d, którego raportów dobowych ten program nie umie odczytać, więc żaden dokument tego nośnika nie zostałby zapisany. Nośnik nie został dodany, archiwum nie zostało zmienione. Kod: %d", kept, static_cast<int>(NKE_NOTHING_STORED));
  // clang-format on
}

int NKEStorage::AddVolumeToIndex(const NKEStorageVolDesc& volume) {
  static const char* const kFunction = "NKEStorage::AddVolumeToIndex";
  try {
    wxSQLite3Database db;
    const int tables = nkedb::OpenRegistryForAdd(db);
    if (tables != NKE_OK && tables != NKE_REGISTRY_CREATED) return tables;
    try {
      InsertVolume(db, volume);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, "GLOBAL: Blad kwerendy INSERT:  " + e.GetMessage());
      return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
    }
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

// ---- The import thread ----

NKEStorageAddThread::NKEStorageAddThread(const wxString& mediumDir, NKEAddFileHook hook)
    : wxThread(wxTHREAD_JOINABLE), mediumDir_(mediumDir.wc_str()), hook_(std::move(hook)) {}

NKEStorageAddThread::~NKEStorageAddThread() {
  if (started_ && !joined_) {
    RequestStop();
    Join();
  }
}

bool NKEStorageAddThread::Start() {
  assert(!started_);
  running_.store(true);
  if (!nkefault::ThreadStartFails() && Create() == wxTHREAD_NO_ERROR) {
    started_ = true;
    if (Run() == wxTHREAD_NO_ERROR) return true;
    // A created thread that did not run: waiting for it would hang.
    joined_ = true;
  }
  running_.store(false);
  result_ = NKE_OUT_OF_MEMORY;
  Message(wxString::Format(wxString::FromUTF8("Nie można uruchomić wątku dodawania nośnika. Kod: %d"),
                           static_cast<int>(NKE_OUT_OF_MEMORY)));
  return false;
}

void NKEStorageAddThread::Join() {
  if (!started_ || joined_) return;
  Wait(wxTHREAD_WAIT_BLOCK);
  joined_ = true;
}

wxThread::ExitCode NKEStorageAddThread::Entry() {
  Import();
  return nullptr;
}

void NKEStorageAddThread::Import() {
  running_.store(true);
  const NKEBusyWaitScope watched(busy_);
  try {
    RunImport();
  } catch (const std::bad_alloc&) {
    result_ = NKE_OUT_OF_MEMORY;
  }
  {
    std::lock_guard<std::mutex> lock(endLock_);
    running_.store(false);
  }
  ended_.notify_all();
}

bool NKEStorageAddThread::WaitUntilEnded(int milliseconds) {
  std::unique_lock<std::mutex> lock(endLock_);
  return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0),
                         [this] { return !running_.load(); });
}

void NKEStorageAddThread::RunImport() {
  result_ = NKE_OK;
  // The archive is this add's alone from here to the end: another add or
  // deletion, in this program or another, is refused meanwhile.
  const NKEArchiveLock lock;
  if ((result_ = LockResult(lock)) != NKE_OK) return;
  MediumFacts medium;
  NKEStorageVolDesc current;
  std::vector<NKEStorageVolDesc> volumes;
  if ((result_ = IdentifyMedium(medium)) != NKE_OK) return;
  if ((result_ = ReadCurrentVolume(medium, current)) != NKE_OK) return;
  if ((result_ = VerifyCurrentVolumeSignature(medium)) != NKE_OK) return;
  if ((result_ = CheckDayFilesPresent(medium, current)) != NKE_OK) return;
  if ((result_ = ReadEarlierVolumes(medium, volumes)) != NKE_OK) return;
  AppendCurrentVolume(medium, current, volumes);
  RecoverInterruptedWrites();
  if ((result_ = CheckArchive(medium)) != NKE_OK) return;
  result_ = StoreMedium(medium, current, volumes);
}

int NKEStorageAddThread::LockResult(const NKEArchiveLock& lock) {
  const int locked = lock.Result();
  if (locked == NKE_OK) return NKE_OK;
  if (locked == NKE_ARCHIVE_BUSY)
    return FailAdvising(NKEStorage::ArchiveBusyText() + wxString::Format(" Kod: %d", locked), locked);
  const wxString reason =
      lock.Problem().empty()
          ? ReasonSuffix(locked)
          : ": " + lock.Problem() +
                wxString::FromUTF8(". Po jego usunięciu program utworzy plik blokady od nowa");
  return Fail(wxString::FromUTF8("Nie można zapisywać w katalogu archiwum ") +
                  nkemedium::ShownText(NKEStorage::GetCacheDir()) + reason +
                  wxString::Format(". Kod: %d", locked),
              locked);
}

int NKEStorage::DamageRefusingAdd(const wxString& uniqnum, const wxString& registerName, wxString* message) {
  // A registry lost while registers hold data: registering into a new one
  // would forget every volume.
  wxArrayString registers;
  wxString text;
  int code = NKE_OK;
  if (nkedb::RegistryDamaged(&registers)) {
    // One literal per message, so that grepping the message finds this line.
    // clang-format off
    text = wxString::FromUTF8("Plik rejestru nośników ") + nkemedium::ShownText(RegistryPath()) + wxString::FromUTF8(" jest pusty lub go brak, a archiwum zawiera dane kas: ") + nkemedium::ShownText(wxJoin(registers, ',', '\0')) + wxString::FromUTF8(". Rejestr nie zostanie utworzony od nowa: przywróć go z kopii zapasowej albo usuń pliki baz danych tych kas z katalogu archiwum, aby zacząć archiwum od nowa.");
    // clang-format on
    code = NKE_ARCHIVE_DAMAGED;
  } else {
    // A register's database lost or damaged: nothing is made over it.
    wxString file;
    const int files = nkedb::CheckRegisterFiles(uniqnum, &file);
    if (files == NKE_ARCHIVE_DAMAGED) {
      // clang-format off
      text = wxString::FromUTF8("Plik bazy danych ") + nkemedium::ShownText(file) + wxString::FromUTF8(" jest uszkodzony, pusty lub go brak, a archiwum zawiera dane tej kasy. Plik nie zostanie utworzony od nowa: przywróć go z kopii zapasowej albo usuń kasę z archiwum i dodaj jej nośniki ponownie.");
      // clang-format on
      code = files;
    } else if (files != NKE_OK) {
      code = files;  // the add meets the registry's failure where it registers
    } else {
      // Damage inside the register's databases or the registry: nothing is
      // written into a damaged file. (A registry that does not read
      // otherwise: the registration meets its failure.)
      bool ofRegister = false;
      if (nkedb::CheckDatabasesOfAdd(uniqnum, file, ofRegister) == NKE_ARCHIVE_DAMAGED) {
        text = DamagedFileText(file, ofRegister, registerName);
        code = NKE_ARCHIVE_DAMAGED;
      }
    }
  }
  if (message != nullptr)
    *message = code == NKE_ARCHIVE_DAMAGED ? text + wxString::Format(" Kod: %d", code) : wxString();
  return code;
}

int NKEStorageAddThread::CheckArchive(const MediumFacts& medium) {
  wxString message;
  const int damaged = NKEStorage::DamageRefusingAdd(
      medium.uniqnum, UniqnumDisplayText(NKEStorage::ShownName(medium.uniqnum), medium.flags), &message);
  if (damaged == NKE_ARCHIVE_DAMAGED) return FailAdvising(message, damaged);
  if (damaged != NKE_OK) return NKE_OK;  // the registration meets the registry's failure
  // The volume's documents all in the archive already (another program
  // added the medium since the caller looked, or the caller did not delete
  // it first): nothing is loaded a second time. A volume that an earlier
  // add left partial is completed: the files it does not hold are imported.
  // (A look-up would make a registry that is not there: an add that then
  // fails would leave it behind.)
  int iscached = 0;
  if (!wxFileExists(NKEStorage::RegistryPath()) ||
      NKEStorage::CheckExists(medium.uniqnum, medium.currentVolume, &iscached) != NKE_FOUND || iscached != 1)
    return NKE_OK;
  // clang-format off
  return FailAdvising(wxString::Format(wxString::FromUTF8("Dane nośnika nr %d kasy '"), medium.currentVolume) + nkemedium::ShownText(medium.uniqnum) + wxString::FromUTF8("' są już w archiwum. Aby je zastąpić, usuń nośnik i dodaj go ponownie.") + wxString::Format(" Kod: %d", static_cast<int>(NKE_VOLUME_LOADED)), NKE_VOLUME_LOADED);
  // clang-format on
}

int NKEStorageAddThread::Fail(const wxString& message, int code) {
  Message(message);
  return code;
}

int NKEStorageAddThread::FailAdvising(const wxString& message, int code) {
  adviceGiven_ = true;
  return Fail(message, code);
}

int NKEStorageAddThread::IdentifyMedium(MediumFacts& medium) {
  if (nkemedium::HoldsRawBytes(mediumDir_)) {
    // One literal per message, so that grepping the message finds this line.
    // clang-format off
    return FailAdvising(wxString::Format(wxString::FromUTF8("Nieprawidłowy nośnik, kod %d, ścieżka: "), static_cast<int>(NKE_MEDIUM_NOT_FOUND)) + nkemedium::ShownText(mediumDir_) + wxString::FromUTF8(". Nazwa katalogu nośnika nie jest poprawnym tekstem (UTF-8), więc nośnik nie może zostać odczytany: zmień nazwę katalogu i dodaj nośnik ponownie."), NKE_MEDIUM_NOT_FOUND);
    // clang-format on
  }
  int deviceCode = -1;
  const int id = NKEStorage::VolumeId(mediumDir_, medium.uniqnum, medium.currentVolume, nullptr, &deviceCode);
  if (id != NKE_OK)
    return Fail(wxString::Format(wxString::FromUTF8("Nieprawidłowy nośnik, kod %d, ścieżka: "), id) +
                    nkemedium::ShownText(mediumDir_),
                id);
  // VolumeId accepted the unique number as a directory name.
  medium.registerDir = NKEStorage::FindMediumFile(mediumDir_, medium.uniqnum);
  if (medium.registerDir.empty()) medium.registerDir = mediumDir_ + wxFILE_SEP_PATH + medium.uniqnum;
  medium.flags = FilterDeviceCode(deviceCode);
  // A device whose daily reports no layout reads: every file would be
  // refused, so the add is refused at once.
  const wxString unreadable = NKEStorage::UnreadableDeviceText(mediumDir_);
  if (!unreadable.empty()) return FailAdvising(unreadable, NKE_NOTHING_STORED);
  return NKE_OK;
}

int NKEStorageAddThread::ReadCurrentVolume(const MediumFacts& medium, NKEStorageVolDesc& current) {
  current.uniqnum = medium.uniqnum;
  current.volumeid = medium.currentVolume;  // the record's own number is not used
  const wxString path = NKEStorage::FindMediumFile(medium.registerDir, "current.dat");
  if (path.empty()) return Fail("Brak pliku current.dat  ", NKE_MEDIUM_NOT_FOUND);
  nkemedium::MediumFile file(nkemedium::NativePath(path));
  if (!file.IsOpen())
    return Fail(wxString::FromUTF8("Nie mozna otworzyć pliku current.dat (1)  "), NKE_MEDIUM_NOT_FOUND);
  nkemedium::VolumeRecord record;
  const VolumeField end = nkemedium::ReadVolumeRecord(file, record);
  // A closed medium's end.sig is checked as soon as the state is known,
  // before the rest of the record.
  if (end > VolumeField::kState && record.state != 0) {
    const int rc = VerifyEndSignature(medium);
    if (rc != NKE_OK) return rc;
  }
  if (end != VolumeField::kComplete)
    return Fail(ShortRecordMessage("current.dat", end), NKE_MEDIUM_NOT_FOUND);
  SetVolumeFields(record, current);
  return NKE_OK;
}

int NKEStorageAddThread::VerifyEndSignature(const MediumFacts& medium) {
  const wxString endSig = NKEStorage::FindMediumFile(medium.registerDir, "end.sig");
  if (endSig.empty()) return NKE_OK;  // a closed medium without end.sig passes
  const int rc = NKEStorage::CheckFileSignature(endSig, wxString(), 0);
  if (rc == NKE_OK) return NKE_OK;
  return Fail(wxString::Format(wxString::FromUTF8("Błąd podpisu zakonczonego nosnika. Kod: %d "), rc), rc);
}

int NKEStorageAddThread::VerifyCurrentVolumeSignature(const MediumFacts& medium) {
  const wxString path = NKEStorage::FindMediumFile(medium.registerDir, "current.dat");
  const int rc = NKEStorage::CheckFileSignature(path, medium.uniqnum, medium.currentVolume);
  if (rc == NKE_OK) return NKE_OK;
  return Fail(wxString::Format(wxString::FromUTF8("Błąd podpisu current.dat. Kod: %d "), rc), rc);
}

int NKEStorageAddThread::CheckDayFilesPresent(const MediumFacts& medium, const NKEStorageVolDesc& current) {
  const int rc = VerifyDayFiles(medium.registerDir, current.numfrom, current.numto);
  if (rc == NKE_OK) return NKE_OK;
  return Fail(wxString::Format(wxString::FromUTF8("Błąd ilości plików raportów dobowych. Kod: %d "), rc), rc);
}

int NKEStorageAddThread::ReadEarlierVolumes(const MediumFacts& medium,
                                            std::vector<NKEStorageVolDesc>& volumes) {
  const wxString path = NKEStorage::FindMediumFile(medium.registerDir, "history.dat");
  if (path.empty()) return NKE_OK;  // no earlier volumes
  // The file is streamed: its records are checked and its signature
  // verified before anything is kept of it, so a long damaged or hostile
  // file costs reading time only, never memory.
  // A file longer than the format allows is not read record by record: its
  // signature check refuses it by its length (NKE_MEDIUM_FILE_ERROR).
  const bool tooLong =
      nkemedium::MediumFile(nkemedium::NativePath(path)).Size() > NKEStorage::kMaxVolumeFileSize;
  int rc = tooLong ? NKE_OK : ReadHistoryRecords(path, [](const nkemedium::VolumeRecord&) {});
  if (rc != NKE_OK) return rc;
  rc = NKEStorage::CheckFileSignature(path, medium.uniqnum, medium.currentVolume);
  if (rc != NKE_OK)
    return Fail(wxString::Format(wxString::FromUTF8("Błąd podpisu history.dat. Kod: %d "), rc), rc);
  return ReadHistoryRecords(path, [&](const nkemedium::VolumeRecord& record) {
    NKEStorageVolDesc volume;
    volume.uniqnum = medium.uniqnum;
    volume.volumeid = record.number;
    SetVolumeFields(record, volume);
    if (volume.isclosed == 0) volume.isclosed = 1;  // an earlier volume is closed
    volume.flags = medium.flags;
    volumes.push_back(volume);
  });
}

int NKEStorageAddThread::ReadHistoryRecords(const wxString& path,
                                            const std::function<void(const nkemedium::VolumeRecord&)>& each) {
  nkemedium::MediumFile file(nkemedium::NativePath(path));
  if (!file.IsOpen())
    return Fail(wxString::FromUTF8("Nie mozna otworzyć pliku history.dat (1)  "), NKE_MEDIUM_NOT_FOUND);
  while (!file.AtEnd()) {
    nkemedium::VolumeRecord record;
    const VolumeField end = nkemedium::ReadVolumeRecord(file, record);
    if (end != VolumeField::kComplete)
      return Fail(ShortRecordMessage("history.dat", end), NKE_MEDIUM_NOT_FOUND);
    each(record);
  }
  return NKE_OK;
}

void NKEStorageAddThread::AppendCurrentVolume(const MediumFacts& medium, NKEStorageVolDesc& current,
                                              std::vector<NKEStorageVolDesc>& volumes) const {
  current.flags = medium.flags;
  wxFileName dir = wxFileName::DirName(mediumDir_);
  dir.MakeAbsolute();
  current.path = dir.GetPath(wxPATH_GET_VOLUME);
  volumes.push_back(current);
}

int NKEStorageAddThread::RegisterVolumes(wxSQLite3Database& db,
                                         const std::vector<NKEStorageVolDesc>& volumes) {
  const int rc = AddVolumeList(db, volumes);
  if (rc != NKE_OK) return rc;
  // After a failed look-up the current volume may not be registered; rows
  // imported for it would show in no list and be loaded again by the next
  // add, so nothing is stored.
  return lookupFailure_;
}

int NKEStorageAddThread::AddVolumeList(wxSQLite3Database& db, const std::vector<NKEStorageVolDesc>& volumes) {
  static const char* const kFunction = "NKEStorageAddThread::AddVolumeList";
  const wxString kAddFailed = wxString::FromUTF8("Błąd dodawania voluminu. Kod %d");
  // A failed look-up stops the registration with a message; the add then
  // ends with its code before anything is stored.
  const auto lookupFailed = [this](int code) {
    lookupFailure_ = code;
    Message(
        wxString::Format(
            wxString::FromUTF8("Ostrzeżenie: Błąd kwerendy sprawdzającej istnienie voluminu. Kod %d"), code) +
        ReasonSuffix(code));
    return NKE_OK;
  };
  // A failed write of the registration: logged as `logged`, and the add
  // ends with the code of its cause (the caller rolls everything back). A
  // cause of the archive's (no room, a file or the folder that may not be
  // written, another program holding it) is said by the caller as for any
  // write of the add (StoreMedium); any other with `message` and its code.
  const auto writeFailed = [&](const wxSQLite3Exception& e, const char* logged, const wxString& message) {
    nkedb::LogWarning(kFunction, logged + e.GetMessage());
    const int code = nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
    if (!NKEStorage::FailureReason(code).empty()) return code;
    return Fail(wxString::Format(message, code), code);
  };
  try {
    // The caller's transaction holds the registry from before the first
    // look-up: no other connection can register a volume between this
    // one's look-up and its insert.
    for (const NKEStorageVolDesc& volume : volumes) {
      int rows = 0, storedClosed = 0, storedFrom = 0;
      try {
        nkefault::DatabaseOperation();
        wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT isclosed,numfrom FROM ") + kVolumes +
                                                    " WHERE uniqnum=? AND volumeid=?;");
        st.Bind(1, volume.uniqnum);
        st.Bind(2, volume.volumeid);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow()) {
          if (rows++ > 0) continue;
          storedClosed = rs.GetInt("isclosed", 0);
          storedFrom = rs.GetInt("numfrom", 0);
        }
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, "GLOBAL: Blad kwerendy SELECT:  " + e.GetMessage());
        return lookupFailed(nkedb::FailureCode(e, NKE_STATEMENT_ERROR));
      }
      if (rows == 0) {
        try {
          InsertVolume(db, volume, kVolumes);
        } catch (const wxSQLite3Exception& e) {
          return writeFailed(e, "GLOBAL: Blad kwerendy INSERT:  ", kAddFailed);
        }
        continue;
      }
      // Registered: the row stays, except that a volume the medium reports
      // as closed after a failure takes that state when its only row has the
      // same first report.
      if (volume.isclosed != 2 || storedClosed == 2 || rows != 1 || storedFrom != volume.numfrom) continue;
      try {
        nkefault::DatabaseOperation();
        wxSQLite3Statement st = db.PrepareStatement(wxString("UPDATE ") + kVolumes +
                                                    " SET isclosed=? WHERE uniqnum=? AND volumeid=?;");
        st.Bind(1, 2);
        st.Bind(2, volume.uniqnum);
        st.Bind(3, volume.volumeid);
        st.ExecuteUpdate();
      } catch (const wxSQLite3Exception& e) {
        return writeFailed(e, "GLOBAL: Blad kwerendy UPDATE:  ",
                           wxString::FromUTF8("Błąd aktualizacji statusu voluminu. Kod %d"));
      }
    }
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return Fail(wxString::Format(kAddFailed, static_cast<int>(NKE_OUT_OF_MEMORY)), NKE_OUT_OF_MEMORY);
  }
}
