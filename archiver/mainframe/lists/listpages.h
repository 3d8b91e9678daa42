// What the list pages of the main window share: what a page controller is
// given (the frame whose controls it works on, the prompt, the document-kind
// dictionary and the selected tree node), finding a control of the frame by
// its window id, the row sources that let the virtual lists draw the rows
// from the records the page holds, the selected rows of a list, the
// background of the rows of cancelled documents, and the busy state of the
// frame while a list is queried, with the prompt that tells it whether a box
// was shown since.
#pragma once

#include "nkestorage_records.h"
#include "prompt.h"
#include "rowlistctrl.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

class wxListCtrl;
class wxStatusBar;

// The pages' prompt: every box and selector goes on to the window's prompt,
// and the object notes that one was shown.
class BoxNotingPrompt : public Prompt {
 public:
  // `prompt` outlives the object.
  explicit BoxNotingPrompt(Prompt& prompt) : prompt_(prompt) {}

  // True when a box or a selector was shown since the last call.
  bool TakeShown() {
    const bool shown = shown_;
    shown_ = false;
    return shown;
  }

  using Prompt::AskYesNo;
  bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon,
                PromptDefault defaultButton) override;
  void Tell(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon) override;
  wxString AskFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt,
                         const wxString& wildcard) override;
  using Prompt::AskFileToSave;
  wxString AskFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                         const wxString& defaultFile, const wxString& defaultExt, const wxString& wildcard,
                         int* filterIndex) override;
  wxString AskDirectory(wxWindow* parent, const wxString& message, const wxString& defaultPath) override;

 private:
  Prompt& prompt_;
  bool shown_ = false;
};

struct ListPagesContext {
  // The generated main window (or a window derived from it); it outlives
  // the controllers.
  wxWindow* frame = nullptr;
  BoxNotingPrompt* prompt = nullptr;
  const NKEDocTypes* docTypes = nullptr;
  // The descriptor of the selected node of the media tree, or a default
  // descriptor (node kind 1, volume -1, empty unique number) when none is
  // selected.
  std::function<NKEStorageVolDesc()> selectedVolume;
};

// The control `id` of the frame as a T. Every id the pages use names one
// control of the generated main window, of a fixed class.
template <typename T>
T* FindFrameControl(wxWindow* frame, int id) {
  T* control = dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
  assert(control && "the generated main window lacks a control the list pages use");
  return control;
}

// The rows of a list as a page holds them: row i of `rows` is item i of
// the list. `text` gives a cell; `cancelled`, when set, tells the rows drawn
// on CancelledRowColour. The vector outlives the source (both belong to
// the main window); rows beyond its end (none while the list shows what it
// holds) read as empty.
template <typename Row>
class RecordRowSource : public RowSource {
 public:
  using CellText = std::function<wxString(const Row& row, long column)>;
  using Cancelled = bool (*)(const Row& row);

  RecordRowSource(const std::vector<Row>& rows, CellText text, Cancelled cancelled = nullptr)
      : rows_(rows), text_(std::move(text)), cancelled_(cancelled) {}

  wxString RowText(long row, long column) const override {
    return Has(row) ? text_(rows_[static_cast<size_t>(row)], column) : wxString();
  }
  wxColour RowBackground(long row) const override;

 private:
  bool Has(long row) const { return row >= 0 && static_cast<size_t>(row) < rows_.size(); }

  const std::vector<Row>& rows_;
  CellText text_;
  Cancelled cancelled_;
};

// Rows of cancelled documents and sale lines: red 255, green 196, blue 196.
wxColour CancelledRowColour();

template <typename Row>
wxColour RecordRowSource<Row>::RowBackground(long row) const {
  if (cancelled_ && Has(row) && cancelled_(rows_[static_cast<size_t>(row)])) return CancelledRowColour();
  return wxNullColour;
}

// `list` shows the first `count` rows of its source, frozen while it is
// refilled; no row is selected or focused afterwards.
void ShowListRows(RowListCtrl* list, size_t count);

// Empties `list`, then releases the memory of `rows`, the records it draws
// (a cleared vector keeps it): no row is drawn once its record is gone.
template <typename Row>
void EmptyList(RowListCtrl* list, std::vector<Row>& rows) {
  ShowListRows(list, 0);
  std::vector<Row>().swap(rows);
}

// The selected rows of `list`, top to bottom: in the pages' virtual lists
// item i is row i of the page's records.
wxArrayInt SelectedListRows(const wxListCtrl* list);

// A node of the media tree that names a register: a volume node (volume id
// other than -1) or a register node (node kind 0); not the default
// descriptor of an empty selection.
bool NamesCashRegister(const NKEStorageVolDesc& node);

// The frame's busy state while a list query runs on the GUI thread: while an
// object lives, the busy cursor and the status bar's text ListBusyText()
// (the text it had comes back at the end). Made, it paints at once what the
// event loop would paint only once the query has ended: the status text, a
// list emptied for the query, and, when `afterBox` (a box closed since the
// event loop last ran), the whole frame, where the box stood too. Ended
// before any box is shown (a box would take the busy cursor).
class ListBusy {
 public:
  ListBusy(wxWindow* frame, bool afterBox);
  ~ListBusy();
  ListBusy(const ListBusy&) = delete;
  ListBusy& operator=(const ListBusy&) = delete;

 private:
  wxBusyCursor cursor_;
  wxStatusBar* statusBar_ = nullptr;
  wxString previousText_;
};

// "Pobieranie danych, proszę czekać..."
wxString ListBusyText();

// A list query of a register's database that failed with `code`, the
// last storage query of the calling thread: FetchErrorText(code), and for
// a damaged archive the file the query refused, named with what the user
// can do (WithDamagedFile).
wxString FetchFailureText(int code);
