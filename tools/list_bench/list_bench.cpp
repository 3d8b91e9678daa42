// list_bench: the main window's lists filled from the archive, against the
// storage's query of the same rows alone (a benchmark, not a test). It needs
// a display: run it under Xvfb (tests/support/with-xvfb.sh).
//
// Usage: list_bench CACHE_DIR [RUNS [documents|reports|sales|memory]]
//   CACHE_DIR is an installation's cache directory holding one imported
//   register (tools/import_driver writes one). The real main window is
//   built over it and shown, with the register selected in the media tree;
//   its prompt answers Yes to every question (the question before more than
//   100000 rows among them) and writes every notice to stderr.
//
//   documents, reports, sales (all three without a fourth argument): RUNS
//   (default 7) pairs after one warm-up pair. First the list command as the
//   user gives it, timed from the command until the list has painted its
//   rows: "Filtruj" of page "Dokumenty" or "Raporty" with no filter, or
//   "Uaktualnij listę" of the sale lines with the goods row of the most
//   frequent name selected. Then the storage's query of the same rows alone,
//   into a new vector. The rows of each are released after it, outside the
//   timing. Prints per list the rows, the medians of both times and the
//   median of the pairs' ratios (list / query).
//
//   Before its pairs each list prints the time of its first command in the
//   process and that time over the later commands' median; the sale lines'
//   database is first read by the goods summary of every name (which finds
//   the most frequent one), timed once first and once later.
//
//   memory (one run, the process alone): the process's peak resident size
//   (VmHWM of /proc/self/status) with the window open, then after the
//   documents list has been filled, against the size of the list's row
//   records themselves (their vector and the heap blocks of their texts).
//
// Exit status 0, 1 when a step fails.
#include "benchmain.h"
#include "benchprompt.h"
#include "guiids.h"
#include "listpageset.h"
#include "mainframe.h"
#include "nkestorage.h"
#include "pairedruns.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Seconds;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Runs the event loop for about `ms` milliseconds.
void Pump(int ms) {
  const Clock::time_point start = Clock::now();
  do {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  } while (Seconds(start) * 1000 < ms);
}

template <typename T>
T* Control(wxWindow* frame, int id) {
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
}

void Click(wxWindow* frame, int id) {
  wxButton* button = Control<wxButton>(frame, id);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->HandleWindowEvent(click);
}

// A resident-size line of /proc/self/status ("VmHWM", "VmRSS") in bytes.
double StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::atof(line.c_str() + key.size() + 1) * 1024;
  return -1;
}

double Megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// The heap block glibc's malloc takes for a request of `bytes`: the request
// and its 8-byte header rounded up to 16, at least 32.
size_t HeapBlock(size_t bytes) { return std::max<size_t>(32, (bytes + 8 + 15) & ~static_cast<size_t>(15)); }

// The heap a text takes: none while it fits the string's own buffer
// (3 wide characters), else its capacity and the terminator.
size_t TextHeap(const wxString& text) {
  return text.capacity() > 3 ? HeapBlock((text.capacity() + 1) * sizeof(wchar_t)) : 0;
}

// The row records' own size: the vector's block and every text's.
size_t RecordsSize(const std::vector<NKEStorageDocDesc>& rows) {
  size_t bytes = HeapBlock(rows.capacity() * sizeof(NKEStorageDocDesc));
  for (const NKEStorageDocDesc& row : rows)
    bytes += TextHeap(row.filename) + TextHeap(row.recdata) + TextHeap(row.rectxt);
  return bytes;
}

// The list command (until painted) against the query alone.
void Print(const char* name, const bench::PairFigures& f) {
  std::printf("%-12s %9ld rows  list %8.3f s  query %8.3f s  ratio %.2f\n", name, f.rows, f.work, f.floor,
              f.ratio);
  std::fflush(stdout);
}

class Bench {
 public:
  Bench(NKEMainFrame* frame, const wxString& uniqnum) : frame_(frame), uniqnum_(uniqnum) {}

  // Page `page` of the notebook (0 "Sprzedaż", 1 "Dokumenty", 2 "Raporty").
  void ShowPage(int page) {
    Control<wxAuiNotebook>(frame_, ID_NOTEBOOK)->SetSelection(page);
    Pump(50);
  }

  // "Filtruj" of page "Dokumenty", painted.
  long DocumentsCommand() {
    Click(frame_, ID_FILTER_DOCUMENTS);
    return Painted(ID_DOCUMENTS_LIST, lists().documentList.rows.size());
  }
  long DocumentsQuery() {
    rows_.clear();
    const int rc = NKEStorage::GetDocumentList(uniqnum_, wxDateTime(), wxDateTime(), false, -1, -1, false,
                                               &rows_, nullptr);
    return rc == NKE_OK ? static_cast<long>(rows_.size()) : -1L;
  }

  long ReportsCommand() {
    Click(frame_, ID_FILTER_REPORTS);
    return Painted(ID_REPORTS_LIST, lists().reportList.rows.size());
  }
  long ReportsQuery() {
    rows_.clear();
    int count = 0;
    const int rc = NKEStorage::GetDocumentReportsList(uniqnum_, wxDateTime(), wxDateTime(), false, 1, 1,
                                                      false, -1, -1, false, &rows_, &count);
    return rc == NKE_OK ? static_cast<long>(rows_.size()) : -1L;
  }

  // The goods summary of every name, as the page's first list reads it;
  // its time in seconds, -1 when it fails.
  double GoodsQuery(std::vector<NKEStoragePairDesc>& pairs) {
    pairs.clear();
    const Clock::time_point start = Clock::now();
    const int listed =
        NKEStorage::GetPairList(uniqnum_, wxDateTime(), wxDateTime(), "%", 0, 1, false, &pairs, false);
    return listed == NKE_OK && !pairs.empty() ? Seconds(start) : -1;
  }

  // The goods of the most frequent name at its rate, that row selected.
  bool SelectMostFrequentGoods(const std::vector<NKEStoragePairDesc>& pairs) {
    const NKEStoragePairDesc top = *std::max_element(
        pairs.begin(), pairs.end(),
        [](const NKEStoragePairDesc& a, const NKEStoragePairDesc& b) { return a.ilosc < b.ilosc; });
    name_ = top.towar;
    rate_ = top.stawka;
    Control<wxRadioBox>(frame_, ID_SEARCH_KIND)->SetSelection(0);
    Control<wxChoice>(frame_, ID_VAT_RATE)->SetSelection(rate_);
    Control<wxTextCtrl>(frame_, ID_GOODS_FILTER)->SetValue(name_);
    Click(frame_, ID_REFRESH_GOODS);
    const std::vector<NKEStoragePairDesc>& goods = lists().salesQuery.goods;
    for (size_t i = 0; i < goods.size(); ++i) {
      if (goods[i].towar != name_ || goods[i].stawka != rate_) continue;
      Control<wxListCtrl>(frame_, ID_GOODS_LIST)
          ->SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
      std::printf("most frequent sale line \"%s\" at rate %c, %d lines\n", name_.utf8_str().data(),
                  'A' + rate_, goods[i].ilosc);
      return true;
    }
    return false;
  }
  long SalesCommand() {
    Click(frame_, ID_REFRESH_SALE_LINES);
    return Painted(ID_SALE_LINES_LIST, lists().salesQuery.saleLines.size());
  }
  long SalesQuery() {
    items_.clear();
    const int rc =
        NKEStorage::GetItemsList(uniqnum_, wxDateTime(), wxDateTime(), name_, rate_, false, &items_, false);
    return rc == NKE_OK ? static_cast<long>(items_.size()) : -1L;
  }

  // Both sides' rows let go (the list's through the page, as a deletion
  // does), and the events the command left run.
  void Release() {
    lists().documents.ClearDocumentList();
    lists().documents.ClearReportList();
    lists().sales.ClearSaleLinesList();
    std::vector<NKEStorageDocDesc>().swap(rows_);
    std::vector<NKEStorageItemDesc>().swap(items_);
    Pump(20);
  }

  ListPageSet& lists() { return frame_->Lists(); }

 private:
  // The list `id` painted now; its row count when it shows `rows` rows,
  // -1 otherwise.
  long Painted(int id, size_t rows) {
    wxListCtrl* list = Control<wxListCtrl>(frame_, id);
    list->Update();
    return static_cast<size_t>(list->GetItemCount()) == rows ? static_cast<long>(rows) : -1L;
  }

  NKEMainFrame* frame_;
  wxString uniqnum_;
  std::vector<NKEStorageDocDesc> rows_;
  std::vector<NKEStorageItemDesc> items_;
  wxString name_;
  int rate_ = 0;
};

int Run(int argc, char** argv) {
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::string only = argc == 4 ? argv[3] : "";
  const auto chosen = [&](const char* list) { return only.empty() || only == list; };
  NKEStorage::SetCacheDir(wxString::FromUTF8(argv[1]));
  wxArrayString registers;
  if (NKEStorage::EnumCashregs(&registers) != NKE_OK || registers.IsEmpty()) {
    std::fprintf(stderr, "list_bench: no register in %s\n", argv[1]);
    return 1;
  }

  // Yes to every question (the one before more than 100000 rows among them).
  bench::BenchPrompt prompt("list_bench", true);
  wxStringInputStream noSettings(wxString{});
  wxFileConfig config(noSettings);
  NKEMainFrame* frame = nullptr;
  {
    wxLogNull noIcons;  // the tree's icons are not in the cache's directory
    frame = new NKEMainFrame(nullptr, wxString(), config, prompt);
  }
  frame->Show();
  Pump(300);
  wxTreeCtrl* tree = Control<wxTreeCtrl>(frame, ID_MEDIA_TREE);
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
  if (!first.IsOk()) {
    std::fprintf(stderr, "list_bench: the media tree is empty\n");
    frame->Destroy();
    return 1;
  }
  tree->SelectItem(first);
  Pump(50);
  const wxString uniqnum = frame->GetSelectedVolume().uniqnum;
  std::printf("register %s, %d runs after a warm-up\n", uniqnum.utf8_str().data(), runs);
  Bench bench(frame, uniqnum);

  bool ok = true;
  if (only == "memory") {
    bench.ShowPage(1);
    const double before = StatusBytes("VmHWM");
    ok = bench.DocumentsCommand() >= 0;
    const double after = StatusBytes("VmHWM");
    const std::vector<NKEStorageDocDesc>& rows = bench.lists().documentList.rows;
    const double own = static_cast<double>(RecordsSize(rows));
    std::printf(
        "documents %zu rows: row records %.1f MB; peak resident %.1f MB with the window open, "
        "%.1f MB with the list filled (%.1f MB more, %.2f x the records)\n",
        rows.size(), Megabytes(own), Megabytes(before), Megabytes(after), Megabytes(after - before),
        (after - before) / own);
  }
  // The pairs of one list on the page shown: its command, then its query
  // alone; the figures printed under `name`, after the time of its first
  // command. False when a run fails.
  const auto pairs = [&](const char* name, long (Bench::*command)(), long (Bench::*query)()) {
    const Clock::time_point start = Clock::now();
    if ((bench.*command)() < 0) return false;
    const double first = Seconds(start);
    bench.Release();
    bench::PairFigures f;
    if (!bench::RunPairs(
            "list_bench", runs, [&] { return (bench.*command)(); }, [&] { return (bench.*query)(); },
            [&] { bench.Release(); }, f))
      return false;
    std::printf("%-12s first list %8.3f s  ratio to a later list %.2f\n", name, first, first / f.work);
    Print(name, f);
    return true;
  };
  if (ok && chosen("documents")) {
    bench.ShowPage(1);
    ok = pairs("documents", &Bench::DocumentsCommand, &Bench::DocumentsQuery);
  }
  if (ok && chosen("reports")) {
    bench.ShowPage(2);
    ok = pairs("reports", &Bench::ReportsCommand, &Bench::ReportsQuery);
  }
  if (ok && chosen("sales")) {
    bench.ShowPage(0);
    // The goods of every name: the first list of the sale lines' database,
    // and one later.
    std::vector<NKEStoragePairDesc> goods;
    const double first = bench.GoodsQuery(goods);
    const double later = bench.GoodsQuery(goods);
    ok = first >= 0 && later >= 0 && bench.SelectMostFrequentGoods(goods);
    if (ok) {
      std::printf("%-12s first list %8.3f s  ratio to a later list %.2f (every name, %zu rows, once each)\n",
                  "goods", first, first / later, goods.size());
      ok = pairs("sale lines", &Bench::SalesCommand, &Bench::SalesQuery);
    }
  }
  if (prompt.notices != 0) ok = false;
  frame->Destroy();
  Pump(50);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: list_bench CACHE_DIR [RUNS [documents|reports|sales|memory]]\n");
    return 1;
  }
  return bench::RunWindows<BenchApp>("list_bench", argc, argv, Run);
}
