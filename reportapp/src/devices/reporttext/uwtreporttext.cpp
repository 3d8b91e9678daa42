// Report text functions of the periodic-report program (see uwtreporttext.h).
#include "uwtreporttext.h"

#include "reportutils.h"

#include <utility>

const char* const kMarkerText = "$!!$437$!!$";

namespace {

constexpr wxChar kShiftOut = 0x0E;  // wide-line code in a device header

// The texts every report line is compared with, built once: a narrow text
// would be converted through the locale on each use.
const wxString& Marker() {
  static const wxString marker(kMarkerText);
  return marker;
}

const wxString& Separator40() {
  static const wxString separator = SeparatorLine(40);
  return separator;
}

bool IsMarker(const wxString& line) { return line.find(Marker()) != wxString::npos; }

constexpr wxChar kBel = 0x07;
constexpr wxChar kCsi = 0x9B;  // C1 form of ESC [
constexpr wxChar kOsc = 0x9D;  // C1 form of ESC ]

bool InRange(wxUniChar c, unsigned low, unsigned high) { return c.GetValue() >= low && c.GetValue() <= high; }

// The index just after the escape sequence that starts at `at` (an ESC, or
// the C1 control CSI or OSC):
//   control sequence  ESC [ (or CSI), parameter bytes 0x30-0x3F, then
//                     intermediate bytes 0x20-0x2F, then one final byte
//                     0x40-0x7E; one cut short (end of the line, or a
//                     character that cannot go on) ends before it
//   command string    ESC ] (or OSC) up to and with BEL or ESC \; one
//                     without either is taken as ESC and "]" alone, so that
//                     no text is lost
//   printer code      ESC and the character after it (ESC alone when last)
size_t EscapeSequenceEnd(const wxString& text, size_t at) {
  const size_t n = text.length();
  size_t i = at + 1;
  bool csi = text[at] == kCsi;
  bool osc = text[at] == kOsc;
  if (text[at] == kEsc) {
    if (i >= n) return n;
    csi = text[i] == '[';
    osc = text[i] == ']';
    ++i;
    if (!csi && !osc) return i;
  }
  if (csi) {
    while (i < n && InRange(text[i], 0x30, 0x3F)) ++i;
    while (i < n && InRange(text[i], 0x20, 0x2F)) ++i;
    if (i < n && InRange(text[i], 0x40, 0x7E)) ++i;
    return i;
  }
  for (size_t j = i; j < n; ++j) {
    if (text[j] == kBel) return j + 1;
    if (text[j] == kEsc && j + 1 < n && text[j + 1] == '\\') return j + 2;
  }
  return i;  // an unended command string: its introducer only
}

}  // namespace

void AddMarkerLine(wxArrayString& lines, bool vat) {
  static const wxString vatMarker = Marker() + L"V";
  static const wxString totalsMarker = Marker() + L"R";
  lines.Add(vat ? vatMarker : totalsMarker);
}

void DropMarkerLines(wxArrayString& lines) {
  // In place, in one pass: the kept lines are moved forward over the
  // dropped ones, and the tail is cut once.
  size_t kept = 0;
  const size_t count = lines.GetCount();
  for (size_t i = 0; i < count; ++i) {
    if (IsMarker(lines[i])) continue;
    if (kept != i) lines[kept] = std::move(lines[i]);
    ++kept;
  }
  if (kept < count) lines.RemoveAt(kept, count - kept);
}

int CountLinesSinceMarker(const wxArrayString& lines, bool countSeparators) {
  const wxString& separator = Separator40();
  int count = 0;
  for (size_t i = lines.GetCount(); i-- > 1;) {
    if (IsMarker(lines[i])) break;
    if (countSeparators || lines[i] != separator) ++count;
  }
  return count;
}

wxString SeparatorLine40() { return Separator40(); }

void CloseBlock(wxArrayString& lines, bool onlyIfOpen) {
  const wxString& separator = Separator40();
  if (onlyIfOpen) {
    for (size_t i = lines.GetCount(); i-- > 0;) {
      if (IsMarker(lines[i])) continue;
      if (lines[i].Contains(separator)) return;
      break;
    }
  }
  lines.Add(separator);
}

void AddLabelValueLines(wxArrayString& lines, const wxString& label, const wxString& value, int limit) {
  wxString line = LabelValueLine(label, value, 40);
  if (static_cast<long>(line.length()) <= limit) {
    AddLineMoved(lines, std::move(line));
    return;
  }
  AddLineMoved(lines, LabelValueLine(label, wxString(), 40));
  AddLineMoved(lines, LabelValueLine(wxString(), value, 40));
}

wxString FormatHeaderLine(const wxString& line) {
  const bool centre = line.Contains("&c");
  const bool wide = line.Contains("&w") || line.Find(kShiftOut) != wxNOT_FOUND;
  wxString out = StripHeaderCodes(line);
  if (wide) out = SpaceOutLine(out);
  if (centre) out = CentreText40(out);
  return out;
}

wxString StripHeaderCodes(const wxString& line) {
  wxString out = line;
  out.Replace("&b", wxString());
  for (const char* code : {"&c", "&h", "&i", "&u", "&w"}) out.Replace(code, wxString());
  out.Replace("&&", "&");
  out.Replace(wxString(kShiftOut), wxString());
  wxString stripped;
  stripped.reserve(out.length());
  for (size_t i = 0; i < out.length(); ++i) {
    if (out[i] == kEsc || out[i] == kCsi || out[i] == kOsc) {
      i = EscapeSequenceEnd(out, i) - 1;
      continue;
    }
    // Any other control character (a printer code's argument, a byte of the
    // device's code page without a letter) is not printed; a tab is a blank.
    const wxUniChar::value_type v = out[i].GetValue();
    if (v == '\t') {
      stripped += ' ';
      continue;
    }
    if (v < 0x20 || (v >= 0x7F && v <= 0x9F)) continue;
    stripped += out[i];
  }
  return stripped;
}

wxString SpaceOutLine(const wxString& line) {
  wxString out;
  for (size_t i = 0; i < line.length(); ++i) {
    if (i > 0) out += ' ';
    out += line[i];
  }
  return out;
}

wxString DeviceModelName(int code) {
  static const char* const kNames[] = {
      "MURVA",      "ORAVI 1.01",    "MURVA 1.02",    "ORAVI 1.02",  "ZELKA 3.02",       "MURVA 1.03",
      "ORAVI 1.03", "MURVA EJ 1.01", "ORAVI EJ 1.01", "TREKKA 1.03", "ZELKA JX EJ 4.0x", "TREKKA 1.04",
  };
  if (code < 1 || code > static_cast<int>(sizeof kNames / sizeof kNames[0])) return wxString();
  return kNames[code - 1];
}

wxString ProtocolKindName(int kind) {
  switch (kind) {
    case 0:
      return "Drukarkowy DUNMAR";
    case 1:
      return "Drukarkowy QUORIN";
    case 2:
      return "Kasowy";
    default:
      return wxString();
  }
}
