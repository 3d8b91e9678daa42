// Report text utilities: layout of printer text, control pairs, recognition
// of printed lines and small naming helpers (see reportutils.h).
#include "reportutils.h"

#include "cp1250.h"

#include <wx/log.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

namespace {

// Source unit and function named in LineMatches' log line.
constexpr const char* kLogUnit = "utils";

// Compiles `pattern` with the flags every line recognition uses. The
// toolkit's own error message for a bad pattern is suppressed: callers
// decide what, if anything, is logged.
bool CompileQuietly(wxRegEx& re, const wxString& pattern) {
  wxLogNull quiet;
  return re.Compile(pattern, wxRE_ADVANCED | wxRE_ICASE);
}

int Length(const wxString& text) { return static_cast<int>(text.length()); }

}  // namespace

wxArrayString& AppendLines(wxArrayString& destination, const wxArrayString& source) {
  // Copy the count first: `source` may be `destination` itself.
  const size_t count = source.GetCount();
  destination.reserve(destination.GetCount() + count);
  for (size_t i = 0; i < count; ++i) destination.Add(source[i]);
  return destination;
}

void AddLineMoved(wxArrayString& lines, wxString&& line) {
  // The array only copies in; an empty text is added and swapped with the line.
  lines.Add(wxString());
  lines.Last().swap(line);
}

wxString JoinLines(const wxArrayString& lines) {
  wxString out;
  for (const wxString& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

wxString SeparatorLine(int width) {
  // The two report widths are built once.
  static const wxString kNarrow = wxString(L"- - - - - - - - - - - - - - - - - - - - ");
  static const wxString kWide = kNarrow + L"- - - - - - - - ";
  if (width == 40) return kNarrow;
  if (width == 56) return kWide;
  wxString out;
  out.reserve(static_cast<size_t>(width > 0 ? width : 0));
  for (int i = 0; i < width / 2; ++i) out += L"- ";
  return out;
}

void AddSeparatorLine(wxArrayString& lines, int width) { lines.Add(SeparatorLine(width)); }

wxString CentreText(const wxString& text, int width) {
  const int length = Length(text);
  if (length >= width) return text;
  const size_t blanks = static_cast<size_t>((width - length) / 2);
  wxString out;
  out.reserve(blanks + text.length());
  out.append(blanks, L' ');
  out += text;
  return out;
}

wxString CentreText40(const wxString& text) { return CentreText(text, 40); }

wxString LabelValueLine(const wxString& label, const wxString& value, int width) {
  const int used = Length(label) + Length(value);
  // Built in one allocation.
  wxString out;
  if (used < width) {
    out.reserve(static_cast<size_t>(width));
    out += label;
    out.append(static_cast<size_t>(width - used), L' ');
  } else {
    out.reserve(static_cast<size_t>(used) + 1);
    out += label;
    out += L' ';
  }
  out += value;
  return out;
}

wxString SpacedText(const wxString& text, size_t index) {
  if (index >= text.length()) return text;
  wxString out = text.Left(index);
  for (size_t i = index; i < text.length(); ++i) {
    out += text[i];
    out += ' ';
  }
  return out;
}

size_t VisibleLength(const wxString& text, size_t limit) {
  const size_t end = std::min(limit, text.length());
  size_t visible = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == kEsc) {
      ++i;  // the pair's second character takes no column either
      continue;
    }
    ++visible;
  }
  return visible;
}

wxString StripEscCodes(const wxString& text, bool keepLineEnds) {
  wxString out;
  out.reserve(text.length());
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (c == kEsc) {
      ++i;
      continue;
    }
    if (c == '\n' && !keepLineEnds) continue;
    out += c;
  }
  return out;
}

size_t FindControlPair(const wxString& text, wxUniChar code) {
  for (size_t i = 0; i + 1 < text.length(); ++i) {
    if (text[i] != kEsc) continue;
    if (text[i + 1] == code) return i;
    ++i;  // the pair's second character opens no pair
  }
  return wxString::npos;
}

wxString StripControlChars(const wxString& text) {
  wxString out;
  out.reserve(text.length());
  for (const wxUniChar c : text) {
    if (c.GetValue() > 31) out += c;
  }
  return out;
}

bool LineMatches(const wxString& pattern, const wxString& line) {
  wxRegEx re;
  if (!CompileQuietly(re, pattern)) {
    const wxString message =
        wxString::FromUTF8("BLAD WEWNETRZNY: Błędny walidator rekordow: '") + pattern + "'";
    wxLogger(wxLOG_Message, kLogUnit, __LINE__, "LineMatches", wxLOG_COMPONENT).Log("%s", message);
    return false;
  }
  return re.Matches(line);
}

int CountNonSeparatorLines(const wxArrayString& lines) {
  wxRegEx separator;
  if (!CompileQuietly(separator, "^- - - - - -.*")) return 0;
  int count = 0;
  for (const wxString& line : lines) {
    if (!separator.Matches(line)) ++count;
  }
  return count;
}

wxString CacheStatusName(int status, bool shortForm) {
  switch (status) {
    case 0:
      return shortForm ? wxString::FromUTF8("Nie ład.") : wxString::FromUTF8("Nie ładowany");
    case 1:
      return wxString::FromUTF8("Załadowany");
    case 2:
      return shortForm ? wxString::FromUTF8("Dane częśc.") : wxString::FromUTF8("Dane częściowe");
    default:
      return wxString();
  }
}

wxString VolumeStateName(int state, bool shortForm) {
  switch (state) {
    case 0:
      return "Otwarty";
    case 1:
      return shortForm ? wxString("Zamk.") : wxString::FromUTF8("Zamknięty");
    case 2:
      return shortForm ? wxString("Zamk. Awar.") : wxString("Zamk. Awaryjnie");
    default:
      return wxString();
  }
}

unsigned DeviceCodeReportFlags(int code) {
  switch (code) {
    case 26:
    case 31:
    case 33:
      return 3;
    case 34:
    case 38:
      return 5;
    case 27:
      return 0;
    default:
      break;
  }
  if ((code >= 12 && code <= 30) || code == 32) return 1;
  return 0;
}

uint64_t ParseBase32(const wxString& text) {
  const wxString upper = PolishUpper(text);
  uint64_t value = 0;
  uint64_t weight = 1;
  for (size_t i = upper.length(); i-- > 0;) {
    const uint64_t code = upper[i].GetValue();
    const uint64_t digit = code > 64 ? code - 55 : code - 48;  // wraps for codes below 48
    value += digit * weight;
    weight *= 32;
  }
  return value;
}

wxString FormatDecimalPadded(uint64_t value, int minWidth) {
  wxString digits;
  for (; value != 0; value /= 10) digits.Prepend(wxUniChar('0' + static_cast<int>(value % 10)));
  if (Length(digits) < minWidth)
    digits.Prepend(wxString('0', static_cast<size_t>(minWidth - Length(digits))));
  return digits;
}

wxString UniqnumDisplayText(const wxString& uniqnum, int code) {
  // Empty tokens inside the text count ("A..B" has three, ".B" two); a
  // trailing "." adds none, and an empty text has no token at all.
  const wxArrayString tokens = wxStringTokenize(uniqnum, ".", wxTOKEN_RET_EMPTY);
  wxString result = tokens.IsEmpty() ? wxString() : tokens[0];
  if (code > 11 && code != 256) result = FormatDecimalPadded(ParseBase32(result), 10);
  if (tokens.GetCount() >= 2) result = tokens[1] + " " + result;
  return result;
}
