// The medium import worker: the presence check of the daily-report files.
#include "nkestorage_addthread.h"

#include "nkestorage.h"
#include "nkestorage_mediumfiles.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// "%04d.DAY" of an int has at most 11 characters before ".DAY"
// ("-2147483648").
constexpr size_t kMaxNumberChars = 11;

}  // namespace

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
  // A number n is served by the first listed file whose path contains
  // "%04d.DAY" of n. Every such occurrence ends at a ".DAY" of the path, so
  // each file is filed under every text of 4 to 11 characters that precedes
  // one of its ".DAY"s, in listing order; a file used for one number is
  // skipped for the others.
  std::unordered_map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i];
    for (size_t at = path.find(".DAY"); at != std::string::npos; at = path.find(".DAY", at + 1)) {
      for (size_t chars = 4; chars <= kMaxNumberChars && chars <= at; ++chars) {
        std::vector<size_t>& list = byName[path.substr(at - chars, chars + 4)];
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
  }
  std::vector<bool> used(files.size(), false);
  // Every number either uses up a file or ends the check, so the loop runs
  // at most one step more than there are files.
  for (long long n = first; n <= last; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "%04lld.DAY", n);
    const auto entry = byName.find(name);
    if (entry == byName.end()) return NKE_MEDIUM_FILE_ERROR;
    // Each name is looked up once, so the scans add up to the lists' sizes.
    size_t next = 0;
    while (next < entry->second.size() && used[entry->second[next]]) ++next;
    if (next == entry->second.size()) return NKE_MEDIUM_FILE_ERROR;
    used[entry->second[next]] = true;
  }
  return NKE_OK;
}
