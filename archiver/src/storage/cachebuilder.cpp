// Cache building: the import of a medium's daily-report files into the
// register's three cache databases, the volume's import state, and the path
// of a stored document's file.
//
// One connection holds .sq1 as its main database with .sq2 and .sq3
// attached (nkedb::OpenCacheSet), so the whole import is one transaction
// over the three files: SQLite commits them together or not at all. The
// three INSERT statements are prepared once per import. A statement keeps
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
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_db.h"
#include "nkestorage_faults.h"
#include "nkestorage_mediumfiles.h"
#include "reportutils.h"
#include "utf8text.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kUpdateText = "GLOBAL: Blad kwerendy UPDATE:  ";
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

// One import of a register's daily-report files: one connection holding
// the three cache databases in one transaction, their prepared inserts, and
// what the files have given so far. Every value reaches SQLite as a bound
// parameter.
class CacheImport {
 public:
  // `range`: the volume's report numbers; when fixed, a numbered
  // daily-report file outside them belongs to another volume.
  CacheImport(const wxString& uniqnum, int volumeid, int deviceCode, NKEStorageAddThread::NumberRange range,
              std::function<void(const wxString&)> message)
      : uniqnum_(uniqnum),
        volumeid_(volumeid),
        deviceCode_(deviceCode),
        range_(range),
        message_(std::move(message)) {}
  ~CacheImport() { Close(); }
  CacheImport(const CacheImport&) = delete;
  CacheImport& operator=(const CacheImport&) = delete;

  // Opens .sq1 with .sq2 and .sq3 attached, begins the transaction,
  // prepares the inserts and reads which daily reports the register's other
  // volumes hold. NKE_OK, or NKE_DB_ERROR (or the code of its cause,
  // nkedb::FailureCode) with a message (the connection is closed again).
  [[nodiscard]] int Open();
  // Verifies, decodes and writes one daily-report file; a file that fails
  // is counted as rejected and reported; a copy of a file already imported,
  // and a file of another volume, are skipped and reported. After a failed
  // row the files are still verified and decoded, but nothing more is
  // written.
  void ImportFile(const std::string& native);
  // Commits the three files together: NKE_OK, kSomeFilesRejected (with the
  // count's message) or NKE_STATEMENT_ERROR (or the code of its cause);
  // after a failed row, rolls back and returns that row's code.
  [[nodiscard]] int Commit(int listed);
  // Rolls the three files back together and returns `result`.
  [[nodiscard]] int RollBack(int result);

 private:
  // Counts a rejected file; its message `text` is given for the first
  // kNamedRefusals only (a medium of thousands of bad files would make a
  // message of thousands of lines): the count's message at the commit
  // tells how many more there were.
  void Refused(const wxString& text);
  static constexpr int kNamedRefusals = 10;
  [[nodiscard]] bool SignatureVerifies(const std::string& native, const wxString& path);
  // True when the file is a copy of one imported before under the number
  // of its name: it is skipped with a message.
  [[nodiscard]] bool ReportImportedBefore(const std::string& native);
  // True when the daily report of the file's number belongs to another
  // volume: the archive holds it under another volume of the register, or
  // it lies outside the volume's fixed range. It is skipped with a message.
  [[nodiscard]] bool ReportOfAnotherVolume(const std::string& native);
  // Reads the numbers of the daily-report files whose documents the
  // register's other volumes hold into heldElsewhere_.
  void ReadNumbersHeldElsewhere();
  [[nodiscard]] bool Decodes(const std::string& native, documentFileDecoder& decoder);
  // The rows of every document of the file: NKE_OK, or the code of a row
  // that cannot be written (NKE_STATEMENT_ERROR, or its cause's) with a
  // message.
  [[nodiscard]] int WriteRows(const std::string& native, const documentFileDecoder& decoder);
  void WriteDocumentRow(const decodedDocument& doc, const char* data);
  void WriteSaleLineRows(const decodedDocument& doc, const char* data);
  void WriteReportRow(const decodedDocument& doc, const char* data);
  void Close();

  const wxString uniqnum_;
  const int volumeid_;
  const int deviceCode_;
  const NKEStorageAddThread::NumberRange range_;
  const std::function<void(const wxString&)> message_;
  wxSQLite3Database db_;
  wxSQLite3Statement documents_;
  wxSQLite3Statement items_;
  wxSQLite3Statement reports_;
  int result_ = NKE_OK;  // the code of a row that failed
  int rejected_ = 0;
  // Daily-report file number -> the other volume whose rows come from a
  // file of that number.
  std::map<uint32_t, int> heldElsewhere_;
  // The files imported so far under each report number that a file's name
  // gives by its leading digits (native path, shown path).
  std::map<uint32_t, std::vector<std::string>> imported_;
  StoredNames names_;
  std::string utf8_;  // a text being bound, kept for its capacity
  // The register directory's entries, listed once for the signature files
  // of all daily-report files.
  nkemedium::DirListing listing_;
};

int CacheImport::Open() {
  try {
    nkefault::DatabaseOperation();
    nkedb::OpenCacheSet(db_, uniqnum_);
    nkefault::DatabaseOperation();
    db_.Begin();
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
    ReadNumbersHeldElsewhere();
  } catch (const wxSQLite3Exception& e) {
    // Closing the connection discards a transaction that was begun.
    Close();
    const int code = nkedb::FailureCode(e, NKE_DB_ERROR);
    message_(wxString::Format(wxString::FromUTF8("Nie można otworzyć plików bazy danych. Kod: %d. "), code) +
             e.GetMessage());
    return code;
  }
  return NKE_OK;
}

void CacheImport::ReadNumbersHeldElsewhere() {
  // One row per file of another volume: `filename` is
  // "<directory>\<file name>", and the name's leading digits give the
  // number its signature carries.
  wxSQLite3Statement st =
      db_.PrepareStatement("SELECT DISTINCT volumeid,filename FROM main.cache WHERE volumeid<>?;");
  st.Bind(1, volumeid_);
  wxSQLite3ResultSet rs = st.ExecuteQuery();
  while (rs.NextRow()) {
    const wxString stored = rs.GetString(1, wxString());
    // A damaged row's bytes may convert to characters that have no UTF-8
    // form (the toolkit would assert on them below).
    constexpr int kCorrupt = 11;  // SQLite's code of a damaged database
    if (!IsScalarText(stored))
      nkedb::ThrowDatabaseError(kCorrupt, "damaged row: column filename holds a text that is not UTF-8");
    const size_t cut = stored.find_last_of("\\/");
    const std::string name = (cut == wxString::npos ? stored : stored.substr(cut + 1)).utf8_string();
    bool numbered = false;
    const uint32_t number = nkemedium::DayFileNumber(name, &numbered);
    if (numbered) heldElsewhere_.emplace(number, rs.GetInt(0, 0));
  }
}

void CacheImport::ImportFile(const std::string& native) {
  const wxString path = nkemedium::TextPath(native);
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
}

bool CacheImport::ReportOfAnotherVolume(const std::string& native) {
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

void CacheImport::Refused(const wxString& text) {
  if (++rejected_ <= kNamedRefusals) message_(text);
}

bool CacheImport::SignatureVerifies(const std::string& native, const wxString& path) {
  const int signature = nkemedium::CheckFileSignature(path, uniqnum_, volumeid_, listing_);
  if (signature == NKE_OK) return true;
  Refused(wxString::FromUTF8("Błąd podpisu pliku ") + nkemedium::ShownPath(native) +
          wxString::Format(". Kod: %d", signature));
  return false;
}

bool CacheImport::ReportImportedBefore(const std::string& native) {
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

bool CacheImport::Decodes(const std::string& native, documentFileDecoder& decoder) {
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

int CacheImport::WriteRows(const std::string& native, const documentFileDecoder& decoder) {
  // "<directory holding the file>\<file name>", converted to UTF-8 once for
  // all its rows.
  const fs::path file(native);
  const fs::path parent = file.parent_path().filename();
  const wxString filename = parent.empty()
                                ? nkemedium::TextPath(file.filename())
                                : nkemedium::TextPath(parent) + "\\" + nkemedium::TextPath(file.filename());
  const wxScopedCharBuffer filenameUtf8 = filename.utf8_str();
  const char* failureText = kUpdateText;
  try {
    documents_.Bind(5, filenameUtf8.data());
    items_.Bind(7, filenameUtf8.data());
    reports_.Bind(6, filenameUtf8.data());
  } catch (const wxSQLite3Exception& e) {
    message_(failureText + e.GetMessage());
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
      message_(failureText + e.GetMessage());
      return nkedb::FailureCode(e, NKE_STATEMENT_ERROR);
    }
  }
  return NKE_OK;
}

void CacheImport::WriteDocumentRow(const decodedDocument& doc, const char* data) {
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

void CacheImport::WriteSaleLineRows(const decodedDocument& doc, const char* data) {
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

void CacheImport::WriteReportRow(const decodedDocument& doc, const char* data) {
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

int CacheImport::Commit(int listed) {
  if (result_ != NKE_OK) return RollBack(result_);
  try {
    nkefault::DatabaseOperation();
    db_.Commit();
  } catch (const wxSQLite3Exception& e) {
    message_(kUpdateText + e.GetMessage());
    return RollBack(nkedb::FailureCode(e, NKE_STATEMENT_ERROR));
  }
  Close();
  if (rejected_ == 0) return NKE_OK;
  wxString summary =
      wxString::Format(wxString::FromUTF8("Nie odczytano poprawnie %d z %d plików."), rejected_, listed);
  if (rejected_ > kNamedRefusals)
    summary += wxString::Format(wxString::FromUTF8(" Wymieniono pierwsze %d z nich."), kNamedRefusals);
  message_(summary);
  return NKEStorageAddThread::kSomeFilesRejected;
}

int CacheImport::RollBack(int result) {
  try {
    if (db_.IsOpen() && !db_.GetAutoCommit()) db_.Rollback();
  } catch (const wxSQLite3Exception&) {
    // Closing the connection below discards the transaction as well.
  }
  Close();
  // A commit that failed may leave a super-journal that no journal names.
  nkedb::RemoveOrphanSuperJournals(uniqnum_);
  return result;
}

// Finalizes the statements and closes the connection; a transaction still
// open is discarded. Failures here change nothing that was committed.
void CacheImport::Close() {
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

int NKEStorageAddThread::BuildCache(const wxString& registerDir, const wxString& uniqnum, int volumeid,
                                    int deviceCode, const NumberRange& range) {
  // 1. The databases and their tables were made by the caller. An earlier
  // add's failed commit may have left a super-journal that no journal names
  // (the three were opened, and rolled back, by now).
  nkedb::RemoveOrphanSuperJournals(uniqnum);
  // 2. The daily-report files.
  const std::vector<std::string> files = DayFilesInImportOrder(registerDir);
  if (files.empty()) return kNothingToImport;
  // 3. One connection, one transaction, three prepared inserts.
  CacheImport import(uniqnum, volumeid, deviceCode, range, [this](const wxString& text) { Message(text); });
  const int opened = import.Open();
  if (opened != NKE_OK) return opened;
  // 4. Each file after the stop check.
  const int total = static_cast<int>(files.size());
  filesTotal_.store(total);
  for (int index = 0; index < total; ++index) {
    if (hook_) hook_(index, total);
    nkefault::DayFilePause([this] { return StopRequested(); });
    if (StopRequested()) return import.RollBack(kStopped);
    import.ImportFile(files[index]);
    filesDone_.store(index + 1);
  }
  // 5. and 6. Commit the three files together, or roll them back together.
  return import.Commit(total);
}
