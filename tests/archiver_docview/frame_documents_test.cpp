// The main window's two document commands in a temporary installation,
// reached through page "Dokumenty": a document of the generated shop medium
// shown in the document view by "Pokaż dokument" and by a double click (its
// page loaded, the view's size kept for the next view; no focused row gives
// the warning) and the documents report of the selected row saved as text
// through "Raportuj", the real options dialog and the prompt.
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

#include <wx/button.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/stopwatch.h>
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

// True once the view's web view has loaded its page (bounded).
bool PageLoaded(DocumentViewWindow& view) {
  wxStopWatch watch;
  const wxString expected = DocumentViewWindow::PageAddress() + "|complete";
  while (watch.Time() < 30000) {
    guitest::Pump(100);
    wxString state;
    if (view.WebView()->RunScript("document.URL + '|' + document.readyState", &state) && state == expected)
      return true;
  }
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
  wxTreeCtrl* tree = app.Tree();
  wxTreeItemIdValue cookie;
  const wxTreeItemId cashRegister = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(cashRegister.IsOk());
  tree->SelectItem(cashRegister);
  wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, cashRegister);
  tree->GetEventHandler()->ProcessEvent(activated);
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
    guitest::Pump(50);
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
  app.prompt.ExpectNotice("Plik zapisany.");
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

}  // namespace
