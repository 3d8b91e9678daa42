// The damage check's own connection to a database file of the archive
// (nkedb::CheckDatabase): SQLite's check of the file's structure and the
// scan of its rows against the archive's rules, read in blocks through a VFS
// of the check's own. The file is read with the system's reads alone, never
// mapped into memory: a file cut by another program while it is read gives
// fewer bytes (SQLite reads the missing ones as zeros and finds the damage),
// never a fault that would end the process.
//
// This header includes neither SQLite's header nor wxSQLite3's.
#pragma once

#include "rowrules.h"

#include <wx/string.h>

#include <string>

namespace nkedb {

// Opens the database file `native` (a path as the system names it; read-only
// with `readOnly`, else read-write as every connection of the archive, which
// plays back a journal left by a writer that ended midway) on a connection
// of its own that waits for another connection's lock as every connection
// of the archive does (nkebusywait.h), and gives the first fault of its structure (PRAGMA quick_check) or of
// its rows of `contents` (FirstImpossibleRow); empty when there is none.
// Throws wxSQLite3Exception with SQLite's code when the file does not open or
// a statement fails.
wxString FirstScannedFault(const std::string& native, Contents contents, bool readOnly);

}  // namespace nkedb
