// Temporary file and rename.
#include "replacefile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>

bool ReplaceFileContents(const wxString& path, const std::string& bytes) {
  wxLogNull quiet;
  wxFile file;
  const wxString temp = wxFileName::CreateTempFileName(path + ".", &file);
  if (temp.empty()) return false;
  bool ok = file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
  ok = file.Flush() && ok;
  ok = file.Close() && ok;
  if (ok && wxDirExists(path)) ok = false;
  // rename(2) replaces the target in one step (no copy fallback).
  if (ok) ok = std::rename(temp.fn_str(), path.fn_str()) == 0;
  if (!ok) wxRemoveFile(temp);
  return ok;
}
