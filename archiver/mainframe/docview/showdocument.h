// Showing one archived document from the lists of the main window: the one
// call behind "Pokaż dokument" and a double click in the documents or
// reports list.
//
//   DocumentViewHost host{m_defaultPath, m_documentViewSize, m_docTypes};
//   ShowDocumentOfRecord(this, host, m_documentList.uniqnum, row, prompt);
#pragma once

#include "nkestorage_records.h"
#include "prompt.h"
#include "volumelocator.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxWindow;
class DocumentViewWindow;

// What the main window keeps for the view; references into the window.
struct DocumentViewHost {
  // The medium directory (m_defaultPath): left at the place where the
  // document's medium was found, or the last place tried.
  wxString& mediumPath;
  // The view's size (m_documentViewSize, 0 x 0 at first): applied when both
  // sides exceed 100, and set to the view's size when it closes.
  wxSize& viewSize;
  const NKEDocTypes& docTypes;
  // The main window's own locating; when empty, EnsureVolumeAccessible of
  // volumelocator.h with the prompt.
  VolumeLocate locate = nullptr;
};

// Makes sure the medium of the row's volume is at hand (EnsureVolumeAccessible,
// volumelocator.h; giving up there shows nothing), then shows the document
// of `row` of register `uniqnum` modally over `parent` in a
// DocumentViewWindow, its summaries read by the device code of the volume's
// row (0 without one), and keeps the view's size in `host`. A day file that
// is refused (too long, or changed since the import: BuildDocumentPage)
// shows its message in an error box ("Błąd") and no view.
//
// `whileShown` (tests) runs inside the view's modal loop instead of waiting
// for the user; it must end the loop.
void ShowDocumentOfRecord(wxWindow* parent, DocumentViewHost& host, const wxString& uniqnum,
                          const NKEStorageDocDesc& row, Prompt& prompt,
                          const std::function<void(DocumentViewWindow&)>& whileShown = nullptr);
