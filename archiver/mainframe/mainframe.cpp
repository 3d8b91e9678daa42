// The archiver's main window (see mainframe.h).
#include "mainframe.h"

#include "archivedamage.h"
#include "bcd.h"
#include "documentpages.h"
#include "documentsreportcommand.h"
#include "guiids.h"
#include "guiwindow.h"
#include "mediatree.h"
#include "nkeaboutmain.h"
#include "nkedialogkonfiguracji.h"
#include "prompt.h"
#include "reportblocks.h"
#include "reportoutput.h"
#include "resources.h"
#include "showdocument.h"
#include "uitext.h"
#include "windowlayout.h"

#include <algorithm>

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/iconbndl.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

wxDEFINE_EVENT(NKE_EVT_MEDIUM_SELECTED, wxCommandEvent);
wxDEFINE_EVENT(NKE_EVT_MEDIA_CHANGED, wxCommandEvent);

namespace {

// Room for the media panel's texts beside the pages, and to widen it, on a
// screen of 1280x1024 or more; a smaller screen's work area cuts it
// (nkelayout::RestoreWindowRect).
const wxSize kCreatedSize(1240, 700);
// The frame's borders around its client area (a window manager's title
// bar and edges, and the frame's own), which the toolkit learns only once
// the frame is shown.
const wxSize kFrameBorders(8, 34);
// The stored default medium directory; a relative one (the staged demo
// installation's "demo_medium") is taken from the installation directory,
// the working directory at start, so a copied installation uses its own.
wxString ResolveDefaultPath(const wxString& stored) {
  if (stored.empty()) return stored;
  wxFileName dir = wxFileName::DirName(stored);
  if (dir.IsAbsolute()) return stored;
  dir.MakeAbsolute();
  return dir.GetPath();
}

}  // namespace

NKEMainFrame::NKEMainFrame(wxWindow* parent, const wxString& brand, wxConfigBase& config, Prompt& prompt)
    : MainFrame(parent, ID_MAIN_FRAME, TR("DUNMAR KOLMARIS"), wxDefaultPosition, kCreatedSize,
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_config(config),
      m_prompt(prompt),
      m_media(this, prompt, m_storage, m_defaultPath),
      m_lists(this, prompt, m_docTypes, [this] { return GetSelectedVolume(); }) {
  SetIcons();
  ShowMenuBarOnceThereIsRoom(this);
  nkelayout::KeepPanesWhole(m_salesSplitter);
  nkelayout::KeepPanesWhole(m_reportsSplitter, nkelayout::kMinReportDetails);
  nkelayout::KeepMediaPanesWhole(m_mediaPanel, m_notebookPane, m_notebook);
  m_mediaSash = std::make_unique<nkelayout::SashKeeper>(m_mediaSplitter, kMediaSash);
  m_salesSash = std::make_unique<nkelayout::SashKeeper>(m_salesSplitter, m_salesSplitter->GetSashPosition());
  // The design's smallest frame, made larger where the panes need more:
  // as wide as the media panel and the widest filter item of a page beside
  // each other, and as high as the tallest page then is (its filter rows
  // wrapped, its lists at their smallest), below the menu bar and the
  // notebook's tabs and above the status bar. At its smallest the frame
  // still shows every control.
  const wxSize designMin = GetMinSize();
  const int width = nkelayout::NarrowestWidth(m_mediaSplitter) + kFrameBorders.x;
  const int height = nkelayout::PagesHeightAt(m_notebook, m_notebookPane->GetMinSize().x) +
                     m_notebook->GetTabCtrlHeight() + MenuBarHeight(this) + m_statusBar->GetSize().y +
                     kFrameBorders.y;
  SetMinSize(wxSize(std::max(designMin.x, width), std::max(designMin.y, height)));
  m_imageList = nkemediatree::LoadImages("art");
  m_mediaTree->SetImageList(m_imageList);
  RefreshMediaTree();
  m_lists.Setup();
  // A new tree selection, or a rebuilt tree, puts the "Nośnik" choice of the
  // page shown back to "<dowolny>" with the register's volumes.
  const auto refreshMediumChoices = [this](wxCommandEvent& event) {
    m_lists.documents.RefreshMediumChoices();
    event.Skip();
  };
  Bind(NKE_EVT_MEDIUM_SELECTED, refreshMediumChoices);
  Bind(NKE_EVT_MEDIA_CHANGED, refreshMediumChoices);

  BcdSetDecimalSeparator(',');  // every amount text of the archiver from here on

  m_reportOutput = std::make_unique<NKEReportOutput>(this, m_prompt);

  m_defaultPath = ResolveDefaultPath(m_config.Read("/CONFIG/DEFAULTPATH", wxEmptyString));
  m_layoutRestored = false;
  nkelayout::RestoreWindowRect(m_config, this);
  if (!brand.empty()) SetTitle(brand + " Kolmaris");
  m_brand = brand;
}

NKEMainFrame::~NKEMainFrame() {
  // The tree goes after this object: it must not draw with a deleted list.
  m_mediaTree->SetImageList(nullptr);
  delete m_imageList;
}

void NKEMainFrame::SetIcons() {
  wxIconBundle icons;
  for (const char* name : {"frameicon", "aaaaaaaaa"}) {
    wxIcon icon;
    if (LoadIconResource(name, &icon)) icons.AddIcon(icon);
  }
  if (!icons.IsEmpty()) MainFrame::SetIcons(icons);
}

// ---- Layout and closing ----

void NKEMainFrame::OnIdle(wxIdleEvent& event) {
  if (m_layoutRestored) {
    // A window manager shows a window at passing sizes before its own, and
    // a page that is not shown keeps its last size until it is: the
    // reports sash is placed again once its splitter shows at a new width,
    // until the user moves it (its gravity would move a stored position).
    if (!m_reportsSashMoved && m_reportsSplitter->IsShownOnScreen() &&
        m_reportsSplitter->GetClientSize().x != m_reportsPlacedWidth)
      PlaceReportsSash();
    return;
  }
  // The frame gets each idle event before its children: the splitters'
  // one-shot handlers give the sashes their first positions in the round
  // after the frame's first idle event. Restore in a later round.
  if (!m_sawFirstIdle) {
    m_sawFirstIdle = true;
    event.RequestMore();
    return;
  }
  m_mediaSash->Keep(nkelayout::StoredSash(m_config, "/LAYOUT/SPLIT1", m_mediaSplitter));
  m_salesSash->Keep(nkelayout::StoredSash(m_config, "/LAYOUT/SPLIT2", m_salesSplitter));
  PlaceReportsSash();
  m_layoutRestored = true;
  m_reportsSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
    event.Skip();
    m_reportsSashMoved = true;
  });
}

void NKEMainFrame::PlaceReportsSash() {
  m_reportsPlacedWidth = m_reportsSplitter->GetClientSize().x;
  m_reportsPlacedSash = nkelayout::PlaceReportsSash(m_config, m_reportsSplitter, m_reportsList);
}

void NKEMainFrame::SaveLayout() {
  // The frame's place as the display server has it: the place that
  // RestoreWindowRect gives the window again.
  nkelayout::Save(m_config, wxRect(FramePosition(this), GetSize()), m_mediaSplitter, m_salesSplitter,
                  m_reportsSashMoved ? m_reportsSplitter->GetSashPosition() : m_reportsPlacedSash);
  m_config.Flush();
}

void NKEMainFrame::OnClose(wxCloseEvent& event) {
  const wxString question = wxString::FromUTF8("Czy chcesz zakończyć pracę?");
  if (m_writeRunning) {
    // The loop that waits for the add's or the deletion's thread is on the
    // stack: the window must outlive it. Once granted, the add is stopped
    // (a write's wait for another program given up), and the handler
    // closes the window after the thread has ended.
    if (!m_closeAfterWrite && (!event.CanVeto() || m_prompt.AskQuestion(this, question)))
      m_closeAfterWrite = true;
    if (event.CanVeto()) event.Veto();
    return;
  }
  if (event.CanVeto() && !m_prompt.AskQuestion(this, question)) {
    event.Veto();
    return;
  }
  SaveLayout();
  event.Skip();  // the toolkit destroys the window
}

void NKEMainFrame::OnMenuQuit(wxCommandEvent&) { Close(false); }

void NKEMainFrame::OnMenuConfiguration(wxCommandEvent&) {
  (void)NKEDialogKonfiguracji::EditDefaultPath(this, m_prompt, &m_config, m_defaultPath);
}

void NKEMainFrame::OnMenuAbout(wxCommandEvent&) {
  NKEAboutMain* about = new NKEAboutMain(this, m_version, m_brand);
  about->ShowModal();
  about->Destroy();
}

// ---- Media ----

bool NKEMainFrame::ClosedAfterWrite() {
  m_writeRunning = false;
  if (!m_closeAfterWrite) return false;
  // A close request was granted while the add or the deletion ran (the
  // import, if it had started, was stopped and its thread has ended).
  SaveLayout();
  Destroy();
  return true;
}

void NKEMainFrame::OnAddMedium(wxCommandEvent&) {
  m_writeRunning = true;
  const NKEMediaActions::AddEnd end = m_media.AddMedium([this] { return m_closeAfterWrite; });
  if (ClosedAfterWrite()) return;
  if (end == NKEMediaActions::AddEnd::kRefresh) {
    // The lists may show rows of a volume the add replaced or deleted.
    RefreshMediaTree();
    ClearPageLists();
    SetFocus();
  }
}

void NKEMainFrame::OnDeleteMedium(wxCommandEvent&) {
  bool selected = false;
  const NKEStorageVolDesc* node = nkemediatree::Selected(m_mediaTree, &selected);
  const wxString text = selected ? m_mediaTree->GetItemText(m_mediaTree->GetSelection()) : wxString();
  m_writeRunning = true;
  const NKEMediaActions::DeleteEnd end =
      m_media.DeleteMedium(selected, node, text, [this] { return m_closeAfterWrite; });
  if (ClosedAfterWrite()) return;
  switch (end) {
    case NKEMediaActions::DeleteEnd::kUnchanged:
      break;
    case NKEMediaActions::DeleteEnd::kRefreshAndClear:
      RefreshMediaTree();
      ClearPageLists();
      break;
    case NKEMediaActions::DeleteEnd::kClearLists:
      ClearPageLists();
      break;
  }
}

bool NKEMainFrame::EnsureVolumeAccessible(const wxString& uniqnum, int volumeid) {
  return m_media.EnsureVolumeAccessible(uniqnum, volumeid);
}

void NKEMainFrame::ShowDocumentOfRecord(const NKEStorageDocDesc& row, const wxString& uniqnum) {
  DocumentViewHost host{m_defaultPath, m_documentViewSize, m_docTypes,
                        [this](const wxString& registerNumber, int volumeid) {
                          return EnsureVolumeAccessible(registerNumber, volumeid);
                        }};
  ::ShowDocumentOfRecord(this, host, uniqnum, row, m_prompt);
}

void NKEMainFrame::DoDocumentReport(const std::vector<int>& selected, const DocumentsReportList& list) {
  ::DoDocumentReport(this, m_prompt, *m_reportOutput, m_defaultPath, list, selected,
                     [this](const wxString& registerNumber, int volumeid) {
                       return EnsureVolumeAccessible(registerNumber, volumeid);
                     });
}

void NKEMainFrame::OnReportGoodsSummary(wxCommandEvent&) {
  m_reportOutput->ReportGoodsSummary(m_lists.salesQuery, m_lists.salesUseDates,
                                     m_lists.sales.SelectedGoodsRows());
}

void NKEMainFrame::OnReportSaleLines(wxCommandEvent&) {
  m_reportOutput->ReportSaleLines(m_lists.salesQuery, m_lists.salesUseDates,
                                  m_lists.sales.SelectedSaleLineRows());
}

void NKEMainFrame::OnPeriodicReport(wxCommandEvent&) {
  m_reportOutput->ReportPeriodicCopy(m_lists.reportList, m_lists.documents.SelectedReportRows());
}

int NKEMainFrame::RowOfItem(const wxListCtrl* list, long item, const DocumentListState& state) {
  // The lists are virtual: item i is row i.
  if (item < 0 || item >= list->GetItemCount()) return -1;
  return item < static_cast<long>(state.rows.size()) ? static_cast<int>(item) : -1;
}

int NKEMainFrame::FocusedRow(const wxListCtrl* list, const DocumentListState& state, bool warn) {
  const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  if (item < 0) {
    if (warn)
      m_prompt.Tell(this, TR(L"Wybierz pozycję na liście"), TR(L"Ostrzeżenie"), PromptIcon::kInformation);
    return -1;
  }
  return RowOfItem(list, item, state);
}

void NKEMainFrame::ShowDocumentOfListRow(int row, const DocumentListState& state) {
  if (row < 0) return;
  ShowDocumentOfRecord(state.rows[static_cast<size_t>(row)], state.uniqnum);
}

void NKEMainFrame::ReportListRows(const wxArrayInt& selected, const DocumentListState& state,
                                  ReportedList list) {
  if (state.rows.empty()) {
    m_prompt.ShowInformation(this, EmptyListText(list));
    return;
  }
  std::vector<int> rows(selected.begin(), selected.end());
  DoDocumentReport(rows, DocumentsReportList{state.rows, state.uniqnum, state.complete});
}

void NKEMainFrame::OnDocumentActivated(wxListEvent& event) {
  ShowDocumentOfListRow(RowOfItem(m_documentsList, event.GetIndex(), m_lists.documentList),
                        m_lists.documentList);
}

void NKEMainFrame::OnShowDocument(wxCommandEvent&) {
  ShowDocumentOfListRow(FocusedRow(m_documentsList, m_lists.documentList, true), m_lists.documentList);
}

void NKEMainFrame::OnReportActivated(wxListEvent&) {
  // The focused report, not the event's item, as the "Pokaż dokument" button.
  ShowDocumentOfListRow(FocusedRow(m_reportsList, m_lists.reportList, true), m_lists.reportList);
}

void NKEMainFrame::OnReportDocuments(wxCommandEvent&) {
  ReportListRows(m_lists.documents.SelectedDocumentRows(), m_lists.documentList, ReportedList::kDocuments);
}

void NKEMainFrame::OnReportReports(wxCommandEvent&) {
  ReportListRows(m_lists.documents.SelectedReportRows(), m_lists.reportList, ReportedList::kReports);
}

void NKEMainFrame::ClearPageLists() { m_lists.ClearLists(); }

void NKEMainFrame::RefreshMediaTree() {
  bool cleared = false;
  std::vector<nkemediatree::UnreadableRegister> unreadable;
  const int result = nkemediatree::Rebuild(m_mediaTree, &cleared, &unreadable);
  if (result != NKE_OK) {
    // An archive this user may not write, left with an interrupted add or
    // deletion, reads again only once a user who may write it has started
    // the program: that is all there is to say.
    const wxString interrupted =
        result == NKE_ARCHIVE_READ_ONLY ? NKEStorage::InterruptedWriteText() : wxString();
    m_prompt.ShowError(this, interrupted.empty()
                                 ? WithDamagedFile(NKEStorage::CacheReadErrorText(result), result, false)
                                 : interrupted + wxString::Format(" Kod: %d", result));
    if (!cleared) return;
  }
  if (!unreadable.empty()) {
    // One box for all of them, each register named as its node reads. Each
    // register's volumes came from a look-up of its own, and
    // NKEStorage::DamagedFile names only the last one's file: the file
    // named for damage is the registry, which they were read from.
    wxString text = NKEStorage::CacheReadErrorText(unreadable.front().result);
    for (const nkemediatree::UnreadableRegister& entry : unreadable) {
      text += "\n";
      text += entry.result == NKE_ARCHIVE_DAMAGED
                  ? NKEStorage::DamagedFileText(NKEStorage::RegistryPath(), true,
                                                NKEStorage::ShownName(entry.uniqnum))
                  : wxString::Format(wxString::FromUTF8("Nie można odczytać nośników kasy %s - kod: %d."),
                                     NKEStorage::ShownName(entry.uniqnum), entry.result);
    }
    m_prompt.ShowError(this, text);
  }
  RefreshMediumInfo();
  Notify(NKE_EVT_MEDIA_CHANGED);
}

void NKEMainFrame::RefreshMediumInfo() {
  bool selected = false;
  const NKEStorageVolDesc* node = nkemediatree::Selected(m_mediaTree, &selected);
  if (selected && node == nullptr) return;
  const nkemediatree::MediumInfo info = nkemediatree::InfoOf(node);
  m_dateRangeText->ChangeValue(info.dateRange);
  m_mediumText->ChangeValue(info.medium);
  m_reportRangeText->ChangeValue(info.reportRange);
  m_importStateText->ChangeValue(info.importState);
  m_mediumStateText->ChangeValue(info.mediumState);
}

void NKEMainFrame::OnMediaTreeSelChanged(wxTreeEvent&) {
  // Lists of another register than the node's may not be taken by a report
  // command for the register the tree shows now; those of its register
  // stay (a volume chosen within it).
  m_lists.ClearListsNotOf(GetSelectedVolume().uniqnum);
  RefreshMediumInfo();
  Notify(NKE_EVT_MEDIUM_SELECTED);
}

void NKEMainFrame::Notify(wxEventType type) {
  wxCommandEvent event(type, GetId());
  event.SetEventObject(this);
  HandleWindowEvent(event);
}

// ---- List pages ----

void NKEMainFrame::OnMediaTreeItemActivated(wxTreeEvent& event) {
  const wxTreeItemData* data = event.GetItem().IsOk() ? m_mediaTree->GetItemData(event.GetItem()) : nullptr;
  const NKEStorageVolDesc* found = dynamic_cast<const NKEStorageVolDesc*>(data);
  const NKEStorageVolDesc node = found != nullptr ? *found : NKEStorageVolDesc();
  // Enter activates a node while the toolkit still handles the key: were
  // the lists filled now, page "Dokumenty" would have the focus by then and
  // the toolkit would take the key as pressed there ("Rodzaj" opened its
  // drop-down). They are filled once the key is done.
  CallAfter([this, node] { m_lists.documents.ActivateNode(node); });
}

void NKEMainFrame::OnNotebookPageChanged(wxAuiNotebookEvent&) { m_lists.documents.RefreshMediumChoices(); }

void NKEMainFrame::OnSearchKindSelected(wxCommandEvent&) { m_lists.sales.UpdateSalesFilterState(); }

void NKEMainFrame::OnUseDateRangeClicked(wxCommandEvent&) { m_lists.sales.UpdateSalesFilterState(); }

void NKEMainFrame::OnGoodsSummaryColClick(wxListEvent& event) {
  m_lists.sales.GoodsColumnClicked(event.GetColumn());
}

void NKEMainFrame::OnRefreshGoodsSummary(wxCommandEvent&) {
  static_cast<void>(m_lists.sales.QueryGoodsSummary());
}

void NKEMainFrame::OnSaleLineActivated(wxListEvent& event) {
  m_lists.sales.SaleLineActivated(event.GetIndex());
}

void NKEMainFrame::OnRefreshSaleLines(wxCommandEvent&) { m_lists.sales.RefreshSaleLines(); }

void NKEMainFrame::OnFilterDocuments(wxCommandEvent&) { m_lists.documents.RefreshDocumentList(); }

void NKEMainFrame::OnUseDocumentDatesClicked(wxCommandEvent&) {
  m_lists.documents.UpdateDocumentDatesState();
}

void NKEMainFrame::OnReportRangeKindSelected(wxCommandEvent&) { m_lists.documents.UpdateReportRangeState(); }

void NKEMainFrame::OnFilterReports(wxCommandEvent&) { m_lists.documents.FilterReports(); }

void NKEMainFrame::OnReportSelected(wxListEvent&) { m_lists.documents.ReportSelectionChanged(); }

NKEStorageVolDesc NKEMainFrame::GetSelectedVolume() const {
  const NKEStorageVolDesc* node = nkemediatree::Selected(m_mediaTree);
  return node != nullptr ? NKEStorageVolDesc(*node) : NKEStorageVolDesc();
}

int NKEMainFrame::GetDeviceCode(const wxString& uniqnum) const {
  std::vector<NKEStorageVolDesc> rows;
  if (NKEStorage::EnumVolumes(uniqnum, &rows) != NKE_OK || rows.empty()) return 0;
  return rows.front().flags;
}
