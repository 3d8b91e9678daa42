// The documents report: the documents or reports chosen in a list, read back
// from their media and collected in one ReportDocument for printing or a
// PDF file, or, as its text form, for a text file. The command behind the
// "Raportuj" buttons of the "Dokumenty" and "Raporty" pages, without its
// window.
//
// The report holds: the header lines the window built (the register's media
// block and, for an incomplete list, its banner), a break, then every chosen
// document in list order, separated by a break, a line of "*" (56 once the
// report is wide, else 40) and a break. Of each document:
//   text line   every non-empty piece between line breaks, as a report line
//               (ReportDocument::AddLine turns its control pairs into drawn
//               text)
//   code ('b')  the logged line "BC=<name>" first; then its image at natural
//               size, keyed (day file, the code record's offset), captioned
//               with its centred name; when it cannot be drawn, or graphics
//               are not printed, the centred name as a line. Code 128 with
//               data, when graphics are printed: then its centred text.
//   graphic     its bitmap, keyed (day file, the bitmap record's offset) and
//   ref ('l')   stored once however many documents use it, captioned with
//               its centred name; the centred name as a line when graphics
//               are not printed or the reference names no bitmap
// Names and texts are centred in the document's width (56 when it holds a
// double-width line, else 40).
//
// Order of the run: for each chosen row, locate its medium (the window may
// ask the user; giving up ends the run with no output), read its volume's
// device code (a volume row that cannot be read keeps the previous code),
// read and add the document; a read that fails ends the run with its error
// and no output, and so does a day file that is refused (longer than the
// format allows, or not verified by its signature: ReadStoredDocument).
// Each day file's signature is checked once for all its documents.
#pragma once

#include "nkestorage_records.h"
#include "reportdocument.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// Makes the medium holding volume `volumeid` of the register reachable:
// true with the medium directory in `mediumPath`, false when the user gave
// up. The window passes NKEMainFrame::EnsureVolumeAccessible and its
// m_defaultPath.
using DocumentsReportLocate =
    std::function<bool(const wxString& uniqnum, int volumeid, wxString& mediumPath)>;

// Appends the register's row of volume `volumeid` and returns the storage's
// result code, as NKEStorage::EnumVolumes does.
using DocumentsReportVolumes =
    std::function<int(const wxString& uniqnum, int volumeid, std::vector<NKEStorageVolDesc>* out)>;

// The archive's volume rows: NKEStorage::EnumVolumes.
DocumentsReportVolumes StorageVolumes();

struct DocumentsReportRequest {
  // The list's rows (its i-th row shows rows[i]) and the register they are
  // of.
  std::vector<NKEStorageDocDesc> rows;
  wxString uniqnum;
  // The indexes of the chosen rows, top to bottom; indexes outside `rows`
  // are passed over.
  std::vector<int> selected;
  // The report's head: the media block and the incomplete-data banner.
  wxArrayString headerLines;
  // False when the user ticked "Nie drukuj grafik i kodów kreskowych":
  // codes and graphics are shown by their names.
  bool printGraphics = true;
};

struct DocumentsReportResult {
  enum Outcome {
    kBuilt,     // `report` and `title` go to the output
    kGaveUp,    // a medium was not located: no output, no message
    kReadError  // a document could not be read: `message`, no output
  };
  Outcome outcome = kBuilt;
  ReportDocument report;
  // "Raport dokumentów. Nr.Unik. " + the register's unique number as
  // printed for the device code of the last volume read.
  wxString title;
  // The device code of the last volume whose row was read (0 when none).
  int deviceCode = 0;
  // kReadError: the decoder's result, or the refusal's code, and the
  // message box's text (title "Błąd").
  int readResult = 0;
  wxString message;
};

// The warning when no row is chosen (title "Ostrzeżenie").
wxString DocumentsReportNothingSelectedText();

// The filter of the report's file dialog: PDF first, then text.
wxString DocumentsReportFileFilter();

// Runs the command over the chosen rows (see the file comment).
DocumentsReportResult BuildDocumentsReport(const DocumentsReportRequest& request,
                                           const DocumentsReportLocate& locate,
                                           const DocumentsReportVolumes& volumes = StorageVolumes());

// The report's text form, for a text file: the drawn text of every line and
// image item (an image by its caption), in order; breaks give no line.
wxArrayString ReportDocumentTextLines(const ReportDocument& report);
