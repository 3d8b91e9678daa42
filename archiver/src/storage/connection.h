// A connection to an archive database whose SQLite handle the code that
// reads through the library's own calls (rowreader.h, rowrules.h) is given.
// Those files include the library's header, which cannot stand beside
// wxSQLite3's: they take the handle as a plain pointer.
#pragma once

#include <wx/wxsqlite3.h>

namespace nkedb {

class Connection : public wxSQLite3Database {
 public:
  // The connection's sqlite3*, null while it is not open.
  void* Handle() { return GetDatabaseHandle(); }
};

}  // namespace nkedb
