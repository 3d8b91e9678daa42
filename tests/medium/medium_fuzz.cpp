// Fuzz target of an electronic-copy medium as the archiver meets it: the
// identification of the medium and the check of its identity file and
// current.dat (NKEStorage::VolumeId) with the texts the windows show for a
// refusal, the check of every file of the medium under the digest rule its
// name selects (what is read before a signature verifies: lengths, the
// identity fields, the signature files, the volume records), the check that
// a volume's daily-report files are there, and, for a medium that
// identifies, the whole add into a fresh archive.
//
// Input: the medium's files, each as
//   [0] name length n, [1..n] the name (a path below the medium directory,
//   '/' between its parts), then the content's length (3 bytes, big-endian;
//   fewer bytes when the input ends) and the content.
// A name of more than three parts, or with a part that is empty, "." or
// "..", longer than 40 bytes, or with a byte other than a letter, a digit,
// '.', '_', '-' or a blank, is passed over (the target writes only below
// its own directory). The seed script writes media of the medium generator
// in this form (make_medium_seeds.py).
//
// Beyond the sanitizers it checks the storage's promises: every result is
// one of the documented codes; a medium that identifies gives a unique
// number that may name a directory; a text of what is wrong is given for a
// refused file or signature and for no other result; a medium that does not
// identify has no unreadable-device text; an add that fails says why.
#include "fuzz_support.h"
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "nkestorage_mediumfiles.h"

#include <wx/arrstr.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool NamePartAllowed(const std::string& part) {
  if (part.empty() || part == "." || part == ".." || part.size() > 40) return false;
  for (const char c : part) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '_' || c == '-' || c == ' ';
    if (!allowed) return false;
  }
  return true;
}

bool NameAllowed(const std::string& name) {
  size_t parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    if (!NamePartAllowed(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
      return false;
    ++parts;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts <= 3;
}

// Writes the input's files below `dir` (emptied first); the paths of the
// files written.
std::vector<std::string> WriteMedium(const uint8_t* data, size_t size, const std::string& dir) {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  std::vector<std::string> written;
  size_t at = 0;
  while (at < size) {
    const size_t nameLength = data[at++];
    const std::string name(reinterpret_cast<const char*>(data + at), std::min(nameLength, size - at));
    at += name.size();
    size_t length = 0;
    for (int k = 0; k < 3; ++k) length = length << 8 | (at < size ? data[at++] : 0);
    length = std::min(length, size - at);
    const std::string content(reinterpret_cast<const char*>(data + at), length);
    at += length;
    if (!NameAllowed(name)) continue;
    const fs::path path = fs::path(dir) / name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // A name that is a directory already (or lies below a file) is passed
    // over.
    if (error || fs::is_directory(path, error)) continue;
    fuzzsupport::WriteFile(path.string(), content);
    written.push_back(path.string());
  }
  return written;
}

bool IsMediumCode(int rc) {
  return rc == NKE_OK || rc == NKE_MEDIUM_NOT_FOUND || rc == NKE_MEDIUM_FILE_ERROR ||
         rc == NKE_MEDIUM_BAD_SIGNATURE;
}

// The first and last daily-report numbers of the register's current.dat,
// as the add takes them (0 and -1 when it holds no whole record).
void CurrentRange(const wxString& registerDir, int& first, int& last) {
  first = 0;
  last = -1;
  nkemedium::MediumFile file(nkemedium::NativePath(registerDir + "/current.dat"));
  nkemedium::VolumeRecord record;
  if (file.IsOpen() && nkemedium::ReadVolumeRecord(file, record) == nkemedium::VolumeField::kComplete) {
    first = record.numfrom;
    last = record.numto;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  // The storage's log lines ("GLOBAL: ...") are the windows' business.
  wxLog::EnableLogging(false);
  const std::string medium = fuzzsupport::WorkDir() + "/medium";
  const std::vector<std::string> files = WriteMedium(data, size, medium);
  const wxString mediumDir = wxString::FromUTF8(medium);

  wxString uniq;
  int volume = 0;
  int flagWord = 0;
  int deviceCode = 0;
  const int rc = NKEStorage::VolumeId(mediumDir, uniq, volume, &flagWord, &deviceCode);
  FUZZ_CHECK(IsMediumCode(rc));
  if (rc == NKE_OK) FUZZ_CHECK(NKEStorage::IsSafeUniqueNumber(uniq));
  const bool refusedFile = rc == NKE_MEDIUM_FILE_ERROR || rc == NKE_MEDIUM_BAD_SIGNATURE;
  FUZZ_CHECK(refusedFile || NKEStorage::MediumProblemText(mediumDir, rc).empty());
  if (refusedFile) (void)NKEStorage::MediumProblemText(mediumDir, rc);
  const wxString unreadable = NKEStorage::UnreadableDeviceText(mediumDir);
  FUZZ_CHECK(rc == NKE_OK || unreadable.empty());

  // Every file under the rule its name selects, with what the medium gave.
  for (const std::string& path : files) {
    const int checked = NKEStorage::CheckFileSignature(wxString::FromUTF8(path), uniq, volume);
    FUZZ_CHECK(checked == NKE_OK || checked == NKE_MEDIUM_FILE_ERROR || checked == NKE_MEDIUM_BAD_SIGNATURE);
  }
  const wxString registerDir =
      mediumDir + "/" + (NKEStorage::IsSafeUniqueNumber(uniq) ? uniq : wxString("x"));
  int first = 0;
  int last = -1;
  CurrentRange(registerDir, first, last);
  const int dayFiles = NKEStorageAddThread::VerifyDayFiles(registerDir, first, last);
  FUZZ_CHECK(dayFiles == NKE_OK || dayFiles == NKE_MEDIUM_FILE_ERROR);
  if (rc != NKE_OK) return 0;

  // The add of a medium that identifies, into an empty archive.
  const std::string cache = fuzzsupport::WorkDir() + "/cache";
  std::error_code ignored;
  fs::remove_all(cache, ignored);
  fs::create_directories(cache);
  NKEStorage::SetCacheDir(wxString::FromUTF8(cache));
  NKEStorage storage;
  const int started = storage.StartAdd(mediumDir);
  FUZZ_CHECK(started == NKE_OK || started == NKE_OUT_OF_MEMORY);
  wxArrayString messages;
  const int added = storage.FinishAdd(&messages);
  FUZZ_CHECK(added == NKE_OK || !messages.IsEmpty());
  return 0;
}
