// DevZelka's record file (.fm, wxFileConfig layout in UTF-8) and header file
// (.hdr): writing through a temporary file, and a loader that decodes the
// file once (text that does not decode is refused), checks every line,
// count, index and date of that text against what it really holds, and
// parses the same text.
#include "devzelka.h"

#include "devicefiles.h"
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
#include <memory>
#include <set>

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

// Whether every line of `text` is one the record file may hold: blank, a
// comment (";" or "#"), a group header "[NAME/NAME/...]" of plain names (each
// header once; names compare without regard to case, as in the
// configuration), or an entry "NAME=value" with a plain name. The
// configuration parser asserts (a box in the program) on an entry without a
// name and on a group header met twice; a file with such a line, or any
// other, is no record file.
bool HasOnlyRecordFileLines(const wxString& text) {
  std::set<wxString> groups;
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
      if (!groups.insert(name.Upper()).second) return false;
    } else {
      const int equals = line.Find('=');
      if (equals == wxNOT_FOUND || !IsPlainName(line.Left(static_cast<size_t>(equals)).Trim(true)))
        return false;
    }
  }
  return true;
}

// Why a file that is no record file cannot be loaded, as far as its bytes
// tell: a memory image (of a device of another kind), or no record file.
wxString ForeignFileText(const std::string& bytes) {
  const std::string head = bytes.substr(0, 4096);
  switch (GuessDataFileKind(head, static_cast<int64_t>(bytes.size()))) {
    case DataFileKind::kPlainImage:
      return wxString::FromUTF8(
          u8"Plik zawiera obraz pamięci fiskalnej urządzenia innego rodzaju, a nie rekordy pamięci kasy - "
          u8"wybrano niewłaściwy rodzaj urządzenia.");
    case DataFileKind::kEncryptedImage: {
      const wxString className = EncryptedImageClassName(head);
      return wxString::Format(
          wxString::FromUTF8(
              u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju%s, a nie "
              u8"rekordy pamięci kasy - wybrano niewłaściwy rodzaj urządzenia."),
          className.empty() ? wxString() : " (" + className + ")");
    }
    default:
      return wxString::FromUTF8("Plik nie jest plikiem danych kasy (rekordów pamięci fiskalnej).");
  }
}

// Subgroups directly below `group` (0 when it does not exist).
long long GroupCount(wxFileConfig& config, const wxString& group) {
  if (!config.HasGroup(group)) return 0;
  config.SetPath(group);
  const long long n = static_cast<long long>(config.GetNumberOfGroups(false));
  config.SetPath("/");
  return n;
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
  const wxString damaged = wxString::FromUTF8("Plik danych kasy jest uszkodzony: ");
  SetError(0, wxString());
  wxFile file;
  if (!wxFileExists(path) || !file.Open(path, wxFile::read))
    return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można otworzyć pliku."));
  const wxFileOffset length = file.Length();
  if (length < 0) return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można odczytać pliku."));
  if (length == 0) return refuse(kLoadNotRecordFile, wxString::FromUTF8("Plik jest pusty."));
  if (length > kMaxRecordFileBytes)
    return refuse(kLoadNotRecordFile, wxString::FromUTF8("Plik jest za duży na plik danych kasy."));
  std::string bytes(static_cast<size_t>(length), '\0');
  if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return refuse(kLoadCannotOpen, wxString::FromUTF8("Nie można odczytać pliku."));
  file.Close();

  // The text is decoded once, and the same text is checked and parsed.
  wxString text;
  if (!DecodeFileText(bytes.data(), bytes.size(), text) || !HasOnlyRecordFileLines(text))
    return refuse(kLoadNotRecordFile, ForeignFileText(bytes));
  wxStringInputStream in(text);
  wxFileConfig config(in, wxConvUTF8);
  config.SetExpandEnvVars(false);
  if (!config.HasEntry("/INFO/UNIQ")) return refuse(kLoadNotRecordFile, ForeignFileText(bytes));

  wxString unique;
  config.Read("/INFO/UNIQ", &unique);
  long long count = 0;
  const long long present = std::min<long long>(GroupCount(config, "/RECORD"), kZelkaLastRecordIndex + 1);
  if (!ReadNumber(config, "/INFO/COUNT", 0, present, &count))
    return refuse(kLoadNotRecordFile, damaged + wxString::FromUTF8("niepoprawna liczba rekordów."));

  std::vector<FMRecord> loaded;
  loaded.reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const wxString group = RecordGroup(i);
    const wxString badRecord = damaged + wxString::Format(wxString::FromUTF8("niepoprawny rekord %zu."), i);
    long long memIdx = 0, type = 0, encoded = 0, fields = 0;
    if (!ReadNumber(config, group + "MEMIDX", 0, kZelkaLastRecordIndex, &memIdx) ||
        !ReadNumber(config, group + "TYPE", 0, 0xFFFF, &type) ||
        !ReadNumber(config, group + "DATE_ENCODED", 0, 0xFFFFFFFFLL, &encoded) ||
        !ReadNumber(config, group + "FIELDS", 0, GroupCount(config, group + "FIELD"), &fields)) {
      return refuse(kLoadNotRecordFile, badRecord);
    }
    FMRecord record;
    record.memIdx = static_cast<int>(memIdx);
    record.type = static_cast<int>(type);
    if (!record.date.SetValue(static_cast<uint64_t>(encoded))) return refuse(kLoadNotRecordFile, badRecord);
    for (size_t j = 0; j < static_cast<size_t>(fields); ++j) {
      const wxString fieldGroup = FieldGroup(i, j);
      long long fieldType = 0, ivalue = 0;
      if (!ReadNumber(config, fieldGroup + "TYPE", 0, 0xFF, &fieldType) ||
          !ReadNumber(config, fieldGroup + "IVALUE", INT32_MIN, UINT32_MAX, &ivalue)) {
        return refuse(kLoadNotRecordFile, badRecord);
      }
      FMField field;
      field.type = static_cast<int>(fieldType);
      field.ivalue = static_cast<int32_t>(static_cast<uint32_t>(ivalue));
      config.Read(fieldGroup + "SVALUE", &field.svalue);
      record.fields.push_back(field);
    }
    loaded.push_back(record);
  }
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const FMRecord& a, const FMRecord& b) { return a.memIdx < b.memIdx; });

  wxFileName headerName(path);
  headerName.SetExt("hdr");
  wxString header = headerText;
  wxString problem;
  if (ReadHeaderFile(headerName.GetFullPath(), header, problem) == HeaderFile::kDamaged)
    return refuse(kLoadDamagedHeader, DamagedHeaderText(headerName.GetFullPath(), problem));

  uniqueNumber = unique;
  records.swap(loaded);
  headerText = header;
  return 0;
}
