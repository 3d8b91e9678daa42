// Archive queries and maintenance: registry look-ups and updates, the list
// queries of the cache databases, and deleting volumes and cash registers.
//
// Every value in a condition or an assignment is a bound parameter, the
// user's name pattern included; statements are built only from the fixed
// fragments below. Each operation opens the one database it needs (the
// deletes several, one after the other) and closes it before returning.
#include "cp1250.h"
#include "nkestorage.h"
#include "nkestorage_db.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <cassert>
#include <functional>
#include <new>
#include <utility>

namespace {

wxString OpenRegistryText() {
  return wxString::FromUTF8("GLOBAL: Nie mozna utworzyc/otworzyc pliku głównej bazy danych: ");
}
const char* const kOpenDatabaseText = "GLOBAL: Nie mozna utworzyc/otworzyc pliku bazy danych: ";
const char* const kSelectText = "GLOBAL: Blad kwerendy SELECT:  ";
const char* const kUpdateText = "GLOBAL: Blad kwerendy UPDATE:  ";
const char* const kDeleteText = "GLOBAL: Blad kwerendy DELETE:  ";

// Opens the registry and makes sure of its table. NKE_OK (go on),
// NKE_REGISTRY_CREATED (empty registry) or a failure code. An open failure
// is logged only with `logOpenFailure`.
int OpenRegistry(wxSQLite3Database& db, const char* function, bool logOpenFailure) {
  try {
    nkedb::Open(db, NKEStorage::RegistryPath());
  } catch (const wxSQLite3Exception& e) {
    if (logOpenFailure) nkedb::LogWarning(function, OpenRegistryText() + e.GetMessage());
    return NKE_DB_ERROR;
  }
  return NKEStorage::CreateMainTables(db);
}

// The statements of one operation on a database opened for it: they return
// the operation's result code and may throw wxSQLite3Exception.
using Statements = std::function<int(wxSQLite3Database&)>;

// Runs `statements` on the registry for `function`. Returns NKE_OK without
// running them when the registry was just created (it is empty), the open
// failure's code (logged only with `logOpenFailure`), NKE_STATEMENT_ERROR
// when a statement fails (logged as `statementText` and the message),
// NKE_OUT_OF_MEMORY, else what the statements return.
[[nodiscard]] int WithRegistry(const char* function, bool logOpenFailure, const char* statementText,
                               const Statements& statements) {
  try {
    wxSQLite3Database db;
    const int rc = OpenRegistry(db, function, logOpenFailure);
    if (rc == NKE_REGISTRY_CREATED) return NKE_OK;
    if (rc != NKE_OK) return rc;
    try {
      return statements(db);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, statementText + e.GetMessage());
      return NKE_STATEMENT_ERROR;
    }
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

// Runs the list query `statements` on the cache database <uniqnum><extension>
// for `function`. Returns NKE_DB_ERROR when the database does not open or a
// statement fails (both logged), NKE_OUT_OF_MEMORY, else what the
// statements return.
[[nodiscard]] int WithCache(const char* function, const wxString& uniqnum, const char* extension,
                            const Statements& statements) {
  try {
    wxSQLite3Database db;
    try {
      nkedb::OpenCache(db, uniqnum, extension);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, kOpenDatabaseText + e.GetMessage());
      return NKE_DB_ERROR;
    }
    try {
      return statements(db);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(function, kSelectText + e.GetMessage());
      return NKE_DB_ERROR;
    }
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

// "SELECT <selection> FROM cache [ WHERE c1 AND c2 ...]<ordering>"
wxString ListStatement(const wxString& selection, const wxArrayString& conditions, const wxString& ordering) {
  wxString sql = "SELECT " + selection + " FROM cache ";
  for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  return sql + ordering;
}

// Runs the registry statement `sql` on one volume's row, with the unique
// number and the volume number bound as its two parameters. Throws
// wxSQLite3Exception.
void ExecuteForVolume(wxSQLite3Database& registry, const char* sql, const wxString& uniqnum, int volumeid) {
  wxSQLite3Statement st = registry.PrepareStatement(sql);
  st.Bind(1, uniqnum);
  st.Bind(2, volumeid);
  st.ExecuteUpdate();
}

// Registry update of one volume's row: "UPDATE volumes SET <column>=? WHERE
// uniqnum=? AND volumeid=?;" with the value, the unique number and the
// volume number bound in this order.
template <class Value>
int UpdateVolumeColumn(const char* function, const char* sql, const Value& value, const wxString& uniqnum,
                       int volumeid) {
  return WithRegistry(function, false, kUpdateText, [&](wxSQLite3Database& db) {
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
  return WithRegistry("NKEStorage::CheckExists", false, kSelectText, [&](wxSQLite3Database& db) {
    wxSQLite3Statement st =
        db.PrepareStatement("SELECT iscached,isclosed FROM volumes WHERE uniqnum=? AND volumeid=?;");
    st.Bind(1, uniqnum);
    st.Bind(2, volumeid);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (rs.Eof()) return NKE_OK;
    if (iscached) *iscached = rs.GetInt("iscached", 0);
    if (isclosed) *isclosed = rs.GetInt("isclosed", 0);
    return NKE_FOUND;
  });
}

int NKEStorage::EnumCashregs(wxArrayString* out) {
  assert(out);
  return WithRegistry("NKEStorage::EnumCashregs", true, kSelectText, [&](wxSQLite3Database& db) {
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT uniqnum FROM volumes GROUP BY uniqnum ORDER BY uniqnum;");
    while (rs.NextRow()) out->Add(rs.GetString("uniqnum", wxString()));
    return NKE_OK;
  });
}

int NKEStorage::EnumVolumes(const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out, int volumeid) {
  assert(out);
  return WithRegistry("NKEStorage::EnumVolumes", true, kSelectText, [&](wxSQLite3Database& db) {
    wxString sql = "SELECT * FROM volumes WHERE uniqnum=?";
    if (volumeid >= 0) sql += " AND volumeid=?";
    sql += " ORDER BY volumeid;";
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, uniqnum);
    if (volumeid >= 0) st.Bind(2, volumeid);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
      NKEStorageVolDesc v;
      v.nodekind = 1;
      v.uniqnum = rs.GetString("uniqnum", wxString());
      v.volumeid = rs.GetInt("volumeid", 0);
      v.numfrom = rs.GetInt("numfrom", 0);
      v.numto = rs.GetInt("numto", 0);
      v.isclosed = rs.GetInt("isclosed", 0);
      v.iscached = rs.GetInt("iscached", 0);
      v.flags = rs.GetInt("flags", 0);
      v.path = rs.GetString("path", wxString());
      v.datefrom = nkedb::ParseDate(rs.GetString("datefrom", wxString()));
      v.dateto = nkedb::ParseDate(rs.GetString("dateto", wxString()));
      out->push_back(v);
    }
    return NKE_OK;
  });
}

wxString NKEStorage::GetVolumePath(const wxString& uniqnum, int volumeid) {
  // Empty for an unknown volume and on any failure.
  wxString path;
  const int rc = WithRegistry("NKEStorage::GetVolumePath", false, kSelectText, [&](wxSQLite3Database& db) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT path FROM volumes WHERE uniqnum=? AND volumeid=?;");
    st.Bind(1, uniqnum);
    st.Bind(2, volumeid);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.Eof()) path = rs.GetString("path", wxString());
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

// The shared body of GetDocumentList and GetDocumentReportsList.
int DocumentQuery(const char* function, const wxString& uniqnum, const char* extension, bool reports,
                  const wxArrayString& conditions, const std::function<void(wxSQLite3Statement&)>& bind,
                  bool countOnly, std::vector<NKEStorageDocDesc>* out, int* count) {
  return WithCache(function, uniqnum, extension, [&](wxSQLite3Database& db) {
    wxSQLite3Statement st = db.PrepareStatement(
        ListStatement(countOnly ? "count(*) AS ile" : "*", conditions, countOnly ? "" : " ORDER BY data;"));
    bind(st);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (countOnly) {
      assert(count);
      *count = rs.Eof() ? 0 : rs.GetInt("ile", 0);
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
    while (rs.NextRow()) {
      if (!resolved) {
        c.id = rs.FindColumnIndex("id");
        c.volumeid = rs.FindColumnIndex("volumeid");
        c.doctype = rs.FindColumnIndex("doctype");
        c.docnumber = rs.FindColumnIndex("docnumber");
        c.offset = rs.FindColumnIndex("offset");
        c.length = rs.FindColumnIndex("length");
        c.data = rs.FindColumnIndex("data");
        c.filename = rs.FindColumnIndex("filename");
        if (reports) {
          c.subdoctype = rs.FindColumnIndex("subdoctype");
          c.recdata = rs.FindColumnIndex("recdata");
          c.rectxt = rs.FindColumnIndex("rectxt");
        } else {
          c.cancelled = rs.FindColumnIndex("cancelled");
        }
        resolved = true;
      }
      NKEStorageDocDesc d;
      d.id = rs.GetInt(c.id, -1);
      d.volumeid = rs.GetInt(c.volumeid, -1);
      d.doctype = rs.GetInt(c.doctype, -1);
      d.docnumber = rs.GetInt(c.docnumber, -1);
      d.offset = rs.GetInt(c.offset, -1);
      d.length = rs.GetInt(c.length, -1);
      d.data = dates.Read(rs.GetString(c.data, wxString()));
      d.filename = rs.GetString(c.filename, wxString());
      if (reports) {
        d.cancelled = 0;
        d.subdoctype = rs.GetInt(c.subdoctype, -1);
        d.recdata = rs.GetString(c.recdata, wxString());
        d.rectxt = rs.GetString(c.rectxt, wxString());
      } else {
        d.cancelled = rs.GetInt(c.cancelled, -1);
      }
      out->push_back(std::move(d));
    }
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
  const auto bind = [&](wxSQLite3Statement& st) {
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
  const auto bind = [&](wxSQLite3Statement& st) {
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
  return WithCache("NKEStorage::GetItemsList", uniqnum, ".sq2", [&](wxSQLite3Database& db) {
    wxString sql = "SELECT * FROM cache WHERE stawka = ? AND towar = ? ";
    if (!includeCancelled) sql += " AND cancelled = 0 ";
    if (useDates) sql += " AND date(data) <= ? AND date(data) >= ? ";
    sql += " ORDER BY data,parnumber;";
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, stawka);
    st.Bind(2, towar);
    if (useDates) {
      st.Bind(3, nkedb::DateText(to));
      st.Bind(4, nkedb::DateText(from));
    }
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    // Column indexes by name once, at the first row.
    struct Columns {
      int volumeid, stawka, parnumber, isfv, cancelled, towar, parline, filename, data;
    } c{};
    bool resolved = false;
    nkedb::DateTimeReader dates;
    while (rs.NextRow()) {
      if (!resolved) {
        c.volumeid = rs.FindColumnIndex("volumeid");
        c.stawka = rs.FindColumnIndex("stawka");
        c.parnumber = rs.FindColumnIndex("parnumber");
        c.isfv = rs.FindColumnIndex("isfv");
        c.cancelled = rs.FindColumnIndex("cancelled");
        c.towar = rs.FindColumnIndex("towar");
        c.parline = rs.FindColumnIndex("parline");
        c.filename = rs.FindColumnIndex("filename");
        c.data = rs.FindColumnIndex("data");
        resolved = true;
      }
      NKEStorageItemDesc item;
      item.volumeid = rs.GetInt(c.volumeid, -1);
      item.stawka = rs.GetInt(c.stawka, -1);
      item.parnumber = rs.GetInt(c.parnumber, -1);
      item.isfv = rs.GetInt(c.isfv, -1);
      item.cancelled = rs.GetInt(c.cancelled, -1);
      item.towar = rs.GetString(c.towar, wxString());
      item.parline = rs.GetString(c.parline, wxString());
      item.filename = rs.GetString(c.filename, wxString());
      item.data = dates.Read(rs.GetString(c.data, wxString()));
      out->push_back(std::move(item));
    }
    return NKE_OK;
  });
}

int NKEStorage::GetPairList(const wxString& uniqnum, const wxDateTime& from, const wxDateTime& to,
                            const wxString& pattern, int stawka, int mode, bool includeCancelled,
                            std::vector<NKEStoragePairDesc>* out, bool useDates) {
  assert(out);
  return WithCache("NKEStorage::GetPairList", uniqnum, ".sq2", [&](wxSQLite3Database& db) {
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
    wxSQLite3Statement st = db.PrepareStatement(sql);
    int n = 1;
    if (mode == 1) {
      st.Bind(n++, PolishUpper(pattern));
    } else {
      st.Bind(n++, stawka);
      if (!pattern.empty()) st.Bind(n++, pattern);
    }
    if (useDates) {
      st.Bind(n++, nkedb::DateText(to));
      st.Bind(n++, nkedb::DateText(from));
    }
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    int towar = -1, stawka = -1, ilosc = -1;  // column indexes, looked up at the first row
    while (rs.NextRow()) {
      if (towar < 0) {
        towar = rs.FindColumnIndex("towar");
        stawka = rs.FindColumnIndex("stawka");
        ilosc = rs.FindColumnIndex("ilosc");
      }
      NKEStoragePairDesc pair;
      pair.towar = rs.GetString(towar, wxString());
      pair.stawka = rs.GetInt(stawka, -1);
      pair.ilosc = rs.GetInt(ilosc, 0);
      out->push_back(std::move(pair));
    }
    return NKE_OK;
  });
}

wxString NKEStorage::DelVolumeWarningTitle() { return wxString::FromUTF8("Ostrzeżenie"); }

wxString NKEStorage::DelVolumeWarningText() {
  // One literal, so that grepping the text finds this line.
  // clang-format off
  return wxString::FromUTF8("Nie udało się usunąć wpisów w pamięci podręcznej dotyczących tego nośnika, status nośnika będzie zmieniony na 'DANE CZĘŚCIOWE'. Usuń nośnik i dodaj go ponownie w celu usunięcia problemu.");
  // clang-format on
}

int NKEStorage::DelVolume(const wxString& uniqnum, int volumeid, const Warning& warn,
                          DelVolumeFailure* failure) {
  static const char* const kFunction = "NKEStorage::DelVolume";
  DelVolumeFailure unused = DelVolumeFailure::kNone;
  DelVolumeFailure& met = failure ? *failure : unused;
  met = DelVolumeFailure::kNone;
  try {
    // 1. The volume's rows of the three cache databases. A register whose
    // unique number cannot name a file has no cache databases.
    int failures = 0;
    if (IsSafeUniqueNumber(uniqnum)) {
      for (const char* extension : {".sq1", ".sq2", ".sq3"}) {
        wxSQLite3Database db;
        try {
          nkedb::OpenCache(db, uniqnum, extension);
        } catch (const wxSQLite3Exception& e) {
          nkedb::LogWarning(kFunction, kOpenDatabaseText + e.GetMessage());
          ++failures;
          continue;
        }
        try {
          wxSQLite3Statement st = db.PrepareStatement("DELETE FROM cache WHERE volumeid=?;");
          st.Bind(1, volumeid);
          st.ExecuteUpdate();
        } catch (const wxSQLite3Exception& e) {
          // A database without table `cache` (never imported) has nothing
          // to delete.
          if (e.GetMessage().Lower().Find("no such") != wxNOT_FOUND) continue;
          nkedb::LogWarning(kFunction, kDeleteText + e.GetMessage());
          ++failures;
        }
      }
    }

    met = failures > 0 ? DelVolumeFailure::kCacheRows : DelVolumeFailure::kRegistryRow;
    wxSQLite3Database registry;
    try {
      nkedb::Open(registry, RegistryPath());
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, kOpenDatabaseText + e.GetMessage());
      if (failures > 0 && warn) warn(DelVolumeWarningTitle(), DelVolumeWarningText());
      return NKE_VOLUME_NOT_DELETED;
    }

    if (failures == 0) {
      // 2. Every cache row is gone: the registry row goes too.
      try {
        ExecuteForVolume(registry, "DELETE FROM volumes WHERE uniqnum=? AND volumeid=?;", uniqnum, volumeid);
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, kDeleteText + e.GetMessage());
        return NKE_VOLUME_NOT_DELETED;
      }
      met = DelVolumeFailure::kNone;
      return NKE_OK;
    }

    // 3. Some cache rows may remain: the volume stays, marked partial.
    if (warn) warn(DelVolumeWarningTitle(), DelVolumeWarningText());
    try {
      ExecuteForVolume(registry, "UPDATE volumes SET iscached=2 WHERE uniqnum=? AND volumeid=?;", uniqnum,
                       volumeid);
    } catch (const wxSQLite3Exception& e) {
      nkedb::LogWarning(kFunction, kUpdateText + e.GetMessage());
    }
    return NKE_VOLUME_NOT_DELETED;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}

int NKEStorage::DelCashreg(const wxString& uniqnum) {
  static const char* const kFunction = "NKEStorage::DelCashreg";
  try {
    {
      wxSQLite3Database registry;
      try {
        nkedb::Open(registry, RegistryPath());
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, kOpenDatabaseText + e.GetMessage());
        return NKE_DB_ERROR;
      }
      try {
        wxSQLite3Statement st = registry.PrepareStatement("DELETE FROM volumes WHERE uniqnum=?;");
        st.Bind(1, uniqnum);
        st.ExecuteUpdate();
      } catch (const wxSQLite3Exception& e) {
        nkedb::LogWarning(kFunction, kDeleteText + e.GetMessage());
        return NKE_DB_ERROR;
      }
    }
    // Only this register's files; a unique number that cannot name a file
    // has none. A database's rollback journal goes with it: a journal left
    // behind would be replayed into a new database of the same name.
    for (const char* extension : {".sq3", ".sq2", ".sq1"}) {
      const wxString path = CacheFilePath(uniqnum, extension);
      if (path.empty()) break;
      wxLogNull quiet;
      if (wxFileExists(path)) wxRemoveFile(path);
      if (wxFileExists(path + "-journal")) wxRemoveFile(path + "-journal");
    }
    return NKE_OK;
  } catch (const std::bad_alloc&) {
    return NKE_OUT_OF_MEMORY;
  }
}
