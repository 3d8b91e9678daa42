// PdfWriter: records the drawing of each page, then renders the record with
// libharu. Fonts are loaded twice: once at AddFont into a scratch libharu
// document that only measures text, and again into the document rendered
// at save, so the record never holds libharu objects.
#include "pdfwriter.h"

#include <hpdf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cassert>
#include <string>

#include "cp1250.h"
#include "replacefile.h"

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
// Larger sides are refused: libharu keeps the whole raw image in memory.
constexpr int kMaxImageSide = 16384;

// libharu's error handler: remembers the first error; the callers check it.
void RecordHarfError(HPDF_STATUS error, HPDF_STATUS detail, void* user) {
  auto* first = static_cast<HPDF_STATUS*>(user);
  // Only the first error is kept and later ones are ignored, so Ok() reports whether anything at
  // all failed since the document was created.
  if (*first == HPDF_OK) *first = error;
}

// Owns one libharu document with its error record.
struct HarfDoc {
  HPDF_STATUS firstError = HPDF_OK;
  HPDF_Doc doc = nullptr;
  // HPDF_New can return null, which is why Ok() checks the handle as well as the error record.
  HarfDoc() { doc = HPDF_New(RecordHarfError, &firstError); }
  ~HarfDoc() {
    if (doc) HPDF_Free(doc);
  }
  // Copies are deleted because the destructor frees the document, and two owners would free it
  // twice.
  HarfDoc(const HarfDoc&) = delete;
  HarfDoc& operator=(const HarfDoc&) = delete;
  bool Ok() const { return doc != nullptr && firstError == HPDF_OK; }
};

// Loads a TrueType file (embedded) and returns it with the Windows-1250
// encoder; null when libharu refuses it.
HPDF_Font LoadFont(HarfDoc& h, const wxString& path) {
  // HPDF_TRUE embeds the font in the file; the returned name is the one libharu registered, and it
  // is null when the file is refused.
  const char* name = HPDF_LoadTTFontFromFile(h.doc, path.utf8_str().data(), HPDF_TRUE);
  if (!name) return nullptr;
  // The CP1250 encoder matches the Windows-1250 bytes that DrawnBytes produces for both measuring
  // and drawing.
  return HPDF_GetFont(h.doc, name, "CP1250");
}

std::string DrawnBytes(const wxString& text) {
  std::string bytes = StringToCp1250(text);
  // NUL bytes are dropped because HPDF_Page_TextOut takes a C string, so one would cut the drawn
  // text short; the width is measured on the same bytes that are drawn.
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
  return bytes;
}

// A font file named by a description: a plain name, never a path.
bool IsPlainFileName(const wxString& name) {
  // Rejects empty names, names starting with "." (this includes "." and ".."), path separators and
  // control characters, so the file stays in the description's own directory.
  if (name.empty() || name.StartsWith(".")) return false;
  for (wxUniChar c : name) {
    if (c == '/' || c == '\\' || c.GetValue() < 0x20) return false;
  }
  return true;
}

// Family ignores case and style is uppercased: ("DejaVu", "b") and ("dejavu", "B") both give
// "dejavu|B".
wxString FontKey(const wxString& family, const wxString& style) {
  return family.Lower() + "|" + style.Upper();
}

}  // namespace

// The scratch document that only measures text. A handle in fonts can be null after the rebuild in
// AddFont, and GetStringWidth treats that as width 0.
struct PdfWriter::Metrics {
  HarfDoc harf;
  std::map<wxString, HPDF_Font> fonts;  // key -> font in harf
};

wxString PdfStatusMessage(PdfStatus status, const wxString& detail) {
  wxString text;
  switch (status) {
    case PdfStatus::kOk:
      // kOk returns before any detail is appended, so it always yields the empty string.
      return wxString();
    case PdfStatus::kFontDescriptionMissing:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - nie znaleziono opisu czcionki");
      break;
    case PdfStatus::kFontDescriptionInvalid:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - niepoprawny opis czcionki");
      break;
    case PdfStatus::kFontFileMissing:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - brak pliku czcionki");
      break;
    case PdfStatus::kFontFileInvalid:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - niepoprawny plik czcionki");
      break;
    case PdfStatus::kFontNotAdded:
    case PdfStatus::kNoFont:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - czcionka nie została wczytana");
      break;
    case PdfStatus::kNoPage:
    case PdfStatus::kImageInvalid:
    case PdfStatus::kRenderFailed:
      text = wxString::FromUTF8("Nie można zapisać pliku PDF - błąd tworzenia dokumentu");
      break;
    case PdfStatus::kWriteFailed:
      text = wxString::FromUTF8("Nie można zapisać pliku - brak dostępu");
      break;
  }
  if (!detail.empty()) text += ": " + detail;
  return text;
}

// metrics_ is created here, so GetStringWidth can dereference it without a check.
PdfWriter::PdfWriter() : fontDirs_(DefaultFontDirectories()), metrics_(new Metrics) {}

PdfWriter::~PdfWriter() = default;

std::vector<wxString> PdfWriter::DefaultFontDirectories() {
  std::vector<wxString> dirs;
  wxString env;
  // The environment directory is searched before ./fonts, and only when it is set to a non-empty
  // value.
  if (wxGetEnv("WXPDF_FONTPATH", &env) && !env.empty()) dirs.push_back(env);
  dirs.push_back("./fonts");
  return dirs;
}

void PdfWriter::Fail(PdfStatus status, const wxString& detail) {
  // Only the first failure is kept, so SaveAsFile reports the cause and not one of its
  // consequences.
  if (error_ != PdfStatus::kOk) return;
  error_ = status;
  errorDetail_ = detail;
}

PdfStatus PdfWriter::AddFont(const wxString& family, const wxString& style, const wxString& description) {
  wxString descPath;
  // Directories are searched in order, and the first one holding the description wins.
  for (const wxString& dir : fontDirs_) {
    const wxString candidate = wxFileName(dir, description).GetFullPath();
    if (wxFileName::FileExists(candidate)) {
      descPath = candidate;
      break;
    }
  }
  if (descPath.empty()) {
    wxString where;
    // The detail lists every searched directory, separated by commas.
    for (const wxString& dir : fontDirs_) where += (where.empty() ? "" : ", ") + dir;
    Fail(PdfStatus::kFontDescriptionMissing, description + " (" + where + ")");
    return PdfStatus::kFontDescriptionMissing;
  }

  wxString fileName;
  {
    // wxLogNull silences wx's own messages while a malformed file loads; the failure is reported
    // only through the returned status.
    wxLogNull quiet;
    wxXmlDocument xml;
    if (xml.Load(descPath) && xml.GetRoot() && xml.GetRoot()->GetName() == "font") {
      for (wxXmlNode* n = xml.GetRoot()->GetChildren(); n; n = n->GetNext()) {
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == "file")
          fileName = n->GetNodeContent().Trim().Trim(false);
      }
    }
  }
  if (!IsPlainFileName(fileName)) {
    Fail(PdfStatus::kFontDescriptionInvalid, descPath);
    return PdfStatus::kFontDescriptionInvalid;
  }

  // The font file is resolved against the directory the description was found in, not the current
  // directory.
  const wxString fontPath = wxFileName(wxFileName(descPath).GetPath(), fileName).GetFullPath();
  if (!wxFileName::FileExists(fontPath) || !wxFileName::IsFileReadable(fontPath)) {
    Fail(PdfStatus::kFontFileMissing, fontPath);
    return PdfStatus::kFontFileMissing;
  }
  const wxString key = FontKey(family, style);
  // A key already in the scratch document is not loaded again; only its recorded path is replaced
  // below.
  if (metrics_->fonts.count(key) == 0) {
    // Once the scratch document has an error, nothing more is loaded into it and the new file
    // counts as refused.
    HPDF_Font font = metrics_->harf.Ok() ? LoadFont(metrics_->harf, fontPath) : nullptr;
    if (!font) {
      // A refused file leaves the scratch document in an error state; start a
      // fresh one, keeping the fonts already registered usable.
      metrics_.reset(new Metrics);
      // Every path registered so far is reloaded into the fresh scratch document; the refused file
      // is not in fontFiles_ yet, so it is not retried.
      for (const auto& kv : fontFiles_) metrics_->fonts[kv.first] = LoadFont(metrics_->harf, kv.second);
      Fail(PdfStatus::kFontFileInvalid, fontPath);
      return PdfStatus::kFontFileInvalid;
    }
    metrics_->fonts[key] = font;
  }
  fontFiles_[key] = fontPath;
  return PdfStatus::kOk;
}

PdfStatus PdfWriter::SetFont(const wxString& family, const wxString& style, double sizePt) {
  const wxString key = FontKey(family, style);
  // Selection checks fontFiles_, the fonts that rendering will load, rather than the scratch
  // handles.
  if (fontFiles_.count(key) == 0) {
    Fail(PdfStatus::kFontNotAdded, family);
    return PdfStatus::kFontNotAdded;
  }
  fontKey_ = key;
  fontSizePt_ = sizePt;
  return PdfStatus::kOk;
}

void PdfWriter::SetMargins(double left, double top, double right) {
  lMargin_ = left;
  tMargin_ = top;
  rMargin_ = right;
}

void PdfWriter::SetAutoPageBreak(bool on, double margin) {
  autoPageBreak_ = on;
  bMargin_ = margin;
}

double PdfWriter::GetStringWidth(const wxString& text) const {
  auto it = metrics_->fonts.find(fontKey_);
  // With no font selected or a null scratch handle, the width is 0 and is not reported as a
  // failure.
  if (it == metrics_->fonts.end() || !it->second) return 0;
  const std::string bytes = DrawnBytes(text);
  if (bytes.empty()) return 0;
  const HPDF_TextWidth tw =
      HPDF_Font_TextWidth(it->second, reinterpret_cast<const HPDF_BYTE*>(bytes.data()), bytes.size());
  // libharu gives the width in thousandths of the font size: a width of 600 at 10 pt is 6 pt,
  // which is about 2.12 mm.
  return tw.width * fontSizePt_ / 1000.0 / kPtPerMm;
}

void PdfWriter::EndPage() {
  // Before the first page or after Close there is no page to finish, so Footer runs exactly once
  // for each page.
  if (pages_.empty() || closed_) return;
  const bool savedBreak = autoPageBreak_;
  // Page breaks are off and the header/footer flag is set, so a cell in the footer cannot call
  // AddPage again.
  autoPageBreak_ = false;
  inHeaderFooter_ = true;
  Footer();
  inHeaderFooter_ = false;
  autoPageBreak_ = savedBreak;
}

void PdfWriter::AddPage() {
  if (closed_) {
    Fail(PdfStatus::kNoPage, "AddPage");
    return;
  }
  // Saved because Header may change the font or the line width for its own drawing.
  const wxString savedFont = fontKey_;
  const double savedSize = fontSizePt_;
  const double savedLine = lineWidth_;
  // The old page's Footer runs before the new record is appended, so the footer draws onto the
  // page it ends.
  EndPage();
  pages_.emplace_back();
  // The position is set to the top-left margin corner before Header, as the Header hook promises.
  x_ = lMargin_;
  y_ = tMargin_;
  const bool savedBreak = autoPageBreak_;
  autoPageBreak_ = false;
  inHeaderFooter_ = true;
  Header();
  inHeaderFooter_ = false;
  autoPageBreak_ = savedBreak;
  // The body continues in the font and line width it had before the page change.
  fontKey_ = savedFont;
  fontSizePt_ = savedSize;
  lineWidth_ = savedLine;
}

bool PdfWriter::CanDraw(bool needsFont) {
  if (pages_.empty() || closed_) {
    Fail(PdfStatus::kNoPage, wxString());
    return false;
  }
  if (needsFont && fontKey_.empty()) {
    Fail(PdfStatus::kNoFont, wxString());
    return false;
  }
  return true;
}

void PdfWriter::Cell(double w, double h, const wxString& text, int ln, PdfAlign align) {
  // The cell breaks when its bottom would pass page height less the bottom margin: with 297 - 20 =
  // 277, y 275 and h 5 end at 280 and break. AcceptPageBreak is asked only when all other
  // conditions hold.
  if (autoPageBreak_ && !inHeaderFooter_ && y_ + h > kPageHeight - bMargin_ && AcceptPageBreak()) {
    const double x = x_;
    AddPage();
    // AddPage puts x back at the left margin, so the cell's own x is restored after it.
    x_ = x;
  }
  CellNoBreak(w, h, text, ln, align);
}

void PdfWriter::CellNoBreak(double w, double h, const wxString& text, int ln, PdfAlign align) {
  // Width 0 reaches the right margin: at x 10 with a 10 mm right margin, the cell is 190 mm wide.
  if (w == 0) w = kPageWidth - rMargin_ - x_;
  // Empty text records nothing and skips CanDraw, so an empty cell only moves the position, even
  // before the first page.
  if (!text.empty() && CanDraw(true)) {
    double tx = x_ + cMargin_;
    if (align == PdfAlign::kRight) {
      // Right alignment insets the text's end by cMargin_ from the cell's right edge; centring
      // ignores the inset.
      tx = x_ + w - cMargin_ - GetStringWidth(text);
    } else if (align == PdfAlign::kCenter) {
      tx = x_ + (w - GetStringWidth(text)) / 2;
    }
    PdfDrawOp op;
    op.kind = PdfDrawOp::Kind::kText;
    op.x = tx;
    op.y = y_;
    op.h = h;
    op.text = text;
    op.font = fontKey_;
    op.fontSize = fontSizePt_;
    pages_.back().ops.push_back(op);
  }
  lastH_ = h;
  // ln 1 and 2 both move down, but only 1 returns x to the left margin; any value of 0 or less
  // moves right of the cell.
  if (ln > 0) {
    y_ += h;
    if (ln == 1) x_ = lMargin_;
  } else {
    x_ += w;
  }
}

void PdfWriter::Write(double h, const wxString& text) {
  wxString s = text;
  // Carriage returns are removed, so "\r\n" acts like "\n".
  s.Replace("\r", "");
  bool firstLineEnded = false;
  size_t start = 0;
  // The <= lets text ending in "\n" produce a final empty piece, which draws nothing.
  while (start <= s.length()) {
    size_t nl = s.find('\n', start);
    const bool hasNl = nl != wxString::npos;
    wxString line = s.substr(start, hasNl ? nl - start : wxString::npos);
    // Wrap where the line would pass the right margin: at the last blank
    // that fits, else at the last character that fits (at least one).
    while (!line.empty()) {
      // The room left on the line runs from the current x, less both cell insets: at x 10 with
      // margins of 10 it is 210 - 10 - 10 - 2 = 188 mm.
      const double avail = kPageWidth - rMargin_ - x_ - 2 * cMargin_;
      if (GetStringWidth(line) <= avail) break;
      // fit is at least 1 even when a single character does not fit, so each pass shortens the
      // line and the loop ends.
      size_t fit = 1;
      while (fit < line.length() && GetStringWidth(line.substr(0, fit + 1)) <= avail) ++fit;
      // The search starts at index fit, the first character that did not fit, so a blank there
      // still lets the whole prefix go on this line. A blank at index 0 would give an empty cell
      // and no progress, so the cut falls back to fit.
      size_t cut = line.rfind(' ', fit);
      if (cut == wxString::npos || cut == 0) cut = fit;
      Cell(kPageWidth - rMargin_ - x_, h, line.substr(0, cut), 2);
      line = line.substr(cut == fit ? cut : cut + 1);
      // Only the first line starts at the caller's x; wrapped and later lines start at the left
      // margin.
      if (!firstLineEnded) {
        firstLineEnded = true;
        x_ = lMargin_;
      }
    }
    if (hasNl) {
      // Every piece that ends in a newline moves down, even an empty one, because Cell moves the
      // position without drawing.
      Cell(kPageWidth - rMargin_ - x_, h, line, 2);
      if (!firstLineEnded) {
        firstLineEnded = true;
        x_ = lMargin_;
      }
      start = nl + 1;
    } else {
      // The last piece stays open: the position moves right of it.
      if (!line.empty()) Cell(GetStringWidth(line) + 2 * cMargin_, h, line, 0);
      break;
    }
  }
}

// Unlike Cell, Ln never checks for a page break.
void PdfWriter::Ln(double h) {
  x_ = lMargin_;
  y_ += h;
}

void PdfWriter::Line(double x1, double y1, double x2, double y2) {
  if (!CanDraw(false)) return;
  PdfDrawOp op;
  op.kind = PdfDrawOp::Kind::kLine;
  op.x = x1;
  op.y = y1;
  op.x2 = x2;
  op.y2 = y2;
  // The line width is taken when the line is recorded, so a later SetLineWidth does not change it.
  op.lineWidth = lineWidth_;
  pages_.back().ops.push_back(op);
}

PdfStatus PdfWriter::Image(const wxString& name, const PdfRgbImage* pixels, double x, double y, double w,
                           double h) {
  if (!CanDraw(false)) return PdfStatus::kNoPage;
  // The pixels are checked and copied only the first time a name is used; an invalid image records
  // nothing.
  if (images_.count(name) == 0) {
    const bool ok = pixels && pixels->width > 0 && pixels->height > 0 && pixels->width <= kMaxImageSide &&
                    pixels->height <= kMaxImageSide &&
                    pixels->rgb.size() == 3 * static_cast<size_t>(pixels->width) * pixels->height;
    if (!ok) {
      Fail(PdfStatus::kImageInvalid, name);
      return PdfStatus::kImageInvalid;
    }
    images_[name] = std::make_shared<PdfRgbImage>(*pixels);
  }
  PdfDrawOp op;
  op.kind = PdfDrawOp::Kind::kImage;
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  op.imageName = name;
  pages_.back().ops.push_back(op);
  return PdfStatus::kOk;
}

void PdfWriter::Close() {
  if (closed_) return;
  // A document with no pages still gets one page, with its header and footer, before closing.
  if (pages_.empty()) AddPage();
  EndPage();
  closed_ = true;
}

wxString PdfWriter::ResolvedText(const wxString& text) const {
  if (nbAlias_.empty()) return text;
  wxString s = text;
  // Every occurrence is replaced, not only whole-text matches: with 12 pages, "Page 3 of {nb}"
  // renders as "Page 3 of 12". At render time PageNo() is the final total.
  s.Replace(nbAlias_, wxString::Format("%d", PageNo()));
  return s;
}

PdfStatus PdfWriter::Render(std::string& file) const {
  // A fresh document is used for every render and fonts are reloaded from their recorded paths. A
  // file that loaded into the scratch document but fails here gives kFontFileInvalid.
  HarfDoc harf;
  if (!harf.doc) return PdfStatus::kRenderFailed;
  HPDF_SetCompressionMode(harf.doc, HPDF_COMP_ALL);
  std::map<wxString, HPDF_Font> fonts;
  for (const auto& kv : fontFiles_) {
    HPDF_Font font = LoadFont(harf, kv.second);
    if (!font) return PdfStatus::kFontFileInvalid;
    fonts[kv.first] = font;
  }
  // Each image is loaded into the PDF once per render and shared by every page that draws it.
  std::map<wxString, HPDF_Image> images;
  for (const PdfPageRecord& record : pages_) {
    HPDF_Page page = HPDF_AddPage(harf.doc);
    if (!page) return PdfStatus::kRenderFailed;
    HPDF_Page_SetWidth(page, kPageWidth * kPtPerMm);
    HPDF_Page_SetHeight(page, kPageHeight * kPtPerMm);
    for (const PdfDrawOp& op : record.ops) {
      switch (op.kind) {
        case PdfDrawOp::Kind::kText: {
          const std::string bytes = DrawnBytes(ResolvedText(op.text));
          auto f = fonts.find(op.font);
          assert(f != fonts.end());  // a text op is recorded only with a registered font
          if (bytes.empty() || f == fonts.end()) break;
          // Example: with y 10, h 5 and 10 pt, 10 + 2.5 + 3/2.835 gives a baseline about 13.56 mm
          // down. It is flipped with kPageHeight because PDF y runs up from the bottom.
          const double baseline = op.y + 0.5 * op.h + 0.3 * op.fontSize / kPtPerMm;
          HPDF_Page_BeginText(page);
          HPDF_Page_SetFontAndSize(page, f->second, op.fontSize);
          HPDF_Page_TextOut(page, op.x * kPtPerMm, (kPageHeight - baseline) * kPtPerMm, bytes.c_str());
          HPDF_Page_EndText(page);
          break;
        }
        case PdfDrawOp::Kind::kLine:
          HPDF_Page_SetLineWidth(page, op.lineWidth * kPtPerMm);
          HPDF_Page_MoveTo(page, op.x * kPtPerMm, (kPageHeight - op.y) * kPtPerMm);
          HPDF_Page_LineTo(page, op.x2 * kPtPerMm, (kPageHeight - op.y2) * kPtPerMm);
          HPDF_Page_Stroke(page);
          break;
        case PdfDrawOp::Kind::kImage: {
          auto it = images.find(op.imageName);
          if (it == images.end()) {
            const PdfRgbImage& px = *images_.at(op.imageName);
            HPDF_Image img =
                HPDF_LoadRawImageFromMem(harf.doc, px.rgb.data(), px.width, px.height, HPDF_CS_DEVICE_RGB, 8);
            if (!img) return PdfStatus::kRenderFailed;
            it = images.emplace(op.imageName, img).first;
          }
          // PDF places an image by its bottom-left corner, which is the recorded top edge plus the
          // height.
          HPDF_Page_DrawImage(page, it->second, op.x * kPtPerMm, (kPageHeight - op.y - op.h) * kPtPerMm,
                              op.w * kPtPerMm, op.h * kPtPerMm);
          break;
        }
      }
    }
  }
  // Errors from the drawing calls are only collected by the handler and are checked once here.
  if (!harf.Ok()) return PdfStatus::kRenderFailed;
  if (HPDF_SaveToStream(harf.doc) != HPDF_OK || !harf.Ok()) return PdfStatus::kWriteFailed;
  // The stream is saved in memory and copied out whole; a short read counts as a write failure.
  file.resize(HPDF_GetStreamSize(harf.doc));
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(file.size());
  const HPDF_STATUS read = HPDF_ReadFromStream(harf.doc, reinterpret_cast<HPDF_BYTE*>(&file[0]), &size);
  if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != file.size()) return PdfStatus::kWriteFailed;
  return PdfStatus::kOk;
}

PdfStatus PdfWriter::SaveAsFile(const wxString& path) {
  // A sticky failure is returned before Close, which could otherwise run Footer on a broken
  // document.
  if (error_ != PdfStatus::kOk) return error_;
  Close();
  // Checked again because the Footer run by Close can fail too, for example text drawn without a
  // font.
  if (error_ != PdfStatus::kOk) return error_;
  std::string file;
  PdfStatus status = Render(file);
  if (status == PdfStatus::kOk && ReplaceFile(path, file) != ReplaceFileStatus::kOk)
    status = PdfStatus::kWriteFailed;
  // Render and write failures become sticky too, with the target path as their detail.
  if (status != PdfStatus::kOk) Fail(status, path);
  return status;
}
