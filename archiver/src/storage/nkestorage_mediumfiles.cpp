// Listing and naming of medium files: case-insensitive look-up and the
// recursive list of daily-report files.
#include "nkestorage_mediumfiles.h"

#include <wx/strconv.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace nkemedium {

std::string NativePath(const wxString& path) {
  const wxCharBuffer buffer = path.fn_str();
  if (!buffer.data()) return std::string();
  return std::string(buffer.data(), buffer.length());
}

wxString TextPath(const std::string& native) { return wxString(native.c_str(), *wxConvFileName); }

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

static bool EndsWithDay(const std::string& name) {
  return name.size() >= 4 && UpperAscii(name.substr(name.size() - 4)) == ".DAY";
}

std::vector<std::string> ListDayFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  const fs::recursive_directory_iterator end;
  while (!ec && it != end) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    if (EndsWithDay(entry.path().filename().native()) && entry.is_regular_file(typeError)) {
      out.push_back(entry.path().native());
    }
    it.increment(ec);
  }
  return out;
}

std::string FindNoCase(const std::string& dir, const std::string& name) {
  if (name.empty()) return std::string();
  const fs::path exact = fs::path(dir) / name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact.native();
  const std::string wanted = UpperAscii(name);
  std::string best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().native();
    if (UpperAscii(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
  }
  return best.empty() ? std::string() : (fs::path(dir) / best).native();
}

std::string SignaturePathOf(const std::string& path) {
  const fs::path p(path);
  std::string stem = p.filename().native();
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  const fs::path dir = p.parent_path();
  return FindNoCase(dir.empty() ? std::string(".") : dir.native(), stem + ".sig");
}

}  // namespace nkemedium
