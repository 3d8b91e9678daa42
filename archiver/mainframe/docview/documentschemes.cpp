// The keeper of the web views' URL schemes (see documentschemes.h).
#include "documentschemes.h"

#include <wx/frame.h>
#include <wx/sharedptr.h>
#include <wx/webview.h>
#include <wx/webviewarchivehandler.h>
#include <wx/webviewfshandler.h>

namespace {

// Hidden; the application ends without waiting for it and closes it then.
class SchemeKeeper : public wxFrame {
 public:
  SchemeKeeper()
      : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxFRAME_NO_TASKBAR) {}
  bool ShouldPreventAppExit() const override { return false; }
};

}  // namespace

void EnsureDocumentSchemes() {
  // Once per process even when the keeper is gone (the program is ending):
  // a second registration would be refused.
  static bool registered = false;
  if (registered) return;
  registered = true;
  SchemeKeeper* keeper = new SchemeKeeper;
  wxWebView* view = wxWebView::New(keeper, wxID_ANY, "about:blank");
  if (view == nullptr) return;
  view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewArchiveHandler("wxfs")));
  view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewFSHandler("memory")));
}
