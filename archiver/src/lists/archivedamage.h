// What the windows say of an archive file that a read found damaged: the
// file, named, and what the user can do about it. The archive's result
// code says only that some file is damaged (NKE_ARCHIVE_DAMAGED); the
// storage records which one its query refused (NKEStorage::DamagedFile):
// the registry for the registers and their volumes, <unique number>.sq1,
// .sq2 or .sq3 for the documents, sale lines and reports of one register.
#pragma once

#include <wx/string.h>

// `message` with NKEStorage::DamagedFileText(NKEStorage::DamagedFile(),
// ofRegister, registerName) on a line of its own after it when `code` is
// NKE_ARCHIVE_DAMAGED; with NKEStorage::InterruptedWriteText so when `code`
// is NKE_ARCHIVE_READ_ONLY and an interrupted add or deletion is not
// finished; `message` alone otherwise. `code` is the
// result of the storage query (a registry look-up or update, a list query)
// that the calling thread made last: the file it refused is the one named.
wxString WithDamagedFile(const wxString& message, int code, bool ofRegister,
                         const wxString& registerName = wxString());
