// DocumentViewWindow: "Podgląd dokumentu" with its content: the four fields
// of the shown record and a web view of its page (documentpage.h), whose
// page and images live in the in-memory file system from Fill until the
// window closes (NKEShowDocument removes them).
//
// The web view is made once the window has been painted: the first web view
// of a process starts WebKit, which holds the program for the better part
// of a second, and the window with its fields and buttons shows first.
// States: MADE (no web view) --first paint, then the event loop--> VIEWING
// (a web view, loading the page once Fill has given it).
#pragma once

#include "documentpage.h"
#include "nkeshowdocument.h"
#include "nkestorage_records.h"

#include <wx/string.h>

class wxWebView;

class DocumentViewWindow : public NKEShowDocument {
 public:
  // The address the page is loaded from.
  static wxString PageAddress();

  // The window without its web view (see above).
  explicit DocumentViewWindow(wxWindow* parent);

  // Shows `page`, the page of the document of `row` of register `uniqnum`
  // (BuildDocumentPage), the unique number printed for `deviceCode`: fills
  // the four fields, adds the page's images and then the page to the
  // in-memory file system, and has the web view load the page (at once, or
  // when it is made). The view shows no message: an
  // unreadable day file gives the page's head and tail, a code that cannot
  // be drawn its name. Call once per window.
  void Fill(const NKEStorageDocDesc& row, const wxString& uniqnum, const NKEDocTypes& types,
            DocumentPage page, int deviceCode);

  const NKEStorageDocDesc& Record() const { return m_record; }
  const wxString& UniqueNumber() const { return m_uniqnum; }
  // The page as it was built (html, images and the undrawn codes).
  const DocumentPage& Page() const { return m_page; }
  // Null until the web view has been made.
  wxWebView* WebView() const { return m_webView; }

 private:
  // The first paint: the web view is made once the event loop runs again.
  void OnPaint(wxPaintEvent& event);
  // Makes sure the URL schemes are registered (documentschemes.h), then
  // puts a web view into the view area, showing the page when Fill has
  // given it, else "about:blank". Nothing for a window already closing.
  void MakeWebView();

  // Adds `bytes` or an image under `name`, replacing a file of that name a
  // window destroyed without closing left behind, and records the name.
  void AddMemoryFile(const wxString& name, const wxImage& image);
  void AddMemoryFile(const wxString& name, const void* bytes, size_t size);

  NKEStorageDocDesc m_record;
  wxString m_uniqnum;
  DocumentPage m_page;
  bool m_filled = false;
  bool m_painted = false;
  wxWebView* m_webView = nullptr;  // a child of the window
};
