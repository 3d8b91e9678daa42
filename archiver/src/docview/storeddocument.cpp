// Reading an archived document and its graphics back from the medium (see
// storeddocument.h).
#include "storeddocument.h"

#include "barcoderenderer.h"
#include "cp1250.h"
#include "filedecoder.h"
#include "nkestorage.h"
#include "nkestorage_mediumfiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cerrno>

// A day file open for reading by offset. Only a regular file opens
// (nkemedium::OpenRegularFile): anything else in its place is a file that
// cannot be opened, and is not opened at all.
class StoredDayFile {
 public:
  static std::shared_ptr<const StoredDayFile> Open(const wxString& path) {
    struct stat opened {};
    const int fd = nkemedium::OpenRegularFile(nkemedium::NativePath(path), &opened);
    if (fd < 0) return nullptr;
    std::shared_ptr<StoredDayFile> file(new StoredDayFile(fd));
    file->st_ = opened;
    return file;
  }
  ~StoredDayFile() { ::close(fd_); }
  StoredDayFile(const StoredDayFile&) = delete;
  StoredDayFile& operator=(const StoredDayFile&) = delete;

  int64_t Size() const { return static_cast<int64_t>(st_.st_size); }

  // Device, inode, size, modification and change times of an open file.
  static std::string Identity(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
           ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
  }
  std::string Identity() const { return Identity(st_); }

  // Up to `length` bytes from `offset` into `out` (fewer at the end of the
  // file). False on a read error.
  bool ReadAt(int64_t offset, int64_t length, std::vector<uint8_t>& out) const {
    out.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
  }

 private:
  explicit StoredDayFile(int fd) : fd_(fd) {}
  const int fd_;
  struct stat st_ {};
};

namespace {

// The first window read for a referenced graphic: a graphic record is at
// most 65,535 bytes (its length R is 16 bits).
constexpr int64_t kGraphicWindow = 65536;

// Decodes from `start` of `file` as a decoding of the whole file from
// `start` for `length` bytes would (documentFileDecoder::DecodeFile),
// reading only as far as the decoding needs: the range and the record byte
// after it, where the next document starts and the decoding stops. A
// decoding that runs on past them (a stored length shorter than the
// document) reads on in windows four times larger, up to the end of the
// file. Positions in the documents appended to `decoder` are file
// positions.
int DecodeRange(const StoredDayFile& file, int64_t start, int64_t length, int deviceCode,
                documentFileDecoder& decoder) {
  const int64_t size = file.Size();
  for (int64_t window = length > 0 ? length + 1 : size - start;;
       window = std::max(window * 4, kGraphicWindow)) {
    const int64_t take = std::min(window, size - start);
    std::vector<uint8_t> bytes;
    if (!file.ReadAt(start, take, bytes)) return kDecodeCannotOpen;
    documentFileDecoder attempt;
    attempt.keepTextLines = decoder.keepTextLines;
    const int result =
        attempt.DecodeBuffer(bytes.data(), bytes.size(), -1, length > 0 ? length : -1, deviceCode, 0);
    // Stopped at the next document: the last one ends before the window does.
    const bool stopped =
        result == kDecodeOk && !attempt.documents.empty() &&
        attempt.documents.back().start + attempt.documents.back().length < static_cast<int64_t>(bytes.size());
    if (!stopped && start + take < size) continue;
    for (decodedDocument& doc : attempt.documents) {
      doc.start += start;
      for (documentLine& line : doc.lines) line.offset += start;
      decoder.documents.push_back(std::move(doc));
    }
    return result;
  }
}

}  // namespace

int DayFileChecks::Verify(const wxString& path, const StoredDayFile& file, const wxString& uniqnum) {
  const wxCharBuffer name = path.fn_str();
  const std::string key = std::string(name.data() ? name.data() : "") + '\n' + uniqnum.utf8_string();
  const std::string identity = file.Identity();
  const auto known = checked_.find(key);
  if (known != checked_.end() && known->second.identity == identity) return known->second.result;
  // The day-file rule takes the file's number from its name; the volume
  // number is not part of it.
  int result = NKEStorage::CheckFileSignature(path, uniqnum, 0);
  struct stat now {};
  if (result == NKE_OK &&
      (!name.data() || ::stat(name.data(), &now) != 0 || StoredDayFile::Identity(now) != identity))
    result = NKE_MEDIUM_BAD_SIGNATURE;  // what verified is not the file open
  checked_[key] = {identity, result};
  return result;
}

StoredDocument ReadStoredDocument(const wxString& mediumPath, const NKEStorageDocDesc& row,
                                  const wxString& uniqnum, int deviceCode, DayFileChecks& checks) {
  StoredDocument stored;
  stored.path = NKEStorage::DocumentFilePath(mediumPath, row.filename);
  const std::shared_ptr<const StoredDayFile> file =
      stored.path.empty() ? nullptr : StoredDayFile::Open(stored.path);
  if (!file) {
    stored.result = kDecodeCannotOpen;
    // A stored name that names no file below the medium is shown as stored.
    stored.refusal = DayFileUnreadableText(
        stored.path.empty() ? mediumPath + wxFILE_SEP_PATH + row.filename : stored.path, true);
    return stored;
  }
  const int64_t size = file->Size();
  if (size > NKEStorage::kMaxDayFileSize) {
    stored.result = NKE_MEDIUM_FILE_ERROR;
    stored.refusal = DayFileRefusalText(stored.path, stored.result, true);
    return stored;
  }
  const int verified = checks.Verify(stored.path, *file, uniqnum);
  if (verified != NKE_OK) {
    stored.result = verified;
    stored.refusal = DayFileRefusalText(stored.path, verified, false);
    return stored;
  }
  stored.file = file;

  const int64_t start = row.offset < 1 ? 0 : row.offset;
  if (start > size) {
    stored.result = kDecodeBadOffset;
    return stored;
  }
  documentFileDecoder decoder;
  decoder.keepTextLines = true;
  stored.result = DecodeRange(*file, start, row.length, deviceCode, decoder);
  if (stored.result == kDecodeCannotOpen) stored.refusal = DayFileUnreadableText(stored.path, false);
  if (!decoder.documents.empty()) {
    stored.found = true;
    stored.document = std::move(decoder.documents.front());
    stored.width = stored.document.HasWideText() ? 56 : 40;
  }
  return stored;
}

wxString DayFileRefusalText(const wxString& path, int result, bool tooLong) {
  const wxString file = NKEStorage::ShownName(path);
  const wxString end =
      wxString::FromUTF8(" Dokument nie zostanie odczytany. Kod: ") + wxString::Format("%d", result);
  if (tooLong)
    return wxString::FromUTF8("Plik ") + file +
           wxString::FromUTF8(" na nośniku jest dłuższy, niż pozwala format kopii elektronicznej.") + end;
  if (result == NKE_MEDIUM_BAD_SIGNATURE)
    return wxString::FromUTF8("Plik ") + file +
           wxString::FromUTF8(" na nośniku nie zgadza się ze swoim podpisem: zmieniono go po archiwizacji.") +
           end;
  return wxString::FromUTF8("Nie można sprawdzić podpisu pliku ") + file +
         wxString::FromUTF8(" na nośniku.") + end;
}

wxString DayFileUnreadableText(const wxString& path, bool opening) {
  const wxString head = opening ? wxString::FromUTF8("Nie można otworzyć pliku ")
                                : wxString::FromUTF8("Nie można odczytać pliku ");
  const wxString why = opening
                           ? wxString::FromUTF8(" na nośniku: nie ma go tam albo nie jest zwykłym plikiem.")
                           : wxString::FromUTF8(" na nośniku.");
  return head + NKEStorage::ShownName(path) + why +
         wxString::FromUTF8(" Dokument nie zostanie odczytany. Kod: ") +
         wxString::Format("%d", static_cast<int>(kDecodeCannotOpen));
}

bool ReadReferencedBitmap(const StoredDocument& stored, uint32_t offset, int deviceCode, documentImage& out) {
  if (!stored.file) return false;
  const int64_t size = stored.file->Size();
  if (offset > size) return false;
  // The bitmap record is read alone: a window from `offset` that grows only
  // when decoding reached its end before any graphic record (the whole rest
  // of the file, read at once, would decode the same).
  for (int64_t window = kGraphicWindow;; window *= 4) {
    const int64_t take = std::min<int64_t>(window, size - offset);
    std::vector<uint8_t> bytes;
    if (!stored.file->ReadAt(offset, take, bytes)) return false;
    documentFileDecoder decoder;
    // The result is not needed: a failure leaves no document, or one whose
    // first record is not the bitmap.
    (void)decoder.DecodeBuffer(bytes.data(), bytes.size(), -1, -1, deviceCode, 1);
    if (!decoder.documents.empty()) {
      if (decoder.documents.front().lines.empty()) return false;
      const documentLine& first = decoder.documents.front().lines.front();
      if (first.type != kRecBitmap || first.bitmapBytes.empty()) return false;
      return first.ToImage(out, 1.0);
    }
    if (offset + take >= size) return false;
  }
}

wxArrayString TextPieces(const wxString& text) {
  // With a white-space delimiter the default mode skips empty tokens.
  wxArrayString pieces;
  wxStringTokenizer tokens(text, "\n");
  while (tokens.HasMoreTokens()) pieces.Add(tokens.GetNextToken());
  return pieces;
}

bool IsCode128WithData(const documentLine& line) {
  return line.type == kRecCode && (line.codeKind == kCodeKind128 || line.codeKind == kCodeKind128Alt) &&
         !line.codeData.empty();
}

wxString CodeDataText(const documentLine& line) {
  return Cp1250ToString(reinterpret_cast<const char*>(line.codeData.data()), line.codeData.size());
}

wxString DocumentReadErrorText(int result) {
  const wxString head = wxString::FromUTF8("Błąd pobierania danych. ");
  if (result >= 2000 && result <= 2200)
    return head + wxString::Format("Kod: %d, Detale: %d", 1007, result - 2000);
  return head + wxString::Format("Kod: %d", result);
}
