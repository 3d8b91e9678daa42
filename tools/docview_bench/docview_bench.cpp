// docview_bench: "Podgląd dokumentu" opened as the main window opens it
// (ShowDocumentOfRecord), timed from the call until the window is on the
// screen and until its page has loaded, against a plain dialog of the same
// size and fields shown until it is on the screen (a benchmark, not a
// test). It needs a display: run it under Xvfb (tests/support/with-xvfb.sh).
//
// Usage: docview_bench INSTALL_DIR [RUNS]
//   INSTALL_DIR is an installation holding one imported register
//   (tools/import_driver writes one) whose medium is still where it was
//   added from. Its first document with images is opened.
//
//   First the view's first opening in the process, with the times of its
//   steps: the window on the screen (its first paint), the page loaded
//   (the web view's "loaded" and the document complete). Then RUNS
//   (default 7) pairs after one warm-up pair: the view opened until it is
//   on the screen, then the plain dialog until it is; the medians and the
//   median of the pairs' ratios (view / dialog); and the median of the
//   later views' page-loaded times.
//
// Exit status 0, 1 when a step fails.
#include "benchmain.h"
#include "benchprompt.h"
#include "documentviewwindow.h"
#include "nkeshowdocument.h"
#include "nkestorage.h"
#include "pairedruns.h"
#include "showdocument.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/webview.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Seconds;

// The image handlers and the in-memory file system, as the archiver's
// start-up installs them.
class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    return true;
  }
};

// The first paint of a window of the top-level window `top` watched, since
// Watch.
class FirstPaint : public wxEventFilter {
 public:
  FirstPaint() { wxEvtHandler::AddFilter(this); }
  ~FirstPaint() override { wxEvtHandler::RemoveFilter(this); }

  void Watch(std::function<bool(wxWindow*)> isTop) {
    isTop_ = std::move(isTop);
    painted_ = false;
  }
  bool Painted() const { return painted_; }
  Clock::time_point At() const { return at_; }

  int FilterEvent(wxEvent& event) override {
    if (painted_ || !isTop_ || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window != nullptr && isTop_(wxGetTopLevelParent(window))) {
      painted_ = true;
      at_ = Clock::now();
    }
    return Event_Skip;
  }

 private:
  std::function<bool(wxWindow*)> isTop_;
  bool painted_ = false;
  Clock::time_point at_;
};

// Runs the event loop until `done` holds, at most `ms`; whether it holds.
bool PumpUntil(const std::function<bool()>& done, int ms = 30000) {
  const Clock::time_point start = Clock::now();
  while (!done()) {
    if (Seconds(start) * 1000 > ms) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(1);
  }
  return true;
}

// Whether the view's page has loaded: the web view idle on the page, the
// document complete.
bool PageLoaded(DocumentViewWindow& view) {
  wxWebView* web = view.WebView();
  if (web == nullptr || web->IsBusy()) return false;
  wxString state;
  return web->RunScript("document.URL + '|' + document.readyState", &state) &&
         state == DocumentViewWindow::PageAddress() + "|complete";
}

struct Opening {
  double shown = -1;   // seconds from the call to the window's first paint
  double loaded = -1;  // seconds from the call to the page loaded
};

class Bench {
 public:
  Bench(const wxString& uniqnum, const NKEStorageDocDesc& row, const wxString& mediumPath)
      : uniqnum_(uniqnum), row_(row), mediumPath_(mediumPath) {}

  // The view opened as the main window opens it, closed once its page has
  // loaded (when `waitForPage`) or once it is on the screen.
  Opening OpenView(bool waitForPage) {
    Opening out;
    DocumentViewHost host{mediumPath_, viewSize_, types_};
    paint_.Watch([](wxWindow* top) { return dynamic_cast<DocumentViewWindow*>(top) != nullptr; });
    const Clock::time_point start = Clock::now();
    ShowDocumentOfRecord(nullptr, host, uniqnum_, row_, prompt_, [&](DocumentViewWindow& view) {
      if (PumpUntil([&] { return paint_.Painted(); }))
        out.shown = std::chrono::duration<double>(paint_.At() - start).count();
      if (waitForPage && PumpUntil([&] { return PageLoaded(view); })) out.loaded = Seconds(start);
      view.EndModal(NKEShowDocument::kClosed);
    });
    return out;
  }

  // The floor: a plain dialog of the view's size and fields, without a
  // page, until it is on the screen.
  double OpenPlain() {
    double shown = -1;
    NKEShowDocument* plain = new NKEShowDocument(nullptr);
    paint_.Watch([plain](wxWindow* top) { return top == plain; });
    const Clock::time_point start = Clock::now();
    plain->CallAfter([&] {
      if (PumpUntil([&] { return paint_.Painted(); }))
        shown = std::chrono::duration<double>(paint_.At() - start).count();
      plain->EndModal(NKEShowDocument::kClosed);
    });
    (void)plain->ShowModal();
    plain->Destroy();
    return shown;
  }

  int Notices() const { return prompt_.notices; }

 private:
  wxString uniqnum_;
  NKEStorageDocDesc row_;
  wxString mediumPath_;
  wxSize viewSize_{0, 0};
  NKEDocTypes types_;
  // Nothing is asked: the medium is where it was added from.
  bench::BenchPrompt prompt_{"docview_bench", false};
  FirstPaint paint_;
};

int Run(int argc, char** argv) {
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  if (!wxSetWorkingDirectory(wxString::FromUTF8(argv[1]))) {
    std::fprintf(stderr, "docview_bench: no directory %s\n", argv[1]);
    return 1;
  }
  NKEStorage::SetCacheDir("cache");
  wxArrayString registers;
  if (NKEStorage::EnumCashregs(&registers) != NKE_OK || registers.IsEmpty()) {
    std::fprintf(stderr, "docview_bench: no register in %s\n", argv[1]);
    return 1;
  }
  const wxString uniqnum = registers[0];
  std::vector<NKEStorageDocDesc> rows;
  std::vector<NKEStorageVolDesc> volumes;
  if (NKEStorage::GetDocumentList(uniqnum, wxDateTime(), wxDateTime(), false, -1, -1, false, &rows,
                                  nullptr) != NKE_OK ||
      rows.empty() || NKEStorage::EnumVolumes(uniqnum, &volumes, rows.front().volumeid) != NKE_OK ||
      volumes.empty()) {
    std::fprintf(stderr, "docview_bench: register %s holds no document\n", uniqnum.utf8_str().data());
    return 1;
  }
  Bench bench(uniqnum, rows.front(), volumes.front().path);

  const Opening first = bench.OpenView(true);
  if (first.shown < 0 || first.loaded < 0) {
    std::fprintf(stderr, "docview_bench: the first view did not show its page\n");
    return 1;
  }
  std::printf("register %s, %d runs after a warm-up\n", uniqnum.utf8_str().data(), runs);
  std::printf("first view   on the screen %8.3f s  page loaded %8.3f s\n", first.shown, first.loaded);

  std::vector<double> loaded;
  for (int i = 0; i < runs; ++i) {
    const Opening later = bench.OpenView(true);
    if (later.loaded < 0) {
      std::fprintf(stderr, "docview_bench: a view did not show its page\n");
      return 1;
    }
    loaded.push_back(later.loaded);
  }
  bench::PairFigures f;
  if (!bench::RunPairs(
          "docview_bench", runs, [&] { return bench.OpenView(false).shown < 0 ? -1L : 1L; },
          [&] { return bench.OpenPlain() < 0 ? -1L : 1L; }, [] { wxTheApp->Yield(true); }, f))
    return 1;
  std::printf("later views  on the screen %8.3f s  page loaded %8.3f s\n", f.work, bench::Median(loaded));
  std::printf("view on the screen %8.3f s  plain dialog %8.3f s  ratio %.2f\n", f.work, f.floor, f.ratio);
  return bench.Notices() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: docview_bench INSTALL_DIR [RUNS]\n");
    return 1;
  }
  return bench::RunWindows<BenchApp>("docview_bench", argc, argv, Run);
}
