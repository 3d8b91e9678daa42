// NKEShowDocument: "Podgląd dokumentu", the modal view of one archived
// document. This class is the window's frame: its size, its close handling
// and the in-memory files that the document's page and images live in; the
// view fills the fields and its document view in the view sizer.
//
// Every in-memory file the view adds is recorded here and removed when the
// window closes, by "Zamknij", Enter or Escape (which end it with kClosed; Enter
// also in the fields and the document view) or by a
// close request (which closes it the toolkit's way, with its cancel id). Only one
// view exists at a time, so the names may repeat from view to view.
#pragma once

#include "guidialogs.h"

#include <wx/arrstr.h>

class NKEShowDocument : public ShowDocument {
 public:
  static constexpr int kClosed = 4;

  explicit NKEShowDocument(wxWindow* parent);

  // Records a file that the view added to the in-memory file system.
  void AddMemoryFileName(const wxString& name) { m_memoryFiles.Add(name); }
  const wxArrayString& MemoryFileNames() const { return m_memoryFiles; }

 protected:
  void OnClose(wxCloseEvent& event) override;
  // Consumed: the toolkit's own initialisation does not run.
  void OnInitDialog(wxInitDialogEvent&) override {}
  void OnCloseClicked(wxCommandEvent& event) override;

 private:
  void RemoveMemoryFiles();

  wxArrayString m_memoryFiles;  // in the order added
};
