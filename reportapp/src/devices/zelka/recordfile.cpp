// DevZelka's record file (.fm, wxFileConfig layout in UTF-8) and header file
// (.hdr): writing through a temporary file, and a loader that decodes the
// file once (text that does not decode is refused), checks every line,
// count, index and date of that text against what it really holds, and
// parses the same text.
#include "devzelka.h"

#include "devicefiles.h"
#include "memorydamage.h"
#include "replacefile.h"
#include "uniquenumber.h"

#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

wxString RecordGroup(size_t i) { return wxString::Format("/RECORD/%zu/", i); }
wxString FieldGroup(size_t i, size_t j) { return wxString::Format("/RECORD/%zu/FIELD/%zu/", i, j); }

// A whole number of the file: missing reads as 0; present, it must be a
// decimal integer (blanks around it allowed) from `low` to `high`.
bool ReadNumber(wxFileConfig& config, const wxString& key, long long low, long long high, long long* out) {
  *out = 0;
  wxString text;
  if (!config.Read(key, &text)) return 0 >= low && 0 <= high;
  text.Trim(true).Trim(false);
  long long value = 0;
  if (!text.ToLongLong(&value, 10) || value < low || value > high) return false;
  *out = value;
  return true;
}

bool IsPlainNameChar(wxUniChar c) {
  const wxUniChar::value_type v = c.GetValue();
  return (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9') || v == '_';
}

bool IsPlainName(const wxString& name) {
  if (name.empty()) return false;
  for (const wxUniChar c : name)
    if (!IsPlainNameChar(c)) return false;
  return true;
}

// The text the configuration writer puts after "KEY=" for `value`: a value
// that starts with a white-space character or a double quote goes between
// double quotes, with its inner double quotes as \"; in both forms a
// backslash, tab, CR and LF are written \\, \t, \r and \n, and every other
// character as it stands.
wxString WrittenValueText(const wxString& value) {
  if (value.empty()) return value;
  const bool quoted = wxIsspace(value[0]) || value[0] == '"';
  wxString out;
  if (quoted) out << '"';
  for (const wxUniChar c : value) {
    switch (c.GetValue()) {
      case '\\':
        out << "\\\\";
        break;
      case '\t':
        out << "\\t";
        break;
      case '\r':
        out << "\\r";
        break;
      case '\n':
        out << "\\n";
        break;
      case '"':
        out << (quoted ? "\\\"" : "\"");
        break;
      default:
        out << c;
    }
  }
  if (quoted) out << '"';
  return out;
}

// Whether `text`, what follows "KEY=" and the blanks after it on a line, is
// what the writer writes for some value (WrittenValueText). The
// configuration parser reads other texts too, and reads them as other
// values without a word: it drops a backslash before any other character
// (3\69 reads as 39, 3\x69 as 369) and the double quotes around a value
// ("3469" reads as 3469). The text is undone as the writer's form and
// written again: only a written form comes back unchanged.
bool IsWrittenValueText(const wxString& text) {
  wxString body = text;
  if (body.length() >= 2 && body[0] == '"' && body.Last() == '"') body = body.Mid(1, body.length() - 2);
  wxString value;
  for (size_t i = 0; i < body.length(); ++i) {
    if (body[i] != '\\' || i + 1 == body.length()) {
      value << body[i];
      continue;
    }
    switch (body[++i].GetValue()) {
      case 'n':
        value << '\n';
        break;
      case 'r':
        value << '\r';
        break;
      case 't':
        value << '\t';
        break;
      default:  // backslash, double quote, and any other character as it stands
        value << body[i];
    }
  }
  return WrittenValueText(value) == text;
}

// An entry whose value the writer never writes (IsWrittenValueText): its
// group ("" before the first header), name and the value's text.
struct UnwrittenValue {
  wxString group;
  wxString key;
  wxString text;
};

// The groups of a record file and the names of the entries in each, as the
// lines give them (names upper-cased: the configuration compares them
// without regard to case).
using RecordFileLayout = std::map<wxString, std::vector<wxString>>;

// Whether every line of `text` is one the record file may hold: blank, a
// comment (";" or "#"), a group header "[NAME/NAME/...]" of plain names (each
// header once), or an entry "NAME=value" with a plain name; `layout` gets
// the groups and their entries (entries before the first header under ""),
// `blankEntries` the entries ("GROUP/NAME", upper-cased) whose value is
// blanks and tabs only, which the parser reads as empty and the writer never
// writes (it quotes a value that starts with a blank), and `unwritten` the
// first entry whose value the writer never writes (its key empty when
// there is none).
// The configuration parser asserts (a box in the program) on an entry
// without a name and on a group header met twice; a file with such a line,
// or any other, is no record file.
bool ParseRecordFileLines(const wxString& text, RecordFileLayout& layout, std::set<wxString>& blankEntries,
                          UnwrittenValue& unwritten) {
  wxString group;
  layout[group];
  size_t start = 0;
  while (start <= text.length()) {
    size_t end = start;
    while (end < text.length() && text[end] != '\n' && text[end] != '\r') ++end;
    wxString line = text.Mid(start, end - start);
    start = end + 1;
    line.Trim(false);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      line.Trim(true);
      if (line.Last() != ']') return false;
      const wxString name = line.Mid(1, line.length() - 2);
      if (name.empty()) return false;
      for (const wxString& part : wxSplit(name, '/', '\0'))
        if (!IsPlainName(part)) return false;
      group = name.Upper();
      if (!layout.emplace(group, std::vector<wxString>()).second) return false;
    } else {
      const int equals = line.Find('=');
      if (equals == wxNOT_FOUND) return false;
      wxString key = line.Left(static_cast<size_t>(equals));
      key.Trim(true);
      if (!IsPlainName(key)) return false;
      layout[group].push_back(key.Upper());
      const wxString value = line.Mid(static_cast<size_t>(equals) + 1);
      if (!value.empty() && value.find_first_not_of(" \t") == wxString::npos)
        blankEntries.insert(group + "/" + key.Upper());
      // The parser skips the blanks after "=".
      size_t first = 0;
      while (first < value.length() && wxIsspace(value[first])) ++first;
      if (unwritten.key.empty() && !IsWrittenValueText(value.Mid(first)))
        unwritten = UnwrittenValue{group, key, value.Mid(first)};
    }
  }
  return true;
}

// Whether a field is one the read makes and the writer writes: a number
// ('B' 8-bit, 'V' 16-bit, 'L' 32-bit) without text, a text ('N' a number's
// digits as the device answered them, empty when it answered none, which
// the report reads as 0,00; 'S' any) without number, or the field without
// type, number or text that a field group without entries gives.
bool IsFieldAsWritten(const FMField& field) {
  switch (field.type) {
    case 0:
      return field.ivalue == 0 && field.svalue.empty();
    case 'B':
      return field.ivalue >= 0 && field.ivalue <= 0xFF && field.svalue.empty();
    case 'V':
      return field.ivalue >= 0 && field.ivalue <= 0xFFFF && field.svalue.empty();
    case 'L':
      return field.svalue.empty();
    case 'N':
      return field.ivalue == 0;
    case 'S':
      return field.ivalue == 0;
    default:
      return false;
  }
}

// A decimal index as the writer writes it ("0", "17": no sign, no leading
// zero); -1 for anything else.
long long GroupIndex(const wxString& text) {
  if (text.empty() || text.length() > 9 || (text.length() > 1 && text[0] == '0')) return -1;
  long long value = 0;
  for (const wxUniChar c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c.GetValue() - '0');
  }
  return value;
}

// What the layout of a record file whose /INFO/COUNT is `count` disagrees
// with: every group is one the writer writes ([INFO], [RECORD/i] for i below
// the count, [RECORD/i/FIELD/j] for j below the record's FIELDS, and the
// empty groups above them), holds only the entries the writer writes there,
// each once, and every record and field group the counts promise is there.
// `fieldCount(i)` is the FIELDS of record i (0 when it has none). Empty
// when they agree; else the reason, for the damaged-file message.
wxString LayoutDisagreement(const RecordFileLayout& layout, long long count,
                            const std::function<long long(long long)>& fieldCount) {
  static const std::set<wxString> kInfoKeys = {"UNIQ", "COUNT", "CLASS"};
  static const std::set<wxString> kRecordKeys = {"MEMIDX", "TYPE", "DATE_ENCODED", "DATE", "FIELDS"};
  static const std::set<wxString> kFieldKeys = {"TYPE", "IVALUE", "SVALUE"};
  std::set<long long> records;
  std::set<std::pair<long long, long long>> fields;
  for (const auto& group : layout) {
    const wxArrayString parts = wxSplit(group.first, '/', '\0');
    const std::set<wxString>* allowed = nullptr;
    bool known = false;
    if (group.first.empty()) {
      known = true;  // entries outside any group: none allowed
    } else if (parts.size() == 1 && parts[0] == "INFO") {
      known = true;
      allowed = &kInfoKeys;
    } else if (parts.size() >= 1 && parts[0] == "RECORD") {
      const long long i = parts.size() >= 2 ? GroupIndex(parts[1]) : 0;
      if (parts.size() == 1) {
        known = true;
      } else if (i >= 0 && i < count) {
        if (parts.size() == 2) {
          known = records.insert(i).second;
          allowed = &kRecordKeys;
        } else if (parts[2] == "FIELD") {
          const long long j = parts.size() == 4 ? GroupIndex(parts[3]) : 0;
          if (parts.size() == 3) {
            known = true;
          } else if (parts.size() == 4 && j >= 0 && j < fieldCount(i)) {
            known = fields.emplace(i, j).second;
            allowed = &kFieldKeys;
          }
        }
      }
    }
    if (!known)
      return wxString::Format(wxString::FromUTF8("sekcja [%s], której plik nie powinien mieć."), group.first);
    std::set<wxString> seen;
    for (const wxString& key : group.second) {
      if (allowed == nullptr || allowed->count(key) == 0)
        return wxString::Format(wxString::FromUTF8("nieznany klucz %s w sekcji [%s]."), key, group.first);
      if (!seen.insert(key).second)
        return wxString::Format(wxString::FromUTF8("klucz %s powtórzony w sekcji [%s]."), key, group.first);
    }
  }
  for (long long i = 0; i < count; ++i) {
    if (records.count(i) == 0)
      return wxString::Format(wxString::FromUTF8("brak sekcji [RECORD/%lld], choć COUNT=%lld."), i, count);
    const long long n = fieldCount(i);
    for (long long j = 0; j < n; ++j)
      if (fields.count({i, j}) == 0)
        return wxString::Format(wxString::FromUTF8("brak sekcji [RECORD/%lld/FIELD/%lld], choć FIELDS=%lld."),
                                i, j, n);
  }
  return wxString();
}

// Why a file that is no record file cannot be loaded, as far as its bytes
// tell, and the load result that goes with it: a memory image (of a device
// of another kind: a dump names it by the class it stores, `dumpDevice`
// gives its text, also when it is cut short; a dump whose stored name is
// unreadable is damaged), a file of bytes of no text shorter than any image
// (ShortFileText), text that is not UTF-8 (`notUtf8`: the record files are
// written in UTF-8; one in another encoding cannot be read), or no record
// file.
struct ForeignFile {
  signed char code;
  wxString text;
};
ForeignFile ForeignFileText(const std::string& bytes, bool notUtf8,
                            const std::function<wxString(const wxString&)>& dumpDevice) {
  const std::string head = bytes.substr(0, 4096);
  switch (GuessDataFileKind(head, static_cast<int64_t>(bytes.size()))) {
    case DataFileKind::kPlainImage:
      return {
          kLoadNotRecordFile,
          wxString::FromUTF8(
              u8"Plik zawiera obraz pamięci fiskalnej urządzenia innego rodzaju, a nie rekordy pamięci kasy - "
              u8"wybrano niewłaściwy rodzaj urządzenia.")};
    case DataFileKind::kEncryptedImage: {
      const wxString className = EncryptedImageClassName(head);
      if (className.empty()) return {kLoadDamagedClassName, DamagedClassNameText()};
      return {kLoadNotRecordFile, dumpDevice(className)};
    }
    default:
      // Bytes of no text: a dump cut short names its device; any other file
      // shorter than the smallest memory image is refused as in the image
      // families.
      if (HoldsBinaryBytes(head)) {
        const wxString className = EncryptedImageClassName(head);
        if (!className.empty()) return {kLoadNotRecordFile, dumpDevice(className)};
        if (static_cast<int64_t>(bytes.size()) < kSmallestImageLength)
          return {kLoadNotRecordFile, ShortFileText(static_cast<int64_t>(bytes.size()))};
      }
      if (notUtf8)
        return {
            kLoadNotRecordFile,
            wxString::FromUTF8(
                u8"Tekst pliku nie jest zapisany w kodowaniu UTF-8, w którym program zapisuje pliki danych "
                u8"kasy - może to być plik danych w innym kodowaniu albo plik innego rodzaju.")};
      return {kLoadNotRecordFile,
              wxString::FromUTF8("Plik nie jest plikiem danych kasy (rekordów pamięci fiskalnej).")};
  }
}

}  // namespace

std::string DevZelka::RecordFileText() const {
  wxStringInputStream empty(wxEmptyString);
  wxFileConfig config(empty, wxConvUTF8);
  config.SetExpandEnvVars(false);
  config.Write("/INFO/UNIQ", uniqueNumber);
  config.Write("/INFO/COUNT", static_cast<long>(records.size()));
  config.Write("/INFO/CLASS", catalogEntry.className);
  for (size_t i = 0; i < records.size(); ++i) {
    const FMRecord& r = records[i];
    const wxString group = RecordGroup(i);
    config.Write(group + "MEMIDX", static_cast<long>(r.memIdx));
    config.Write(group + "TYPE", static_cast<long>(r.type));
    config.Write(group + "DATE_ENCODED",
                 wxString::Format("%llu", static_cast<unsigned long long>(r.date.seconds)));
    config.Write(group + "DATE", r.date.DateText() + " " + r.date.TimeTextSeconds());
    config.Write(group + "FIELDS", static_cast<long>(r.fields.size()));
    for (size_t j = 0; j < r.fields.size(); ++j) {
      const FMField& f = r.fields[j];
      const wxString fieldGroup = FieldGroup(i, j);
      config.Write(fieldGroup + "TYPE", static_cast<long>(f.type));
      config.Write(fieldGroup + "IVALUE", static_cast<long>(f.ivalue));
      config.Write(fieldGroup + "SVALUE", f.svalue);
    }
  }
  wxMemoryOutputStream out;
  if (!config.Save(out, wxConvUTF8)) return std::string();
  std::string bytes(out.GetSize(), '\0');
  if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
  return bytes;
}

signed char DevZelka::Save(const wxString& directory, bool overwrite) {
  const wxString unique = GetUniqueNumber();
  if (!IsSafeUniqueNumber(unique)) return -1;
  wxFileName name(directory, unique + ".fm");
  const wxString path = name.GetFullPath();
  if (wxFileExists(path) && !overwrite) return 1;
  const std::string text = RecordFileText();
  if (text.empty() || !ReplaceFileContents(path, text)) return -3;
  name.SetFullName(unique + ".hdr");
  const wxScopedCharBuffer header = headerText.utf8_str();
  if (!ReplaceFileContents(name.GetFullPath(), std::string(header.data(), header.length()) + "\r\n"))
    return -4;
  return 0;
}

signed char DevZelka::Load(const wxString& path) {
  wxLogNull quiet;  // the configuration parser logs its complaints
  const auto refuse = [this](signed char code, const wxString& why) {
    SetError(code, why);
    return code;
  };
  // A damaged file: the reason, then what to do.
  const auto refuseDamaged = [&refuse](const wxString& reason) {
    return refuse(kLoadNotRecordFile, wxString::FromUTF8("Plik danych kasy jest uszkodzony: ") + reason +
                                          " " + DamagedFileAdvice());
  };
  // A dump of a listed device names the device; one of a device the
  // catalogue does not list names its class as stored.
  const auto dumpDevice = [this](const wxString& className) {
    if (HasCatalogueClasses() && FindCatalogueClass(className) == nullptr)
      return UnlistedDeviceDumpText(className);
    return wxString::Format(
        wxString::FromUTF8(
            u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (%s), a "
            u8"nie rekordy pamięci kasy - wybrano niewłaściwy rodzaj urządzenia."),
        CatalogueDeviceName(className));
  };
  SetError(0, wxString());
  loadWarning.clear();
  wxFile file;
  if (!wxFileExists(path) || !file.Open(path, wxFile::read))
    return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można otworzyć pliku."));
  const wxFileOffset length = file.Length();
  if (length < 0) return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można odczytać pliku."));
  if (length == 0) return refuse(kLoadNotRecordFile, EmptyFileText());
  if (length > kMaxRecordFileBytes)
    return refuse(kLoadNotRecordFile, wxString::FromUTF8("Plik jest za duży na plik danych kasy."));
  std::string bytes(static_cast<size_t>(length), '\0');
  if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można odczytać pliku."));
  file.Close();
  const auto refuseForeign = [&](bool notUtf8) {
    const ForeignFile foreign = ForeignFileText(bytes, notUtf8, dumpDevice);
    return refuse(foreign.code, foreign.text);
  };

  // The text is decoded once, and the same text is checked and parsed.
  wxString text;
  if (!DecodeFileText(bytes.data(), bytes.size(), text)) return refuseForeign(true);
  RecordFileLayout layout;
  std::set<wxString> blankEntries;
  UnwrittenValue unwritten;
  if (!ParseRecordFileLines(text, layout, blankEntries, unwritten)) return refuseForeign(false);
  wxStringInputStream in(text);
  wxFileConfig config(in, wxConvUTF8);
  config.SetExpandEnvVars(false);
  if (!config.HasEntry("/INFO/UNIQ")) return refuseForeign(false);
  // A value in a form the save never writes would be read as another value.
  if (!unwritten.key.empty())
    return refuseDamaged(wxString::Format(
        wxString::FromUTF8(u8"wartość %s w sekcji [%s] (%s) nie ma postaci, w jakiej program zapisuje "
                           u8"wartości, i zostałaby odczytana jako inna."),
        unwritten.key, unwritten.group, unwritten.text));

  wxString unique;
  config.Read("/INFO/UNIQ", &unique);
  if (!IsUniqueNumberText(unique)) return refuseDamaged(wxString::FromUTF8("niepoprawny numer unikatowy."));
  long long count = 0;
  if (!ReadNumber(config, "/INFO/COUNT", 0, kZelkaLastRecordIndex + 1, &count))
    return refuseDamaged(wxString::FromUTF8("niepoprawna liczba rekordów."));
  // FIELDS of each record as far as it is a count; one that is not is
  // refused with its record below.
  const auto fieldCount = [&config](long long i) {
    long long n = 0;
    return ReadNumber(config, RecordGroup(static_cast<size_t>(i)) + "FIELDS", 0, 1 << 20, &n) ? n : 0;
  };
  const wxString disagreement = LayoutDisagreement(layout, count, fieldCount);
  if (!disagreement.empty()) return refuseDamaged(disagreement);

  std::vector<FMRecord> loaded;
  loaded.reserve(static_cast<size_t>(count));
  std::set<long long> indexes;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const wxString group = RecordGroup(i);
    const wxString badRecord = wxString::Format(wxString::FromUTF8("niepoprawny rekord %zu."), i);
    long long memIdx = 0, type = 0, encoded = 0, fields = 0;
    if (!ReadNumber(config, group + "MEMIDX", 0, kZelkaLastRecordIndex, &memIdx) ||
        !ReadNumber(config, group + "TYPE", 0, 0xFFFF, &type) ||
        !ReadNumber(config, group + "DATE_ENCODED", 0, 0xFFFFFFFFLL, &encoded) ||
        !ReadNumber(config, group + "FIELDS", 0, 1 << 20, &fields)) {
      return refuseDamaged(badRecord);
    }
    if (!indexes.insert(memIdx).second)
      return refuseDamaged(
          wxString::Format(wxString::FromUTF8("rekord %zu ma ten sam indeks (%lld) co inny."), i, memIdx));
    FMRecord record;
    record.memIdx = static_cast<int>(memIdx);
    record.type = static_cast<int>(type);
    if (!record.date.SetValue(static_cast<uint64_t>(encoded))) return refuseDamaged(badRecord);
    // The date as text, written beside its count, must be the count's.
    wxString dateText;
    if (config.Read(group + "DATE", &dateText) &&
        dateText.Trim(true).Trim(false) != record.date.DateText() + " " + record.date.TimeTextSeconds()) {
      return refuseDamaged(wxString::Format(wxString::FromUTF8("data rekordu %zu (%s) nie zgadza się z jej "
                                                               "zapisem liczbowym (%s %s)."),
                                            i, dateText, record.date.DateText(),
                                            record.date.TimeTextSeconds()));
    }
    for (size_t j = 0; j < static_cast<size_t>(fields); ++j) {
      const wxString fieldGroup = FieldGroup(i, j);
      long long fieldType = 0, ivalue = 0;
      if (!ReadNumber(config, fieldGroup + "TYPE", 0, 0xFF, &fieldType) ||
          !ReadNumber(config, fieldGroup + "IVALUE", INT32_MIN, UINT32_MAX, &ivalue)) {
        return refuseDamaged(badRecord);
      }
      FMField field;
      field.type = static_cast<int>(fieldType);
      field.ivalue = static_cast<int32_t>(static_cast<uint32_t>(ivalue));
      const bool hasText = config.Read(fieldGroup + "SVALUE", &field.svalue);
      // The writer writes every field's text, an empty answer as nothing
      // after "=": a number's digits that are not there (a line made a
      // comment) or that are blanks are lost, not an empty answer.
      const bool blankText = blankEntries.count(wxString::Format("RECORD/%zu/FIELD/%zu/SVALUE", i, j)) != 0;
      if (!IsFieldAsWritten(field) || (field.type == 'N' && (!hasText || blankText)))
        return refuseDamaged(badRecord);
      record.fields.push_back(field);
    }
    loaded.push_back(record);
  }
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const FMRecord& a, const FMRecord& b) { return a.memIdx < b.memIdx; });

  wxFileName headerName(path);
  headerName.SetExt("hdr");
  wxString problem;
  const HeaderFile header = ReadHeaderFile(headerName.GetFullPath(), headerText, problem);
  loadWarning = HeaderFileWarning(headerName.GetFullPath(), header, problem);

  uniqueNumber = unique;
  records.swap(loaded);
  return 0;
}
