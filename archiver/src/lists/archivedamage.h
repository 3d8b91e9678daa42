// What the windows say of an archive file that a read found damaged: the
// file, named, and what the user can do about it. The archive's own result
// code says only that some file is damaged (NKE_ARCHIVE_DAMAGED); the
// window knows which file its read opened: the registry for the registers
// and their volumes, <unique number>.sq1, .sq2 or .sq3 for the documents,
// sale lines and reports of one register.
#pragma once

#include <wx/string.h>

// `message` with NKEStorage::DamagedFileText(path, ofRegister,
// registerName) on a line of its own after it when `code` is
// NKE_ARCHIVE_DAMAGED; `message` alone for any other code.
wxString WithDamagedFile(const wxString& message, int code, const wxString& path, bool ofRegister,
                         const wxString& registerName = wxString());
