// The archive storage: the electronic-copy medium's files and signatures,
// and the archive databases with their queries and maintenance.
//
// All operations are static and keep no state between calls; the medium
// operations work on the medium files alone, the database operations open
// the one database file they need, run their statements and close it again
// on every path (see nkestorage_db.cpp for the files and their schema). They
// may run on the GUI thread or on the import thread. Medium file names are
// looked up without regard to letter case (a FAT medium may show DUNMAR.DAT
// or 0001.DAY). A medium file is read only when it is a regular file (opened
// without blocking): a FIFO, a device, a directory or a link loop in its
// place counts as a file that cannot be opened. Nothing here writes to a
// medium, shows a message or reads a setting: every outcome is a result
// code.
#pragma once

#include "nkeaddmonitor.h"
#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class wxSQLite3Database;
class NKEStorageAddThread;
class ExclusiveFileLock;

// Result codes of the storage (codes above 998 are failures).
enum NKEStorageResult : int {
  NKE_OK = 0,
  // CheckExists: the volume is registered.
  NKE_FOUND = 1,
  // CreateMainTables: table `volumes` was just created (an empty registry).
  NKE_REGISTRY_CREATED = 200,
  // A database cannot be opened, table `volumes` cannot be created or
  // upgraded; for the list queries and DelCashreg also a failed statement.
  NKE_DB_ERROR = 1002,
  // FinishAdd: no add is held.
  NKE_NO_ADD = 1003,
  // A registry look-up, insert or update failed.
  NKE_STATEMENT_ERROR = 1004,
  // DelVolume: the volume could not be deleted completely.
  NKE_VOLUME_NOT_DELETED = 1008,
  // No memory for a database object or a row.
  NKE_OUT_OF_MEMORY = 1999,
  // The identity file or current.dat is missing, cannot be opened, is
  // shorter than its fields, or names a unique number that cannot safely
  // name a directory (VolumeId only).
  NKE_MEDIUM_NOT_FOUND = 1001,
  // A file the check needs cannot be opened or is too short: the hashed
  // file, its signature file, a daily-report signature hashed for end.sig;
  // for VerifyDayFiles: a daily-report file is missing.
  NKE_MEDIUM_FILE_ERROR = 1005,
  // The signature verifies under neither built-in key.
  NKE_MEDIUM_BAD_SIGNATURE = 1012,
  // Another add or deletion holds the installation's archive (NKEArchiveLock).
  NKE_ARCHIVE_BUSY = 1013,
  // The documents of the volume being added are in the archive already.
  NKE_VOLUME_LOADED = 1014,
  // A write to an archive database failed for want of room on the disk.
  NKE_DISK_FULL = 1015,
  // An archive database or the cache directory may not be written.
  NKE_ARCHIVE_READ_ONLY = 1016,
  // An archive database is damaged, or is missing or empty while the
  // archive holds data in it (see nkedb::CheckRegisterFiles).
  NKE_ARCHIVE_DAMAGED = 1017,
  // An add stored no document: every daily-report file it did not hold
  // already was refused. Nothing of it is stored.
  NKE_NOTHING_STORED = 1018,
  // DelVolume, DelCashreg: the archive holds no such volume or register,
  // so there is nothing to delete.
  NKE_NOT_IN_ARCHIVE = 1019,
};

// Changes to one installation's archive (an add, deleting a volume or a
// cash register) run one at a time: each holds an exclusive lock on
// <cache dir>/archive.lock for its whole run, and one that finds the lock
// held is refused with NKE_ARCHIVE_BUSY; it never waits. Readers take no
// lock: SQLite's own locks keep what they read consistent. The lock is
// released when the object goes, or when its process ends however it ends.
class NKEArchiveLock {
 public:
  static constexpr const char* kFileName = "archive.lock";

  // Takes the lock of the current cache directory.
  NKEArchiveLock();
  ~NKEArchiveLock();
  NKEArchiveLock(const NKEArchiveLock&) = delete;
  NKEArchiveLock& operator=(const NKEArchiveLock&) = delete;

  // NKE_OK when held, and also when there is no cache directory (there is
  // no archive to guard, and every database open fails); NKE_ARCHIVE_BUSY;
  // NKE_ARCHIVE_READ_ONLY when the lock file may not be created;
  // NKE_DB_ERROR for any other failure.
  [[nodiscard]] int Result() const { return result_; }
  // What stands in the lock file's place when it is not a file that can be
  // locked (a directory, a symbolic link), in Polish, naming the path,
  // without a full stop; empty otherwise.
  [[nodiscard]] const wxString& Problem() const { return problem_; }

 private:
  std::unique_ptr<ExclusiveFileLock> lock_;
  int result_ = NKE_OK;
  wxString problem_;
};

class NKEStorage {
 public:
  // Sizes of the medium signature data: SHA-1 digest, 512-bit RSA signature
  // and modulus, 3-byte public exponent.
  static constexpr int kDigestSize = 20;
  static constexpr int kSignatureSize = 64;
  static constexpr int kModulusSize = 64;
  static constexpr int kExponentSize = 3;

  // The longest medium files the format allows. A longer file is refused
  // with NKE_MEDIUM_FILE_ERROR before a byte of it is hashed or read.
  //   identity file: a 24-byte record and a short tail of the device's own
  //   volume files (current.dat, history.dat): 24-byte volume records, at
  //     most 65,536 of them, more media than a register fills in its life
  //   daily-report file: the archive and the decoder address a document by
  //     a 32-bit signed offset and length, and a graphic reference is a
  //     32-bit offset, so no longer file can be addressed
  static constexpr int64_t kMaxIdentityFileSize = 64 * 1024;
  static constexpr int64_t kMaxVolumeFileSize = 24 * 65536;
  static constexpr int64_t kMaxDayFileSize = 0x7FFFFFFF;

  // Identifies the medium in `mediumDir` and verifies its identity file
  // (dunmar.dat, else start.dat) and the current volume record
  // (<unique number>/current.dat). Outputs are written as they are reached,
  // so after a failure some may be set: `flagWord` and `deviceCode` (-1 when
  // the identity file carries none) after the identity fields are read,
  // `uniqueNumber` after the identity file's signature verified and the
  // number was found safe, `currentVolume` after current.dat's first field
  // was read. The last two outputs may be null.
  // Result: NKE_OK, NKE_MEDIUM_NOT_FOUND, NKE_MEDIUM_FILE_ERROR or
  // NKE_MEDIUM_BAD_SIGNATURE. Failures are logged with the prefix "GLOBAL: ".
  [[nodiscard]] static int VolumeId(const wxString& mediumDir, wxString& uniqueNumber, int& currentVolume,
                                    int* flagWord = nullptr, int* deviceCode = nullptr);
  // What is wrong with the medium in `mediumDir` that VolumeId refused with
  // `code`, and what the user can do, in Polish, naming the file: for
  // NKE_MEDIUM_FILE_ERROR a signature file missing or too short, or a file
  // that cannot be read; for NKE_MEDIUM_BAD_SIGNATURE a signature by a key
  // this program does not know, or a file changed since it was signed.
  // Empty for any other code.
  static wxString MediumProblemText(const wxString& mediumDir, int code);
  // When the medium in `mediumDir` cannot be read for its device: its
  // device code, as the add keeps it, has no summary layout and its first
  // daily-report file whose signature verifies does not decode for it
  // (unknown record, 1006: the device writes a summary this program cannot
  // read, so every daily report would be refused). What the add says then,
  // naming the device code, ending with " Kod: 1018"; empty otherwise (a
  // medium VolumeId refuses too).
  static wxString UnreadableDeviceText(const wxString& mediumDir);

  // Verifies one medium file against its signature file (the file's name
  // with the extension "sig"; for end.sig the file itself). The digest rule
  // is chosen by the upper-cased file name:
  //   DUNMAR.DAT, START.DAT     SHA-1(file)
  //   CURRENT.DAT, HISTORY.DAT  SHA-1(file, unique number, currentVolume LE32)
  //   END.SIG                   SHA-1(first 64 bytes of the .sig of every
  //                             *.day below its directory, by sorted path);
  //                             valid without reading when there is no *.day
  //   anything else             SHA-1(file, unique number, the number of the
  //                             name's leading digits LE32; 0 without digits)
  // The signature is the first 64 bytes of the signature file (the rest of
  // a longer one is not read). What can be refused without hashing the
  // file is refused first: a file longer than its rule's bound above (the
  // identity, volume or daily-report file's) or a signature file shorter
  // than 64 bytes gives NKE_MEDIUM_FILE_ERROR, a
  // signature that carries no SHA-1 digest under either key
  // NKE_MEDIUM_BAD_SIGNATURE.
  // Result: NKE_OK, NKE_MEDIUM_FILE_ERROR or NKE_MEDIUM_BAD_SIGNATURE.
  [[nodiscard]] static int CheckFileSignature(const wxString& path, const wxString& uniqueNumber,
                                              int currentVolume);

  // Reads the first 64 bytes of the signature file that belongs to `file`
  // into `signature`. Result: NKE_OK, or NKE_MEDIUM_FILE_ERROR when that
  // file cannot be opened or holds fewer than 64 bytes.
  [[nodiscard]] static int ReadSignatureFile(const wxFileName& file, unsigned char* signature);

  // True when the RSASSA-PKCS1-v1_5 signature over the SHA-1 `digest`
  // verifies with the first built-in medium key or, failing that, the second.
  [[nodiscard]] static bool VerifySignature(const unsigned char* digest, const unsigned char* signature);

  // True when one PKCS#1 v1.5 verification (SHA-1, 20-byte digest) succeeds
  // under the key given as a 64-byte big-endian modulus and a 3-byte
  // big-endian public exponent.
  [[nodiscard]] static bool VerifyWithKey(const unsigned char* digest, const unsigned char* signature,
                                          const unsigned char* modulus, const unsigned char* exponent);

  // True when a unique number read from a medium may name a directory or a
  // file: the check of uniquenumber.h (common_text), which every program
  // shares.
  [[nodiscard]] static bool IsSafeUniqueNumber(const wxString& uniqueNumber);

  // A name or path from a medium as a message shows it: control characters
  // written as escapes ("\n", "\x1b"), so that a name adds no lines or
  // terminal codes to a message box or a log.
  [[nodiscard]] static wxString ShownName(const wxString& name);

  // The path of the entry `name` in `dir`: the exact name when it exists,
  // else the first entry whose name equals it ignoring ASCII letter case.
  // Empty when there is none.
  [[nodiscard]] static wxString FindMediumFile(const wxString& dir, const wxString& name);

  // ---- Archive databases ----
  //
  // Files, all in the cache directory (default "cache", relative to the
  // working directory, which is the installation directory):
  //   registry.sq3               table `volumes`: every registered volume
  //   <unique number>.sq1/.sq2/.sq3  table `cache`: documents, sale lines,
  //                              reports of one cash register
  // The registry is created on first use; a register's cache databases are
  // created only by an add (their tables in the add's one transaction, so a
  // killed first add may leave them empty), never by a query or a deletion,
  // and never over a file that is missing or empty while the registry says
  // the register holds data: that file is damaged (NKE_ARCHIVE_DAMAGED), and
  // deleting the register is the way on. Every database file the storage
  // makes has the mode the umask gives any new file.
  // A missing cache directory makes every open fail (it is never created
  // here). A unique
  // number names a file only when IsSafeUniqueNumber accepts it; any other
  // makes the open of its database fail. Every connection waits up to
  // kBusyTimeoutMs for another connection's lock; a thread's waits can be
  // watched and given up from another thread (nkebusywait.h). Failures are
  // logged as warnings whose function is the operation's qualified name.

  static constexpr int kBusyTimeoutMs = 60000;

  // The cache directory. Set it before any database operation runs (tests
  // point it at a temporary directory); it is read on every open.
  static void SetCacheDir(const wxString& dir);
  static wxString GetCacheDir();
  // Read-only use of the archive (a tool that only reports): every database
  // is opened read-only, nothing is created, no table is made or upgraded; a
  // registry without table `volumes` answers as an empty one. Off by
  // default; set it before any database operation runs.
  static void SetReadOnly(bool readOnly);
  static bool IsReadOnly();
  // The reason of a failure code of the archive (NKE_ARCHIVE_BUSY to
  // NKE_ARCHIVE_DAMAGED) as the add's messages state it, in Polish, without
  // a full stop; empty for any other code. NKE_ARCHIVE_READ_ONLY names the
  // cache directory when it is the directory that may not be written
  // (CacheDirWritable), else says a database file may not be.
  static wxString FailureReason(int code);
  // False when this user may not make files in the cache directory (as a
  // write makes its journals there); true when it may, or it cannot be told.
  static bool CacheDirWritable();
  // The archive database file that the calling thread's last list query,
  // registry look-up or registry update refused as damaged
  // (NKE_ARCHIVE_DAMAGED): damaged inside (nkedb::CheckDatabase, or a
  // read that met the damage), or lost while the archive holds data in it.
  // Empty after any other result. An add's message names its damaged file
  // itself.
  static wxString DamagedFile();
  // "Plik archiwum „<path>” jest uszkodzony." and what the user can do:
  // restore the archive (the cache directory) from a backup copy; for a
  // file read for one register (`ofRegister`: its databases, or its rows of
  // the registry) also delete that register with "Usuń" and add its media
  // again; for any other (the registry), without a backup, empty the cache
  // directory and add every medium again. `registerName`, when not empty, names the register as the media
  // tree shows it; empty: "tę kasę". The path is shown whole (made
  // absolute), its control characters escaped. The windows and the add say
  // it alike.
  static wxString DamagedFileText(const wxString& path, bool ofRegister,
                                  const wxString& registerName = wxString());
  // What the windows and the tools say when the cash registers or their
  // volumes cannot be read from the registry (a refresh of the media tree,
  // the media block of a report, the check of a list's range): "Błąd
  // pamięci cache - kod: <code>." and what failed, in Polish.
  static wxString CacheReadErrorText(int code);
  static wxString RegistryPath();
  // <cache dir>/<unique number><extension>; empty when the unique number
  // may not name a file.
  static wxString CacheFilePath(const wxString& uniqnum, const wxString& extension);

  // Makes sure the open registry has a current table `volumes`: creates it
  // (result NKE_REGISTRY_CREATED) or adds the columns `flags` and `path` of
  // older registries. A registry without the table while registers hold
  // data was lost: NKE_ARCHIVE_DAMAGED (logged), nothing made. In read-only
  // use nothing is made: NKE_REGISTRY_CREATED for a registry without the
  // table, NKE_OK for any other. A failure is NKE_DB_ERROR, or the code of
  // its cause (nkedb::FailureCode: a file that is not a database is
  // NKE_ARCHIVE_DAMAGED), logged "GLOBAL: Blad tworzenia tabeli volumes:  "
  // (also when the file is not a database) or "GLOBAL: Blad tworzenia
  // tabeli volumes (update):  ".
  [[nodiscard]] static int CreateMainTables(wxSQLite3Database& db);

  // Makes sure the cache database <unique number><extension> has its table
  // `cache`: an existing file without one gets it made with
  // `createStatement` (an existing table is not checked); a file that does
  // not exist is made, table and all, under the name <file>.new and renamed
  // into its place, so no half-made file is ever left where it belongs.
  // NKE_OK; NKE_DB_ERROR when the open fails (not logged) or the CREATE
  // TABLE fails (logged "Blad tworzenia tabeli cache:  "), or the code of its
  // cause (nkedb::FailureCode); NKE_OUT_OF_MEMORY.
  [[nodiscard]] static int CreateDBFile(const wxString& uniqnum, const wxString& extension,
                                        const wxString& createStatement);
  // CreateDBFile for .sq1, .sq2 and .sq3 in this order with their tables;
  // the first result that is not NKE_OK. Nothing is made when one of the
  // three is damaged, or lost while the registry says the register holds
  // data: NKE_ARCHIVE_DAMAGED (logged; see nkedb::CheckRegisterFiles).
  // (The add makes its databases and tables in its own transaction.)
  [[nodiscard]] static int CreateCacheFiles(const wxString& uniqnum);

  // ---- Registry look-ups and updates ----
  // Each runs CreateMainTables first: a registry just created answers
  // "nothing found" (0, nothing appended, empty path, no update); its
  // failure code is returned as it is. Then the registry is checked for
  // damage inside (nkedb::CheckDatabase: once while the file stays the
  // same): a damaged one answers NKE_ARCHIVE_DAMAGED, and so does a read
  // that meets damage. The look-ups of one register (CheckExists,
  // EnumVolumes, GetVolumePath) read its rows only when each holds what the
  // archive writes there (rowrules.h), else NKE_ARCHIVE_DAMAGED; another
  // register's rows do not stop them.

  // 1 when (uniqnum, volumeid) is registered, writing the first row's
  // iscached and isclosed (0 for NULL) through the pointers that are not
  // null; 0 when not. NKE_DB_ERROR (open, not logged), NKE_STATEMENT_ERROR
  // ("GLOBAL: Blad kwerendy SELECT:  "), NKE_OUT_OF_MEMORY.
  [[nodiscard]] static int CheckExists(const wxString& uniqnum, int volumeid, int* iscached = nullptr,
                                       int* isclosed = nullptr);
  // Appends the distinct unique numbers in ascending order (the array is not
  // cleared). NKE_OK; NKE_DB_ERROR (open logged "GLOBAL: Nie mozna
  // utworzyc/otworzyc pliku glownej bazy danych: "), NKE_STATEMENT_ERROR,
  // NKE_OUT_OF_MEMORY.
  [[nodiscard]] static int EnumCashregs(wxArrayString* out);
  // Appends the register's volumes (only `volumeid` when it is 0 or more)
  // in ascending volume order, node kind 1; NULL columns read as 0 or empty,
  // a date that does not parse stays invalid. Results as EnumCashregs.
  [[nodiscard]] static int EnumVolumes(const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out,
                                       int volumeid = -1);
  // The stored medium directory of the volume; empty when there is none and
  // on every failure (only a failing query is logged).
  static wxString GetVolumePath(const wxString& uniqnum, int volumeid);
  // Set `path` / `isclosed` of the volume's row. NKE_OK (also when no row
  // matched), NKE_DB_ERROR (open, not logged), NKE_STATEMENT_ERROR
  // ("GLOBAL: Blad kwerendy UPDATE:  "), NKE_OUT_OF_MEMORY.
  [[nodiscard]] static int UpdateVolumePath(const wxString& uniqnum, int volumeid, const wxString& path);
  [[nodiscard]] static int UpdateVolumeStatus(const wxString& uniqnum, int volumeid, int state);

  // ---- List queries on a register's cache databases ----
  // Rows are appended (never cleared first); with `countOnly` the number of
  // matching rows goes to *count and the vector is untouched. Date ranges
  // compare the date part of `data` with the local dates of `from` and `to`,
  // both inclusive (an invalid date matches nothing). -1 for a type,
  // subtype or volume means any. Before its query the database is checked
  // for damage inside, every row's values among it (nkedb::CheckDatabase:
  // once while the file stays the same). NKE_OK; NKE_DB_ERROR for a failed open
  // ("GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ") or query
  // ("GLOBAL: Blad kwerendy SELECT:  "; also a register without cache
  // databases, whose empty files have no table); NKE_ARCHIVE_DAMAGED for a
  // database damaged inside, a read that meets damage (never taken for the
  // end of the rows), or a database lost while the registry says the
  // register holds data (DamagedFile names the file); NKE_OUT_OF_MEMORY.

  // Documents (.sq1), ordered by date and time.
  [[nodiscard]] static int GetDocumentList(const wxString& uniqnum, const wxDateTime& from,
                                           const wxDateTime& to, bool useDates, int doctype, int volumeid,
                                           bool countOnly, std::vector<NKEStorageDocDesc>* out, int* count);
  // Reports (.sq3), ordered by date and time; numbers inclusive.
  [[nodiscard]] static int GetDocumentReportsList(const wxString& uniqnum, const wxDateTime& from,
                                                  const wxDateTime& to, bool useDates, int numberFrom,
                                                  int numberTo, bool useNumbers, int subdoctype, int volumeid,
                                                  bool countOnly, std::vector<NKEStorageDocDesc>* out,
                                                  int* count);
  // Sale lines (.sq2) of exactly the name `towar` at rate `stawka`, without
  // lines of cancelled documents unless asked; ordered by date, then receipt.
  [[nodiscard]] static int GetItemsList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                                        const wxString& towar, int stawka, bool includeCancelled,
                                        std::vector<NKEStorageItemDesc>* out, bool useDates);
  // The goods summary (.sq2): sale lines grouped by name and rate, with their
  // count. Mode 1: names LIKE PolishUpper(pattern), every rate; any other
  // mode: rate `stawka`, and names LIKE `pattern` as given when it is not
  // empty. The pattern is an SQL LIKE pattern (the caller adds "%").
  [[nodiscard]] static int GetPairList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                                       const wxString& pattern, int stawka, int mode, bool includeCancelled,
                                       std::vector<NKEStoragePairDesc>* out, bool useDates);

  // ---- Deleting ----

  // The warning of a change refused because another add or deletion holds
  // the archive (NKEArchiveLock).
  static wxString ArchiveBusyText();
  // True while another add or deletion holds the archive: asked before a
  // question whose answer the add could not carry out.
  static bool ArchiveBusy();
  // The message of a change refused because another program (a reader as
  // well as a writer) held one of the archive's databases past the busy
  // time-out, or while the user gave up waiting for it (NKE_ARCHIVE_BUSY
  // from SQLite's own locks): naming `heldFile` (absolute) when it is known
  // (nkedb::LastHeldFile), without a code.
  static wxString ArchiveInUseText(const wxString& heldFile = wxString());

  // A deletion (nkestorage_delete.cpp) writes the archive in one
  // transaction over the registry and the register's cache databases that
  // exist, as an add does: it is done whole or not at all, whenever it
  // ends, and one that fails deletes nothing and marks nothing. Each holds
  // the archive's lock, and first finishes what an add or a deletion that
  // ended midway left (see FinishInterruptedWrites). A database that does
  // not exist is not made. Nothing here shows a box.
  // Results: NKE_OK; NKE_NOT_IN_ARCHIVE when the archive holds nothing of
  // what is to be deleted; NKE_ARCHIVE_BUSY when another add or deletion
  // holds the archive, or another program held one of its databases past
  // the busy time-out; NKE_DISK_FULL; NKE_ARCHIVE_READ_ONLY (a database or
  // the cache directory may not be written); NKE_ARCHIVE_DAMAGED; another
  // lock failure's code; NKE_VOLUME_NOT_DELETED (DelVolume) or NKE_DB_ERROR
  // (DelCashreg) for any other failure (logged); NKE_OUT_OF_MEMORY.
  // `message`, when not null, is set to the text for the user after every
  // result but NKE_OK (empty then) and NKE_OUT_OF_MEMORY: what could not
  // be deleted and why, naming the file that stopped it, that the archive
  // was not changed, what the user can do, and " Kod: <result>" at its end.

  // Deletes the volume's rows from the register's three cache databases (a
  // database that does not exist or has no table `cache` has none; a
  // register whose unique number cannot name a file has none) and its
  // registry row.
  [[nodiscard]] static int DelVolume(const wxString& uniqnum, int volumeid, wxString* message = nullptr);
  // Deletes the register's registry rows and every row of its cache
  // databases in one transaction, then removes its three cache database
  // files (and their rollback journals, a database an add was making that
  // holds only the archive's empty table, the super-journals no journal
  // needs), ignoring a file that cannot be removed; nothing else is
  // removed. A cache database that cannot be cleared because it is damaged
  // or may not be written (in a directory that may be) holds nothing that
  // could be kept: it is removed before the transaction; one that cannot be
  // removed either stops the deletion with its code, named in the message.
  [[nodiscard]] static int DelCashreg(const wxString& uniqnum, wxString* message = nullptr);

  // What refuses an add into register `uniqnum` before anything is
  // written, as the add checks it once it holds the archive's lock: the
  // registry lost while registers hold data, a database of the register
  // lost or empty while the register holds data, or the registry or a
  // database of the register damaged inside (nkedb::CheckDatabasesOfAdd,
  // also a file a list of this process refused). NKE_OK; NKE_ARCHIVE_DAMAGED
  // with `message` (when not null) set to what the add says: the file, the
  // register named as `registerName` (the windows' display text), what the
  // user can do, and " Kod: 1017"; the code of a registry that cannot be
  // read otherwise, `message` empty (the add meets that failure where it
  // registers, and says it there).
  [[nodiscard]] static int DamageRefusingAdd(const wxString& uniqnum, const wxString& registerName,
                                             wxString* message);

  // Finishes what an add or a deletion that ended midway (killed, a power
  // failure) left in the archive (nkestorage_recovery.cpp): every journal
  // of the archive's databases is played back (or dropped, when its
  // transaction had committed), super-journals that no journal names are
  // removed, and so are the files of a register that the registry does not
  // list while they hold only the archive's empty tables (a register whose
  // deletion was cut off after its commit, an add killed before its
  // commit). Every other file of the cache directory is the user's and
  // stays. Until then a program that only reads the archive cannot read a
  // database with such a journal (NKE_ARCHIVE_READ_ONLY). Holds the
  // archive's lock meanwhile: NKE_OK (also without a cache directory), or
  // the lock's failure code (NKE_ARCHIVE_BUSY while another add or deletion
  // runs, which finishes it itself; NKE_ARCHIVE_READ_ONLY when this user
  // may not write the archive), nothing done. The archiver runs it as it
  // starts.
  [[nodiscard]] static int FinishInterruptedWrites();
  // When a journal of an interrupted add or deletion is still in the cache
  // directory: that an add or a deletion was interrupted and not finished
  // in it (named, absolute), that the archive cannot be read until then,
  // and that the archiver started by a user who may write the archive
  // finishes it; in Polish, ending with a full stop. Empty otherwise.
  static wxString InterruptedWriteText();

  // ---- Adding a medium (nkestorage_add.cpp, cachebuilder.cpp) ----
  //
  // The object's only state is the add it holds: none, or one import thread
  // from StartAdd until FinishAdd (or the destructor) has joined and deleted
  // it. All four operations run on the GUI thread. An add writes the archive
  // in one transaction (see nkestorage_addthread.h): it is stored whole, or
  // not at all, whenever it ends.
  NKEStorage();
  // Stops and joins a held add, then deletes it.
  virtual ~NKEStorage();
  NKEStorage(const NKEStorage&) = delete;
  NKEStorage& operator=(const NKEStorage&) = delete;

  // Starts the import thread for the medium directory (the one holding the
  // identity file). An add still held is stopped, joined and discarded
  // first. NKE_OK; NKE_OUT_OF_MEMORY when the thread cannot be started (the
  // add then counts as failed: FinishAdd returns that code with a message).
  // `hook` is for tests (see NKEAddFileHook).
  [[nodiscard]] int StartAdd(const wxString& mediumDir,
                             const std::function<void(int index, int total)>& hook = nullptr);
  // True from StartAdd until the thread has ended; false without an add.
  [[nodiscard]] bool IsAddRunning() const;
  // Asks the held thread to stop before its next daily-report file.
  void AbortAdd();
  // Joins the held thread (asking it to stop first when it still runs),
  // replaces the content of `messages` (when not null) with its messages,
  // deletes it and returns its result: 0, or the code that ended the add
  // (kStopped, 1011, for a stopped add). NKE_NO_ADD without a held add,
  // `messages` then untouched.
  [[nodiscard]] int FinishAdd(wxArrayString* messages);
  // Where the held add is (all zero without one).
  [[nodiscard]] NKEAddProgress GetAddProgress() const;
  // Waits up to `milliseconds` for the held add to end. True when it has
  // ended or there is none.
  [[nodiscard]] bool WaitForAdd(int milliseconds);

  // The main window polls a running add once a second.
  static constexpr int kAddPollIntervalMs = 1000;
  // A whole add as the main window drives it: StartAdd, then polls every
  // `pollIntervalMs` (earlier when the add ends) handing the progress to
  // `monitor` and asking it whether to stop (AbortAdd once it says so), then
  // FinishAdd. The outcome goes to monitor.Finished and is returned. A
  // thread that cannot be started is an add that ended with its code and
  // message. `hook` as for StartAdd.
  NKEAddOutcome RunAdd(const wxString& mediumDir, NKEAddMonitor& monitor,
                       int pollIntervalMs = kAddPollIntervalMs,
                       const std::function<void(int index, int total)>& hook = nullptr);

  // Inserts a volume into the registry. NKE_OK; NKE_DB_ERROR (open, not
  // logged) or the code of CreateMainTables; NKE_STATEMENT_ERROR (logged
  // "GLOBAL: Blad kwerendy INSERT:  "); NKE_OUT_OF_MEMORY.
  // (The add registers its volumes and sets their state in its own
  // transaction; these two stand alone.)
  [[nodiscard]] static int AddVolumeToIndex(const NKEStorageVolDesc& volume);
  // Sets `iscached` of the volume's row. NKE_OK (also when no row matched,
  // and without updating when the registry was just created); NKE_DB_ERROR
  // (open, not logged) or the code of CreateMainTables; NKE_STATEMENT_ERROR
  // (logged "GLOBAL: Blad kwerendy UPDATE:  "); NKE_OUT_OF_MEMORY.
  [[nodiscard]] static int UpdateVolumeCacheStatus(const wxString& uniqnum, int volumeid, int state);

  // The path of a document's daily-report file: the volume's stored medium
  // directory joined with the stored `filename` ("<directory>\<file>.day";
  // '\\' and '/' both separate). Each piece is looked up without regard to
  // letter case. Empty when `volumePath` is empty, or `filename` has no
  // piece or a "." or ".." piece.
  [[nodiscard]] static wxString DocumentFilePath(const wxString& volumePath, const wxString& filename);

 private:
  NKEStorageAddThread* addThread_ = nullptr;
};
