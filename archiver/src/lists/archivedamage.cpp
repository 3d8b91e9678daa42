// What the windows say of a damaged archive file (see archivedamage.h).
#include "archivedamage.h"

#include "nkestorage.h"

wxString WithDamagedFile(const wxString& message, int code, bool ofRegister, const wxString& registerName) {
  if (code == NKE_ARCHIVE_READ_ONLY) {
    // A database that cannot be read without playing back the journal of
    // an interrupted add or deletion, which this user may not do.
    const wxString interrupted = NKEStorage::InterruptedWriteText();
    return interrupted.empty() ? message : message.Strip(wxString::trailing) + "\n" + interrupted;
  }
  if (code != NKE_ARCHIVE_DAMAGED) return message;
  return message.Strip(wxString::trailing) + "\n" +
         NKEStorage::DamagedFileText(NKEStorage::DamagedFile(), ofRegister, registerName);
}
