// Listing, naming and reading of medium files: case-insensitive look-up,
// the recursive list of daily-report files, and the reader of volume
// records.
#include "nkestorage_mediumfiles.h"

#include "utf8text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/strconv.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace nkemedium {

std::string NativePath(const wxString& path) {
  const wxCharBuffer buffer = path.fn_str();
  if (!buffer.data()) return std::string();
  return std::string(buffer.data(), buffer.length());
}

namespace {

// The characters that stand for the bytes of a name that is not UTF-8.
constexpr wxUint32 kRawByteFirst = 0x100000;
constexpr wxUint32 kRawByteEnd = kRawByteFirst + 0x100;

}  // namespace

wxString TextPath(const std::string& native) {
  // The file-name converter takes some bytes that are not UTF-8 for
  // characters that are no Unicode scalar value (F4 A4 A4 A4 for one above
  // U+10FFFF), which the toolkit cannot convert back, and others for
  // Latin-1, whose text converts back to other bytes: neither is the name.
  const wxString text(native.c_str(), *wxConvFileName);
  if (!IsScalarText(text) || NativePath(text) != native) return wxString();
  return text;
}

bool HoldsRawBytes(const wxString& text) {
  for (const wxUniChar c : text) {
    if (c.GetValue() >= kRawByteFirst && c.GetValue() < kRawByteEnd) return true;
  }
  return false;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

wxString ShownText(const wxString& text) {
  wxString shown;
  shown.reserve(text.length());
  for (const wxUniChar c : text) {
    const wxUint32 v = c.GetValue();
    if (v >= kRawByteFirst && v < kRawByteEnd) {
      shown += wxString::Format("\\x%02x", static_cast<unsigned>(v - kRawByteFirst));
    } else if (v >= 0x20 && (v < 0x7F || v > 0x9F)) {
      shown += c;
    } else if (v == '\t') {
      shown += "\\t";
    } else if (v == '\n') {
      shown += "\\n";
    } else if (v == '\r') {
      shown += "\\r";
    } else {
      shown += wxString::Format("\\x%02x", static_cast<unsigned>(v));
    }
  }
  return shown;
}

wxString ShownPath(const std::string& native) {
  const wxString text = TextPath(native);
  if (!text.empty() || native.empty()) return ShownText(text);
  wxString shown;
  for (const char c : native) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F)
      shown += static_cast<char>(b);
    else
      shown += wxString::Format("\\x%02x", static_cast<unsigned>(b));
  }
  return shown;
}

static bool EndsWithDay(const std::string& name) {
  return name.size() >= 4 && UpperAscii(name.substr(name.size() - 4)) == ".DAY";
}

namespace {

// One entry of a directory as the walk needs it.
struct WalkEntry {
  std::string name;
  bool directory = false;  // a directory itself, not a link to one
  bool dayFile = false;    // a *.day name of a regular file or a link to one
};

// The entries of the directory `path` but "." and "..", in listing order,
// with one descriptor that is closed again before the return. False when
// the directory cannot be opened.
bool ReadWalkEntries(const std::string& path, std::vector<WalkEntry>& out) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    WalkEntry entry;
    entry.name = name;
    const bool day = EndsWithDay(entry.name);
    unsigned char type = e->d_type;
    struct stat st {};
    if (type == DT_UNKNOWN && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISDIR(st.st_mode)) type = DT_DIR;
      if (S_ISREG(st.st_mode)) type = DT_REG;
      if (S_ISLNK(st.st_mode)) type = DT_LNK;
    }
    entry.directory = type == DT_DIR;
    // A link counts as the regular file it names.
    entry.dayFile = day && (type == DT_REG ||
                            (type == DT_LNK && ::fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode)));
    if (entry.directory || entry.dayFile) out.push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

}  // namespace

std::vector<std::string> ListDayFiles(const std::string& dir) {
  // Depth first, each directory read whole and closed before its
  // subdirectories are entered: the stack holds, for every directory from
  // `dir` down to the one being walked, the entries not walked yet and the
  // length of its path in `path`.
  struct Level {
    std::vector<WalkEntry> entries;
    size_t next = 0;
    size_t pathLength = 0;
  };
  std::vector<std::string> out;
  std::string path = dir;
  std::vector<Level> levels(1);
  if (dir.empty() || !ReadWalkEntries(path, levels[0].entries)) return out;
  levels[0].pathLength = path.size();
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.entries.size()) {
      levels.pop_back();
      continue;
    }
    const WalkEntry entry = std::move(level.entries[level.next++]);
    path.resize(level.pathLength);
    if (path.back() != '/') path += '/';
    path += entry.name;
    if (entry.dayFile) {
      out.push_back(path);
    } else {
      Level sub;
      if (ReadWalkEntries(path, sub.entries)) {
        sub.pathLength = path.size();
        levels.push_back(std::move(sub));
      }
    }
  }
  return out;
}

std::string DirListing::Find(const std::string& dir, const std::string& name) {
  if (name.empty()) return std::string();
  const fs::path exact = fs::path(dir) / name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact.native();
  auto listed = dirs_.find(dir);
  if (listed == dirs_.end()) {
    listed = dirs_.emplace(dir, std::unordered_map<std::string, std::string>()).first;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().native();
      std::string& smallest = listed->second[UpperAscii(entry)];
      if (smallest.empty() || entry < smallest) smallest = entry;
    }
  }
  const auto found = listed->second.find(UpperAscii(name));
  return found == listed->second.end() ? std::string() : (fs::path(dir) / found->second).native();
}

std::string FindNoCase(const std::string& dir, const std::string& name) {
  DirListing listing;
  return listing.Find(dir, name);
}

std::string SignaturePathOf(const std::string& path, DirListing& listing) {
  const fs::path p(path);
  std::string stem = p.filename().native();
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  const fs::path dir = p.parent_path();
  return listing.Find(dir.empty() ? std::string(".") : dir.native(), stem + ".sig");
}

uint32_t DayFileNumber(const std::string& name, bool* hasDigits) {
  uint32_t value = 0;
  size_t digits = 0;
  for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits)
    value = value * 10u + static_cast<uint32_t>(name[digits] - '0');
  if (hasDigits) *hasDigits = digits > 0;
  return value;
}

int OpenRegularFile(const std::string& nativePath, struct stat* opened) {
  // Opening a FIFO blocks until a writer comes, a device is read without
  // end, and opening some devices does something of its own. So the name
  // must stat as a regular file, it is opened without blocking, and the
  // opened file is checked again in case the name was replaced in between.
  // A link loop fails to resolve.
  if (nativePath.empty()) return -1;
  struct stat named {};
  if (::stat(nativePath.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return -1;
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  if (opened) *opened = status;
  return fd;
}

MediumFile::MediumFile(const std::string& nativePath) {
  const int fd = OpenRegularFile(nativePath);
  if (fd < 0) return;
  f_ = ::fdopen(fd, "rb");
  if (!f_) ::close(fd);
}

MediumFile::~MediumFile() {
  if (f_) std::fclose(f_);
}

int64_t MediumFile::Size() const {
  struct stat st {};
  if (!f_ || ::fstat(::fileno(f_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

size_t MediumFile::Read(void* out, size_t length) { return f_ ? std::fread(out, 1, length, f_) : 0; }

bool MediumFile::AtEnd() {
  if (!f_) return true;
  const int c = std::fgetc(f_);
  if (c == EOF) return true;
  std::ungetc(c, f_);
  return false;
}

bool MediumFile::ReadRest(const std::function<void(const unsigned char*, size_t)>& sink) {
  if (!f_) return false;
  unsigned char block[16384];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, f_);
    if (got > 0) sink(block, got);
    if (got < sizeof block) return !std::ferror(f_);
  }
}

bool SameContent(const std::string& a, const std::string& b) {
  MediumFile fa(a);
  MediumFile fb(b);
  if (!fa.IsOpen() || !fb.IsOpen()) return false;
  std::vector<unsigned char> blockA(16384);
  std::vector<unsigned char> blockB(blockA.size());
  for (;;) {
    const size_t gotA = fa.Read(blockA.data(), blockA.size());
    const size_t gotB = fb.Read(blockB.data(), blockB.size());
    if (gotA != gotB || std::memcmp(blockA.data(), blockB.data(), gotA) != 0) return false;
    if (gotA < blockA.size()) return true;
  }
}

VolumeField ReadVolumeRecord(MediumFile& file, VolumeRecord& record) {
  // Where each field ends in the record, in file order.
  static const struct {
    VolumeField field;
    size_t end;
  } kFields[] = {{VolumeField::kNumber, 4},   {VolumeField::kState, 5},     {VolumeField::kGap, 8},
                 {VolumeField::kNumFrom, 12}, {VolumeField::kDateFrom, 16}, {VolumeField::kNumTo, 20},
                 {VolumeField::kDateTo, 24}};
  unsigned char b[kVolumeRecordSize];
  const size_t got = file.Read(b, sizeof b);
  const auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  };
  for (const auto& f : kFields) {
    if (got < f.end) return f.field;
    switch (f.field) {
      case VolumeField::kNumber:
        record.number = static_cast<int32_t>(le32(0));
        break;
      case VolumeField::kState:
        record.state = b[4];
        break;
      case VolumeField::kNumFrom:
        record.numfrom = static_cast<int32_t>(le32(8));
        break;
      case VolumeField::kDateFrom:
        record.datefrom = le32(12);
        break;
      case VolumeField::kNumTo:
        record.numto = static_cast<int32_t>(le32(16));
        break;
      case VolumeField::kDateTo:
        record.dateto = le32(20);
        break;
      default:
        break;
    }
  }
  return VolumeField::kComplete;
}

}  // namespace nkemedium
