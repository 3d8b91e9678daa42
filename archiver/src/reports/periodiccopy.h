// The periodic report from the electronic copy: the command behind the
// "Raporty" page's "Raport okresowy" button, without its window.
//
// From the rows the reports list shows (the register's stored reports, in
// list order) and the rows the user chose, it builds the report lines of one
// or more sections (runs of daily reports in one currency), each laid out
// by the register's device code (periodiclayouts.h), and collects every
// message the window shows, in order. The only question, the one asked when
// no row is selected, goes through a callback. Choosing and performing the
// output (file, print, view) stays with the window, which gets the lines,
// the title and the wide flag from the result.
//
// Order of the run:
//   1. no row chosen: the question (Yes takes every row, else the run ends);
//   2. the title;
//   3. no daily report among the chosen rows: notice, end;
//   4. the chosen rows copied, in list order;
//   5. the last chosen row is no daily report: notice;
//   6. the first break in the daily reports' numbering (each must be the
//      previous one's number + 1): notice, the report is incomplete;
//   7. the NIP line and the highest RAM-reset number, from the printed texts
//      of every daily report of the list (chosen or not);
//   8. the register's volumes: their read failing or none: error, end; the
//      first gives the fiscalisation date and the layout code;
//   9. the sections, each built as soon as its last daily report is known;
//      a daily report's summary that does not parse: error, end.
#pragma once

#include "nkestorage_records.h"
#include "periodiclayouts.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// Asks a Yes/No question (the window shows it with the question icon);
// true only for Yes.
using CopyReportQuestion = std::function<bool(const wxString& caption, const wxString& text)>;

// Appends the register's volume rows, all of them in ascending volume
// order, and returns the storage's result code (0 on success), as
// NKEStorage::EnumVolumes does.
using CopyReportVolumeSource =
    std::function<int(const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out)>;

// The volume source of the archive: NKEStorage::EnumVolumes of all volumes.
CopyReportVolumeSource StorageVolumeSource();

// The device code of a register as the main window takes it: the `flags` of
// the first volume row the source gives; 0 when it fails or gives none.
int RegisterDeviceCode(const wxString& uniqnum, const CopyReportVolumeSource& volumes);

struct PeriodicCopyResult {
  // True: the report was built and goes to the output the user picks.
  // False: the command ends after its messages, with no output.
  bool built = false;
  // The report lines of every section in order (no control pairs).
  wxArrayString lines;
  // "RAPORT OKRESOWY Z KOPII ELEKTR. / " + the register's unique number as
  // printed: the printout's and the PDF file's header text.
  wxString title;
  // 0 when the daily reports' numbering had a gap (the footers say so).
  int complete = 1;
  // True when a line is longer than 40 characters: a PDF file then takes
  // two wide columns instead of three.
  bool wide = false;
  // Every message box of the run, in order.
  std::vector<CopyReportMessage> messages;
};

// The question asked when no row is selected.
wxString NothingSelectedQuestion();

// Runs the command. `rows`: the reports list's rows (its i-th row shows
// rows[i]); `selected`: the indexes of the selected list rows, top to
// bottom (indexes outside `rows` are passed over); empty when none is
// selected, and then `ask` decides (a missing callback counts as No).
// `uniqnum` and `deviceCode`: the listed register and its device code
// (RegisterDeviceCode). `volumes`: where the register's volume rows come
// from.
PeriodicCopyResult BuildPeriodicCopyReport(const CopyReportRows& rows, const std::vector<int>& selected,
                                           const wxString& uniqnum, int deviceCode,
                                           const CopyReportQuestion& ask,
                                           const CopyReportVolumeSource& volumes);

// A copy of the first daily report (doctype 3) after `position` (which is
// not looked at); a default row (doctype -1) when there is none.
NKEStorageDocDesc FindFirstDailyReport(const CopyReportRow& position, const CopyReportRows& rows);
// The first daily report after `position`, or the end of `rows`.
CopyReportRow FindNextDailyReport(const CopyReportRow& position, const CopyReportRows& rows);
