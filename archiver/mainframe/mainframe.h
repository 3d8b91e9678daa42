// NKEMainFrame: the archiver's main window, derived from the generated
// MainFrame. It is a dispatcher: it owns what the GUI keeps between events
// (the archive storage with its import thread, the tree icons, the document
// kinds, the report output with its print settings, the default medium
// directory) and hands each user action to the file that does it: the
// media tree (mediatree.h), adding, deleting and locating media
// (mediaactions.h), the layout kept in the configuration (windowlayout.h).
// The pages of the notebook are served by their own files through the
// small API below.
//
// Lifecycle: built by the application with the brand, the configuration
// and the prompt (all outlive it); the stored splitter positions are set at
// the first idle event after the generated one-shot handlers have placed
// the sashes; closing asks first and writes the layout. A close request
// during an add stops the add, one during a deletion gives up its wait for
// another program; the window closes once the thread has ended.
#pragma once

#include "guimainframe.h"
#include "listpageset.h"
#include "mediaactions.h"
#include "nkestorage.h"
#include "nkestorage_records.h"
#include "windowlayout.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class NKEReportOutput;
enum class ReportedList;
class Prompt;
struct DocumentsReportList;
class wxConfigBase;
class wxImageList;

// Sent to the frame (a wxCommandEvent, handled synchronously) after the
// selection of the media tree changed, the lists of the pages that showed
// rows of another register were emptied and the medium information shows
// the new node. GetSelectedVolume tells which node it is.
wxDECLARE_EVENT(NKE_EVT_MEDIUM_SELECTED, wxCommandEvent);
// Sent after the media tree was rebuilt from the archive (a medium added or
// deleted): no node is selected and earlier descriptors are gone.
wxDECLARE_EVENT(NKE_EVT_MEDIA_CHANGED, wxCommandEvent);

class NKEMainFrame : public MainFrame {
 public:
  // Titled "<brand> Kolmaris" ("DUNMAR KOLMARIS" with an empty brand).
  // Reads the default medium path and the window layout from `config` and
  // fills the media tree from the archive (the storage's cache directory
  // must be set).
  NKEMainFrame(wxWindow* parent, const wxString& brand, wxConfigBase& config, Prompt& prompt);
  ~NKEMainFrame() override;

  // ---- For the pages' code ----
  Prompt& GetPrompt() { return m_prompt; }
  wxConfigBase& GetConfig() { return m_config; }
  NKEStorage& GetStorage() { return m_storage; }
  const NKEDocTypes& GetDocTypes() const { return m_docTypes; }

  // A copy of the selected node's descriptor: node kind 0 (a register:
  // uniqnum, volumeid -1) or 1 (a volume row). Without a selected node or
  // descriptor: a default descriptor (node kind 1, volumeid -1, uniqnum
  // empty).
  NKEStorageVolDesc GetSelectedVolume() const;
  // The device code of a register: `flags` of its lowest volume; 0 when it
  // has none or the archive cannot be read.
  int GetDeviceCode(const wxString& uniqnum) const;
  // True when the medium of the volume is at hand; DefaultPath() is then its
  // directory. See NKEMediaActions::EnsureVolumeAccessible.
  bool EnsureVolumeAccessible(const wxString& uniqnum, int volumeid);

  // The document view of `row` of register `uniqnum` (the lists' "Pokaż
  // dokument" and double clicks): its medium located, the view shown
  // modally, its size kept for the next view (docview/showdocument.h).
  void ShowDocumentOfRecord(const NKEStorageDocDesc& row, const wxString& uniqnum);
  // "Raportuj" of the "Dokumenty" and "Raporty" pages: the documents report
  // of the rows `selected` (indexes into list.rows, top to bottom;
  // docview/documentsreportcommand.h).
  void DoDocumentReport(const std::vector<int>& selected, const DocumentsReportList& list);
  // The installation data's version text, shown by the about box (may be
  // empty: the built-in version).
  void SetVersionText(const wxString& version) { m_version = version; }

  // "/CONFIG/DEFAULTPATH" at start; the medium directory in use since.
  const wxString& DefaultPath() const { return m_defaultPath; }
  void SetDefaultPath(const wxString& path) { m_defaultPath = path; }

  // Rebuilds the media tree from the archive (see nkemediatree::Rebuild),
  // then the medium information. A failure is shown with its code; one box
  // names the registers whose volumes could not be read (their nodes stay,
  // to be deleted), and a damaged archive file is named with what the user
  // can do (archivedamage.h).
  void RefreshMediaTree();
  // Fills the five medium information fields for the selected node.
  void RefreshMediumInfo();

  // The stored splitter positions have been set (shortly after start).
  bool LayoutRestored() const { return m_layoutRestored; }

  // The media operations (tests reach their seams through it).
  NKEMediaActions& MediaActions() { return m_media; }
  // True while an add or a deletion runs.
  bool IsWriteRunning() const { return m_writeRunning; }

  // The list pages and the rows they show (lists/listpageset.h).
  ListPageSet& Lists() { return m_lists; }

 protected:
  void OnActivate(wxActivateEvent&) override {}
  void OnClose(wxCloseEvent& event) override;
  void OnIdle(wxIdleEvent& event) override;
  void OnMenuQuit(wxCommandEvent& event) override;
  // "Konfiguracja": the default medium directory (nkedialogkonfiguracji.h),
  // stored in the configuration file when accepted; the next add starts
  // there.
  void OnMenuConfiguration(wxCommandEvent& event) override;
  // "O programie": the about box, modal.
  void OnMenuAbout(wxCommandEvent& event) override;
  void OnAddMedium(wxCommandEvent& event) override;
  void OnDeleteMedium(wxCommandEvent& event) override;
  void OnMediaTreeSelChanged(wxTreeEvent& event) override;
  void OnSalesSplitterSashChanging(wxSplitterEvent&) override {}
  // The list pages (forwarded to m_lists). A node activated (Enter, a
  // double click) fills the lists once the event loop is back.
  void OnMediaTreeItemActivated(wxTreeEvent& event) override;
  void OnNotebookPageChanged(wxAuiNotebookEvent& event) override;
  void OnSearchKindSelected(wxCommandEvent& event) override;
  void OnUseDateRangeClicked(wxCommandEvent& event) override;
  void OnGoodsSummaryColClick(wxListEvent& event) override;
  void OnRefreshGoodsSummary(wxCommandEvent& event) override;
  void OnSaleLineActivated(wxListEvent& event) override;
  void OnRefreshSaleLines(wxCommandEvent& event) override;
  void OnFilterDocuments(wxCommandEvent& event) override;
  void OnUseDocumentDatesClicked(wxCommandEvent& event) override;
  void OnReportRangeKindSelected(wxCommandEvent& event) override;
  void OnFilterReports(wxCommandEvent& event) override;
  void OnReportSelected(wxListEvent& event) override;
  // "Raportuj" of the sales page's two lists and "Raport okresowy" of the
  // reports page: the report commands of output/reportoutput.h over the
  // pages' states and selected rows.
  void OnReportGoodsSummary(wxCommandEvent& event) override;
  void OnReportSaleLines(wxCommandEvent& event) override;
  void OnPeriodicReport(wxCommandEvent& event) override;
  // The document view of a list row ("Pokaż dokument", double clicks) and
  // "Raportuj" of pages "Dokumenty" and "Raporty" (the documents report of
  // the selected rows).
  void OnDocumentActivated(wxListEvent& event) override;
  void OnShowDocument(wxCommandEvent& event) override;
  void OnReportActivated(wxListEvent& event) override;
  void OnReportDocuments(wxCommandEvent& event) override;
  void OnReportReports(wxCommandEvent& event) override;

 private:
  // The window's icons from the compiled-in images.
  void SetIcons();
  // Writes the layout and flushes the configuration.
  void SaveLayout();
  // At the end of an add or a deletion: when a close request was granted
  // meanwhile, saves the layout, destroys the window and returns true.
  bool ClosedAfterWrite();
  // Until the user drags it: the reports sash at its stored position, or on
  // a first start placed for the list's columns (nkelayout::PlaceReportsSash).
  void PlaceReportsSash();
  // Empties the sale-line, goods, documents and reports lists and releases
  // their rows.
  void ClearPageLists();
  void Notify(wxEventType type);
  // The row of `state` behind item `item` of `list` (the same index), or
  // -1 for no item or an index outside the rows.
  static int RowOfItem(const wxListCtrl* list, long item, const DocumentListState& state);
  // The row of the item that has the focus in `list`; -1 when none, after
  // the warning "Wybierz pozycję na liście" when `warn`.
  int FocusedRow(const wxListCtrl* list, const DocumentListState& state, bool warn);
  void ShowDocumentOfListRow(int row, const DocumentListState& state);
  // The documents report of the selected rows of `list`; an empty list is
  // told (EmptyListText) and nothing else happens.
  void ReportListRows(const wxArrayInt& selected, const DocumentListState& state, ReportedList list);

  wxConfigBase& m_config;
  Prompt& m_prompt;
  NKEStorage m_storage;
  wxImageList* m_imageList = nullptr;  // owned; the tree only refers to it
  NKEDocTypes m_docTypes;
  wxString m_defaultPath;
  // The last document view's size; 0 x 0 until one was closed (not stored
  // in the configuration).
  wxSize m_documentViewSize{0, 0};
  wxString m_brand;    // as given; the about box's title
  wxString m_version;  // SetVersionText
  bool m_layoutRestored = false;
  bool m_sawFirstIdle = false;
  // The user has dragged the reports sash: it is no longer placed, and it
  // is saved where it is. Until then it is saved where it was last placed
  // (the stored position, or the one for the list's columns), whatever the
  // splitter's gravity did to it meanwhile on a page not shown. The reports
  // splitter's width when the sash was last placed.
  bool m_reportsSashMoved = false;
  int m_reportsPlacedSash = 0;
  int m_reportsPlacedWidth = -1;
  // The media and sales splitters' sashes, kept where they were put or
  // dragged.
  std::unique_ptr<nkelayout::SashKeeper> m_mediaSash;
  std::unique_ptr<nkelayout::SashKeeper> m_salesSash;
  // The output of every report command; it keeps the print settings.
  std::unique_ptr<NKEReportOutput> m_reportOutput;
  NKEMediaActions m_media;
  // An add or a deletion runs (OnAddMedium or OnDeleteMedium is on the
  // stack, waiting for its thread); a close request came meanwhile and was
  // granted: the add is being stopped, a wait for another program given
  // up, then the window closes.
  bool m_writeRunning = false;
  bool m_closeAfterWrite = false;
  // The list pages with their states; built with the window, set up once
  // the media tree is filled.
  ListPageSet m_lists;
};
