// The medium import worker: the thread that adds one electronic-copy medium
// to the archive.
//
// States of one add (the NKEStorage object that owns the thread drives it):
//   CREATED -> RUNNING -> ENDED -> (joined by NKEStorage::FinishAdd) -> deleted
//   - CREATED: no system thread yet; both flags false.
//   - RUNNING: `running` is set by NKEStorage::StartAdd before the system
//     thread starts and cleared by the thread as its last step. The thread
//     takes the archive's lock (NKEArchiveLock; an add that finds it held
//     ends with NKE_ARCHIVE_BUSY), checks the medium and the archive,
//     registers its volumes and builds the cache, and lets the lock go
//     before `running` clears; a stop request is read before each
//     daily-report file.
//   - ENDED: `running` is false; the result and the messages are final and
//     are read by the GUI thread only after it has joined the thread.
// Inside the cache building: DATABASES CREATED -> FILES LISTED -> ONE OPEN
// TRANSACTION (.sq1 with .sq2 and .sq3 attached) -> COMMITTED (0, 3) |
// ROLLED BACK (1004, 1011).
//
// The GUI thread and the worker share only the two atomic flags and the two
// atomic file counters (and the condition signalled at the end); the medium
// directory is fixed at construction.
#pragma once

#include "nkestorage_mediumfiles.h"
#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Called on the import thread before the stop check of each daily-report
// file: the file's index (from 0) and the number of files listed. Tests use
// it to stop an add at a chosen file.
using NKEAddFileHook = std::function<void(int index, int total)>;

class NKEStorageAddThread : public wxThread {
 public:
  // Results of BuildCache besides the storage's codes (NKE_OK, 1002, 1004,
  // 1999).
  static constexpr int kNothingToImport = 2;  // no daily-report file
  static constexpr int kSomeFilesRejected = 3;
  static constexpr int kStopped = 1011;

  explicit NKEStorageAddThread(const wxString& mediumDir, NKEAddFileHook hook = NKEAddFileHook());
  // Stops and joins a thread that was started and not joined yet.
  ~NKEStorageAddThread() override;
  NKEStorageAddThread(const NKEStorageAddThread&) = delete;
  NKEStorageAddThread& operator=(const NKEStorageAddThread&) = delete;

  // Checks that a daily-report file exists for every report number from
  // `first` to `last` (none when first > last): for each number n the name
  // "%04d.day" is looked for, ignoring case, as part of the path below
  // `registerDir` of the *.day files in it and its subdirectories (so
  // 10001.day also serves number 1), and a file found is not counted again
  // for a later number. Each number takes the first such file in listing
  // order. Result: NKE_OK, or NKE_MEDIUM_FILE_ERROR when a number has no
  // file. Linear in the number of files.
  [[nodiscard]] static int VerifyDayFiles(const wxString& registerDir, int first, int last);

  // Starts the system thread; `running` is set before it starts. False when
  // the thread cannot be created or run: the add is then ENDED with
  // NKE_OUT_OF_MEMORY and a message.
  [[nodiscard]] bool Start();
  // Joins the system thread once it was started; later calls do nothing.
  void Join();

  // The whole add on the calling thread: what the system thread runs. Tests
  // call it directly to run an add synchronously.
  void Import();

  // Registers the volumes in order (see the .cpp). NKE_OK, or the code of a
  // failed insert or state update; a failed look-up stops the loop with a
  // message and NKE_OK (the add then ends with the look-up's code before it
  // imports anything).
  [[nodiscard]] int AddVolumeList(const std::vector<NKEStorageVolDesc>& volumes);

  // The report numbers of a volume: fixed by its signed record once the
  // volume is closed; a daily-report file outside them belongs to another
  // volume.
  struct NumberRange {
    bool fixed = false;
    int first = 0;
    int last = 0;
  };

  // Imports every daily-report file below `registerDir` into the register's
  // three cache databases, which must exist with their tables
  // (NKEStorage::CreateCacheFiles), in one transaction; a numbered file
  // outside a fixed `range` is skipped with a message. NKE_OK,
  // kNothingToImport, kSomeFilesRejected, NKE_DB_ERROR, NKE_STATEMENT_ERROR,
  // kStopped or NKE_OUT_OF_MEMORY; only NKE_OK and kSomeFilesRejected leave
  // rows.
  [[nodiscard]] int BuildCache(const wxString& registerDir, const wxString& uniqnum, int volumeid,
                               int deviceCode, const NumberRange& range);

  bool IsRunning() const { return running_.load(); }
  // Waits up to `milliseconds` for `running` to clear; true when it has.
  bool WaitUntilEnded(int milliseconds);
  // Daily-report files handled so far and listed (0 before the listing).
  int FilesDone() const { return filesDone_.load(); }
  int FilesTotal() const { return filesTotal_.load(); }
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }

  // Read only once the thread has ended (after Join).
  int Result() const { return result_; }
  const wxArrayString& Messages() const { return messages_; }

 protected:
  ExitCode Entry() override;

 private:
  // What identifying the medium established.
  struct MediumFacts {
    wxString uniqnum;
    int currentVolume = 0;
    int flags = 0;  // the device code after the import's filter
    wxString registerDir;
  };

  // The whole add: the steps below in order, until one does not return
  // NKE_OK; its code is the add's result.
  void RunImport();
  // Each step appends its messages and returns NKE_OK to go on, or the code
  // that ends the add.
  // Identity, register directory and device code (VolumeId).
  [[nodiscard]] int IdentifyMedium(MediumFacts& medium);
  // The current volume's record from current.dat; a closed medium's end.sig
  // is verified as soon as its state is read.
  [[nodiscard]] int ReadCurrentVolume(const MediumFacts& medium, NKEStorageVolDesc& current);
  [[nodiscard]] int VerifyEndSignature(const MediumFacts& medium);
  [[nodiscard]] int VerifyCurrentVolumeSignature(const MediumFacts& medium);
  // A daily-report file for every number of the current volume.
  [[nodiscard]] int CheckDayFilesPresent(const MediumFacts& medium, const NKEStorageVolDesc& current);
  // The earlier volumes of history.dat, when there is one, in file order.
  [[nodiscard]] int ReadEarlierVolumes(const MediumFacts& medium, std::vector<NKEStorageVolDesc>& volumes);
  // Hands each record of history.dat to `each`; a file that cannot be
  // opened or ends inside a record ends the add.
  [[nodiscard]] int ReadHistoryRecords(const wxString& path,
                                       const std::function<void(const nkemedium::VolumeRecord&)>& each);
  // The current volume, added from this directory, comes last.
  void AppendCurrentVolume(const MediumFacts& medium, NKEStorageVolDesc& current,
                           std::vector<NKEStorageVolDesc>& volumes) const;
  // The add's message of a lock that could not be had.
  [[nodiscard]] int LockResult(int locked);
  // Before anything is written: the registry is not lost, the register's
  // databases are not lost or damaged, and the volume's documents are not
  // in the archive already.
  [[nodiscard]] int CheckArchive(const MediumFacts& medium);
  // AddVolumeList; a failed look-up also ends the add here.
  [[nodiscard]] int RegisterVolumes(const std::vector<NKEStorageVolDesc>& volumes);
  // The cache databases made, then BuildCache between marking the volume
  // partial and, when the import went through, complete. An import that
  // stored nothing for a cause of the archive's (a database that cannot be
  // had or written) ends the add with that cause's code.
  [[nodiscard]] int ImportDayFiles(const MediumFacts& medium, const NKEStorageVolDesc& current);

  void Message(const wxString& text) { messages_.Add(text); }
  // Message(message), then `code`.
  [[nodiscard]] int Fail(const wxString& message, int code);

  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> filesDone_{0};
  std::atomic<int> filesTotal_{0};
  // Signalled when `running` clears at the end of the add.
  std::mutex endLock_;
  std::condition_variable ended_;
  const wxString mediumDir_;
  NKEAddFileHook hook_;
  wxArrayString messages_;
  int result_ = 0;
  // Set by AddVolumeList to the code of a failed registry look-up.
  int lookupFailure_ = 0;
  bool started_ = false;
  bool joined_ = false;
};
