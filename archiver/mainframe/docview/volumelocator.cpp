// Locating a volume's medium (see volumelocator.h).
#include "volumelocator.h"

#include "mediumselector.h"
#include "nkenosnikdialog.h"
#include "nkestorage.h"
#include "reportutils.h"

#include <wx/log.h>

#include <vector>

namespace {

FoundMedium ReadMedium(const wxString& mediumPath) {
  FoundMedium found;
  int deviceCode = 0;
  // VolumeId fills the register and volume of the medium directly, and the device code through a
  // local int. A non-zero result leaves them unchecked by callers.
  found.result = NKEStorage::VolumeId(mediumPath, found.uniqnum, found.volumeid, nullptr, &deviceCode);
  found.deviceCode = deviceCode;
  return found;
}

// The register's device code as its volume row stores it; 0 without a row.
int StoredDeviceCode(const wxString& uniqnum, int volumeid) {
  std::vector<NKEStorageVolDesc> rows;
  (void)NKEStorage::EnumVolumes(uniqnum, &rows, volumeid);
  // The first matching row's flags is the stored device code, as in ShowDocumentOfRecord.
  return rows.empty() ? 0 : rows.front().flags;
}

}  // namespace

wxString MediumNotFoundMessage(const wxString& mediumPath, const wxString& uniqnum, int volumeid,
                               int deviceCode, const FoundMedium& found) {
  wxString message = wxString::FromUTF8("W lokalizacji:\n[") + NKEStorage::ShownName(mediumPath) + "]\n";
  // When nothing valid could be read, the message names only the place.
  if (found.result != 0) return message + wxString::FromUTF8("nie odnaleziono poprawnego nośnika danych");
  // Streaming an int into a wxString appends it as decimal text, so volume 7 reads "nośnika 7".
  message << wxString::FromUTF8("nie odnaleziono nośnika ") << volumeid << wxString::FromUTF8(" dla kasy ")
          << UniqnumDisplayText(NKEStorage::ShownName(uniqnum), deviceCode) << "\n";
  message << wxString::FromUTF8("Znajduje się tam nośnik ") << found.volumeid
          << wxString::FromUTF8(" dla kasy ")
          << UniqnumDisplayText(NKEStorage::ShownName(found.uniqnum), found.deviceCode) << "\n";
  return message;
}

int ShowMediumCheckDialog(wxWindow* parent, const wxString& message) {
  NKENosnikDialog* dialog = new NKENosnikDialog(parent);
  dialog->SetMessage(message);
  const int code = dialog->ShowModal();
  dialog->Destroy();
  return code;
}

bool EnsureVolumeAccessible(wxWindow* parent, Prompt& prompt, const wxString& uniqnum, int volumeid,
                            wxString& mediumPath, const MediumCheckAsk& ask) {
  // A path stored with the volume wins over the one passed in; mediumPath is overwritten with it.
  const wxString stored = NKEStorage::GetVolumePath(uniqnum, volumeid);
  if (!stored.empty()) mediumPath = stored;
  // `changed` is set only after the user picks a directory, so a medium found at the stored or
  // given place is never written back.
  bool changed = false;
  for (;;) {
    const FoundMedium found = ReadMedium(mediumPath);
    // It matches only when the read succeeded and both the register and the volume number agree. A
    // medium of another volume of the same register keeps the loop going.
    if (found.result == 0 && found.uniqnum == uniqnum && found.volumeid == volumeid) {
      if (changed && NKEStorage::UpdateVolumePath(uniqnum, volumeid, mediumPath) != NKE_OK) {
        // The medium is at hand; only the next look-up asks again.
        wxLogTrace("docview", "the new path of volume %d was not stored", volumeid);
      }
      return true;
    }
    const wxString message =
        MediumNotFoundMessage(mediumPath, uniqnum, volumeid, StoredDeviceCode(uniqnum, volumeid), found);
    const int answer = ask(parent, message);
    // Cancel returns false and leaves mediumPath at the last place tried.
    if (answer == NKENosnikDialog::kCancel) return false;
    // Any other answer, Retry included, loops and reads the current place again. An empty
    // directory from a cancelled selector keeps the place too.
    if (answer == NKENosnikDialog::kChangePath) {
      const wxString dir = AskMediumDirectory(prompt, parent, mediumPath);
      if (!dir.empty()) {
        mediumPath = dir;
        changed = true;
      }
    }
  }
}
