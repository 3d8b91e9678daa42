// DocumentViewWindow (see documentviewwindow.h).
#include "documentviewwindow.h"

#include "documentimagewx.h"
#include "documentschemes.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

#include <memory>
#include <utility>

namespace {

// A fresh file system opening the name under the "memory:" prefix returns a file only when the
// in-memory handler holds that name; the unique_ptr closes it again on return. The AddMemoryFile
// overloads use this to remove a file of the same name before adding theirs.
bool MemoryFileExists(const wxString& name) {
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
  return file != nullptr;
}

}  // namespace

wxString DocumentViewWindow::PageAddress() { return "memory:" + wxString(kDocumentPageFileName); }

DocumentViewWindow::DocumentViewWindow(wxWindow* parent) : NKEShowDocument(parent) {
  Bind(wxEVT_PAINT, &DocumentViewWindow::OnPaint, this);
}

void DocumentViewWindow::OnPaint(wxPaintEvent& event) {
  // Skip lets the base window's own painting go on. Only the first paint counts, and CallAfter
  // queues MakeWebView behind the events already waiting, so the fields and buttons are drawn
  // before the slow web view is made.
  event.Skip();
  if (m_painted) return;
  m_painted = true;
  CallAfter(&DocumentViewWindow::MakeWebView);
}

void DocumentViewWindow::MakeWebView() {
  // A second call, a window being destroyed, or a hidden window gets no web view.
  if (m_webView != nullptr || IsBeingDeleted() || !IsShown()) return;
  EnsureDocumentSchemes();
  // Before Fill the view starts on "about:blank". Fill then loads the page into the existing view,
  // so either order of Fill and the first paint ends with the page shown.
  m_webView = wxWebView::New(this, wxID_ANY, m_filled ? PageAddress() : wxString("about:blank"),
                             wxDefaultPosition, wxDefaultSize, wxWebViewBackendDefault, 0, "wxWebView");
  // Without a web view the window keeps only its fields.
  if (m_webView == nullptr) return;
  m_viewSizer->Add(m_webView, 1, wxEXPAND, 0);
  Layout();
}

void DocumentViewWindow::Fill(const NKEStorageDocDesc& row, const wxString& uniqnum, const NKEDocTypes& types,
                              DocumentPage page, int deviceCode) {
  m_record = row;
  const DocumentViewFields fields = MakeDocumentViewFields(row, uniqnum, types, deviceCode);
  m_uniqueNumberText->ChangeValue(fields.uniqueNumber);
  m_kindText->ChangeValue(fields.documentType);
  m_dateText->ChangeValue(fields.date);
  m_volumeText->ChangeValue(fields.volume);
  m_uniqnum = uniqnum;

  m_page = std::move(page);
  // The images go in before the page, so every image name the page refers to exists once the page
  // file does.
  for (const DocumentPageImage& image : m_page.images)
    AddMemoryFile(image.name, DocumentImageToWx(image.image));
  // The HTML is stored as its UTF-8 bytes, under the fixed name that PageAddress points at.
  const wxScopedCharBuffer utf8 = m_page.html.utf8_str();
  AddMemoryFile(kDocumentPageFileName, utf8.data(), utf8.length());
  m_filled = true;
  // With no web view yet, MakeWebView sees m_filled and loads the page itself.
  if (m_webView != nullptr) m_webView->LoadURL(PageAddress());
}

void DocumentViewWindow::AddMemoryFile(const wxString& name, const wxImage& image) {
  if (MemoryFileExists(name)) wxMemoryFSHandler::RemoveFile(name);
  if (!image.IsOk()) {
    // Cannot happen for an image the page built; the page then shows a
    // broken image rather than an old one.
    wxLogTrace("docview", "image %s has no pixels", name);
    return;
  }
  // The image is stored PNG-encoded. The recorded name is what NKEShowDocument removes when the
  // window closes.
  wxMemoryFSHandler::AddFile(name, image, wxBITMAP_TYPE_PNG);
  AddMemoryFileName(name);
}

void DocumentViewWindow::AddMemoryFile(const wxString& name, const void* bytes, size_t size) {
  if (MemoryFileExists(name)) wxMemoryFSHandler::RemoveFile(name);
  wxMemoryFSHandler::AddFile(name, bytes, size);
  AddMemoryFileName(name);
}
