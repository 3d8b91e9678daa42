// Showing a record of the lists (see showdocument.h).
#include "showdocument.h"

#include "documentviewwindow.h"
#include "nkestorage.h"
#include "volumelocator.h"

#include <utility>
#include <vector>

void ShowDocumentOfRecord(wxWindow* parent, DocumentViewHost& host, const wxString& uniqnum,
                          const NKEStorageDocDesc& row, Prompt& prompt,
                          const std::function<void(DocumentViewWindow&)>& whileShown) {
  // A host locator, when set, replaces the dialog-driven search. Either one leaves the medium
  // directory in host.mediumPath, which BuildDocumentPage reads below.
  const bool found = host.locate
                         ? host.locate(uniqnum, row.volumeid)
                         : EnsureVolumeAccessible(parent, prompt, uniqnum, row.volumeid, host.mediumPath);
  if (!found) return;

  std::vector<NKEStorageVolDesc> volumes;
  // A volume row that cannot be read gives the device code 0.
  (void)NKEStorage::EnumVolumes(uniqnum, &volumes, row.volumeid);
  // The device code is the flags of the first volume row; no row gives 0.
  const int deviceCode = volumes.empty() ? 0 : volumes.front().flags;

  DocumentPage page = BuildDocumentPage(host.mediumPath, row, uniqnum, deviceCode);
  // A non-empty refusal means the day file was refused: it shows the error box and no view.
  if (!page.refusal.empty()) {
    prompt.ShowError(parent, page.refusal);
    return;
  }
  DocumentViewWindow* view = new DocumentViewWindow(parent);
  view->Fill(row, uniqnum, host.docTypes, std::move(page), deviceCode);
  // The first size, 0 x 0, fails this test, so the first view keeps its own default size.
  if (host.viewSize.GetWidth() > 100 && host.viewSize.GetHeight() > 100) {
    view->SetSize(host.viewSize);
    view->Centre(wxBOTH);
  }
  // whileShown is captured by reference. It stays valid because ShowModal runs inside this call.
  if (whileShown) view->CallAfter([view, &whileShown] { whileShown(*view); });
  (void)view->ShowModal();
  // The size is read before Destroy, so the next view opens at the size this one closed with.
  host.viewSize = view->GetSize();
  view->Destroy();
}
