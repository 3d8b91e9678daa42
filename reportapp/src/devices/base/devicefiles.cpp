// Texts, header files and kinds of the devices' data files (see
// devicefiles.h).
#include "devicefiles.h"

#include "cp1250.h"
#include "polishcount.h"
#include "utf8text.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace {

// `out` := the characters of well-formed UTF-8 (DecodeUtf8); false for
// bytes that are not.
bool Utf8Characters(const unsigned char* p, size_t n, std::wstring& out) {
  // The buffer starts at one character per byte, the most n bytes of UTF-8 can hold; a negative
  // count marks malformed input, and on success the buffer shrinks to the characters decoded.
  out.resize(n);
  const long count = DecodeUtf8(p, n, &out[0]);
  if (count < 0) return false;
  out.resize(static_cast<size_t>(count));
  return true;
}

// Appends the code points of the UTF-16 units to `out`, for example the pair D83D DE00 giving
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; an odd byte count is refused outright.
bool DecodeUtf16(const unsigned char* p, size_t n, bool bigEndian, std::wstring& out) {
  if (n % 2 != 0) return false;
  const auto unit = [&](size_t i) -> uint32_t {
    return bigEndian ? (uint32_t{p[i]} << 8 | p[i + 1]) : (uint32_t{p[i + 1]} << 8 | p[i]);
  };
  for (size_t i = 0; i < n; i += 2) {
    const uint32_t u = unit(i);
    // A low surrogate with no high surrogate before it is malformed.
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u < 0xD800 || u > 0xDBFF) {
      out.push_back(static_cast<wchar_t>(u));
      continue;
    }
    // A high surrogate needs a whole following unit, so the bytes at i+2 and i+3 must both exist.
    if (i + 3 >= n) return false;
    const uint32_t low = unit(i + 2);
    if (low < 0xDC00 || low > 0xDFFF) return false;
    out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
    // Steps over the low surrogate; the loop's own step then passes to the next unit.
    i += 2;
  }
  return true;
}

// Every line of `text` (ended by CR LF, LF or CR, the last one possibly by
// nothing) followed by "\n"; false, with `problem` set, for a text that is
// plainly no header.
bool HeaderLines(const wxString& text, wxString& out, wxString& problem) {
  wxString line;
  size_t count = 0;  // lines with text: a header saved and loaded again gains an empty line each time
  bool open = false;
  // Closes the current line: counts it if it holds text, appends it with "\n", and fails once more
  // than kMaxHeaderLines text lines are seen, so the 257th such line fails while any number of
  // empty lines pass.
  const auto endLine = [&]() {
    if (!line.empty()) ++count;
    out << line << '\n';
    line.clear();
    open = false;
    if (count > kMaxHeaderLines) {
      problem = wxString::Format(wxString::FromUTF8("ma więcej niż %zu wierszy z tekstem"), kMaxHeaderLines);
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line end; a lone CR or LF each ends a line, so CR CR yields an empty line.
      if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n') ++i;
      if (!endLine()) return false;
      continue;
    }
    if (c == 0) {
      problem = wxString::FromUTF8("zawiera bajty zerowe, jak plik binarny");
      return false;
    }
    // The check comes before the append, so a line may hold exactly kMaxHeaderLineLength
    // characters and only the next one fails.
    if (line.length() >= kMaxHeaderLineLength) {
      problem =
          wxString::Format(wxString::FromUTF8("ma wiersz dłuższy niż %zu znaków"), kMaxHeaderLineLength);
      return false;
    }
    line << c;
    open = true;
  }
  // A last line without an end is closed here; text that ends with a line end adds no further
  // empty line, and empty text gives an empty header and true.
  return !open || endLine();
}

}  // namespace

bool DecodeFileText(const char* bytes, size_t length, wxString& text) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  std::wstring wide;
  bool ok = false;
  // A byte-order mark picks the decoder and is left out of the text; with no mark the bytes must
  // be strict UTF-8.
  if (length >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
    ok = Utf8Characters(u + 3, length - 3, wide);
  else if (length >= 2 && u[0] == 0xFF && u[1] == 0xFE)
    ok = DecodeUtf16(u + 2, length - 2, false, wide);
  else if (length >= 2 && u[0] == 0xFE && u[1] == 0xFF)
    ok = DecodeUtf16(u + 2, length - 2, true, wide);
  else
    ok = Utf8Characters(u, length, wide);
  // `text` is assigned only on success, so a caller that falls back to another decoding still sees
  // it unchanged.
  if (!ok) return false;
  text = wxString(wide.data(), wide.size());
  return true;
}

HeaderFile ReadHeaderFile(const wxString& path, wxString& header, wxString& problem) {
  // Silences the toolkit's messages from the checks and reads below for this call, so a failure
  // shows only through the returned state.
  wxLogNull quiet;
  if (!wxFileName::Exists(path)) {
    header.clear();
    return HeaderFile::kAbsent;
  }
  // A path that exists but is no regular file, such as a directory, is kUnreadable and leaves
  // `header` as it was.
  if (!wxFileName::FileExists(path)) return HeaderFile::kUnreadable;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return HeaderFile::kUnreadable;
  const wxFileOffset length = file.Length();
  if (length < 0) return HeaderFile::kUnreadable;
  // The size is checked before anything is read, so an oversized file is never loaded into memory.
  if (length > kMaxHeaderFileBytes) {
    problem = "ma " + ByteCount(length) +
              wxString::Format(wxString::FromUTF8(u8", więcej niż %lld"),
                               static_cast<long long>(kMaxHeaderFileBytes));
    header.clear();
    return HeaderFile::kNotHeader;
  }
  std::vector<char> bytes(static_cast<size_t>(length));
  // A short read counts as unreadable; an empty file skips the read and ends as kRead with an
  // empty header.
  if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return HeaderFile::kUnreadable;
  wxString text;
  // Bytes that are neither valid UTF-8 nor UTF-16 behind a mark are read as Windows-1250 text.
  if (!DecodeFileText(bytes.data(), bytes.size(), text)) text = Cp1250ToString(bytes.data(), bytes.size());
  wxString lines;
  if (!HeaderLines(text, lines, problem)) {
    header.clear();
    return HeaderFile::kNotHeader;
  }
  header = lines;
  return HeaderFile::kRead;
}

wxString HeaderFileWarning(const wxString& path, HeaderFile state, const wxString& problem) {
  const wxString name = wxFileName(path).GetFullName();
  // kAbsent and kRead fall through to the empty text after the switch.
  switch (state) {
    case HeaderFile::kAbsent:
    case HeaderFile::kRead:
      break;
    case HeaderFile::kUnreadable:
      return wxString::Format(
          wxString::FromUTF8("Nie można odczytać pliku nagłówka %s - dane wczytano bez nagłówka."), name);
    case HeaderFile::kNotHeader:
      return wxString::Format(
          wxString::FromUTF8(u8"Plik nagłówka %s nie jest nagłówkiem urządzenia (%s) - pominięto go, dane "
                             u8"wczytano bez nagłówka."),
          name, problem);
  }
  return wxString();
}

// The order of the checks decides the kind: empty first, then the plain signature, then the dump
// length, then text.
DataFileKind GuessDataFileKind(const std::string& head, int64_t length) {
  if (length == 0) return DataFileKind::kEmpty;
  const auto* u = reinterpret_cast<const unsigned char*>(head.data());
  if (head.size() >= 16) {
    bool signature = true;
    // The signature is the 16 bytes 255, 254, and so on down to 240.
    for (int i = 0; i < 16 && signature; ++i) signature = u[i] == 255 - i;
    if (signature) return DataFileKind::kPlainImage;
  }
  // Any length of 128 modulo 65536, such as 128 or 65664 bytes, counts as a dump whatever its
  // bytes are; a plain image signature was already tested, so it wins.
  if (HasDumpLength(length)) return DataFileKind::kEncryptedImage;
  // The head may end inside a character: up to three bytes of it are cut.
  wxString text;
  // If the head ends inside a character, dropping up to three bytes lets the rest decode; a head
  // whose last two bytes begin a three-byte character fails at cuts 0 and 1 and decodes at cut 2,
  // and the first cut that decodes decides.
  for (size_t cut = 0; cut < 4 && cut <= head.size(); ++cut) {
    if (!DecodeFileText(head.data(), head.size() - cut, text)) continue;
    text.MakeUpper();
    text.Trim(false);
    // Upper-casing lets "[info]" and "uniq" match in any case; only leading whitespace is trimmed,
    // and UNIQ may stand anywhere in the head.
    if (text.StartsWith("[INFO]") && text.Find("UNIQ") != wxNOT_FOUND) return DataFileKind::kRecordFile;
    break;
  }
  return DataFileKind::kOther;
}

bool HoldsBinaryBytes(const std::string& head) {
  return std::any_of(head.begin(), head.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x7F up pass, since Windows-1250 and UTF-8 text use them.
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1B;
  });
}

wxString EncryptedImageClassName(const std::string& head) {
  wxString name;
  // Only bytes 16 to 31 are read: a zero byte at 16 gives the empty name, which means unreadable,
  // and sixteen non-zero bytes with no terminator also give empty.
  for (size_t i = 16; i < 32 && i < head.size(); ++i) {
    const wchar_t c = Cp1250ToUnicode(static_cast<unsigned char>(head[i]));
    if (c == 0) return name;
    // C0 and C1 controls and DEL are no characters of a name.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return wxString();
    name << c;
  }
  return wxString();
}

wxString DamagedClassNameText() {
  return wxString::FromUTF8(
             u8"Plik zapisanego obrazu pamięci jest uszkodzony: zapisana w nim nazwa urządzenia jest "
             u8"nieczytelna. ") +
         DamagedFileAdvice();
}

wxString UnlistedDeviceDumpText(const wxString& stored) {
  return wxString::Format(
      wxString::FromUTF8(
          u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia (%s), którego ta instalacja "
          u8"programu nie obsługuje - nie ma go w katalogu urządzeń. Wczytaj plik w programie "
          u8"zainstalowanym dla tego urządzenia."),
      stored);
}

wxString ByteCount(int64_t bytes) {
  return PolishCount(bytes, wxString::FromUTF8(u8"bajt"), wxString::FromUTF8(u8"bajty"),
                     wxString::FromUTF8(u8"bajtów"));
}

wxString DamagedFileAdvice() {
  return wxString::FromUTF8(
      u8"Wczytaj inną, nieuszkodzoną kopię tego pliku albo odczytaj dane z urządzenia ponownie.");
}

wxString EmptyFileText() { return wxString::FromUTF8("Plik jest pusty. ") + DataFileAdvice(); }

wxString ShortFileText(int64_t length) {
  return wxString::FromUTF8(u8"Plik jest za krótki na obraz pamięci fiskalnej (") + ByteCount(length) +
         "). " + DataFileAdvice();
}

wxString DataFileAdvice() {
  return wxString::FromUTF8(
      u8"Wybierz plik, który program zapisał po odczycie urządzenia (nazwany jego numerem unikatowym), "
      u8"albo odczytaj dane z urządzenia ponownie.");
}

std::string StoredClassName(const wxString& className) {
  std::string name = StringToCp1250(className);
  // Cutting at the first zero byte and then to 15 bytes leaves room for the terminator that
  // EncryptedImageClassName expects by byte 31.
  const size_t nul = name.find('\0');
  if (nul != std::string::npos) name.resize(nul);
  if (name.size() > kStoredClassNameMax) name.resize(kStoredClassNameMax);
  return name;
}

bool IsStoredClassName(const wxString& stored, const wxString& className) {
  const std::string name = StoredClassName(className);
  // An empty stored form never matches; the comparison is byte-wise in Windows-1250, so a
  // 20-character class name matches only a stored text equal to its first 15 bytes.
  return !name.empty() && StringToCp1250(stored) == name;
}

bool ReadFileHead(const wxString& path, size_t limit, std::string& head, int64_t& length) {
  wxLogNull quiet;
  wxFile file;
  if (!wxFileName::FileExists(path) || !file.Open(path, wxFile::read)) return false;
  const wxFileOffset size = file.Length();
  if (size < 0) return false;
  length = size;
  // The head holds the smaller of size and limit, so a 100-byte file read with a limit of 4096
  // gives 100 bytes; `length` is set before the read and keeps the size even if the read fails.
  head.assign(static_cast<size_t>(std::min<wxFileOffset>(size, static_cast<wxFileOffset>(limit))), '\0');
  // An empty head returns true without reading.
  return head.empty() || file.Read(&head[0], head.size()) == static_cast<ssize_t>(head.size());
}
