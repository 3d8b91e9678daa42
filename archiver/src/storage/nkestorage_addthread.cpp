// The medium import worker: the presence check of the daily-report files.
#include "nkestorage_addthread.h"

#include "nkestorage.h"
#include "nkestorage_mediumfiles.h"

#include <cstdio>
#include <string>
#include <vector>

int NKEStorageAddThread::VerifyDayFiles(const wxString& registerDir, int first, int last) {
  const std::string dir = nkemedium::NativePath(registerDir);
  std::vector<std::string> files = dir.empty() ? std::vector<std::string>() : nkemedium::ListDayFiles(dir);
  // Names are looked for in the path below the register directory, so the
  // directories above it (wherever the user keeps the medium) cannot stand
  // in for a missing file.
  for (std::string& path : files) {
    size_t skip = path.compare(0, dir.size(), dir) == 0 ? dir.size() : 0;
    while (skip < path.size() && path[skip] == '/') ++skip;
    path = nkemedium::UpperAscii(path.substr(skip));
  }
  // Every number either takes a file off the list or ends the check, so the
  // loop runs at most one step more than there are files.
  for (long long n = first; n <= last; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "%04lld.DAY", n);
    bool found = false;
    for (auto it = files.begin(); it != files.end(); ++it) {
      if (it->find(name) != std::string::npos) {
        files.erase(it);
        found = true;
        break;
      }
    }
    if (!found) return NKE_MEDIUM_FILE_ERROR;
  }
  return NKE_OK;
}
