// The medium import worker: the thread that adds one electronic-copy medium
// to the archive.
//
// States of one add (the NKEStorage object that owns the thread drives it):
//   CREATED -> RUNNING -> ENDED -> (joined by NKEStorage::FinishAdd) -> deleted
//   - CREATED: no system thread yet; both flags false.
//   - RUNNING: `running` is set by NKEStorage::StartAdd before the system
//     thread starts and cleared by the thread as its last step. The thread
//     takes the archive's lock (NKEArchiveLock; an add that finds it held
//     ends with NKE_ARCHIVE_BUSY), checks the medium, rolls back what an
//     interrupted writer left, checks the archive, and stores the medium in
//     one transaction, and lets the lock go before `running` clears; a stop
//     request is read before each daily-report file.
//   - ENDED: `running` is false; the result and the messages are final and
//     are read by the GUI thread only after it has joined the thread.
// Inside the store: FILES MADE (those missing, empty) -> ONE OPEN
// TRANSACTION (.sq1 with .sq2, .sq3 and the registry attached; tables made)
// -> VOLUMES REGISTERED -> FILES IMPORTED -> IMPORT STATE SET -> COMMITTED
// (result 0, also with files left out as long as one file was imported; or
// 1011 after a stop, which keeps only the registration) | ROLLED BACK, the
// files it made removed (any failure, and an import that refused every
// file it did not hold already: NKE_NOTHING_STORED). A kill at any instant leaves the archive as before the
// add or as after it: the next open plays a killed transaction back.
//
// The GUI thread and the worker share only the two atomic flags, the two
// atomic file counters, the busy wait (nkebusywait.h: what the add waits
// for, and its giving up) and the condition signalled at the end; the
// medium directory is fixed at construction.
#pragma once

#include "nkebusywait.h"
#include "nkestorage.h"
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

class NKEAddTransaction;
class NKEArchiveLock;
class wxSQLite3Database;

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
  // The device code an add keeps: 1, 3, 4, 9 and 12 up stay, every other
  // (negative ones included) becomes 0.
  [[nodiscard]] static int FilterDeviceCode(int code);
  // The decoder's result for the first daily-report file below
  // `registerDir`, in import order, whose signature verifies (unique
  // number `uniqnum`), decoded with the kept device code `deviceCode` as
  // the import decodes it; NKE_OK when there is no such file.
  [[nodiscard]] static int DecodeFirstDayFile(const wxString& registerDir, const wxString& uniqnum,
                                              int deviceCode);

  // Starts the system thread; `running` is set before it starts. False when
  // the thread cannot be created or run: the add is then ENDED with
  // NKE_OUT_OF_MEMORY and a message.
  [[nodiscard]] bool Start();
  // Joins the system thread once it was started; later calls do nothing.
  void Join();

  // The whole add on the calling thread: what the system thread runs. Tests
  // call it directly to run an add synchronously.
  void Import();

  // The report numbers of a volume: fixed by its signed record once the
  // volume is closed; a daily-report file outside them belongs to another
  // volume.
  struct NumberRange {
    bool fixed = false;
    int first = 0;
    int last = 0;
  };

  // Finishes what a writer that ended mid-transaction (a killed add or
  // deletion) left in the archive (nkestorage_recovery.cpp): the journals
  // of the registry and of the registers it lists played back or dropped as
  // SQLite does, then the files of a register the registry does not list
  // that hold only the archive's empty tables once their journals are
  // played back (nkedb::RemoveLeftoverFiles), then the super-journals that
  // no journal names (nkedb::RemoveOrphanSuperJournals). Every other file of
  // the cache directory stays, unopened but to be looked at. Only while the
  // archive's lock is held.
  static void RecoverInterruptedWrites();

  bool IsRunning() const { return running_.load(); }
  // Waits up to `milliseconds` for `running` to clear; true when it has.
  bool WaitUntilEnded(int milliseconds);
  // Daily-report files handled so far and listed (0 before the listing).
  int FilesDone() const { return filesDone_.load(); }
  int FilesTotal() const { return filesTotal_.load(); }
  // Asks the add to stop before its next daily-report file, and ends a
  // wait for another program's lock at once (the add then fails with
  // NKE_ARCHIVE_BUSY unless it had stopped already).
  void RequestStop() {
    stop_.store(true);
    busy_.GiveUp();
  }
  bool StopRequested() const { return stop_.load(); }
  // The add's waits for another program's locks.
  const NKEBusyWait& BusyWait() const { return busy_; }

  // Read only once the thread has ended (after Join).
  int Result() const { return result_; }
  // The add stored the medium but left some of its daily-report files out
  // (their messages say which): the volume is partial, and the next add of
  // it imports the files it does not hold yet.
  bool Partial() const { return partial_; }
  // A message of the failed add says what the user can do (FailAdvising).
  bool AdviceGiven() const { return adviceGiven_; }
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
  [[nodiscard]] int LockResult(const NKEArchiveLock& lock);
  // Before anything is written: the registry is not lost, the register's
  // databases are not lost, none of them and not the registry is damaged
  // inside (nkedb::CheckDatabasesOfAdd), and the volume is not in the
  // archive complete already (a partial one is completed).
  [[nodiscard]] int CheckArchive(const MediumFacts& medium);
  // The add's one write, committed whole or not at all: the volumes
  // registered (AddVolumeList), the daily-report files imported
  // (BuildCache) and the current volume's import state set, with its
  // medium directory when the add imported files (the stored path names
  // the copy that gave the volume's last documents), in one transaction
  // over the register's three databases and the registry. A stopped import
  // commits the registration with the volume partial and none of its rows;
  // any failure, and an import that refused every file it did not hold
  // already, leaves the archive as it was, without a file the add made.
  [[nodiscard]] int StoreMedium(const MediumFacts& medium, const NKEStorageVolDesc& current,
                                const std::vector<NKEStorageVolDesc>& volumes);
  // Registers the volumes in order in the open transaction (see the .cpp).
  // NKE_OK, or the code of a failed insert or state update; a failed
  // look-up stops the loop with a message and NKE_OK, and RegisterVolumes
  // then ends the add with the look-up's code.
  [[nodiscard]] int AddVolumeList(wxSQLite3Database& db, const std::vector<NKEStorageVolDesc>& volumes);
  [[nodiscard]] int RegisterVolumes(wxSQLite3Database& db, const std::vector<NKEStorageVolDesc>& volumes);
  // Imports every daily-report file below `registerDir` into the open
  // transaction; a numbered file outside the volume's fixed range is
  // skipped with a message, and a file whose rows the volume holds already
  // is passed over. NKE_OK, kNothingToImport, kSomeFilesRejected, kStopped,
  // or the code of a row or statement that failed; the caller commits or
  // rolls back.
  [[nodiscard]] int BuildCache(NKEAddTransaction& store, const wxString& registerDir);

  void Message(const wxString& text) { messages_.Add(text); }
  // Message(message), then `code`.
  [[nodiscard]] int Fail(const wxString& message, int code);
  // Fail for a message that says what the user can do: AdviceGiven.
  [[nodiscard]] int FailAdvising(const wxString& message, int code);

  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  NKEBusyWait busy_{NKEStorage::kBusyTimeoutMs};
  std::atomic<int> filesDone_{0};
  std::atomic<int> filesTotal_{0};
  // Signalled when `running` clears at the end of the add.
  std::mutex endLock_;
  std::condition_variable ended_;
  const wxString mediumDir_;
  NKEAddFileHook hook_;
  wxArrayString messages_;
  int result_ = 0;
  bool partial_ = false;
  bool adviceGiven_ = false;
  // Set by AddVolumeList to the code of a failed registry look-up.
  int lookupFailure_ = 0;
  bool started_ = false;
  bool joined_ = false;
};
