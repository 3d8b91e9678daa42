// What the list pages of the main window share: what a page controller is
// given (the frame whose controls it works on, the prompt, the document-kind
// dictionary and the selected tree node), finding a control of the frame by
// its window id, the item data of a list's selected rows and the background
// of the rows of cancelled documents.
#pragma once

#include "nkestorage_records.h"
#include "prompt.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/window.h>

#include <cassert>
#include <functional>

class wxListCtrl;

struct ListPagesContext {
  // The generated main window (or a window derived from it); it outlives
  // the controllers.
  wxWindow* frame = nullptr;
  Prompt* prompt = nullptr;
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

// The item data of the selected rows of `list`, top to bottom.
wxArrayInt SelectedItemData(const wxListCtrl* list);

// Rows of cancelled documents and sale lines: red 255, green 196, blue 196.
wxColour CancelledRowColour();

// A node of the media tree that names a register: a volume node (volume id
// other than -1) or a register node (node kind 0); not the default
// descriptor of an empty selection.
bool NamesCashRegister(const NKEStorageVolDesc& node);
