// The main window's two document commands in a temporary installation,
// reached through page "Dokumenty": a document of the generated shop medium
// shown in the document view by "Pokaż dokument" and by a double click (its
// page loaded, the view's size kept for the next view; no focused row gives
// the warning) and the documents report of the selected row saved as text
// through "Raportuj", the real options dialog and the prompt; the same
// report printed, its preview paged after the command has returned.
#include <gtest/gtest.h>

#include "documentsreportcommand.h"
#include "documentviewwindow.h"
#include "gui_support.h"
#include "guiids.h"
#include "import_fixture.h"
#include "installed_frame.h"
#include "mainframe.h"
#include "nkestorage.h"
#include "output_fixture.h"
#include "test_support.h"

#include "mypreviewframe.h"
#include "printout_pages.h"
#include "printpage.h"
#include "roprintout.h"

#include <wx/button.h>
#include <wx/filesys.h>
#include <wx/print.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/webview.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// True once the view has made its web view and that has loaded its page
// (bounded).
bool PageLoaded(DocumentViewWindow& view) {
  const wxString expected = DocumentViewWindow::PageAddress() + "|complete";
  if (guitest::WaitFor(
          [&] {
            wxString state;
            return view.WebView() != nullptr &&
                   view.WebView()->RunScript("document.URL + '|' + document.readyState", &state) &&
                   state == expected;
          },
          30000))
    return true;
  return false;
}

TEST(MainWindowDocuments, ShowsADocumentAndReportsDocuments) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  InstalledFrame app;
  const std::string medium =
      app.Medium("shop", ReadAll(testsupport::SourceDir() + "/tests/docview/media/shop.json"));
  ASSERT_EQ(importtest::Add(medium).result, 0);
  NKEMainFrame* frame = app.Open();
  std::vector<NKEStorageDocDesc> rows;
  ASSERT_EQ(NKEStorage::GetDocumentList("DOC1234567", wxDateTime(), wxDateTime(), false, -1, -1, false, &rows,
                                        nullptr),
            NKE_OK);
  ASSERT_EQ(rows.size(), 5u);

  // The register activated in the tree fills page "Dokumenty".
  ASSERT_TRUE(app.ActivateFirstRegister().IsOk());
  auto* list = wxDynamicCast(frame->FindWindow(ID_DOCUMENTS_LIST), wxListCtrl);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 5);
  // Item i shows row i: the documents list keeps the storage's order.
  for (long item = 0; item < 5; ++item) {
    ASSERT_EQ(list->GetItemText(item, 1), frame->GetDocTypes().GetTypeName(rows[item].doctype));
    ASSERT_EQ(list->GetItemText(item, 2), wxString::Format("%d", rows[item].docnumber));
  }

  // No focused row: the warning, no view.
  for (long item = 0; item < 5; ++item)
    list->SetItemState(item, 0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
  app.prompt.ExpectNotice(wxString::FromUTF8("Wybierz pozycję na liście"));
  guitest::Click(wxDynamicCast(frame->FindWindow(ID_SHOW_DOCUMENT), wxButton));
  app.prompt.ExpectAllAsked();

  std::vector<bool> loaded;
  std::vector<wxSize> sizes;
  std::vector<wxString> pages;
  WhenShown view(ID_DOCUMENT_VIEW, [&](wxTopLevelWindow* window, int) {
    auto* documentView = dynamic_cast<DocumentViewWindow*>(window);
    ASSERT_NE(documentView, nullptr);
    sizes.push_back(documentView->GetSize());
    loaded.push_back(PageLoaded(*documentView));
    wxString source;
    (void)documentView->WebView()->RunScript("document.body.innerText", &source);
    pages.push_back(source);
    documentView->SetSize(wxSize(760, 540));
    guitest::Flush();
    guitest::Click(wxDynamicCast(documentView->FindWindow(ID_VIEW_CLOSE), wxButton));
  });
  // "Pokaż dokument" shows the focused row; a double click the activated one.
  list->SetItemState(1, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                     wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
  guitest::Click(wxDynamicCast(frame->FindWindow(ID_SHOW_DOCUMENT), wxButton));
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_DOCUMENTS_LIST);
  activate.SetEventObject(list);
  activate.m_itemIndex = 3;
  list->GetEventHandler()->ProcessEvent(activate);
  EXPECT_EQ(loaded, (std::vector<bool>{true, true}));
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[1], wxSize(760, 540));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_EQ(frame->DefaultPath(), wxString::FromUTF8(medium));

  // "Raportuj" reports the selected row (row 1).
  const std::string report = app.Path("raport.txt");
  app.prompt.ExpectFileToSave(wxString::FromUTF8(report));
  app.prompt.ExpectNotice(u8"Plik zapisany: „" + report + u8"”.");
  {
    outputtest::OptionsAnswer answer(outputtest::Answer::kSaveToFile);
    guitest::Click(wxDynamicCast(frame->FindWindow(ID_REPORT_DOCUMENTS), wxButton));
    EXPECT_TRUE(answer.Answered());
  }
  const std::string text = ReadAll(report);
  EXPECT_NE(text.find("FAKTURA VAT nr 7/05/2024"), std::string::npos) << text;
  EXPECT_NE(text.find(u8"DOSTĘPNE NOŚNIKI DANYCH"), std::string::npos) << text;
  app.prompt.ExpectAllAsked();
}

// The report's lines as its text file holds them (UTF-8, CR LF).
std::vector<wxString> TextFileLines(const std::string& path) {
  std::vector<wxString> lines;
  const std::string text = ReadAll(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(wxString::FromUTF8(text.substr(start, end - start)));
    start = end + 2;
  }
  return lines;
}

// The documents report printed from page "Dokumenty": the preview outlives
// the command (its report, its output and the page setup it was given are
// gone once "Raportuj" has returned) and lays the pages out on A4 within
// the window's 15 mm margins, the same at every zoom of its window and on
// paper, no line reaching the rule after its column. Each selection is
// first saved as text, which gives the lines the pages must draw; codes and
// graphics are left out, so every line of the report is a text line.
TEST(MainWindowDocuments, PrintPreviewOutlivesTheCommandAndDrawsEveryLineInsideTheMargins) {
  if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
  InstalledFrame app;
  const std::string medium =
      app.Medium("shop", ReadAll(testsupport::SourceDir() + "/tests/docview/media/shop.json"));
  ASSERT_EQ(importtest::Add(medium).result, 0);
  NKEMainFrame* frame = app.Open();
  ASSERT_TRUE(app.ActivateFirstRegister().IsOk());
  auto* list = wxDynamicCast(frame->FindWindow(ID_DOCUMENTS_LIST), wxListCtrl);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 5);
  auto* report = wxDynamicCast(frame->FindWindow(ID_REPORT_DOCUMENTS), wxButton);

  // The margins' rectangle in the printout's units (twips of the page): A4
  // less 15 mm on every side.
  const int marginsWidth = printpage::TwipsOfMM(210 - 30);
  const int marginsHeight = printpage::TwipsOfMM(297 - 30);

  const struct {
    const char* story;
    std::vector<long> items;  // list rows: the receipts of the shop medium
  } cases[] = {{"one receipt", {0}}, {"two receipts", {0, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    for (long item = 0; item < list->GetItemCount(); ++item)
      list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    for (long item : c.items) list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

    const std::string text = app.Path(std::string("raport-") + std::to_string(c.items.size()) + ".txt");
    app.prompt.ExpectFileToSave(wxString::FromUTF8(text));
    app.prompt.ExpectNotice(u8"Plik zapisany: „" + text + u8"”.");
    {
      outputtest::OptionsAnswer answer(outputtest::Answer::kSaveToFile, true);
      guitest::Click(report);
      EXPECT_TRUE(answer.Answered());
    }
    app.prompt.ExpectAllAsked();
    const std::vector<wxString> lines = TextFileLines(text);
    ASSERT_GT(lines.size(), 10u);

    {
      outputtest::OptionsAnswer answer(outputtest::Answer::kPrint, true);
      guitest::Click(report);
      EXPECT_TRUE(answer.Answered());
    }
    app.prompt.ExpectAllAsked();
    // The command has returned; the preview alone holds the report.
    myPreviewFrame* window = outputtest::OpenPreview();
    ASSERT_NE(window, nullptr);
    wxPrintPreviewBase* preview = window->GetControlBar()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    auto* printout = dynamic_cast<ROPrintout*>(preview->GetPrintout());
    ASSERT_NE(printout, nullptr);
    guitest::Flush();

    std::vector<wxString> drawn;
    std::vector<std::vector<ROPrintout::DrawnOp>> pages;
    for (int page = 1; page <= preview->GetMaxPage(); ++page) {
      ASSERT_TRUE(preview->SetCurrentPage(page));
      guitest::Flush();
      pages.push_back(printout->Drawn());
    }
    const ROPrintout::Metrics& m = printout->LastMetrics();
    EXPECT_EQ(m.W, marginsWidth);
    EXPECT_EQ(m.H + 8 * printpage::kTwipsPerPixel, marginsHeight);
    ASSERT_GT(m.lineHeight, 0);
    // Every item takes one line: the report's lines and its page breaks
    // (one after the head, two between documents); a column holds the
    // lines whose top stays within H less 10 pixels.
    const int items = static_cast<int>(lines.size() + 1 + 2 * (c.items.size() - 1));
    const int perPage = ((m.H - 10 * printpage::kTwipsPerPixel) / m.lineHeight + 1) * m.columns;
    EXPECT_EQ(preview->GetMaxPage(), (items + perPage - 1) / perPage);

    for (size_t page = 0; page < pages.size(); ++page) {
      int footers = 0;
      for (const ROPrintout::DrawnOp& op : pages[page]) {
        if (op.kind == ROPrintout::DrawnOp::Kind::kFooter) {
          ++footers;
          EXPECT_EQ(op.text, wxString::Format("Strona %d z %d", static_cast<int>(page + 1),
                                              static_cast<int>(pages.size())));
        }
        if (op.kind != ROPrintout::DrawnOp::Kind::kText) continue;
        drawn.push_back(op.text);
        EXPECT_GE(op.x, 0) << op.text;
        EXPECT_LT(op.x, m.W) << op.text;
        EXPECT_GE(op.y, 0) << op.text;
        EXPECT_LE(op.y + m.lineHeight, m.H + 8 * printpage::kTwipsPerPixel) << op.text;
      }
      EXPECT_EQ(footers, 1) << "page " << page + 1;
    }
    EXPECT_EQ(drawn, lines);
    const std::vector<printouttest::PlacedLine> placed =
        printouttest::ExpectSameLayoutAtEveryZoomAndOnPaper(preview);
    EXPECT_EQ(placed.size(), lines.size());
    window->Close(true);
    guitest::Flush();
  }
}

}  // namespace
