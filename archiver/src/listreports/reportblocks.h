// Pieces that several archiver reports share, without a window: the
// incomplete-data banner, the block listing a register's media, the file
// dialog filters of the report files and the choice between a text and a
// PDF file by the file name.
//
// Banner (only for incomplete data), 40 columns:
//   !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
//      D A N E   N I E K O M P L E T N E
//   !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
// Media block: the centred title "DOSTĘPNE NOŚNIKI DANYCH", two lines per
// volume in the order given, then 40 "-":
//   Nośnik: <id> (<state>) (<cache state>)     short names when over 40
//    <date from> - <date to>, <first> - <last number>
#pragma once

#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// Appends the banner when `complete` is false; nothing otherwise.
void AddIncompleteDataBanner(bool complete, wxArrayString& lines);

// Appends the media block of `volumes` (the register's volume rows in
// volume order). A volume date that is not valid prints as empty text.
void AddMediaBlockLines(const std::vector<NKEStorageVolDesc>& volumes, wxArrayString& lines);

// Appends the register's volume rows in ascending volume order and returns
// the storage's result code (0 on success), as NKEStorage::EnumVolumes of
// all volumes does.
using RegisterVolumeSource = std::function<int(const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out)>;

// NKEStorage::EnumVolumes of all the register's volumes.
RegisterVolumeSource ArchiveVolumeSource();

// Reads the register's volumes from `volumes` and appends their block.
// Returns 0, or the source's result code; on a failure nothing is appended
// (the window shows NKEStorage::CacheReadErrorText and the report goes on without the
// block).
[[nodiscard]] int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines,
                                const RegisterVolumeSource& volumes);

// True when the name's extension (after the last dot of the file name, not
// of a directory) is "pdf" in any letter case: "a.PDF" is PDF, "a.pdf.txt"
// and "a" are text.
bool IsPdfFileName(const wxString& path);

// `path` with the extension of filter `filterIndex` of `wildcard` (its first
// pattern: "*.pdf" gives ".pdf") added when the file's name has none, as a
// desktop file chooser adds it: the file is of the type the user chose.
// `path` unchanged when its name has an extension (the name decides the
// type, IsPdfFileName), when the filter gives none ("*", "*.*"), or when
// there is no such filter.
wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int filterIndex);

// The file dialog filters: text first (list reports, periodic report) and
// PDF first (documents report).
wxString TextFirstReportFilter();
wxString PdfFirstReportFilter();

// The title of the report file dialog: "Podaj nazwę pliku do zapisania".
wxString ReportFileDialogTitle();

// The MD5 digest (RFC 1321) of the text's UTF-8 bytes up to the first zero
// byte, as 32 upper-case hexadecimal digits, first byte first: the name of
// an image embedded in a report's PDF file.
wxString Md5Hex(const wxString& text);
