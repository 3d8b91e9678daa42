// ReportDocument (see reportdocument.h).
#include "reportdocument.h"

#include "reportutils.h"

#include <cassert>

namespace {

// A drawn line longer than this makes the document wide.
constexpr size_t kNarrowColumns = 40;

// The UTF-16 code units of `text`, so that names order as UTF-16 text
// whatever the width of wxChar: a character above U+FFFF sorts as its
// surrogates (0xD800..0xDFFF), below U+E000..U+FFFF.
std::u16string Utf16Units(const wxString& text) {
  std::u16string units;
  units.reserve(text.length());
  for (const wxUniChar c : text) {
    const uint32_t cp = c.GetValue();
    // A code point above U+FFFF becomes a surrogate pair: U+1F600 gives 0xD800 + (0xF600 >> 10) =
    // 0xD83D, then 0xDC00 + (0xF600 & 0x3FF) = 0xDE00.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

// `text` without any control pair ESC `code`.
wxString RemovePair(const wxString& text, wxUniChar code) {
  wxString out;
  out.reserve(text.length());
  for (size_t i = 0; i < text.length(); ++i) {
    // ESC and its next character form one pair: other pairs are copied whole with the second
    // character skipped, and an ESC ending the text falls through to be kept.
    if (text[i] == kEsc && i + 1 < text.length()) {
      if (text[i + 1] != code) {
        out += text[i];
        out += text[i + 1];
      }
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

bool ReportImageKey::operator<(const ReportImageKey& other) const {
  // Equal names skip the UTF-16 conversion and order by value alone.
  if (name != other.name) {
    const int order = Utf16Units(name).compare(Utf16Units(other.name));
    if (order != 0) return order < 0;
  }
  return value < other.value;
}

void ReportDocument::AddLine(const wxString& line) {
  wxString display = line;
  size_t start = 0;
  // Each pair found overwrites start, so the last of W, B, E present wins; start is the pair's
  // visible column plus one, so 0 means none. For "AB" ESC "W" "CD": start 3, drawn "ABC D ".
  for (const wxUniChar code : {wxUniChar('W'), wxUniChar('B'), wxUniChar('E')}) {
    const size_t at = FindControlPair(display, code);
    if (at == wxString::npos) continue;
    start = VisibleLength(display, at) + 1;
    display = RemovePair(display, code);
  }
  // The original line is searched, since ESC "!" is only removed by the stripping on the next
  // line.
  if (FindControlPair(line, '!') != wxString::npos) wide_ = true;
  display = StripEscCodes(display, true);
  if (start != 0) display = SpacedText(display, start - 1);
  // Length is measured after spacing and with line ends kept, so 21 characters spaced from column
  // 0 become 42 and make the document wide.
  if (display.length() > kNarrowColumns) wide_ = true;

  ReportItem item;
  item.kind = ReportItem::kLineOrImage;
  item.text = line;
  item.displayText = display;
  items_.push_back(item);
}

void ReportDocument::AddLines(const wxArrayString& lines) {
  for (const wxString& line : lines) AddLine(line);
}

void ReportDocument::AddImageItem(const wxImage& image, const ReportImageKey& key, const wxString& caption,
                                  bool naturalSize) {
  assert(!key.name.empty());
  // An image stored earlier under an equal key is replaced.
  images_[key] = image;
  AddImageRefItem(key, caption, naturalSize);
}

void ReportDocument::AddImageRefItem(const ReportImageKey& key, const wxString& caption, bool naturalSize) {
  assert(!key.name.empty());
  ReportItem item;
  item.kind = ReportItem::kLineOrImage;
  item.naturalSize = naturalSize;
  item.text = caption;
  item.displayText = caption;
  item.image = key;
  items_.push_back(item);
}

wxImage ReportDocument::GetImage(const ReportImageKey& key) const {
  const auto found = images_.find(key);
  return found == images_.end() ? wxImage() : found->second;
}

void ReportDocument::AddPageBreak() {
  ReportItem item;
  item.kind = ReportItem::kBreak;
  items_.push_back(item);
}
