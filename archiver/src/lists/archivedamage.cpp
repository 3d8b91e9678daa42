// What the windows say of a damaged archive file (see archivedamage.h).
#include "archivedamage.h"

#include "nkestorage.h"

wxString WithDamagedFile(const wxString& message, int code, bool ofRegister, const wxString& registerName) {
  if (code != NKE_ARCHIVE_DAMAGED) return message;
  return message.Strip(wxString::trailing) + "\n" +
         NKEStorage::DamagedFileText(NKEStorage::DamagedFile(), ofRegister, registerName);
}
