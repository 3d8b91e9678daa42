// Cache building: the one write of an add (the registration of its volumes,
// the import of the medium's daily-report files into the register's three
// cache databases and the volume's import state), and the path of a stored
// document's file.
//
// One connection holds .sq1 as its main database with .sq2, .sq3 and the
// registry attached, so the whole add is one transaction over the four
// files: SQLite commits them together or not at all (its super-journal
// makes the commit atomic across files; a journal left by a killed add is
// played back when the database is next opened). The three INSERT
// statements are prepared once per import. A statement keeps
// its values from row to row (running it resets it, clearing no value), so
// each value is bound when it changes: the volume once, the file name per
// file, a document's values per document, a sale line's per line. Rows of
// one document:
//   .sq1 (every document): volumeid, doctype, docnumber, data, filename,
//        offset, length, cancelled
//   .sq2 (each 'A' record of a receipt or invoice): volumeid, towar, stawka,
//        data, parnumber (the last 'H' number, else 0), parline, filename,
//        isfv, cancelled
//   .sq3 (reports: daily report 0, VAT-rate change 1, RAM reset 2, currency
//        change 3): volumeid, doctype, subdoctype, docnumber, data, filename,
//        offset, length, recdata (documentSummary), rectxt
// `filename` is "<directory holding the file>\<file name>", relative to the
// volume's stored medium directory; NKEStorage::DocumentFilePath joins them
// again.
#include "cp1250.h"
#include "daterecord.h"
#include "filedecoder.h"
#include "nkebusywait.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"
#include "reportutils.h"
#include "utf8text.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The log texts of failed statements: the log keeps SQLite's own message
// after them, the add's messages say in Polish what it means.
const char* const kUpdateText = "GLOBAL: Blad kwerendy UPDATE:  ";
const char* const kLogFunction = "NKEStorageAddThread::BuildCache";
// The schema under which an add's connection attaches the registry.
const char* const kRegistrySchema = "registry";
const char* const kInsertText = "GLOBAL: Blad kwerendy INSERT:  ";

// The report subtype of a document, -1 when it is no report.
int ReportSubtype(const decodedDocument& doc) {
  if (doc.type == 3) return 0;
  if (doc.type != 0) return -1;
  if (doc.HasLineType(kRecRates)) return 1;
  if (doc.HasLineType(kRecContinued)) return 2;
  wxArrayString lines;
  doc.GetTextLines(lines);
  for (const wxString& line : lines) {
    if (line.Contains("AKTUALNA WALUTA EWIDENCYJNA")) return 3;
  }
  return -1;
}

// The summary text of a report: its last record of the kind that carries
// the summary of its subtype; empty for a currency change or without one.
wxString ReportSummary(const decodedDocument& doc, int subtype) {
  uint8_t wanted = 0;
  if (subtype == 0) wanted = kRecSummary;
  if (subtype == 1) wanted = kRecRates;
  if (subtype == 2) wanted = kRecContinued;
  for (auto it = doc.lines.rbegin(); wanted != 0 && it != doc.lines.rend(); ++it) {
    if (it->type == wanted) return it->ToSummary();
  }
  return wxString();
}

// Decodes a whole daily-report file into `decoder`, as one decoder keeping
// the text lines would, but keeps them only where they are read: in the
// documents that may be reports (types 0 and 3; their text decides the
// subtype and is stored). The file is decoded once without text lines and
// each such document again, alone, from the same bytes; should one of them
// not come out as the same document, the whole file is decoded again with
// text lines. Result as documentFileDecoder::DecodeFile.
int DecodeDayFile(const std::string& nativePath, int deviceCode, documentFileDecoder& decoder) {
  std::vector<uint8_t> bytes;
  {
    nkemedium::MediumFile file(nativePath);
    if (!file.IsOpen() || !file.ReadRest([&bytes](const unsigned char* data, size_t length) {
          bytes.insert(bytes.end(), data, data + length);
        }))
      return kDecodeCannotOpen;
  }
  decoder.keepTextLines = false;
  const int rc = decoder.DecodeBuffer(bytes.data(), bytes.size(), -1, -1, deviceCode, 0);
  if (rc != kDecodeOk) return rc;
  for (decodedDocument& doc : decoder.documents) {
    if (doc.type != 0 && doc.type != 3) continue;
    documentFileDecoder alone;
    alone.keepTextLines = true;
    if (alone.DecodeBuffer(bytes.data(), bytes.size(), doc.start, doc.length, deviceCode, 0) == kDecodeOk &&
        !alone.documents.empty() && alone.documents[0].start == doc.start &&
        alone.documents[0].length == doc.length && alone.documents[0].type == doc.type &&
        alone.documents[0].number == doc.number) {
      doc.lines = std::move(alone.documents[0].lines);
      continue;
    }
    decoder.documents.clear();
    decoder.keepTextLines = true;
    return decoder.DecodeBuffer(bytes.data(), bytes.size(), -1, -1, deviceCode, 0);
  }
  return kDecodeOk;
}

// The stored names of item labels (upper-cased, trimmed, UTF-8), kept for
// the labels met before: a register sells the same goods again and again.
// Bounded: the table starts afresh when it has grown large.
class StoredNames {
 public:
  const char* Stored(const wxString& label) {
    const std::wstring key = label.ToStdWstring();
    const auto found = names_.find(key);
    if (found != names_.end()) return found->second.c_str();
    if (names_.size() >= kMaxNames) names_.clear();
    wxString towar = PolishUpper(label);
    towar.Trim(true).Trim(false);
    return names_.emplace(key, towar.utf8_string()).first->second.c_str();
  }

 private:
  static constexpr size_t kMaxNames = 20000;
  std::unordered_map<std::wstring, std::string> names_;
};

}  // namespace

// The one write of an add: one connection holding the register's .sq1 as
// its main database with .sq2, .sq3 and the registry attached, one
// immediate transaction over the four, their prepared inserts, and what the
// files have given so far. Every value reaches SQLite as a bound parameter.
class NKEAddTransaction {
 public:
  // `range`: the volume's report numbers; when fixed, a numbered
  // daily-report file outside them belongs to another volume.
  NKEAddTransaction(const wxString& uniqnum, int volumeid, int deviceCode,
                    NKEStorageAddThread::NumberRange range, std::function<void(const wxString&)> message)
      : uniqnum_(uniqnum),
        volumeid_(volumeid),
        deviceCode_(deviceCode),
        range_(range),
        message_(std::move(message)) {}
  // Undoes everything that was not committed.
  ~NKEAddTransaction() {
    if (!finished_) (void)Abandon(NKE_OK);
  }
  NKEAddTransaction(const NKEAddTransaction&) = delete;
  NKEAddTransaction& operator=(const NKEAddTransaction&) = delete;

  // Makes the files that are not there (empty, with the mode the umask
  // gives any new file), opens them on one connection, begins the
  // transaction and makes the tables that are missing or upgrades the
  // registry's. NKE_OK, or the code of the failure with a message, all
  // undone (Abandon).
  [[nodiscard]] int Open();
  wxSQLite3Database& Db() { return db_; }
  // The point the rows of the import start from (DropRows goes back to
  // it): prepares the inserts and reads which daily-report files the
  // register's volumes hold. NKE_OK or the code of the failure with a
  // message.
  [[nodiscard]] int BeginRows(int listed);
  // Verifies, decodes and writes one daily-report file; a file that fails
  // is counted as rejected and reported; a file whose rows this volume
  // holds already is passed over, a copy of a file already imported and a
  // file of another volume are skipped and reported. After a failed row the
  // files are still verified and decoded, but nothing more is written.
  void ImportFile(const std::string& native);
  // The code of a row that could not be written, NKE_OK when none failed.
  int RowFailure() const { return result_; }
  int Rejected() const { return rejected_; }
  // The files whose rows this add wrote.
  int Imported() const { return importedFiles_; }
  int Listed() const { return listed_; }
  // How many rejected files Refused names; the rest are only counted.
  static constexpr int kNamedRefusals = 10;
  // Drops every row written since BeginRows (a stopped import).
  [[nodiscard]] int DropRows();
  // Sets the volume's import state in the registry, and, when `mediumPath`
  // is not empty, its medium directory (the copy whose files the archive now
  // reads the documents from). NKE_OK, or the code of the failure (logged).
  [[nodiscard]] int SetCacheState(int state, const wxString& mediumPath);
  // Commits the four files together: NKE_OK, or the code of the failure
  // (logged), all undone (Abandon).
  [[nodiscard]] int Commit();
  // Rolls the four files back together, closes them, removes the files
  // Open made (unless another writer may be using them: `result` is
  // NKE_ARCHIVE_BUSY) and a super-journal that no journal needs any more,
  // and returns `result`.
  [[nodiscard]] int Abandon(int result);

 private:
  // The files of the transaction: .sq1 (main), .sq2, .sq3, the registry.
  static constexpr int kFiles = 4;
  [[nodiscard]] int MakeMissingFiles();
  [[nodiscard]] int OpenFiles();
  [[nodiscard]] int MakeTables();
  // Counts a rejected file; its message `text` is given for the first
  // kNamedRefusals only (a medium of thousands of bad files would make a
  // message of thousands of lines): the count's message at the end of the
  // add tells how many more there were.
  void Refused(const wxString& text);
  [[nodiscard]] bool SignatureVerifies(const std::string& native, const wxString& path);
  // The stored name of a daily-report file ("<directory>\<file name>").
  static wxString StoredName(const std::string& native);
  // True when this volume holds rows of the file already (an earlier add of
  // the volume that left other files out): it is passed over without a
  // message, and counts as imported for the copies of it.
  [[nodiscard]] bool StoredBefore(const std::string& native);
  // True when the file is a copy of one imported before under the number
  // of its name: it is skipped with a message.
  [[nodiscard]] bool ReportImportedBefore(const std::string& native);
  // True when the daily report of the file's number belongs to another
  // volume: the archive holds it under another volume of the register, or
  // it lies outside the volume's fixed range. It is skipped with a message.
  [[nodiscard]] bool ReportOfAnotherVolume(const std::string& native);
  // Reads which files the register's volumes hold: the numbers of those of
  // the other volumes into heldElsewhere_, the stored names of this
  // volume's into storedHere_.
  void ReadStoredFiles();
  [[nodiscard]] bool Decodes(const std::string& native, documentFileDecoder& decoder);
  // The rows of every document of the file: NKE_OK, or the code of a row
  // that cannot be written (NKE_STATEMENT_ERROR, or its cause's) with a
  // message.
  [[nodiscard]] int WriteRows(const std::string& native, const documentFileDecoder& decoder);
  void WriteDocumentRow(const decodedDocument& doc, const char* data);
  void WriteSaleLineRows(const decodedDocument& doc, const char* data);
  void WriteReportRow(const decodedDocument& doc, const char* data);
  void Close();
  wxString Path(int file) const;
  // "Nie można utworzyć plików bazy danych" with `code` and its reason (for
  // a busy archive, NKEStorage::ArchiveInUseText).
  int CannotMakeFiles(int code);
  // The file name of `native` is no text (`path`, its TextPath, is empty):
  // the file is refused as such. True when it was.
  [[nodiscard]] bool NameIsNoText(const std::string& native, const wxString& path);

  const wxString uniqnum_;
  const int volumeid_;
  const int deviceCode_;
  const NKEStorageAddThread::NumberRange range_;
  const std::function<void(const wxString&)> message_;
  wxSQLite3Database db_;
  wxSQLite3Statement documents_;
  wxSQLite3Statement items_;
  wxSQLite3Statement reports_;
  bool created_[kFiles] = {false, false, false, false};
  bool finished_ = false;
  int result_ = NKE_OK;  // the code of a row that failed
  int rejected_ = 0;
  int listed_ = 0;
  int importedFiles_ = 0;
  // Daily-report file number -> the other volume whose rows come from a
  // file of that number.
  std::map<uint32_t, int> heldElsewhere_;
  // The stored names (upper-cased ASCII, UTF-8) of the files this volume
  // holds rows of.
  std::set<std::string> storedHere_;
  // The files imported so far under each report number that a file's name
  // gives by its leading digits (native path, shown path).
  std::map<uint32_t, std::vector<std::string>> imported_;
  StoredNames names_;
  std::string utf8_;  // a text being bound, kept for its capacity
  // The register directory's entries, listed once for the signature files
  // of all daily-report files.
  nkemedium::DirListing listing_;
  // Which of the four files were known sound before the write; their
  // states after its commit are kept as sound.
  nkedb::WriteWitness witness_;
};

namespace {

const char* const kRowsSavepoint = "rows";

// The statement `create` ("CREATE TABLE <name> (...)") for the table in the
// attached database `schema`.
wxString CreateIn(const char* schema, const char* create) {
  const wxString statement = create;
  const wxString prefix = "CREATE TABLE ";
  return prefix + schema + "." + statement.Mid(prefix.length());
}

// ": <reason>" of a failure code that has one, else nothing.
wxString Reason(int code) {
  const wxString reason = NKEStorage::FailureReason(code);
  return reason.empty() ? wxString() : ": " + reason;
}

// The add's message of an archive another program holds (NKE_ARCHIVE_BUSY):
// the file held when the wait found it, and the code, as every message of
// a failed add ends.
wxString BusyText() {
  return NKEStorage::ArchiveInUseText(nkedb::LastHeldFile()) +
         wxString::Format(" Kod: %d", static_cast<int>(NKE_ARCHIVE_BUSY));
}

// `failed` ("Nie można utworzyć plików bazy danych"), its reason where the
// code has one, then the code, which ends the message as it ends every
// message of a failed add (the window gives it once). A busy archive:
// NKEStorage::ArchiveInUseText.
wxString CannotMakeOrOpenText(const wxString& failed, int code) {
  if (code == NKE_ARCHIVE_BUSY) return BusyText();
  return failed + Reason(code) + wxString::Format(". Kod: %d", code);
}

// "Nie można otworzyć plików bazy danych" as above; the log keeps SQLite's
// message.
wxString CannotOpenText(int code, const wxSQLite3Exception& e) {
  nkedb::LogWarning(kLogFunction, "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: " + e.GetMessage());
  return CannotMakeOrOpenText(wxString::FromUTF8("Nie można otworzyć plików bazy danych"), code);
}

// The storage's code of a system error met making a database file.
int SystemErrorCode(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return NKE_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
      return NKE_ARCHIVE_READ_ONLY;
    default:
      return NKE_DB_ERROR;
  }
}

}  // namespace

wxString NKEAddTransaction::Path(int file) const {
  static const char* const kExtensions[] = {".sq1", ".sq2", ".sq3"};
  return file < 3 ? NKEStorage::CacheFilePath(uniqnum_, kExtensions[file]) : NKEStorage::RegistryPath();
}

int NKEAddTransaction::CannotMakeFiles(int code) {
  message_(CannotMakeOrOpenText(wxString::FromUTF8("Nie można utworzyć plików bazy danych"), code));
  return Abandon(code);
}

int NKEAddTransaction::Open() {
  wxArrayString files;
  for (int file = 0; file < kFiles; ++file) files.Add(Path(file));
  witness_.Before(files);
  int rc = MakeMissingFiles();
  if (rc != NKE_OK) return rc;
  if (created_[kFiles - 1]) {
    // A new registry gets its empty table at once, as the first look-up of
    // any program gives it: a registry without the table reads as a lost
    // one while registers hold data. (An existing one gets a missing table
    // or columns in the transaction.)
    wxSQLite3Database registry;
    rc = nkedb::OpenRegistryForAdd(registry);
    if (rc != NKE_OK && rc != NKE_REGISTRY_CREATED) return CannotMakeFiles(rc);
  }
  rc = OpenFiles();
  if (rc != NKE_OK) return rc;
  try {
    // Immediate: no other connection can write any of the four between
    // this add's look-ups and its writes.
    nkefault::DatabaseOperation();
    db_.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
  } catch (const wxSQLite3Exception& e) {
    const int code = nkedb::FailureCode(e, NKE_DB_ERROR);
    message_(CannotOpenText(code, e));
    return Abandon(code);
  }
  return MakeTables();
}

int NKEAddTransaction::MakeMissingFiles() {
  // SQLite would make a new database file with a mode of its own (0644
  // less the umask); made here first, the file has the mode the umask gives
  // any new file, and SQLite's journals take the database's.
  for (int file = 0; file < kFiles; ++file) {
    const std::string native = nkemedium::NativePath(Path(file));
    if (native.empty()) return CannotMakeFiles(NKE_DB_ERROR);
    int fd;
    do {
      fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      ::close(fd);
      created_[file] = true;
    } else if (errno != EEXIST) {
      return CannotMakeFiles(SystemErrorCode(errno));
    }
  }
  return NKE_OK;
}

int NKEAddTransaction::OpenFiles() {
  try {
    nkefault::DatabaseOperation();
    nkedb::OpenCache(db_, uniqnum_, ".sq1");
    const struct {
      int file;
      const char* schema;
    } attached[] = {{1, nkedb::kItemsSchema}, {2, nkedb::kReportsSchema}, {3, kRegistrySchema}};
    for (const auto& a : attached) {
      nkefault::DatabaseOperation();
      wxSQLite3Statement st = db_.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + a.schema + ";");
      st.Bind(1, Path(a.file));
      st.ExecuteUpdate();
    }
  } catch (const wxSQLite3Exception& e) {
    return CannotMakeFiles(nkedb::FailureCode(e, NKE_DB_ERROR));
  }
  return NKE_OK;
}

int NKEAddTransaction::MakeTables() {
  static const char* const kFunction = "NKEStorage::CreateCacheFiles";
  const struct {
    const char* schema;
    const char* create;
  } caches[] = {{"main", nkedb::kCreateDocuments},
                {nkedb::kItemsSchema, nkedb::kCreateItems},
                {nkedb::kReportsSchema, nkedb::kCreateReports}};
  for (const auto& c : caches) {
    try {
      nkefault::DatabaseOperation();
      if (!db_.TableExists("cache", c.schema)) db_.ExecuteUpdate(CreateIn(c.schema, c.create));
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, "Blad tworzenia tabeli cache:  " + e.GetMessage());
      return CannotMakeFiles(nkedb::FailureCode(e, NKE_DB_ERROR));
    }
  }
  // The registry: the add has made sure it is not a lost one (a registry
  // without its table while registers hold data), so a missing table is
  // made; older registries get the columns they lack.
  static const char* const kRegistryFunction = "NKEStorage::CreateMainTables";
  const wxString registry = kRegistrySchema;
  try {
    nkefault::DatabaseOperation();
    if (!db_.TableExists("volumes", registry)) {
      db_.ExecuteUpdate(CreateIn(kRegistrySchema, nkedb::kCreateVolumes));
      return NKE_OK;
    }
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kRegistryFunction, "GLOBAL: Blad tworzenia tabeli volumes:  " + e.GetMessage());
    return CannotMakeFiles(nkedb::FailureCode(e, NKE_DB_ERROR));
  }
  for (const char* column : {"flags INTEGER", "path TEXT"}) {
    const wxString name = wxString(column).BeforeFirst(' ');
    try {
      db_.ExecuteQuery("SELECT " + name + " FROM " + registry + ".volumes LIMIT 1;");
    } catch (const wxSQLite3Exception&) {
      try {
        nkefault::DatabaseOperation();
        db_.ExecuteUpdate("ALTER TABLE " + registry + ".volumes ADD COLUMN " + column + ";");
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kRegistryFunction,
                          "GLOBAL: Blad tworzenia tabeli volumes (update):  " + e.GetMessage());
        return CannotMakeFiles(nkedb::FailureCode(e, NKE_DB_ERROR));
      }
    }
  }
  return NKE_OK;
}

int NKEAddTransaction::BeginRows(int listed) {
  listed_ = listed;
  try {
    nkefault::DatabaseOperation();
    db_.Savepoint(kRowsSavepoint);
    nkefault::DatabaseOperation();
    documents_ = db_.PrepareStatement(
        "INSERT INTO main.cache (volumeid,doctype,docnumber,data,filename,offset,length,cancelled) "
        "VALUES (?,?,?,?,?,?,?,?);");
    nkefault::DatabaseOperation();
    items_ = db_.PrepareStatement(wxString("INSERT INTO ") + nkedb::kItemsSchema +
                                  ".cache (volumeid,towar,stawka,data,parnumber,parline,filename,isfv,"
                                  "cancelled) VALUES (?,?,?,?,?,?,?,?,?);");
    nkefault::DatabaseOperation();
    reports_ = db_.PrepareStatement(wxString("INSERT INTO ") + nkedb::kReportsSchema +
                                    ".cache (volumeid,doctype,subdoctype,docnumber,data,filename,offset,"
                                    "length,recdata,rectxt) VALUES (?,?,?,?,?,?,?,?,?,?);");
    documents_.Bind(1, volumeid_);
    items_.Bind(1, volumeid_);
    reports_.Bind(1, volumeid_);
    ReadStoredFiles();
  } catch (const wxSQLite3Exception& e) {
    const int code = nkedb::FailureCode(e, NKE_DB_ERROR);
    const wxString text = CannotOpenText(code, e);
    // A busy archive: the add's failure says so, once.
    if (code != NKE_ARCHIVE_BUSY) message_(text);
    return code;
  }
  return NKE_OK;
}

void NKEAddTransaction::ReadStoredFiles() {
  // One row per file: `filename` is "<directory>\<file name>", and the
  // name's leading digits give the number its signature carries.
  nkefault::DatabaseOperation();
  wxSQLite3ResultSet rs = db_.ExecuteQuery("SELECT DISTINCT volumeid,filename FROM main.cache;");
  while (rs.NextRow()) {
    const int volume = rs.GetInt(0, 0);
    const wxString stored = rs.GetString(1, wxString());
    // A damaged row's bytes may convert to characters that have no UTF-8
    // form (the toolkit would assert on them below).
    constexpr int kCorrupt = 11;  // SQLite's code of a damaged database
    if (!IsScalarText(stored))
      nkedb::ThrowDatabaseError(kCorrupt, "damaged row: column filename holds a text that is not UTF-8");
    if (volume == volumeid_) {
      storedHere_.insert(nkemedium::UpperAscii(stored.utf8_string()));
      continue;
    }
    const size_t cut = stored.find_last_of("\\/");
    const std::string name = (cut == wxString::npos ? stored : stored.substr(cut + 1)).utf8_string();
    bool numbered = false;
    const uint32_t number = nkemedium::DayFileNumber(name, &numbered);
    if (numbered) heldElsewhere_.emplace(number, volume);
  }
}

wxString NKEAddTransaction::StoredName(const std::string& native) {
  const fs::path file(native);
  const fs::path parent = file.parent_path().filename();
  return parent.empty() ? nkemedium::TextPath(file.filename())
                        : nkemedium::TextPath(parent) + "\\" + nkemedium::TextPath(file.filename());
}

void NKEAddTransaction::ImportFile(const std::string& native) {
  const wxString path = nkemedium::TextPath(native);
  if (NameIsNoText(native, path)) return;
  if (StoredBefore(native)) return;
  if (!SignatureVerifies(native, path)) return;
  if (ReportOfAnotherVolume(native)) return;
  if (ReportImportedBefore(native)) return;
  documentFileDecoder decoder;
  if (!Decodes(native, decoder)) return;
  bool numbered = false;
  const uint32_t number = nkemedium::DayFileNumber(fs::path(native).filename().native(), &numbered);
  if (numbered) imported_[number].push_back(native);
  if (result_ != NKE_OK) return;  // a failed row: the rest is only checked
  result_ = WriteRows(native, decoder);
  if (result_ == NKE_OK) ++importedFiles_;
}

bool NKEAddTransaction::NameIsNoText(const std::string& native, const wxString& path) {
  // Its name could not be stored, nor the file be found again by it.
  if (!path.empty()) return false;
  // One literal per message, so that grepping the message finds this line.
  // clang-format off
  Refused(wxString::FromUTF8("Pominięto plik ") + nkemedium::ShownPath(native) + wxString::FromUTF8(": jego nazwa nie jest poprawnym tekstem (UTF-8), więc nie może zostać zapisana w archiwum. Zmień nazwę pliku i dodaj nośnik ponownie."));
  // clang-format on
  return true;
}

bool NKEAddTransaction::StoredBefore(const std::string& native) {
  if (storedHere_.empty()) return false;
  if (storedHere_.count(nkemedium::UpperAscii(StoredName(native).utf8_string())) == 0) return false;
  bool numbered = false;
  const uint32_t number = nkemedium::DayFileNumber(fs::path(native).filename().native(), &numbered);
  if (numbered) imported_[number].push_back(native);
  return true;
}

bool NKEAddTransaction::ReportOfAnotherVolume(const std::string& native) {
  // The digest of a daily-report file covers its bytes, the unique number
  // and its own number, not the volume: the signed files of an earlier
  // medium copied onto this one verify as well.
  bool numbered = false;
  const uint32_t number = nkemedium::DayFileNumber(fs::path(native).filename().native(), &numbered);
  if (!numbered) return false;
  const auto held = heldElsewhere_.find(number);
  if (held != heldElsewhere_.end()) {
    message_(
        wxString::FromUTF8("Pominięto plik ") + nkemedium::ShownPath(native) +
        wxString::Format(wxString::FromUTF8(": raport dobowy nr %u jest już w archiwum z nośnika nr %d."),
                         number, held->second));
    return true;
  }
  const long long n = number;
  if (range_.fixed && (n < range_.first || n > range_.last)) {
    message_(wxString::FromUTF8("Pominięto plik ") + nkemedium::ShownPath(native) +
             wxString::Format(wxString::FromUTF8(": raport dobowy nr %u nie należy do nośnika nr %d "
                                                 "(raporty dobowe od %d do %d)."),
                              number, volumeid_, range_.first, range_.last));
    return true;
  }
  return false;
}

void NKEAddTransaction::Refused(const wxString& text) {
  if (++rejected_ <= kNamedRefusals) message_(text);
}

bool NKEAddTransaction::SignatureVerifies(const std::string& native, const wxString& path) {
  const int signature = nkemedium::CheckFileSignature(path, uniqnum_, volumeid_, listing_);
  if (signature == NKE_OK) return true;
  Refused(wxString::FromUTF8("Błąd podpisu pliku ") + nkemedium::ShownPath(native) +
          wxString::Format(". Kod: %d", signature));
  return false;
}

bool NKEAddTransaction::ReportImportedBefore(const std::string& native) {
  // A copy of a file already imported verifies like it when the copy's name
  // gives the same number (the digest covers the bytes and that number);
  // importing it would store every document twice. Any other file is
  // imported, also one of a number met before or one without a number.
  bool numbered = false;
  const uint32_t number = nkemedium::DayFileNumber(fs::path(native).filename().native(), &numbered);
  if (!numbered) return false;
  const auto earlier = imported_.find(number);
  if (earlier == imported_.end()) return false;
  for (const auto& file : earlier->second) {
    if (!nkemedium::SameContent(native, file)) continue;
    message_(
        wxString::FromUTF8("Pominięto plik ") + nkemedium::ShownPath(native) +
        wxString::Format(wxString::FromUTF8(": raport dobowy nr %u został już odczytany z pliku "), number) +
        nkemedium::ShownPath(file) + ".");
    return true;
  }
  return false;
}

bool NKEAddTransaction::Decodes(const std::string& native, documentFileDecoder& decoder) {
  const int decoded = DecodeDayFile(native, deviceCode_, decoder);
  if (decoded == kDecodeOk) return true;
  if (decoded >= 2000 && decoded <= 2200)
    Refused(wxString::FromUTF8("Błąd pobierania danych. Plik ") +
            nkemedium::ShownPath(fs::path(native).filename()) +
            wxString::Format(", Kod: %d, Detale: %d", 1007, decoded - 2000));
  else
    Refused(wxString::FromUTF8("Błąd odczytu pliku ") + nkemedium::ShownPath(native) +
            wxString::Format(". Kod: %d", decoded));
  return false;
}

int NKEAddTransaction::WriteRows(const std::string& native, const documentFileDecoder& decoder) {
  // "<directory holding the file>\<file name>", converted to UTF-8 once for
  // all its rows.
  const wxString filename = StoredName(native);
  const wxScopedCharBuffer filenameUtf8 = filename.utf8_str();
  const char* failureText = kUpdateText;
  try {
    documents_.Bind(5, filenameUtf8.data());
    items_.Bind(7, filenameUtf8.data());
    reports_.Bind(6, filenameUtf8.data());
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kLogFunction, failureText + e.GetMessage());
    return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
  }
  for (const decodedDocument& doc : decoder.documents) {
    // The device's own clock by calendar arithmetic: the text the device
    // printed, also in the hour a local daylight-saving change skips.
    char data[80];
    DateRecord(doc.time).DateTimeText(data);
    failureText = kUpdateText;
    try {
      WriteDocumentRow(doc, data);
      failureText = kInsertText;
      WriteSaleLineRows(doc, data);
      failureText = kUpdateText;
      WriteReportRow(doc, data);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kLogFunction, failureText + e.GetMessage());
      return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
    }
  }
  return NKE_OK;
}

void NKEAddTransaction::WriteDocumentRow(const decodedDocument& doc, const char* data) {
  wxSQLite3Statement& d = documents_;
  d.Bind(2, doc.type);
  d.Bind(3, doc.number);
  d.Bind(4, data);
  d.Bind(6, wxLongLong(doc.start));
  d.Bind(7, wxLongLong(doc.length));
  d.Bind(8, doc.cancelled);
  nkefault::DatabaseOperation();
  d.ExecuteUpdate();
}

void NKEAddTransaction::WriteSaleLineRows(const decodedDocument& doc, const char* data) {
  if (doc.type != 1 && doc.type != 2) return;  // receipts and invoices only
  int receiptNumber = 0;
  for (const documentLine& line : doc.lines) {
    if (line.type == kRecReceiptNumber) receiptNumber = line.number;
  }
  wxSQLite3Statement& s = items_;
  bool documentBound = false;
  for (const documentLine& line : doc.lines) {
    if (line.type != kRecItem) continue;
    if (!documentBound) {
      s.Bind(4, data);
      s.Bind(5, receiptNumber);
      s.Bind(8, doc.type == 2 ? 1 : 0);
      s.Bind(9, doc.cancelled);
      documentBound = true;
    }
    s.Bind(2, names_.Stored(line.label));
    s.Bind(3, static_cast<int>(static_cast<uint8_t>(line.vatIndex)));
    // As Bind(int, const wxString&) binds it, converted in a kept buffer.
    if (ToUtf8(line.text, utf8_))
      s.Bind(6, utf8_.c_str());
    else
      s.Bind(6, line.text);
    nkefault::DatabaseOperation();
    s.ExecuteUpdate();
  }
}

void NKEAddTransaction::WriteReportRow(const decodedDocument& doc, const char* data) {
  const int subtype = ReportSubtype(doc);
  if (subtype < 0) return;
  wxArrayString lines;
  doc.GetTextLines(lines);
  wxSQLite3Statement& r = reports_;
  r.Bind(2, doc.type);
  r.Bind(3, subtype);
  r.Bind(4, doc.number);
  r.Bind(5, data);
  r.Bind(7, wxLongLong(doc.start));
  r.Bind(8, wxLongLong(doc.length));
  r.Bind(9, ReportSummary(doc, subtype));
  r.Bind(10, JoinLines(lines));
  nkefault::DatabaseOperation();
  r.ExecuteUpdate();
}

int NKEAddTransaction::DropRows() {
  try {
    nkefault::DatabaseOperation();
    db_.Rollback(kRowsSavepoint);
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kLogFunction, kUpdateText + e.GetMessage());
    return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
  }
  return NKE_OK;
}

int NKEAddTransaction::SetCacheState(int state, const wxString& mediumPath) {
  try {
    nkefault::DatabaseOperation();
    wxSQLite3Statement st =
        db_.PrepareStatement(wxString("UPDATE ") + kRegistrySchema + ".volumes SET iscached=?" +
                             (mediumPath.empty() ? "" : ",path=?") + " WHERE uniqnum=? AND volumeid=?;");
    int column = 1;
    st.Bind(column++, state);
    if (!mediumPath.empty()) st.Bind(column++, mediumPath);
    st.Bind(column++, uniqnum_);
    st.Bind(column, volumeid_);
    st.ExecuteUpdate();
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning("NKEStorage::UpdateVolumeCacheStatus", kUpdateText + e.GetMessage());
    return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
  }
  return NKE_OK;
}

int NKEAddTransaction::Commit() {
  try {
    nkefault::DatabaseOperation();
    db_.Commit();
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(kLogFunction, kUpdateText + e.GetMessage());
    return Abandon(nkedb::FailureCode(e, NKE_STATEMENT_ERROR));
  }
  finished_ = true;
  Close();
  witness_.Committed();
  return NKE_OK;
}

int NKEAddTransaction::Abandon(int result) {
  finished_ = true;
  try {
    if (db_.IsOpen() && !db_.GetAutoCommit()) db_.Rollback();
  } catch (const wxSQLite3Exception&) {
    // Closing the connection below discards the transaction as well.
  }
  Close();
  // Files this add made hold nothing now; one whose rollback failed holds
  // what this add wrote and its journal (removed after the database: a
  // journal without its database is never played back). Another writer
  // (the lock file deleted under a running add) may be using them.
  if (result != NKE_ARCHIVE_BUSY) {
    for (int file = 0; file < kFiles; ++file) {
      if (created_[file]) nkedb::RemoveDatabaseFile(Path(file));
    }
  }
  // A commit that failed may leave a super-journal that no journal names.
  nkedb::RemoveOrphanSuperJournals();
  return result;
}

// Finalizes the statements and closes the connection; a transaction still
// open is discarded. Failures here change nothing that was committed.
void NKEAddTransaction::Close() {
  for (wxSQLite3Statement* st : {&documents_, &items_, &reports_}) {
    try {
      st->Finalize();
    } catch (const wxSQLite3Exception&) {
    }
  }
  try {
    db_.Close();
  } catch (const wxSQLite3Exception&) {
  }
}

namespace {

// The daily-report files below `registerDir` in import order: the register
// directory's own files first, each level in path order, so that of two
// files of the same number (a copy in a subdirectory verifies like its
// original, since the digest covers only the number) the original is the
// one imported.
std::vector<std::string> DayFilesInImportOrder(const wxString& registerDir) {
  const std::string root = nkemedium::NativePath(registerDir);
  std::vector<std::string> files = root.empty() ? std::vector<std::string>() : nkemedium::ListDayFiles(root);
  const auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '/'); };
  std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
    const auto da = depth(a);
    const auto db = depth(b);
    return da != db ? da < db : a < b;
  });
  return files;
}

}  // namespace

int NKEStorage::UpdateVolumeCacheStatus(const wxString& uniqnum, int volumeid, int state) {
  static const char* const kFunction = "NKEStorage::UpdateVolumeCacheStatus";
  try {
    wxSQLite3Database db;
    const int tables = nkedb::OpenRegistryForAdd(db);
    if (tables == NKE_REGISTRY_CREATED) return NKE_OK;
    if (tables != NKE_OK) return tables;
    try {
      nkefault::DatabaseOperation();
      wxSQLite3Statement st =
          db.PrepareStatement("UPDATE volumes SET iscached=? WHERE uniqnum=? AND volumeid=?;");
      st.Bind(1, state);
      st.Bind(2, uniqnum);
      st.Bind(3, volumeid);
      st.ExecuteUpdate();
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, kUpdateText + e.GetMessage());
      return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
    }
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

wxString NKEStorage::DocumentFilePath(const wxString& volumePath, const wxString& filename) {
  // A volume known only from another medium's history has no path: there is
  // nothing to join, and joining to "" would name a file under "/".
  if (volumePath.empty()) return wxString();
  wxString path = volumePath;
  while (path.length() > 1 && (path.Last() == '/' || path.Last() == '\\')) path.RemoveLast();
  wxString piece;
  int pieces = 0;
  const wxString rest = filename + "/";
  for (const wxUniChar c : rest) {
    if (c != '/' && c != '\\') {
      piece += c;
      continue;
    }
    if (piece.empty()) continue;
    if (piece == "." || piece == "..") return wxString();
    const wxString found = FindMediumFile(path, piece);
    path = found.empty() ? path + wxFILE_SEP_PATH + piece : found;
    piece.clear();
    ++pieces;
  }
  return pieces > 0 ? path : wxString();
}

int NKEStorageAddThread::DecodeFirstDayFile(const wxString& registerDir, const wxString& uniqnum,
                                            int deviceCode) {
  nkemedium::DirListing listing;
  for (const std::string& native : DayFilesInImportOrder(registerDir)) {
    const wxString path = nkemedium::TextPath(native);
    if (path.empty() || nkemedium::CheckFileSignature(path, uniqnum, 0, listing) != NKE_OK) continue;
    documentFileDecoder decoder;
    return DecodeDayFile(native, deviceCode, decoder);
  }
  return NKE_OK;
}

int NKEStorageAddThread::BuildCache(NKEAddTransaction& store, const wxString& registerDir) {
  // 1. The databases and their tables: made by NKEAddTransaction::Open.
  // 2. The daily-report files.
  const std::vector<std::string> files = DayFilesInImportOrder(registerDir);
  if (files.empty()) return kNothingToImport;
  // 3. The one transaction is open; the inserts are prepared.
  const int total = static_cast<int>(files.size());
  const int begun = store.BeginRows(total);
  if (begun != NKE_OK) return begun;
  // 4. Each file after the stop check.
  filesTotal_.store(total);
  for (int index = 0; index < total; ++index) {
    if (hook_) hook_(index, total);
    nkefault::DayFilePause([this] { return StopRequested(); });
    if (StopRequested()) return kStopped;
    store.ImportFile(files[index]);
    filesDone_.store(index + 1);
  }
  // 5. The caller commits or rolls back.
  if (store.RowFailure() != NKE_OK) return store.RowFailure();
  return store.Rejected() > 0 ? kSomeFilesRejected : NKE_OK;
}

int NKEStorageAddThread::StoreMedium(const MediumFacts& medium, const NKEStorageVolDesc& current,
                                     const std::vector<NKEStorageVolDesc>& volumes) {
  const NumberRange range{current.isclosed != 0, current.numfrom, current.numto};
  NKEAddTransaction store(medium.uniqnum, medium.currentVolume, medium.flags, range,
                          [this](const wxString& text) { Message(text); });
  // The message of an add that stored nothing for want of the archive: what
  // the failure `code` means, and that the archive is as it was.
  // One literal per message, so that grepping the message finds this line.
  // clang-format off
  const auto notStored = [this](int code) {
    if (code == NKE_ARCHIVE_BUSY) return Fail(BusyText(), code);
    return Fail(wxString::FromUTF8("Dane tego nośnika nie zostały zapisane") + Reason(code) + wxString::Format(wxString::FromUTF8(". Archiwum nie zostało zmienione. Kod: %d"), code), code);
  };
  // clang-format on
  int rc = store.Open();
  if (rc != NKE_OK) return rc;
  rc = RegisterVolumes(store.Db(), volumes);
  if (rc != NKE_OK) return store.Abandon(NKEStorage::FailureReason(rc).empty() ? rc : notStored(rc));
  const int built = BuildCache(store, medium.registerDir);
  // "Nie odczytano poprawnie ..." of files rejected: the messages before it
  // say which.
  const auto rejectedSummary = [&] {
    wxString summary = wxString::Format(wxString::FromUTF8("Nie odczytano poprawnie %d z %d plików."),
                                        store.Rejected(), store.Listed());
    if (store.Rejected() > NKEAddTransaction::kNamedRefusals)
      summary += wxString::Format(wxString::FromUTF8(" Wymieniono pierwsze %d z nich."),
                                  NKEAddTransaction::kNamedRefusals);
    Message(summary);
  };
  int state = 1;
  if (built == kStopped) {
    // The volumes stay registered, the current one partial, without a row
    // of this add.
    rc = store.DropRows();
    if (rc != NKE_OK) return store.Abandon(notStored(rc));
    state = 2;
  } else if (built == kSomeFilesRejected && store.Imported() == 0) {
    // Every file the volume did not hold was refused: an add that stores no
    // document fails, and registers nothing either.
    rejectedSummary();
    // clang-format off
    return store.Abandon(Fail(wxString::Format(wxString::FromUTF8("Nie zapisano żadnego pliku raportu dobowego tego nośnika, więc nośnik nie został dodany. Archiwum nie zostało zmienione. Kod: %d"), static_cast<int>(NKE_NOTHING_STORED)), NKE_NOTHING_STORED));
    // clang-format on
  } else if (built == kSomeFilesRejected) {
    state = 2;
  } else if (built != NKE_OK && built != kNothingToImport) {
    // Nothing is stored: the archive's databases could not be had or
    // written.
    return store.Abandon(notStored(built));
  }
  // The documents this add stored are read from this copy of the medium;
  // so are those of a partial volume it completed, which an earlier copy
  // (one whose files were refused) gave. A stopped add stored none.
  const bool stored = built != kStopped && store.Imported() > 0;
  rc = store.SetCacheState(state, stored ? current.path : wxString());
  if (rc == NKE_ARCHIVE_BUSY) return store.Abandon(notStored(rc));
  if (rc != NKE_OK) {
    // clang-format off
    return store.Abandon(Fail(wxString::FromUTF8("Nie można zapisać stanu nośnika w rejestrze nośników") + Reason(rc) + wxString::Format(wxString::FromUTF8(". Dane tego nośnika nie zostały zapisane. Kod: %d"), rc), rc));
    // clang-format on
  }
  rc = store.Commit();
  if (rc != NKE_OK) return notStored(rc);
  if (built == kStopped) {
    // clang-format off
    return Fail(wxString::FromUTF8("Dodawanie nośnika zostało przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status DANE CZĘŚCIOWE."), kStopped);
    // clang-format on
  }
  if (built == kSomeFilesRejected) {
    // Files of the medium rejected: the rest is stored, and the messages
    // say which were not; the next add of the volume imports them.
    rejectedSummary();
    partial_ = true;
  }
  return NKE_OK;
}
