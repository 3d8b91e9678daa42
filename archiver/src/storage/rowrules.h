// The values the archive's own writes put in each column of its tables, and
// the scan of a table for a row holding anything else: what a damaged file
// gives in place of a row the archive wrote (a byte changed inside a record
// that SQLite's own checks pass), which no reader may take for a row. A row
// a condition of a query leaves out (a VAT index of -101 under "stawka = 0",
// a date that is no date under a date range) would be read as fewer rows,
// and one whose name is cut by a NUL byte as another name: the scan reads
// every row, so the lists and reports never meet one.
//
// This header includes neither SQLite's header nor wxSQLite3's; the rules
// read the rows through the library's own calls on the handle of a
// connection (Connection::Handle, or the damage check's own, scanvfs.h),
// on which they register an SQL function of their own.
#pragma once

#include <wx/string.h>

namespace nkedb {

// What a database file of the archive holds: the registry's table
// `volumes`, or table `cache` of a register's .sq1, .sq2 or .sq3.
enum class Contents { kRegistry, kDocuments, kSaleLines, kReports };

// What the archive writes, column by column (every value bound by the add,
// a deletion only deletes rows, an upgrade of an older registry adds
// `flags` and `path` as NULL):
//   every row       its integer columns as integers, its text columns as
//                   well-formed UTF-8 without a NUL byte (a bound text
//                   ends at its first NUL), never a real number or a blob
//   volumes         uniqnum a text that is not empty; volumeid, numfrom,
//                   numto 32-bit integers; datefrom, dateto YYYY-MM-DD;
//                   isclosed the state byte of a volume record (0 to 255);
//                   iscached 0, 1 or 2; flags an integer or NULL; path a
//                   text or NULL (the last two may be missing: a registry
//                   of an older version read as it is)
//   .sq1 documents  volumeid, docnumber 32-bit integers; doctype the type
//                   byte of a document's start record (0 to 255, -1 for a
//                   document continued without one); data YYYY-MM-DD
//                   HH:MM:SS; filename a text that is not empty; offset,
//                   length not negative; cancelled 0 or 1
//   .sq2 sale lines volumeid, parnumber 32-bit integers; towar, parline
//                   texts; stawka the VAT-index byte of an item record (0 to
//                   255); data as above; filename as above; isfv, cancelled
//                   0 or 1
//   .sq3 reports    volumeid, docnumber 32-bit integers; doctype 3 with
//                   subdoctype 0 (a daily report), doctype 0 with subdoctype
//                   1, 2 or 3; data, filename, offset, length as above;
//                   recdata empty or a summary that reads
//                   (documentLine::FromSummary); rectxt a text
// No value here rests on how devices usually behave: every value a medium
// can give and the decoder accepts is one the archive writes.
//
// The first row of the table of `contents` in the open database whose
// SQLite handle is `connection` that holds anything else, as the fault's
// text ("damaged row: column stawka holds -101 (row 17 of table cache)"),
// or a column of the table that is missing ("damaged table: ..."); empty
// when every row holds what the archive writes, and for a database without
// the table. In the registry, whose rows belong each to its register, only
// a row without its unique number (which belongs to none) is the whole
// file's fault here: a register's own rows are looked at by
// FirstImpossibleVolumeRow. Throws wxSQLite3Exception (ThrowDatabaseError)
// with SQLite's code when a statement fails.
wxString FirstImpossibleRow(void* connection, Contents contents);

// The same for the rows of table `volumes` of the register `uniqnum` in the
// registry open on `connection`: the first that holds a value the archive
// never writes there; empty when none (and without the table).
wxString FirstImpossibleVolumeRow(void* connection, const wxString& uniqnum);

}  // namespace nkedb
