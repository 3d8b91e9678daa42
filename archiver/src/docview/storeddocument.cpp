// Reading an archived document and its graphics back from the medium (see
// storeddocument.h).
#include "storeddocument.h"

#include "barcoderenderer.h"
#include "cp1250.h"
#include "filedecoder.h"
#include "nkestorage.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

namespace {

// The whole file at `path`, when it is a regular file that can be read.
std::shared_ptr<const std::vector<uint8_t>> ReadDayFile(const wxString& path) {
  wxLogNull quiet;
  if (!wxFileName::FileExists(path)) return nullptr;
  wxFile file(path, wxFile::read);
  const wxFileOffset size = file.IsOpened() ? file.Length() : wxInvalidOffset;
  if (size < 0) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
  const ssize_t got = bytes->empty() ? 0 : file.Read(bytes->data(), bytes->size());
  if (got == wxInvalidOffset) return nullptr;
  bytes->resize(static_cast<size_t>(got));  // a file that shrank meanwhile
  return bytes;
}

}  // namespace

StoredDocument ReadStoredDocument(const wxString& mediumPath, const NKEStorageDocDesc& row, int deviceCode) {
  StoredDocument stored;
  stored.path = NKEStorage::DocumentFilePath(mediumPath, row.filename);
  if (!stored.path.empty()) stored.bytes = ReadDayFile(stored.path);
  if (!stored.bytes) {
    stored.result = kDecodeCannotOpen;
    return stored;
  }
  documentFileDecoder decoder;
  decoder.keepTextLines = true;
  stored.result =
      decoder.DecodeBuffer(stored.bytes->data(), stored.bytes->size(), row.offset, row.length, deviceCode, 0);
  if (!decoder.documents.empty()) {
    stored.found = true;
    stored.document = std::move(decoder.documents.front());
    stored.width = stored.document.HasWideText() ? 56 : 40;
  }
  return stored;
}

bool ReadReferencedBitmap(const StoredDocument& stored, uint32_t offset, int deviceCode, documentImage& out) {
  if (!stored.bytes) return false;
  documentFileDecoder decoder;
  // The result is not needed: a failure leaves no document, or one whose
  // first record is not the bitmap.
  (void)decoder.DecodeBuffer(stored.bytes->data(), stored.bytes->size(), static_cast<int64_t>(offset), -1,
                             deviceCode, 1);
  if (decoder.documents.empty() || decoder.documents.front().lines.empty()) return false;
  const documentLine& first = decoder.documents.front().lines.front();
  if (first.type != kRecBitmap || first.bitmapBytes.empty()) return false;
  return first.ToImage(out, 1.0);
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
