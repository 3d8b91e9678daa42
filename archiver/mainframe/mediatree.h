// The media tree of the main window: cash registers and their volumes as the
// archive lists them, the seven tree icons, and the five medium information
// texts of a node. The tree is rebuilt from the archive as a whole; between
// rebuilds its item data are the archive's state at the last rebuild.
//
// Tree layout: a hidden root "Nośniki" without data; under it one register
// node per cash register that has volumes (item data: a descriptor of node
// kind 0, volumeid -1, the register's unique number); under each register
// its volumes in ascending order (item data: a copy of the volume's row,
// node kind 1). A register whose volumes cannot be read (its rows of the
// registry damaged) has a node all the same, without volumes, so that it
// can be seen and deleted; the registers after it are shown as usual. The
// tree deletes the descriptors with its items.
#pragma once

#include "nkestorage_records.h"

#include <wx/string.h>

#include <functional>
#include <vector>

class wxImageList;
class wxTreeCtrl;

namespace nkemediatree {

// Icon indexes: 0 cash register; a volume's is iscached + 1 when it is
// closed (isclosed 1 or 2), iscached + 4 when it is open (isclosed 0).
constexpr int kRegisterImage = 0;
int VolumeImage(const NKEStorageVolDesc& volume);

// The icon files in index order, relative to the installation directory.
extern const char* const kImageFiles[7];

// A new 16x16 image list with the seven icons loaded from `dir` (the
// installation's art directory), in index order. A file that cannot be
// loaded is reported through the toolkit's log only and takes its place as
// an empty image, so the indexes of the others stay right. The caller owns
// the list.
wxImageList* LoadImages(const wxString& dir);

// "Nr 3 (120-245,2017-02-01-2017-05-31)": number, daily-report range and
// dates in local time (an invalid date shows as nothing).
wxString VolumeNodeText(const NKEStorageVolDesc& volume);

// "%Y-%m-%d" in local time; empty for an invalid date.
wxString DateText(const wxDateTime& date);

// The five medium information texts, in the order of the panel's fields.
struct MediumInfo {
  // "Nr %d" with the volume number; "%d-%d" with the daily-report range;
  // "<from> - <to>"; the volume's state (long form of VolumeStateName);
  // the import state (long form of CacheStatusName).
  wxString medium;
  wxString reportRange;
  wxString dateRange;
  wxString mediumState;
  wxString importState;
};
// The texts of a volume node; all empty for a register node or none.
MediumInfo InfoOf(const NKEStorageVolDesc* node);

// A register whose volumes could not be read at the last rebuild: its
// unique number and the storage's result code.
struct UnreadableRegister {
  wxString uniqnum;
  int result = 0;
};

// Rebuilds `tree` from the archive. Returns 0, or the storage's result code
// when the registers cannot be listed: the tree is then left as it was
// (`cleared` false), and that listing was the last storage query
// (NKEStorage::DamagedFile names a damaged registry). A register whose
// volumes cannot be listed gets a node "<unique number as stored> (dane
// uszkodzone)" (its device code, which the display form needs, is in the
// rows that do not read) with a register descriptor and no volumes, and is
// appended to `unreadable` (when not null); the rebuild goes on with the
// next register. No node is expanded or selected.
[[nodiscard]] int Rebuild(wxTreeCtrl* tree, bool* cleared,
                          std::vector<UnreadableRegister>* unreadable = nullptr);

// The descriptor of `tree`'s selected node; null when nothing is selected
// or the node carries none. `selected` (when not null) tells whether any
// item is selected; the hidden root never counts as selected.
const NKEStorageVolDesc* Selected(const wxTreeCtrl* tree, bool* selected = nullptr);

}  // namespace nkemediatree
