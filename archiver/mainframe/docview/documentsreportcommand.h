// The documents report command behind "Raportuj" of the "Dokumenty" and
// "Raporty" pages: the chosen rows read back from their media (each medium
// located as for the document view, volumelocator.h) and output as one
// report, printed through the print preview or saved as PDF (with its
// images) or text.
//
// The order of the run: no row chosen: "Wybierz pozycje do wydrukowania"
// ("Ostrzeżenie"), nothing else. Then the output is asked ("Nie drukuj
// grafik i kodów kreskowych" unticked prints codes and graphics); choice 0
// ends the command at once. The head is built (the register's media block,
// then the incomplete-data banner of an incomplete list) and the documents
// read; a medium the user gives up ends the command silently, a document
// that cannot be read with its error ("Błąd"), both with no output. Choice
// 1 asks for a file name (PDF first in the filter; an empty name writes
// nothing), writes a PDF for a name ending in ".pdf" (any letter case) and
// text otherwise (the output tells the user how the save went); choice 2 opens the print preview, which
// takes the head lines; any other choice (the options dialog closed by its
// close box) outputs nothing after the documents were read.
#pragma once

#include "nkestorage_records.h"
#include "prompt.h"
#include "reportdocument.h"
#include "volumelocator.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class NKEReportOutput;
class wxWindow;

// The common report output the command ends in; the main window's report
// output provides it.
class DocumentsReportOutlet {
 public:
  virtual ~DocumentsReportOutlet() = default;
  // The report options dialog: 0 nothing, 1 file, 2 print, anything else
  // nothing; `printGraphics` gets whether codes and graphics are printed.
  virtual int AskReportOutput(bool allowPreview, bool* printGraphics) = 0;
  // The save file dialog with `wildcard`; empty when cancelled.
  virtual wxString AskReportFileName(const wxString& wildcard) = 0;
  // The report saved as a text file / a PDF file with its images; the user
  // is told how it went. True when written.
  virtual bool SaveReportDocumentAsText(const ReportDocument& doc, const wxString& path) = 0;
  virtual bool SaveReportDocumentAsPdf(const ReportDocument& doc, const wxString& path,
                                       const wxString& title) = 0;
  // Appends the register's media block (or shows why it cannot); the
  // storage's result code.
  virtual int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines) = 0;
  // Appends the incomplete-data banner when `complete` is false.
  virtual void AddIncompleteDataBanner(bool complete, wxArrayString& lines) = 0;
  // Opens the print preview of `doc` with `title` as page header; takes
  // `lines`.
  virtual void ShowReportPrintPreview(const ReportDocument& doc, const wxString& title,
                                      wxArrayString* lines) = 0;
};

// The rows of a documents or reports list and the register they are of.
struct DocumentsReportList {
  std::vector<NKEStorageDocDesc> rows;
  wxString uniqnum;
  bool complete = true;
};

// Runs the command over the rows `selected` (indexes into list.rows, top to
// bottom). `mediumPath` is the main window's medium directory
// (m_defaultPath), which locating the media may change. Questions, notices
// and file names go through `prompt` with `parent` as parent. `locate`: the
// main window's own locating (volumelocator.h); when empty,
// EnsureVolumeAccessible with the prompt.
void DoDocumentReport(wxWindow* parent, Prompt& prompt, DocumentsReportOutlet& output, wxString& mediumPath,
                      const DocumentsReportList& list, const std::vector<int>& selected,
                      const VolumeLocate& locate = nullptr);

// The command as the main window runs it: the report options dialog, the
// file dialog, the media block and the print preview of its report output
// (`output`, whose prompt and parent the boxes then share).
void DoDocumentReport(wxWindow* parent, Prompt& prompt, NKEReportOutput& output, wxString& mediumPath,
                      const DocumentsReportList& list, const std::vector<int>& selected,
                      const VolumeLocate& locate = nullptr);
