// Copying, totals allocation, bitmap pixels and text queries of the decoded
// document records.
#include "documentrecords.h"

#include "reportutils.h"

#include <cmath>
#include <cstring>

namespace {

// A null source gives null; otherwise the copy gets its own new block with the source's values, so
// the two records never share a block.
std::unique_ptr<documentTotals> CopyTotals(const std::unique_ptr<documentTotals>& from) {
  return from ? std::make_unique<documentTotals>(*from) : nullptr;
}

}  // namespace

void documentLine::CopyFrom(const documentLine& other) {
  // Returning early spares a self-copy from rebuilding its three totals blocks.
  if (this == &other) return;
  type = other.type;
  attribute = other.attribute;
  offset = other.offset;
  time = other.time;
  number = other.number;
  closingValue = other.closingValue;
  continuationState = other.continuationState;
  text = other.text;
  label = other.label;
  rates = other.rates;
  currency = other.currency;
  vatIndex = other.vatIndex;
  receiptTotals = CopyTotals(other.receiptTotals);
  invoiceTotals = CopyTotals(other.invoiceTotals);
  thirdTotals = CopyTotals(other.thirdTotals);
  extraValue1 = other.extraValue1;
  extraValue2 = other.extraValue2;
  FA = other.FA;
  FX = other.FX;
  QU = other.QU;
  PA = other.PA;
  MO = other.MO;
  RC = other.RC;
  TX = other.TX;
  TT = other.TT;
  TW = other.TW;
  graphicName = other.graphicName;
  bitmapWidth = other.bitmapWidth;
  bitmapHeight = other.bitmapHeight;
  bitmapBytes = other.bitmapBytes;
  refValue1 = other.refValue1;
  refValue2 = other.refValue2;
  refOffset = other.refOffset;
  codeKind = other.codeKind;
  codeData = other.codeData;
  moduleSize = other.moduleSize;
  eccLevel = other.eccLevel;
  columns = other.columns;
  rotation = other.rotation;
  rowHeight = other.rowHeight;
}

void documentLine::AllocTotals() {
  receiptTotals = std::make_unique<documentTotals>();
  invoiceTotals = std::make_unique<documentTotals>();
  thirdTotals = std::make_unique<documentTotals>();
}

bool documentLine::BitmapPixel(uint32_t x, uint32_t y) const {
  // Rows are padded to whole bytes, so a 10-pixel-wide bitmap has 2 bytes per row. Pixel (3, 1) is
  // then bit 1 * 2 * 8 + 3 = 19, in byte 2, read by shifting right 7 - 3 = 4. The 64-bit
  // arithmetic keeps large bitmaps from overflowing.
  const uint64_t rowBytes = (uint64_t(bitmapWidth) + 7) / 8;
  const uint64_t bit = uint64_t(y) * rowBytes * 8 + x;
  const uint64_t byte = bit / 8;
  if (byte >= bitmapBytes.size()) return false;
  return (bitmapBytes[byte] >> (7 - bit % 8)) & 1;
}

bool documentLine::ToImage(documentImage& out, double scale) const {
  if (type != kRecBitmap) return false;
  // The negated test also rejects NaN, which fails every comparison.
  if (!std::isfinite(scale) || scale <= 0) return false;
  // For example, width 100 at scale 0.25 gives 25. A scale small enough to floor a side to 0 gives
  // an empty image and true: both loops are skipped, so the divisions by outW and outH never run.
  const double w = std::floor(double(bitmapWidth) * scale);
  const double h = std::floor(double(bitmapHeight) * scale);
  // Each side is checked on its own, as well as the product, because a side of 0 makes the product
  // pass whatever the other side is. This also keeps both sides within the uint32 and int casts
  // below.
  if (w * h > double(kMaxImagePixels) || w > double(kMaxImagePixels) || h > double(kMaxImagePixels))
    return false;
  const uint32_t outW = static_cast<uint32_t>(w);
  const uint32_t outH = static_cast<uint32_t>(h);

  // Nearest neighbour: output pixel (x, y) takes source pixel
  // (x * width / outW, y * height / outH).
  documentImage image;
  image.width = static_cast<int>(outW);
  image.height = static_cast<int>(outH);
  // The image starts all white, so only the set source bits need writing.
  image.rgb.assign(size_t(outW) * outH * 3, 255);
  for (uint32_t y = 0; y < outH; ++y) {
    // For example, bitmapHeight 10 scaled to outH 20 gives output row 7 from source row 7 * 10 /
    // 20 = 3.
    const uint32_t sy = static_cast<uint32_t>(uint64_t(y) * bitmapHeight / outH);
    uint8_t* row = image.rgb.data() + size_t(y) * outW * 3;
    for (uint32_t x = 0; x < outW; ++x) {
      const uint32_t sx = static_cast<uint32_t>(uint64_t(x) * bitmapWidth / outW);
      if (BitmapPixel(sx, sy)) std::memset(row + size_t(x) * 3, 0, 3);
    }
  }
  out = std::move(image);
  return true;
}

void decodedDocument::Reset() {
  type = -1;
  number = -1;
  start = 0;
  length = 0;
  time = 0;
  cancelled = 0;
  open = 0;
  continued = 0;
  lines.clear();
}

void decodedDocument::GetTextLines(wxArrayString& out) const {
  for (const documentLine& line : lines) {
    if (line.type != kRecText) continue;
    size_t from = 0;
    const wxString& text = line.text;
    // The test uses <= so the piece after the last newline is read too. For example, "ab\n\ncd"
    // yields "ab" and "cd". An empty text runs once, adds nothing and stops with from at 1.
    while (from <= text.length()) {
      size_t nl = text.find('\n', from);
      if (nl == wxString::npos) nl = text.length();
      if (nl > from) out.Add(text.substr(from, nl - from));
      from = nl + 1;
    }
  }
}

bool decodedDocument::HasLineType(uint8_t recordType) const {
  for (const documentLine& line : lines)
    if (line.type == recordType) return true;
  return false;
}

bool decodedDocument::HasWideText() const {
  for (const documentLine& line : lines)
    if (line.type == kRecText && FindControlPair(line.text, '!') != wxString::npos) return true;
  return false;
}
