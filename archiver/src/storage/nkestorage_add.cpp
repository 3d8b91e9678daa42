// Adding a medium: the storage's add operations (start, poll, stop, finish),
// the import thread's main routine with its checks of the medium, and the
// registration of the medium's volumes.
//
// Volume record (24 bytes, little-endian; current.dat holds one, history.dat
// any number one after another):
//   [0..3] volume number (i32), [4] state (0 open, 1 closed, 2 closed after a
//   failure), [5..7] not interpreted, [8..11] numfrom (i32), [12..15]
//   datefrom (u32, seconds since 2000-01-01), [16..19] numto (i32),
//   [20..23] dateto (u32).
#include "daterecord.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

// An open binary file, closed when it goes out of scope.
class InFile {
 public:
  explicit InFile(const wxString& path) {
    const std::string native = nkemedium::NativePath(path);
    f_ = native.empty() ? nullptr : std::fopen(native.c_str(), "rb");
  }
  ~InFile() {
    if (f_) std::fclose(f_);
  }
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;
  bool IsOpen() const { return f_ != nullptr; }
  bool AtEnd() {
    const int c = std::fgetc(f_);
    if (c == EOF) return true;
    std::ungetc(c, f_);
    return false;
  }
  bool Read(void* out, size_t length) { return std::fread(out, 1, length, f_) == length; }
  bool ReadLe32(uint32_t& value) {
    unsigned char b[4];
    if (!Read(b, 4)) return false;
    value = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
  }

 private:
  FILE* f_ = nullptr;
};

wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

// The device codes whose summary layout the import keeps; every other code
// (negative ones included) is stored and decoded as 0.
int FilterDeviceCode(int code) {
  return (code == 1 || code == 3 || code == 4 || code == 9 || code >= 12) ? code : 0;
}

// Reads the fields of one volume record after its volume number. `fileName`
// names the file in the messages; `end` is called between the state and the
// rest (current.dat checks end.sig there) and may end the read with a result.
// Returns NKE_OK or the add's result; `message` is set on failure.
template <class StateCheck>
int ReadVolumeFields(InFile& file, const char* fileName, NKEStorageVolDesc& volume, wxString& message,
                     const StateCheck& afterState) {
  const auto fail = [&](const char* tag) {
    message = Utf8(
                  "B\xc5\x82\xc4\x85"
                  "d w pliku pliku ") +
              fileName + " " + tag + " ";
    return NKE_MEDIUM_NOT_FOUND;
  };
  unsigned char state = 0;
  if (!file.Read(&state, 1)) return fail("(2a)");
  volume.isclosed = state;
  const int rc = afterState(volume);
  if (rc != NKE_OK) return rc;
  unsigned char skipped[3];
  if (!file.Read(skipped, 3)) return fail("(2b)");
  uint32_t value = 0;
  if (!file.ReadLe32(value)) return fail("(3)");
  volume.numfrom = static_cast<int32_t>(value);
  if (!file.ReadLe32(value)) return fail("(4)");
  volume.datefrom = VolumeDateTime(value);
  if (!file.ReadLe32(value)) return fail("(5)");
  volume.numto = static_cast<int32_t>(value);
  if (!file.ReadLe32(value)) return fail("(6)");
  volume.dateto = VolumeDateTime(value);
  return NKE_OK;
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

int NKEStorage::AddVolumeToIndex(const NKEStorageVolDesc& volume) {
  static const char* const kFunction = "NKEStorage::AddVolumeToIndex";
  try {
    wxSQLite3Database db;
    try {
      nkefault::DatabaseOperation();
      nkedb::Open(db, RegistryPath());
    } catch (const wxSQLite3Exception&) {
      return NKE_DB_ERROR;
    }
    const int tables = CreateMainTables(db);
    if (tables != NKE_OK && tables != NKE_REGISTRY_CREATED) return tables;
    try {
      nkefault::DatabaseOperation();
      wxSQLite3Statement st = db.PrepareStatement(
          "INSERT INTO volumes (uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags,path) "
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
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, "GLOBAL: Blad kwerendy INSERT:  " + e.GetMessage());
      return NKE_STATEMENT_ERROR;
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
  Message(Utf8("Nie mo\xc5\xbcna uruchomi\xc4\x87 w\xc4\x85tku dodawania no\xc5\x9bnika. Kod: ") +
          wxString::Format("%d", NKE_OUT_OF_MEMORY));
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
  try {
    RunImport();
  } catch (const std::bad_alloc&) {
    result_ = NKE_OUT_OF_MEMORY;
  }
  running_.store(false);
}

void NKEStorageAddThread::RunImport() {
  result_ = NKE_OK;
  // 1. Identity: unique number, current volume, device code.
  wxString uniqnum;
  int current = 0;
  int deviceCode = -1;
  const int id = NKEStorage::VolumeId(mediumDir_, uniqnum, current, nullptr, &deviceCode);
  if (id != NKE_OK) {
    Message(wxString::Format(Utf8("Nieprawid\xc5\x82owy no\xc5\x9bnik, kod %d, \xc5\x9b"
                                  "cie\xc5\xbcka: "),
                             id) +
            mediumDir_);
    result_ = id;
    return;
  }
  // VolumeId accepted the unique number as a directory name.
  wxString registerDir = NKEStorage::FindMediumFile(mediumDir_, uniqnum);
  if (registerDir.empty()) registerDir = mediumDir_ + wxFILE_SEP_PATH + uniqnum;
  const int flags = FilterDeviceCode(deviceCode);

  // 2. The current volume's record from current.dat.
  NKEStorageVolDesc currentVolume;
  currentVolume.uniqnum = uniqnum;
  currentVolume.volumeid = current;
  const wxString currentPath = NKEStorage::FindMediumFile(registerDir, "current.dat");
  {
    if (currentPath.empty()) {
      Message("Brak pliku current.dat  ");
      result_ = NKE_MEDIUM_NOT_FOUND;
      return;
    }
    InFile file(currentPath);
    if (!file.IsOpen()) {
      Message(Utf8("Nie mozna otworzy\xc4\x87 pliku current.dat (1)  "));
      result_ = NKE_MEDIUM_NOT_FOUND;
      return;
    }
    wxString message;
    uint32_t volumeNumber = 0;  // the record keeps the number VolumeId read
    int rc = file.ReadLe32(volumeNumber) ? NKE_OK : NKE_MEDIUM_NOT_FOUND;
    if (rc != NKE_OK) {
      message = Utf8(
          "B\xc5\x82\xc4\x85"
          "d w pliku pliku current.dat (2) ");
    } else {
      rc = ReadVolumeFields(file, "current.dat", currentVolume, message, [&](const NKEStorageVolDesc& v) {
        if (v.isclosed == 0) return static_cast<int>(NKE_OK);
        const wxString endSig = NKEStorage::FindMediumFile(registerDir, "end.sig");
        if (endSig.empty()) return static_cast<int>(NKE_OK);
        const int check = NKEStorage::CheckFileSignature(endSig, wxString(), 0);
        if (check != NKE_OK)
          message = wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                          "d podpisu zakonczonego nosnika. Kod: %d "),
                                     check);
        return check;
      });
    }
    if (rc != NKE_OK) {
      Message(message);
      result_ = rc;
      return;
    }
  }
  int rc = NKEStorage::CheckFileSignature(currentPath, uniqnum, current);
  if (rc != NKE_OK) {
    Message(wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                  "d podpisu current.dat. Kod: %d "),
                             rc));
    result_ = rc;
    return;
  }

  // 3. Every daily-report file of the volume's range is present.
  rc = VerifyDayFiles(registerDir, currentVolume.numfrom, currentVolume.numto);
  if (rc != NKE_OK) {
    Message(wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                  "d ilo\xc5\x9b"
                                  "ci plik\xc3\xb3w raport\xc3\xb3w dobowych. Kod: %d "),
                             rc));
    result_ = rc;
    return;
  }

  // 4. The earlier volumes from history.dat, when there is one.
  std::vector<NKEStorageVolDesc> volumes;
  const wxString historyPath = NKEStorage::FindMediumFile(registerDir, "history.dat");
  if (!historyPath.empty()) {
    {
      InFile file(historyPath);
      if (!file.IsOpen()) {
        Message(Utf8("Nie mozna otworzy\xc4\x87 pliku history.dat (1)  "));
        result_ = NKE_MEDIUM_NOT_FOUND;
        return;
      }
      while (!file.AtEnd()) {
        NKEStorageVolDesc volume;
        volume.uniqnum = uniqnum;
        wxString message;
        uint32_t number = 0;
        rc = file.ReadLe32(number) ? NKE_OK : NKE_MEDIUM_NOT_FOUND;
        if (rc != NKE_OK) {
          message = Utf8(
              "B\xc5\x82\xc4\x85"
              "d w pliku pliku history.dat (2) ");
        } else {
          volume.volumeid = static_cast<int32_t>(number);
          rc = ReadVolumeFields(file, "history.dat", volume, message,
                                [](const NKEStorageVolDesc&) { return static_cast<int>(NKE_OK); });
        }
        if (rc != NKE_OK) {
          Message(message);
          result_ = rc;
          return;
        }
        if (volume.isclosed == 0) volume.isclosed = 1;  // an earlier volume is closed
        volume.flags = flags;
        volumes.push_back(volume);
      }
    }
    rc = NKEStorage::CheckFileSignature(historyPath, uniqnum, current);
    if (rc != NKE_OK) {
      Message(wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                    "d podpisu history.dat. Kod: %d "),
                               rc));
      result_ = rc;
      return;
    }
  }

  // 5. The current volume, added from this directory, comes last.
  currentVolume.flags = flags;
  wxFileName dir = wxFileName::DirName(mediumDir_);
  dir.MakeAbsolute();
  currentVolume.path = dir.GetPath(wxPATH_GET_VOLUME);
  volumes.push_back(currentVolume);

  rc = AddVolumeList(volumes);
  if (rc != NKE_OK) {
    result_ = rc;
    return;
  }
  // After a failed look-up the current volume may not be registered; rows
  // imported for it would show in no list and be loaded again by the next
  // add, so nothing is imported.
  if (lookupFailure_ != 0) {
    result_ = lookupFailure_;
    return;
  }

  // 6. The import proper, and how complete it is. The volume reads as
  // partial until its rows are committed and it is marked complete, so an
  // add that ends between the two (a failed update, a crash) never leaves
  // rows under a volume that reads as not loaded, which a later add would
  // load a second time.
  rc = NKEStorage::UpdateVolumeCacheStatus(uniqnum, current, 2);
  if (rc != NKE_OK) {
    result_ = rc;
    return;
  }
  const int built = BuildCache(registerDir, uniqnum, current, flags);
  const bool complete = built == NKE_OK || (built == kNothingToImport && !cacheNotCreated_);
  if (complete) rc = NKEStorage::UpdateVolumeCacheStatus(uniqnum, current, 1);
  if (built == kStopped) {
    Message(
        Utf8("Dodawanie no\xc5\x9bnika zosta\xc5\x82o przerwane. Dane tego no\xc5\x9bnika nie zosta\xc5\x82y "
             "zapisane, no\xc5\x9bnik ma status DANE CZ\xc4\x98\xc5\x9a"
             "CIOWE."));
    result_ = kStopped;
  }
  if (rc != NKE_OK) result_ = rc;
}

int NKEStorageAddThread::AddVolumeList(const std::vector<NKEStorageVolDesc>& volumes) {
  for (const NKEStorageVolDesc& volume : volumes) {
    int storedClosed = 0;
    const int exists = NKEStorage::CheckExists(volume.uniqnum, volume.volumeid, nullptr, &storedClosed);
    if (exists > 998) {
      lookupFailure_ = exists;
      Message(wxString::Format(Utf8("Ostrze\xc5\xbc"
                                    "enie: B\xc5\x82\xc4\x85"
                                    "d kwerendy sprawdzaj\xc4\x85"
                                    "cej istnienie voluminu. Kod %d"),
                               exists));
      return NKE_OK;
    }
    if (exists == 0) {
      const int rc = NKEStorage::AddVolumeToIndex(volume);
      if (rc > 998) {
        Message(wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                      "d dodawania voluminu. Kod %d"),
                                 rc));
        return rc;
      }
      continue;
    }
    // Registered: the row stays, except that a volume the medium reports as
    // closed after a failure takes that state when its first report matches.
    if (volume.isclosed != 2 || storedClosed == 2) continue;
    std::vector<NKEStorageVolDesc> stored;
    if (NKEStorage::EnumVolumes(volume.uniqnum, &stored, volume.volumeid) != NKE_OK || stored.size() != 1 ||
        stored[0].numfrom != volume.numfrom)
      continue;
    const int rc = NKEStorage::UpdateVolumeStatus(volume.uniqnum, volume.volumeid, 2);
    if (rc != NKE_OK) {
      Message(wxString::Format(Utf8("B\xc5\x82\xc4\x85"
                                    "d aktualizacji statusu voluminu. Kod %d"),
                               rc));
      return rc;
    }
  }
  return NKE_OK;
}
