// Shared helpers of the list pages (see listpages.h).
#include "listpages.h"

#include <wx/listctrl.h>

wxArrayInt SelectedItemData(const wxListCtrl* list) {
  wxArrayInt out;
  long item = -1;
  while ((item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
    out.Add(static_cast<int>(list->GetItemData(item)));
  return out;
}

wxColour CancelledRowColour() { return wxColour(255, 196, 196); }

bool NamesCashRegister(const NKEStorageVolDesc& node) { return node.volumeid != -1 || node.nodekind == 0; }
