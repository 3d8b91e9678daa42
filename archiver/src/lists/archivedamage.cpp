// What the windows say of a damaged archive file (see archivedamage.h).
#include "archivedamage.h"

#include "nkestorage.h"

#include <wx/filename.h>

wxString DamagedArchiveFileText(const wxString& path, bool ofRegister, const wxString& registerName) {
  wxFileName file(path);
  file.MakeAbsolute();
  wxString text = wxString(L"Plik archiwum „") + NKEStorage::ShownName(file.GetFullPath()) +
                  wxString(L"” jest uszkodzony");
  if (ofRegister && !registerName.empty())
    text += wxString(L": nie można odczytać danych kasy ") + registerName;
  text += wxString(L". Przywróć archiwum (katalog cache) z kopii zapasowej");
  if (!ofRegister) return text + ".";
  const wxString which = registerName.empty() ? wxString(L"tę kasę") : wxString(L"kasę ") + registerName;
  return text + wxString(L" albo usuń ") + which +
         wxString(L" przyciskiem „Usuń” i dodaj ponownie jej nośniki.");
}

wxString WithDamagedFile(const wxString& message, int code, const wxString& path, bool ofRegister,
                         const wxString& registerName) {
  if (code != NKE_ARCHIVE_DAMAGED) return message;
  return message.Strip(wxString::trailing) + "\n" + DamagedArchiveFileText(path, ofRegister, registerName);
}
