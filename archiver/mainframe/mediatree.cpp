// The media tree (see mediatree.h).
#include "mediatree.h"

#include "nkestorage.h"
#include "reportutils.h"
#include "uitext.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/treectrl.h>

#include <vector>

namespace {

// The text of the node of a register whose volumes cannot be read: the
// unique number as stored (its device code, which the display form needs,
// is in the rows that do not read), then " (dane uszkodzone)".
wxString UnreadableRegisterText(const wxString& uniqnum) {
  return NKEStorage::ShownName(uniqnum) + " (dane uszkodzone)";
}

}  // namespace

namespace nkemediatree {

const char* const kImageFiles[7] = {
    "calculator.png",
    "book__minus.png",
    "book.png",
    "book__exclamation.png",
    "clear_folder__minus.png",
    "clear_folder.png",
    "clear_folder__exclamation.png",
};

int VolumeImage(const NKEStorageVolDesc& volume) {
  // The archive stores only 0 to 2; a damaged row shows as not loaded.
  const int cached = (volume.iscached >= 0 && volume.iscached <= 2) ? volume.iscached : 0;
  return cached + (volume.isclosed == 0 ? 4 : 1);
}

wxImageList* LoadImages(const wxString& dir) {
  constexpr int kSide = 16;
  wxImageList* images = new wxImageList(kSide, kSide, true, 10);
  for (const char* file : kImageFiles) {
    wxImage image;
    const wxString path = wxFileName(dir, file).GetFullPath();
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY)) {
      wxLogWarning("media tree: cannot load the icon %s", path);
      image.Create(kSide, kSide);
      image.SetMaskColour(0, 0, 0);
    } else if (image.GetWidth() != kSide || image.GetHeight() != kSide) {
      image.Rescale(kSide, kSide);
    }
    images->Add(wxBitmap(image));
  }
  return images;
}

wxString DateText(const wxDateTime& date) { return date.IsValid() ? date.Format("%Y-%m-%d") : wxString(); }

wxString VolumeNodeText(const NKEStorageVolDesc& volume) {
  return wxString::Format("Nr %d (%d-%d,", volume.volumeid, volume.numfrom, volume.numto) +
         DateText(volume.datefrom) + "-" + DateText(volume.dateto) + ")";
}

MediumInfo InfoOf(const NKEStorageVolDesc* node) {
  MediumInfo info;
  if (node == nullptr || node->nodekind != 1) return info;
  info.medium = wxString::Format("Nr %d", node->volumeid);
  info.reportRange = wxString::Format("%d-%d", node->numfrom, node->numto);
  info.dateRange = DateText(node->datefrom) + " - " + DateText(node->dateto);
  info.mediumState = VolumeStateName(node->isclosed, false);
  info.importState = CacheStatusName(node->iscached, false);
  return info;
}

int Rebuild(wxTreeCtrl* tree, bool* cleared, std::vector<UnreadableRegister>* unreadable) {
  *cleared = false;
  wxArrayString registers;
  const int listed = NKEStorage::EnumCashregs(&registers);
  if (listed != NKE_OK) return listed;

  tree->DeleteAllItems();
  tree->Refresh();
  *cleared = true;
  const wxTreeItemId root = tree->AddRoot(wxString::FromUTF8("Nośniki"));
  for (const wxString& uniqnum : registers) {
    std::vector<NKEStorageVolDesc> volumes;
    const int result = NKEStorage::EnumVolumes(uniqnum, &volumes);
    if (result == NKE_OK && volumes.empty()) continue;
    NKEStorageVolDesc* registerNode = new NKEStorageVolDesc;
    registerNode->nodekind = 0;
    registerNode->uniqnum = uniqnum;
    registerNode->volumeid = -1;
    if (result != NKE_OK) {
      tree->AppendItem(root, UnreadableRegisterText(uniqnum), kRegisterImage, -1, registerNode);
      if (unreadable != nullptr) unreadable->push_back({uniqnum, result});
      continue;
    }
    const wxTreeItemId parent = tree->AppendItem(root, UniqnumDisplayText(uniqnum, volumes.front().flags),
                                                 kRegisterImage, -1, registerNode);
    for (const NKEStorageVolDesc& volume : volumes) {
      tree->AppendItem(parent, VolumeNodeText(volume), VolumeImage(volume), -1,
                       new NKEStorageVolDesc(volume));
    }
  }
  return NKE_OK;
}

const NKEStorageVolDesc* Selected(const wxTreeCtrl* tree, bool* selected) {
  // The tree's current item need not be selected (after UnselectAll). The
  // hidden root is no choice of the user's: the tree makes it its current,
  // selected item when it is added, that is at every rebuild.
  const wxTreeItemId item = tree->GetSelection();
  const bool hiddenRoot = item.IsOk() && item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
  const bool any = item.IsOk() && !hiddenRoot && tree->IsSelected(item);
  if (selected != nullptr) *selected = any;
  if (!any) return nullptr;
  return dynamic_cast<const NKEStorageVolDesc*>(tree->GetItemData(item));
}

}  // namespace nkemediatree
