// The dispatch by code kind and the four library paths of the bar-code
// renderer. Each path draws into a local image and hands it over only when
// the whole symbol was drawn.
#include "barcoderenderer.h"

#include "barcodeimage.h"
#include "code128drawer.h"
#include "codelibs.h"
#include "cp1250.h"

#include <wx/log.h>

#include <string>
#include <vector>

namespace {

constexpr int kPdf417Options = kPdf417FixedColumns | kPdf417UseErrorLevel;

// Logs a warning naming the code by its graphicName, with the quantity and its allowed range; each
// caller then returns false, so `out` keeps what it held.
void LogOutOfRange(const documentLine& line, const wxString& what, long value, long low, long high) {
  wxLogWarning(wxString::FromUTF8("Kod %s pominięty: %s %ld poza zakresem %ld..%ld"), line.graphicName, what,
               value, low, high);
}

// Both sides of an image a library made, before it is copied.
bool ImageSizeFits(const documentLine& line, long width, long height) {
  // Both sides are checked before barcodeimage::White allocates, so an image holds at most 3508 ×
  // 3508 × 3 = 36,918,192 bytes.
  if (width < 1 || width > kCodeMaxImageSide) {
    LogOutOfRange(line, wxString::FromUTF8("szerokość obrazu"), width, 1, kCodeMaxImageSide);
    return false;
  }
  if (height < 1 || height > kCodeMaxImageSide) {
    LogOutOfRange(line, wxString::FromUTF8("wysokość obrazu"), height, 1, kCodeMaxImageSide);
    return false;
  }
  return true;
}

// The data followed by a zero byte (std::string keeps one after its bytes).
std::string TextCopy(const documentLine& line) {
  // The bytes are copied unchanged, so c_str() gives the data with a zero byte after it; a zero
  // byte inside the data stays in the copy.
  return std::string(line.codeData.begin(), line.codeData.end());
}

// The record's bytes are decoded from Windows-1250 into a wxString, and Draw turns that back into
// Windows-1250 codes; empty data is stopped by RenderBarcodeImage before this call.
bool RenderCode128(const documentLine& line, documentImage& out) {
  Code128Drawer drawer;
  return drawer.Draw(
      Cp1250ToString(reinterpret_cast<const char*>(line.codeData.data()), line.codeData.size()), out);
}

bool RenderAztec(const documentLine& line, documentImage& out) {
  const CodeLibraries& libs = CurrentCodeLibraries();
  // Worked values of the level byte: eccLevel 2 gives 45, eccLevel 12 gives 245, and eccLevel 13
  // gives 265, which the uint8_t cast cuts to 9.
  const AgParams params{kAgParamsVersion, kAgDataBytes, kAgSizeAuto,
                        static_cast<uint8_t>(5u + 20u * static_cast<uint32_t>(line.eccLevel))};
  const std::string text = TextCopy(line);
  AgMatrix* matrix = nullptr;
  // On this path no image has been made, so `out` is left untouched.
  if (libs.agGenerate(&matrix, text.c_str(), static_cast<int32_t>(text.size()), &params) != kAgOk ||
      matrix == nullptr)
    return false;
  bool drawn = false;
  // The cells are read row by row, `width` cells to a row, and any non-zero cell is black.
  if (matrix->cells != nullptr && ImageSizeFits(line, matrix->width, matrix->height)) {
    const int width = matrix->width;
    documentImage image = barcodeimage::White(width, matrix->height);
    for (int r = 0; r < matrix->height; ++r)
      for (int c = 0; c < width; ++c)
        if (matrix->cells[static_cast<size_t>(r) * width + c] != 0)
          barcodeimage::Set(image, width - 1 - c, r, true);
    out = std::move(image);
    drawn = true;
  }
  // Reached whether or not the symbol was drawn; the image was already moved out, so nothing
  // refers to the matrix after this.
  libs.agReleaseMatrix(matrix);
  return drawn;
}

bool RenderQr(const documentLine& line, documentImage& out) {
  const CodeLibraries& libs = CurrentCodeLibraries();
  // Levels outside 0..3 fall back to 0; for example, -1 or 7 both give 0.
  const int32_t level = line.eccLevel >= 0 && line.eccLevel <= 3 ? line.eccLevel : 0;
  QrResult* result = nullptr;
  {
    const std::string text = TextCopy(line);
    result = libs.qrEncodeText(text.c_str(), 0, level);
  }
  if (result == nullptr) return false;
  bool drawn = false;
  // The symbol is square, so `width` bounds both sides; only bit 0 of each module byte decides
  // black.
  if (result->data != nullptr && ImageSizeFits(line, result->width, result->width)) {
    const int width = result->width;
    documentImage image = barcodeimage::White(width, width);
    for (int r = 0; r < width; ++r)
      for (int c = 0; c < width; ++c)
        if (result->data[static_cast<size_t>(r) * width + c] & 1) barcodeimage::Set(image, c, r, true);
    out = std::move(image);
    drawn = true;
  }
  libs.qrFreeResult(result);
  return drawn;
}

// `image` turned 90 degrees clockwise: pixel (x, y) goes to (height - 1 - y, x).
documentImage RotatedClockwise(const documentImage& image) {
  // The sides swap, so a 100 × 20 image becomes 20 × 100, and its pixel (0, 0) goes to (19, 0);
  // since both sides were checked, the turned image is still within bounds.
  documentImage turned = barcodeimage::White(image.height, image.width);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (barcodeimage::IsBlack(image, x, y)) barcodeimage::Set(turned, image.height - 1 - y, x, true);
  return turned;
}

bool RenderPdf417(const documentLine& line, documentImage& out) {
  // Checked before the library runs, because each module row is repeated rowHeight pixel rows and
  // the image height is rows × rowHeight.
  if (line.rowHeight < kCodeMinRowHeight || line.rowHeight > kCodeMaxRowHeight) {
    LogOutOfRange(line, wxString::FromUTF8("wysokość wiersza"), line.rowHeight, kCodeMinRowHeight,
                  kCodeMaxRowHeight);
    return false;
  }
  const CodeLibraries& libs = CurrentCodeLibraries();
  const std::string text = TextCopy(line);
  Pdf417Params block;
  // The library fills its defaults first; the record's values then overwrite them. `block.text`
  // points into `text`, which lives until after pdf417Free.
  libs.pdf417Init(&block);
  block.codeColumns = line.columns;
  block.errorLevel = line.eccLevel;
  block.text = text.c_str();
  block.options = kPdf417Options;
  libs.pdf417Paint(&block);
  // On error the block is freed and false returned before anything is drawn.
  if (block.error != kPdf417Ok) {
    libs.pdf417Free(&block);
    return false;
  }

  const long columns = block.bitColumns;
  // Each module row is packed eight modules to a byte and rounded up: 17 columns need 2 + 1 = 3
  // bytes.
  const long rowBytes = columns / 8 + (columns % 8 != 0 ? 1 : 0);
  const long rows = block.codeRows;
  bool drawn = false;
  // `rows` is bounded before rows × rowHeight is formed, and rowBytes × rows must not exceed
  // lenBits, so every byte read below lies inside the bits the library reports.
  if (block.outBits != nullptr && rows >= 1 && rows <= kCodeMaxImageSide &&
      ImageSizeFits(line, columns, rows * line.rowHeight) && rowBytes * rows <= block.lenBits) {
    documentImage image =
        barcodeimage::White(static_cast<int>(columns), static_cast<int>(rows * line.rowHeight));
    for (long r = 0; r < rows; ++r)
      for (long c = 0; c < columns; ++c)
        if (block.outBits[r * rowBytes + c / 8] & (0x80 >> (c % 8)))
          for (long y = r * line.rowHeight; y < (r + 1) * line.rowHeight; ++y)
            barcodeimage::Set(image, static_cast<int>(c), static_cast<int>(y), true);
    // Any non-zero rotation gives exactly one clockwise turn.
    out = line.rotation != 0 ? RotatedClockwise(image) : std::move(image);
    drawn = true;
  }
  libs.pdf417Free(&block);
  return drawn;
}

bool RenderDataMatrix(const documentLine& line, documentImage& out) {
  if (line.moduleSize < kCodeMinModuleSize || line.moduleSize > kCodeMaxModuleSize) {
    LogOutOfRange(line, wxString::FromUTF8("rozmiar modułu"), line.moduleSize, kCodeMinModuleSize,
                  kCodeMaxModuleSize);
    return false;
  }
  const CodeLibraries& libs = CurrentCodeLibraries();
  // From here on the encoder is destroyed on every path.
  DmtxEncode* encoder = libs.dmtxEncodeCreate();
  if (encoder == nullptr) return false;
  bool drawn = false;
  // The library takes the bytes through a non-const pointer; a copy keeps
  // the record as it is, and holds one byte for empty data.
  std::vector<unsigned char> data(line.codeData.begin(), line.codeData.end());
  // The zero is not encoded, because the length passed is the size before it was added; it gives
  // data.data() a byte to point at when the data are empty.
  data.push_back(0);
  if (libs.dmtxEncodeSetProp(encoder, DmtxPropModuleSize, line.moduleSize) == DmtxPass &&
      libs.dmtxEncodeDataMatrix(encoder, static_cast<int>(line.codeData.size()), data.data()) == DmtxPass &&
      encoder->image != nullptr && encoder->image->pxl != nullptr) {
    DmtxImage* picture = encoder->image;
    const int width = libs.dmtxImageGetProp(picture, DmtxPropWidth);
    const int height = libs.dmtxImageGetProp(picture, DmtxPropHeight);
    const int bytesPerPixel = libs.dmtxImageGetProp(picture, DmtxPropBytesPerPixel);
    if (bytesPerPixel >= 1 && ImageSizeFits(line, width, height)) {
      documentImage image = barcodeimage::White(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (picture->pxl[(static_cast<size_t>(y) * width + x) * bytesPerPixel] == 0)
            barcodeimage::Set(image, x, y, true);
      out = std::move(image);
      drawn = true;
    }
  }
  libs.dmtxEncodeDestroy(&encoder);
  return drawn;
}

}  // namespace

bool RenderBarcodeImage(const documentLine& line, documentImage& out) {
  const int32_t kind = line.codeKind;
  // Kinds 0 and 5 are both accepted and both go to the Code 128 path (the default branch).
  if (kind < kCodeKind128 || kind > kCodeKind128Alt) return false;
  // Empty data is rejected here, before any library is called, for every kind but Data Matrix.
  if (kind != kCodeKindDataMatrix && line.codeData.empty()) return false;
  switch (kind) {
    case kCodeKindAztec:
      return RenderAztec(line, out);
    case kCodeKindQr:
      return RenderQr(line, out);
    case kCodeKindPdf417:
      return RenderPdf417(line, out);
    case kCodeKindDataMatrix:
      return RenderDataMatrix(line, out);
    default:
      return RenderCode128(line, out);
  }
}
