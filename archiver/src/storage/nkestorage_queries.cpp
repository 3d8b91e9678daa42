// Archive queries: registry look-ups and updates, and the list queries of
// the cache databases (deleting is in nkestorage_delete.cpp).
//
// Every value in a condition or an assignment is a bound parameter, the
// user's name pattern included; statements are built only from the fixed
// fragments below. Each operation opens the one database it needs and
// closes it before returning.
#include "connection.h"
#include "cp1250.h"
#include "documentsummary.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "rowreader.h"
#include "rowrules.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cassert>
#include <exception>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace {

wxString OpenRegistryText() {
  return wxString::FromUTF8("GLOBAL: Nie mozna utworzyc/otworzyc pliku głównej bazy danych: ");
}
const char* const kOpenDatabaseText = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
const char* const kSelectText = "GLOBAL: Blad kwerendy SELECT:  ";
const char* const kUpdateText = "GLOBAL: Blad kwerendy UPDATE:  ";

using nkedb::Connection;

// Opens the registry, makes sure of its table and checks it for damage
// (nkedb::CheckDatabase). NKE_OK (go on), NKE_REGISTRY_CREATED (empty
// registry) or a failure code (NKE_ARCHIVE_DAMAGED for a registry damaged,
// or lost while registers hold data). An open failure is logged only with
// `logOpenFailure`, a failed check as a failed query.
int OpenRegistry(Connection& db, const char* function, bool logOpenFailure) {
  try {
    const int opened = nkedb::OpenRegistry(db, function);
    if (opened != NKE_OK) return opened;
  } catch (const wxSQLite3Exception& e) {
    if (logOpenFailure) nkedb::LogWarning(function, OpenRegistryText() + e.GetMessage());
    return NKE_DB_ERROR;
  }
  const int tables = NKEStorage::CreateMainTables(db);
  if (tables != NKE_OK) return tables;
  try {
    return nkedb::CheckDatabase(db, NKEStorage::RegistryPath(), function);
  } catch (const wxSQLite3Exception& e) {
    nkedb::LogWarning(function, kSelectText + e.GetMessage());
    return nkedb::ReadFailureCode(e, NKE_DB_ERROR);
  }
}

// `code`, with the file it names as damaged recorded for
// NKEStorage::DamagedFile (none for another code).
int Refused(int code, const wxString& path) {
  nkedb::SetDamagedFile(code == NKE_ARCHIVE_DAMAGED ? path : wxString());
  return code;
}

// Refused for the `code` of a statement that failed reading `path`: damage
// met there, past the file's check, is noted (nkedb::NoteRefusedByReader:
// no add of this process writes into the file while it stays so).
int ReadFailed(int code, const wxString& path) {
  if (code == NKE_ARCHIVE_DAMAGED && !path.empty()) nkedb::NoteRefusedByReader(path);
  return Refused(code, path);
}

// The statements of one operation on a database opened for it: they return
// the operation's result code and may throw wxSQLite3Exception.
using Statements = std::function<int(Connection&)>;

// Whether the statements of a registry operation read or write.
enum class Access { kRead, kWrite };

// Runs `statements` on the registry for `function`. Returns NKE_OK without
// running them when the registry was just created (it is empty), the open
// failure's code (logged only with `logOpenFailure`), the code of a failed
// statement (logged as `statementText` and the message): for a read
// ReadFailureCode, for a write nkedb::FailureCode, NKE_STATEMENT_ERROR
// where neither names a cause; NKE_OUT_OF_MEMORY, else what the statements
// return.
[[nodiscard]] int WithRegistry(const char* function, bool logOpenFailure, const char* statementText,
                               Access access, const Statements& statements) {
  const wxString path = NKEStorage::RegistryPath();
  try {
    Connection db;
    const int rc = OpenRegistry(db, function, logOpenFailure);
    if (rc == NKE_REGISTRY_CREATED) return Refused(NKE_OK, path);
    if (rc != NKE_OK) return Refused(rc, path);
    try {
      return Refused(statements(db), path);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, statementText + e.GetMessage());
      // (A registry's rows belong each to its register: what a read met
      // in them is not noted against the whole file.)
      return Refused(access == Access::kRead ? nkedb::ReadFailureCode(e, NKE_STATEMENT_ERROR)
                                             : nkedb::FailureCode(e, NKE_STATEMENT_ERROR),
                     path);
    }
  } catch (const std::bad_alloc&) {
    return Refused(NKE_OUT_OF_MEMORY, path);
  }
}

// Throws damage (SQLite's code of a damaged database, with the fault) when
// a row of the register `uniqnum` in the registry holds a value the archive
// never writes there (nkedb::FirstImpossibleVolumeRow): a register's rows
// are read only when every one of them reads, and another register's rows
// do not hide it.
void RegisterRowsRead(Connection& db, const wxString& uniqnum) {
  constexpr int kCorrupt = 11;  // SQLITE_CORRUPT
  const wxString fault = nkedb::FirstImpossibleVolumeRow(db.Handle(), uniqnum);
  if (!fault.empty()) nkedb::ThrowDatabaseError(kCorrupt, fault);
}

// A registry row's unique number: damage when NULL or empty (every volume
// the archive registers has one).
wxString RegisterOf(nkedb::RowReader& rs, int column) {
  wxString uniqnum = rs.Text(column);
  if (uniqnum.empty()) rs.Damaged(column, "no unique number");
  return uniqnum;
}

// The code of a list query whose database is missing or has no table
// `cache`: NKE_ARCHIVE_DAMAGED when the registry says the register holds
// data (the file was lost), else NKE_DB_ERROR (never imported).
int LostCacheCode(const wxString& uniqnum) {
  return nkedb::RegisterHoldsData(uniqnum) == 1 ? NKE_ARCHIVE_DAMAGED : NKE_DB_ERROR;
}

// Runs the list query `statements` on the cache database <uniqnum><extension>
// for `function`, once the database has passed nkedb::CheckDatabase. A
// database that does not exist is not created. Returns NKE_DB_ERROR when
// the database does not open or has no table `cache` (both logged),
// NKE_ARCHIVE_DAMAGED instead when the database is missing or has no table
// while the register holds data; NKE_ARCHIVE_DAMAGED when the check finds
// it damaged; a statement that fails otherwise (logged; the check's too)
// gives ReadFailureCode: NKE_ARCHIVE_DAMAGED for a damaged file or row,
// also one met after rows were read. NKE_OUT_OF_MEMORY; else what the
// statements return.
[[nodiscard]] int WithCache(const char* function, const wxString& uniqnum, const char* extension,
                            const std::function<int(Connection&)>& statements) {
  const wxString path = NKEStorage::CacheFilePath(uniqnum, extension);
  try {
    Connection db;
    try {
      nkedb::OpenCache(db, uniqnum, extension, nkedb::OpenMode::kExisting);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, kOpenDatabaseText + e.GetMessage());
      return Refused(!path.empty() && !wxFileName::Exists(path) ? LostCacheCode(uniqnum) : NKE_DB_ERROR,
                     path);
    }
    try {
      const int checked = nkedb::CheckDatabase(db, path, function);
      if (checked != NKE_OK) return Refused(checked, path);
      return Refused(statements(db), path);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, kSelectText + e.GetMessage());
      if (e.GetMessage().Find("no such table") != wxNOT_FOUND) return Refused(LostCacheCode(uniqnum), path);
      return ReadFailed(nkedb::ReadFailureCode(e, NKE_DB_ERROR), path);
    }
  } catch (const std::bad_alloc&) {
    return Refused(NKE_OUT_OF_MEMORY, path);
  }
}

// Rows collected in blocks of a fixed count and moved into the caller's
// vector once, reserved for all of them: a vector growing row by row moves
// every row at each doubling and touches fresh memory each time.
template <class Row>
class RowBlocks {
 public:
  Row& Next() {
    if (blocks_.empty() || blocks_.back().size() == kBlockRows) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockRows);
    }
    blocks_.back().emplace_back();
    ++count_;
    return blocks_.back().back();
  }
  // A failure while the rows are read keeps the rows read before it in
  // the caller's vector, as adding them one by one would.
  ~RowBlocks() {
    if (target_ == nullptr) return;
    try {
      MoveTo(*target_);
    } catch (const std::bad_alloc&) {
      // Out of memory while failing already: the rows read are dropped.
    }
  }
  explicit RowBlocks(std::vector<Row>& target) : target_(&target) {}
  RowBlocks(const RowBlocks&) = delete;
  RowBlocks& operator=(const RowBlocks&) = delete;

  // Moves the rows to the end of the target, in order; each block is freed
  // once moved.
  void Finish() {
    MoveTo(*target_);
    target_ = nullptr;
  }

 private:
  void MoveTo(std::vector<Row>& out) {
    out.reserve(out.size() + count_);
    for (std::vector<Row>& block : blocks_) {
      for (Row& row : block) out.push_back(std::move(row));
      std::vector<Row>().swap(block);
    }
    blocks_.clear();
    count_ = 0;
  }

  static constexpr size_t kBlockRows = 4096;
  std::vector<Row>* target_;
  std::vector<std::vector<Row>> blocks_;
  size_t count_ = 0;
};

// Reserves room in `out` for as many more rows as the table `cache` of `db`
// holds (a count SQLite reads from the table's b-tree pages alone). Memory
// reserved and never filled is never touched. When the room cannot be had
// at once, nothing is reserved and the rows come as they can.
template <class Row>
void ReserveTableRows(wxSQLite3Database& db, std::vector<Row>& out) {
  wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT count(*) FROM cache;");
  if (rs.Eof()) return;
  try {
    out.reserve(out.size() + static_cast<size_t>(std::max(0, rs.GetInt(0, 0))));
  } catch (const std::exception&) {
    // std::bad_alloc or std::length_error: no reserve.
  }
}

// Gives back the reserve when most of it stayed unused.
template <class Row>
void ReleaseSpareRows(std::vector<Row>& out) {
  if (out.capacity() / 2 > out.size()) out.shrink_to_fit();
}

// field := value without copying the text (wxString has no move of its own).
void Take(wxString& field, wxString&& value) { field.swap(value); }

// "SELECT <selection> FROM cache [ WHERE c1 AND c2 ...]<ordering>"
wxString ListStatement(const wxString& selection, const wxArrayString& conditions, const wxString& ordering) {
  wxString sql = "SELECT " + selection + " FROM cache ";
  for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  return sql + ordering;
}

// Registry update of one volume's row: "UPDATE volumes SET <column>=? WHERE
// uniqnum=? AND volumeid=?;" with the value, the unique number and the
// volume number bound in this order.
template <class Value>
int UpdateVolumeColumn(const char* function, const char* sql, const Value& value, const wxString& uniqnum,
                       int volumeid) {
  return WithRegistry(function, false, kUpdateText, Access::kWrite, [&](Connection& db) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    st.Bind(2, uniqnum);
    st.Bind(3, volumeid);
    st.ExecuteUpdate();
    return NKE_OK;
  });
}

}  // namespace

int NKEStorage::CheckExists(const wxString& uniqnum, int volumeid, int* iscached, int* isclosed) {
  return WithRegistry("NKEStorage::CheckExists", false, kSelectText, Access::kRead, [&](Connection& db) {
    RegisterRowsRead(db, uniqnum);
    nkedb::RowReader rs(db.Handle(), "SELECT iscached,isclosed FROM volumes WHERE uniqnum=? AND volumeid=?;");
    rs.Bind(1, uniqnum);
    rs.Bind(2, volumeid);
    if (!rs.Next()) return NKE_OK;
    if (iscached) *iscached = rs.Int(0, 0);
    if (isclosed) *isclosed = rs.Int(1, 0);
    return NKE_FOUND;
  });
}

int NKEStorage::EnumCashregs(wxArrayString* out) {
  assert(out);
  return WithRegistry("NKEStorage::EnumCashregs", true, kSelectText, Access::kRead, [&](Connection& db) {
    nkedb::RowReader rs(db.Handle(), "SELECT uniqnum FROM volumes GROUP BY uniqnum ORDER BY uniqnum;");
    while (rs.Next()) out->Add(RegisterOf(rs, 0));
    return NKE_OK;
  });
}

int NKEStorage::EnumVolumes(const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out, int volumeid) {
  assert(out);
  return WithRegistry("NKEStorage::EnumVolumes", true, kSelectText, Access::kRead, [&](Connection& db) {
    RegisterRowsRead(db, uniqnum);
    wxString sql = "SELECT * FROM volumes WHERE uniqnum=?";
    if (volumeid >= 0) sql += " AND volumeid=?";
    sql += " ORDER BY volumeid;";
    nkedb::RowReader rs(db.Handle(), sql);
    rs.Bind(1, uniqnum);
    if (volumeid >= 0) rs.Bind(2, volumeid);
    // Columns by name, once. `flags` and `path` are missing from a registry
    // of an older version read as it is (read-only use); they read as 0
    // and as empty text, as in a registry upgraded without them.
    const int cUniqnum = rs.Column("uniqnum"), cVolumeid = rs.Column("volumeid"),
              cNumfrom = rs.Column("numfrom"), cNumto = rs.Column("numto"), cIsclosed = rs.Column("isclosed"),
              cIscached = rs.Column("iscached"), cDatefrom = rs.Column("datefrom"),
              cDateto = rs.Column("dateto"), cFlags = rs.FindColumn("flags"), cPath = rs.FindColumn("path");
    // A volume is registered with its unique number, number and dates: a
    // row without them is damage. A date is read as the window reads it.
    const auto date = [&rs](int column) {
      const wxDateTime read = nkedb::ParseDate(rs.Text(column));
      if (!read.IsValid()) rs.Damaged(column, "no date");
      return read;
    };
    while (rs.Next()) {
      NKEStorageVolDesc v;
      v.nodekind = 1;
      v.uniqnum = RegisterOf(rs, cUniqnum);
      if (rs.IsNull(cVolumeid)) rs.Damaged(cVolumeid, "no volume number");
      v.volumeid = rs.Int(cVolumeid, 0);
      v.numfrom = rs.Int(cNumfrom, 0);
      v.numto = rs.Int(cNumto, 0);
      v.isclosed = rs.Int(cIsclosed, 0);
      v.iscached = rs.Int(cIscached, 0);
      v.flags = cFlags < 0 ? 0 : rs.Int(cFlags, 0);
      v.path = cPath < 0 ? wxString() : rs.Text(cPath);
      v.datefrom = date(cDatefrom);
      v.dateto = date(cDateto);
      out->push_back(v);
    }
    return NKE_OK;
  });
}

wxString NKEStorage::GetVolumePath(const wxString& uniqnum, int volumeid) {
  // Empty for an unknown volume and on any failure.
  wxString path;
  const int rc =
      WithRegistry("NKEStorage::GetVolumePath", false, kSelectText, Access::kRead, [&](Connection& db) {
        RegisterRowsRead(db, uniqnum);
        nkedb::RowReader rs(db.Handle(), "SELECT path FROM volumes WHERE uniqnum=? AND volumeid=?;");
        rs.Bind(1, uniqnum);
        rs.Bind(2, volumeid);
        if (rs.Next()) path = rs.Text(0);
        return NKE_OK;
      });
  return rc == NKE_OK ? path : wxString();
}

int NKEStorage::UpdateVolumePath(const wxString& uniqnum, int volumeid, const wxString& path) {
  return UpdateVolumeColumn("NKEStorage::UpdateVolumePath",
                            "UPDATE volumes SET path=? WHERE uniqnum=? AND volumeid=?;", path, uniqnum,
                            volumeid);
}

int NKEStorage::UpdateVolumeStatus(const wxString& uniqnum, int volumeid, int state) {
  return UpdateVolumeColumn("NKEStorage::UpdateVolumeStatus",
                            "UPDATE volumes SET isclosed=? WHERE uniqnum=? AND volumeid=?;", state, uniqnum,
                            volumeid);
}

namespace {

bool SummaryReads(const wxString& text) {
  documentLine summary;
  return summary.FromSummary(text) == 0;
}

// The shared body of GetDocumentList and GetDocumentReportsList.
int DocumentQuery(const char* function, const wxString& uniqnum, const char* extension, bool reports,
                  const wxArrayString& conditions, const std::function<void(nkedb::RowReader&)>& bind,
                  bool countOnly, std::vector<NKEStorageDocDesc>* out, int* count) {
  return WithCache(function, uniqnum, extension, [&](Connection& db) {
    // Room for every row of the table, reserved before the first: the
    // rows are filled where they stay, never moved.
    if (!countOnly) ReserveTableRows(db, *out);
    nkedb::RowReader rs(db.Handle(), ListStatement(countOnly ? "count(*) AS ile" : "*", conditions,
                                                   countOnly ? "" : " ORDER BY data;"));
    bind(rs);
    if (countOnly) {
      assert(count);
      *count = rs.Next() ? rs.Int(rs.Column("ile"), 0) : 0;
      return NKE_OK;
    }
    assert(out);
    // Column indexes are looked up by name once, at the first row (a
    // missing column fails there, as a look-up per row would).
    struct Columns {
      int id, volumeid, doctype, docnumber, offset, length, data, filename, subdoctype, recdata, rectxt,
          cancelled;
    } c{};
    bool resolved = false;
    nkedb::DateTimeReader dates;
    while (rs.Next()) {
      if (!resolved) {
        c.id = rs.Column("id");
        c.volumeid = rs.Column("volumeid");
        c.doctype = rs.Column("doctype");
        c.docnumber = rs.Column("docnumber");
        c.offset = rs.Column("offset");
        c.length = rs.Column("length");
        c.data = rs.Column("data");
        c.filename = rs.Column("filename");
        if (reports) {
          c.subdoctype = rs.Column("subdoctype");
          c.recdata = rs.Column("recdata");
          c.rectxt = rs.Column("rectxt");
        } else {
          c.cancelled = rs.Column("cancelled");
        }
        resolved = true;
      }
      NKEStorageDocDesc& d = out->emplace_back();
      d.id = rs.Int(c.id, -1);
      d.volumeid = rs.Int(c.volumeid, -1);
      d.doctype = rs.Int(c.doctype, -1);
      d.docnumber = rs.Int(c.docnumber, -1);
      d.offset = rs.Int(c.offset, -1);
      d.length = rs.Int(c.length, -1);
      d.data = rs.DateTime(c.data, dates);
      Take(d.filename, rs.Text(c.filename));
      if (reports) {
        d.cancelled = 0;
        d.subdoctype = rs.Int(c.subdoctype, -1);
        Take(d.recdata, rs.Text(c.recdata));
        // The report lists and the periodic report read the stored summary
        // again: one that does not read is damage, not a report without
        // figures. A report without a summary stores an empty text.
        if (!d.recdata.empty() && !SummaryReads(d.recdata))
          rs.Damaged(c.recdata, "a summary that does not read");
        Take(d.rectxt, rs.Text(c.rectxt));
      } else {
        d.cancelled = rs.Int(c.cancelled, -1);
      }
    }
    ReleaseSpareRows(*out);
    return NKE_OK;
  });
}

}  // namespace

int NKEStorage::GetDocumentList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                                bool useDates, int doctype, int volumeid, bool countOnly,
                                std::vector<NKEStorageDocDesc>* out, int* count) {
  wxArrayString conditions;
  if (useDates) conditions.Add(" date(data) <= ? AND date(data) >= ? ");
  if (doctype != -1) conditions.Add(" doctype = ? ");
  if (volumeid != -1) conditions.Add(" volumeid = ?  ");
  const auto bind = [&](nkedb::RowReader& st) {
    int n = 1;
    if (useDates) {
      st.Bind(n++, nkedb::DateText(to));
      st.Bind(n++, nkedb::DateText(from));
    }
    if (doctype != -1) st.Bind(n++, doctype);
    if (volumeid != -1) st.Bind(n++, volumeid);
  };
  return DocumentQuery("NKEStorage::GetDocumentList", uniqnum, ".sq1", false, conditions, bind, countOnly,
                       out, count);
}

int NKEStorage::GetDocumentReportsList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                                       bool useDates, int numberFrom, int numberTo, bool useNumbers,
                                       int subdoctype, int volumeid, bool countOnly,
                                       std::vector<NKEStorageDocDesc>* out, int* count) {
  wxArrayString conditions;
  if (useDates) conditions.Add(" date(data) <= ? AND date(data) >= ? ");
  if (useNumbers) conditions.Add(" docnumber <= ? AND docnumber >= ? ");
  if (subdoctype != -1) conditions.Add(" subdoctype = ? ");
  if (volumeid != -1) conditions.Add(" volumeid = ?  ");
  const auto bind = [&](nkedb::RowReader& st) {
    int n = 1;
    if (useDates) {
      st.Bind(n++, nkedb::DateText(to));
      st.Bind(n++, nkedb::DateText(from));
    }
    if (useNumbers) {
      st.Bind(n++, numberTo);
      st.Bind(n++, numberFrom);
    }
    if (subdoctype != -1) st.Bind(n++, subdoctype);
    if (volumeid != -1) st.Bind(n++, volumeid);
  };
  return DocumentQuery("NKEStorage::GetDocumentReportsList", uniqnum, ".sq3", true, conditions, bind,
                       countOnly, out, count);
}

int NKEStorage::GetItemsList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                             const wxString& towar, int stawka, bool includeCancelled,
                             std::vector<NKEStorageItemDesc>* out, bool useDates) {
  assert(out);
  return WithCache("NKEStorage::GetItemsList", uniqnum, ".sq2", [&](Connection& db) {
    wxString sql = "SELECT * FROM cache WHERE stawka = ? AND towar = ? ";
    if (!includeCancelled) sql += " AND cancelled = 0 ";
    if (useDates) sql += " AND date(data) <= ? AND date(data) >= ? ";
    sql += " ORDER BY data,parnumber;";
    nkedb::RowReader rs(db.Handle(), sql);
    rs.Bind(1, stawka);
    rs.Bind(2, towar);
    if (useDates) {
      rs.Bind(3, nkedb::DateText(to));
      rs.Bind(4, nkedb::DateText(from));
    }
    // Column indexes by name once, at the first row.
    struct Columns {
      int volumeid, stawka, parnumber, isfv, cancelled, towar, parline, filename, data;
    } c{};
    bool resolved = false;
    nkedb::DateTimeReader dates;
    RowBlocks<NKEStorageItemDesc> rows(*out);
    while (rs.Next()) {
      if (!resolved) {
        c.volumeid = rs.Column("volumeid");
        c.stawka = rs.Column("stawka");
        c.parnumber = rs.Column("parnumber");
        c.isfv = rs.Column("isfv");
        c.cancelled = rs.Column("cancelled");
        c.towar = rs.Column("towar");
        c.parline = rs.Column("parline");
        c.filename = rs.Column("filename");
        c.data = rs.Column("data");
        resolved = true;
      }
      NKEStorageItemDesc& item = rows.Next();
      item.volumeid = rs.Int(c.volumeid, -1);
      item.stawka = rs.Int(c.stawka, -1);
      item.parnumber = rs.Int(c.parnumber, -1);
      item.isfv = rs.Int(c.isfv, -1);
      item.cancelled = rs.Int(c.cancelled, -1);
      Take(item.towar, rs.Text(c.towar));
      Take(item.parline, rs.Text(c.parline));
      Take(item.filename, rs.Text(c.filename));
      item.data = rs.DateTime(c.data, dates);
    }
    rows.Finish();
    return NKE_OK;
  });
}

int NKEStorage::GetPairList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                            const wxString& pattern, int stawka, int mode, bool includeCancelled,
                            std::vector<NKEStoragePairDesc>* out, bool useDates) {
  assert(out);
  return WithCache("NKEStorage::GetPairList", uniqnum, ".sq2", [&](Connection& db) {
    wxString sql = "SELECT towar,stawka,count(*) as ilosc FROM cache WHERE 1=1 ";
    if (mode == 1)
      sql += " AND towar like ? ";
    else if (!pattern.empty())
      sql += " AND stawka = ? AND towar like ? ";
    else
      sql += " AND stawka = ? ";
    if (!includeCancelled) sql += " AND cancelled = 0 ";
    if (useDates) sql += " AND (date(data) <= ? AND date(data) >= ?) ";
    sql += " GROUP BY towar,stawka;";
    nkedb::RowReader rs(db.Handle(), sql);
    int n = 1;
    if (mode == 1) {
      rs.Bind(n++, PolishUpper(pattern));
    } else {
      rs.Bind(n++, stawka);
      if (!pattern.empty()) rs.Bind(n++, pattern);
    }
    if (useDates) {
      rs.Bind(n++, nkedb::DateText(to));
      rs.Bind(n++, nkedb::DateText(from));
    }
    int towar = -1, stawka = -1, ilosc = -1;  // column indexes, looked up at the first row
    while (rs.Next()) {
      if (towar < 0) {
        towar = rs.Column("towar");
        stawka = rs.Column("stawka");
        ilosc = rs.Column("ilosc");
      }
      NKEStoragePairDesc pair;
      Take(pair.towar, rs.Text(towar));
      pair.stawka = rs.Int(stawka, -1);
      pair.ilosc = rs.Int(ilosc, 0);
      out->push_back(std::move(pair));
    }
    return NKE_OK;
  });
}

bool NKEStorage::ArchiveBusy() {
  const NKEArchiveLock probe;
  return probe.Result() == NKE_ARCHIVE_BUSY;
}

wxString NKEStorage::ArchiveBusyText() {
  // One literal, so that grepping the text finds this line.
  // clang-format off
  return wxString::FromUTF8("Archiwum jest zajęte: inny program właśnie dodaje lub usuwa nośnik w tym archiwum. Spróbuj ponownie, gdy skończy.");
  // clang-format on
}

wxString NKEStorage::ArchiveInUseText(const wxString& heldFile) {
  const wxString what = heldFile.empty()
                            ? wxString(L"archiwum")
                            : wxString(L"pliku archiwum „") + ShownName(heldFile) + wxString(L"”");
  // One literal per part, so that grepping the text finds this line.
  // clang-format off
  return wxString(L"Inny program używa teraz ") + what + wxString(L" i nie pozwala go zapisać, więc archiwum nie zostało zmienione. Spróbuj ponownie, gdy ten program skończy pracę z archiwum.");
  // clang-format on
}
