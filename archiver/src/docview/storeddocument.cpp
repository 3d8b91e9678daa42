// Reading an archived document and its graphics back from the medium (see
// storeddocument.h).
#include "storeddocument.h"

#include "barcoderenderer.h"
#include "cp1250.h"
#include "filedecoder.h"
#include "nkestorage.h"

#include <wx/tokenzr.h>

StoredDocument ReadStoredDocument(const wxString& mediumPath, const NKEStorageDocDesc& row, int deviceCode) {
  StoredDocument stored;
  stored.path = NKEStorage::DocumentFilePath(mediumPath, row.filename);
  if (stored.path.empty()) {
    stored.result = kDecodeCannotOpen;
    return stored;
  }
  documentFileDecoder decoder;
  decoder.keepTextLines = true;
  stored.result = decoder.DecodeFile(stored.path, row.offset, row.length, deviceCode, 0);
  if (!decoder.documents.empty()) {
    stored.found = true;
    stored.document = std::move(decoder.documents.front());
    stored.width = stored.document.HasWideText() ? 56 : 40;
  }
  return stored;
}

bool ReadReferencedBitmap(const wxString& path, uint32_t offset, int deviceCode, documentImage& out) {
  documentFileDecoder decoder;
  // The result is not needed: a failure leaves no document, or one whose
  // first record is not the bitmap.
  (void)decoder.DecodeFile(path, static_cast<int64_t>(offset), -1, deviceCode, 1);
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
