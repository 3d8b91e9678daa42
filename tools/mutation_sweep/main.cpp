// merak_mutation_sweep: how many single-byte changes of a saved data file
// give a changed periodic report without a word. A development tool: it
// prints counts for a developer to compare before and after a change of the
// loading or damage checks, and each change that went without a word with
// what it changed, for a judgement of whether any check could see it.
//
//   merak_mutation_sweep --data FILE (--class NAME [--flags FLAGS] |
//       --catalog FILE --device NAME [--connection C])
//       (--numbers FROM TO | --dates FROM TO) [--detailed]
//       [--now "YYYY-MM-DD HH:MM:SS"] [--mutations N] [--seed S] [--list]
//       [--as-dump]
//
// The data file is a saved dump (.fm), a record file (.fm) or a plain memory
// image, swept as it is: the program loads plain images too. With
// --as-dump a plain image is first loaded by its device, which saves the
// encrypted dump the program would have saved, and that dump is swept. The
// report options are those of merak_report_runner. Mutation k XORs one byte
// at a pseudo-random offset of the file with a pseudo-random value 1..255
// (the same for the same seed); the header file beside it is kept. In an
// image the offsets are those of the 16-byte blocks that hold data or follow
// a block that does (in a dump: its header and the cipher blocks whose plain
// memory does so): most of a memory is erased, and noise there is read by
// nothing.
//
// Each mutated file is loaded through the program's own "load from file"
// (LoadSavedData, as merak_report_runner loads) and reported as the runner
// reports, and counted under the first outcome that applies:
//   refused on loading     the program refuses the file (its message)
//   named on loading       loaded with a warning
//   report refused         the report operation refused (result -9)
//   named in the report    built, with a notice of damage
//   report unchanged       the lines and title equal the unchanged file's
//   changed without a word built, no word, and the lines differ
// The last are what the checks let through; --list prints each of them with
// the changed byte (its offset, old and new value), the place it lies in
// and the first line that differs. A summary by place follows: for an image
// the field of the memory's layout that holds the byte (a field of a daily
// report's payload, of an index entry, ...), for a dump that of the 16-byte
// cipher block the change garbles, for a record file the key of the line.
//
// Exit status 0 after a sweep, 2 for a wrong command line or a data file
// whose unchanged form does not report.
#include "datafile.h"
#include "devicecatalog.h"
#include "devicedesc.h"
#include "devicefactory.h"
#include "dumpfile.h"
#include "imagedevice.h"
#include "reportrunner.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

int Usage(const std::string& message) {
  std::cerr
      << "merak_mutation_sweep: " << message << "\n"
      << "usage: merak_mutation_sweep --data FILE (--class NAME [--flags FLAGS] | --catalog FILE --device "
         "NAME [--connection C]) (--numbers FROM TO | --dates FROM TO) [--detailed] [--now \"YYYY-MM-DD "
         "HH:MM:SS\"] [--mutations N] [--seed S] [--list] [--as-dump]\n";
  return 2;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

bool ReadBytes(const wxString& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path.fn_str(), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteBytes(const wxString& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A directory of its own under the temporary directory, removed at the end.
class WorkDir {
 public:
  WorkDir() {
    const std::string pattern(Utf8(wxFileName::GetTempDir() + "/merak_mutation_sweep.XXXXXX"));
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = wxString::FromUTF8(name.data());
  }
  ~WorkDir() {
    if (!path_.empty()) (void)wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
  }
  const wxString& path() const { return path_; }
  wxString operator/(const wxString& name) const { return wxFileName(path_, name).GetFullPath(); }

 private:
  wxString path_;
};

// One load and report of a data file, as the program and the runner do it.
struct Outcome {
  enum Kind { kLoadRefused, kLoadNamed, kReportRefused, kReportNamed, kUnchanged, kSilent };
  Kind kind = kSilent;
  wxString text;  // the word said, or the first differing line
  RunResult result;
};

const char* const kKindNames[] = {"refused on loading",  "named on loading", "report refused",
                                  "named in the report", "report unchanged", "changed without a word"};

Outcome LoadAndReport(const RunOptions& options, const wxString& path) {
  Outcome outcome;
  RunOptions run = options;
  run.dataPath = path;
  wxString error;
  if (!RunReport(run, outcome.result, error)) {
    outcome.kind = Outcome::kLoadRefused;
    outcome.text = error;
    return outcome;
  }
  if (!outcome.result.loadWarning.empty()) {
    outcome.kind = Outcome::kLoadNamed;
    outcome.text = outcome.result.loadWarning;
    return outcome;
  }
  if (outcome.result.code != 0) {
    outcome.kind = Outcome::kReportRefused;
    outcome.text = outcome.result.errorText;
    return outcome;
  }
  if (!outcome.result.notice.empty()) {
    outcome.kind = Outcome::kReportNamed;
    outcome.text = outcome.result.notice;
    return outcome;
  }
  outcome.kind = Outcome::kSilent;
  return outcome;
}

// The first line where `got` differs from `base`, or empty when they are
// equal (the title included).
wxString FirstDifference(const RunResult& base, const RunResult& got) {
  if (base.title != got.title) return "title: " + got.title;
  const size_t n = std::min(base.lines.GetCount(), got.lines.GetCount());
  for (size_t i = 0; i < n; ++i)
    if (base.lines[i] != got.lines[i])
      return wxString::Format("line %zu: \"%s\" instead of \"%s\"", i + 1, got.lines[i], base.lines[i]);
  if (base.lines.GetCount() != got.lines.GetCount())
    return wxString::Format("%zu lines instead of %zu", got.lines.GetCount(), base.lines.GetCount());
  return wxString();
}

// ---- Places ---------------------------------------------------------------

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v = v << 8 | (at + k < bytes.size() ? bytes[at + k] : 0);
  return v;
}

// One field of a payload: its name and length in bytes.
struct Field {
  std::string name;
  int length;
};

// The fields of a daily-report payload in the layout the flags choose, in
// their order, as the image model reads them (fmquorinqt.h): the common
// start, then the multimode, ticket, pharmacy, parking or standard
// continuation, then the link index.
std::vector<Field> DailyFields(uint32_t f) {
  std::vector<Field> fields{{"receipts", 2}, {"cancelled receipts", 2}};
  const auto letters = [&fields](const std::string& name, int width) {
    for (char letter = 'A'; letter <= 'G'; ++letter) fields.push_back({name + " " + letter, width});
  };
  letters("gross", 8);
  fields.push_back({"cancelled amount", 6});
  fields.push_back({"goods changes", 4});
  const bool noFv = (f & FLAG_NO_FV_MF) != 0;
  if ((f & FLAG_MULTIMODE) && !(f & FLAG_BILET_2015)) {
    if (!noFv) letters("invoice gross", 8);
    fields.insert(fields.end(), {{"invoices", 2}, {"valuations", 2}});
    letters("fee", 6);
    fields.insert(fields.end(),
                  {{"gross counter", 8}, {"spare word", 4}, {"sale start", 4}, {"sale end", 4}});
  } else if (f & FLAG_MULTIMODE) {
    if (!noFv) letters("invoice gross", 8);
    fields.insert(fields.end(), {{"invoices", 2},
                                 {"gross counter", 8},
                                 {"spare word", 4},
                                 {"sale start", 4},
                                 {"sale end", 4},
                                 {"foreign tickets", 2},
                                 {"tickets", 2}});
  } else if (f & FLAG_APTEKA) {
    fields.push_back({"valuations", 2});
    if (f & FLAG_APTEKA_EXT)
      letters("fee", 6);
    else
      fields.push_back({"fee amount", 6});
    fields.push_back({"gross counter", 8});
  } else if (f & FLAG_KWITY_PARKING) {
    fields.push_back({"gross counter", 8});
    if (f & FLAG_HOMOL_2015)
      fields.insert(fields.end(), {{"spare word", 4}, {"sale start", 4}, {"sale end", 4}});
    fields.push_back({"cancelled parking tickets", 2});
  } else {
    if (!noFv) {
      letters("invoice gross", 8);
      fields.push_back({"invoices", 2});
    }
    if (!(f & FLAG_FM_512K_2015)) fields.push_back({"gross counter", 8});
    if (f & FLAG_DATA_STARTSTOP)
      fields.insert(fields.end(), {{"spare word", 4}, {"sale start", 4}, {"sale end", 4}});
    if (f & FLAG_FM_512K_2015) fields.push_back({"gross counter", 8});
  }
  fields.push_back({"link index", 2});
  return fields;
}

// The name of the field that holds byte `at` of a payload of `fields`;
// empty past the last.
std::string FieldAt(const std::vector<Field>& fields, int at) {
  for (const Field& field : fields) {
    if (at < field.length) return field.name;
    at -= field.length;
  }
  return std::string();
}

// The place in a memory image of a byte at an image offset (the fixed
// layout of the image model: signature, unique-number slots, record base,
// work modes, record index, payloads, SHA-1 area, daily-report bytes,
// medium records, marker tables, end signature), down to the field of a
// payload or an index entry.
class ImagePlaces {
 public:
  ImagePlaces(const std::vector<uint8_t>& image, uint32_t flags)
      : image_(image), flags_(flags), dailyFields_(DailyFields(flags)) {
    size_ = static_cast<int>(image.size());
    const bool oneMeg = (flags & FLAG_FM_1MEG) != 0;
    sha1_ = oneMeg ? 0xE0000 : 0x60000;
    bytes_ = oneMeg ? 0xEC000 : 0x6C000;
    media_ = oneMeg ? 0xED000 : 0x6D000;
    markers_ = oneMeg                             ? 0xFC000
               : (flags & FLAG_FM_512K_2015) != 0 ? 0x7C000
               : (flags & FLAG_FM_256K) != 0      ? 0x3C001
                                                  : 0x5F000;
    unit_ = (oneMeg || (flags & FLAG_FM_512K_2015) != 0) ? 8 : 4;
    if (image.size() < 43519) return;
    base_ = BigEndian(image, 512, 4) - ((flags & FLAG_FM_START_1MEG) ? 0x100000 : 0);
    for (int i = 0; 768 + 10 * i + 10 <= 43519; ++i) {
      const size_t at = 768 + 10 * static_cast<size_t>(i);
      if (BigEndian(image, at, 4) == 0xFFFFFFFFu) break;
      const uint32_t pointer = BigEndian(image, at + 6, 2);
      if (pointer != 0xFFFF) payloads_[static_cast<int>(base_ + pointer * unit_)] = i;
    }
  }

  std::string Place(int offset) const {
    if (offset < 256) return "start signature";
    if (offset < 416) return "unique-number slots";
    if (offset >= 512 && offset < 516) return "record base";
    if (offset >= 758 && offset < 768) return "work modes";
    if (offset >= 768 && offset < 43519) {
      const int field = (offset - 768) % 10;
      static const char* const kFields[] = {"date",   "date",    "date",    "date", "number",
                                            "number", "pointer", "pointer", "type", "spare"};
      const int entry = (offset - 768) / 10;
      if (BigEndian(image_, 768 + static_cast<size_t>(entry) * 10, 4) == 0xFFFFFFFFu)
        return std::string("index entry (unwritten) ") + kFields[field];
      return "index entry of " + Record(entry) + ": " + kFields[field];
    }
    if (offset >= size_ - 256) return "end signature";
    if (offset >= sha1_ && offset < sha1_ + 1831 * 26) return "SHA-1 area";
    if (offset >= bytes_ && offset < bytes_ + 1831) return "daily-report bytes";
    if (offset >= media_ && offset < media_ + 1831 * 30) return "medium records";
    if (offset >= markers_ && offset < markers_ + 2030) return "marker tables";
    if (offset >= static_cast<int>(base_)) {
      auto next = payloads_.upper_bound(offset);
      if (next != payloads_.begin()) {
        --next;
        const std::string field = PayloadField(next->second, offset - next->first);
        if (!field.empty()) return "payload of " + Record(next->second) + ": " + field;
      }
    }
    return "unused";
  }

 private:
  // The logical record type of a stored type byte (FLAG_ID_SET2 stores
  // VAT rates as 4, the read-only state as 5 and currency as 7).
  int Logical(int stored) const {
    if (!(flags_ & FLAG_ID_SET2)) return stored;
    switch (stored) {
      case 4:
        return 5;
      case 5:
        return 6;
      case 7:
        return 8;
      default:
        return stored;
    }
  }

  int TypeOf(int entry) const { return Logical(image_[768 + 10 * static_cast<size_t>(entry) + 8]); }

  // "daily report 12", "a RAM reset", ... of index entry `entry`.
  std::string Record(int entry) const {
    static const char* const kTypes[] = {"a record of type 0",  "daily report",       "the fiscalisation",
                                         "a RAM reset",         "a type-4 record",    "a VAT-rate record",
                                         "the read-only state", "a record of type 7", "a currency record"};
    const int type = TypeOf(entry);
    if (type == 1)
      return "daily report " +
             std::to_string(BigEndian(image_, 768 + 10 * static_cast<size_t>(entry) + 4, 2));
    return type < 9 ? kTypes[type] : "a record of type " + std::to_string(type);
  }

  // The field at byte `at` of the payload of entry `entry`; empty past it.
  std::string PayloadField(int entry, int at) const {
    switch (TypeOf(entry)) {
      case 1:
        return FieldAt(dailyFields_, at);
      case 2:
        return at < 32 ? "text" : "";
      case 3:
        return at < 6 ? std::vector<std::string>{"code", "code", "second", "second", "check", "check"}[at]
                      : "";
      case 5:
        return at < 14 ? std::string("rate ") + static_cast<char>('A' + at / 2) : "";
      case 8:
        return at < 3 ? "code" : "";
      default:
        return "";
    }
  }

  const std::vector<uint8_t>& image_;
  uint32_t flags_;
  std::vector<Field> dailyFields_;
  int size_ = 0;
  int sha1_ = 0, bytes_ = 0, media_ = 0, markers_ = 0, unit_ = 4;
  uint32_t base_ = 0;
  std::map<int, int> payloads_;  // payload offset -> index entry
};

// The key (or "[group header]", "comment or blank") of the record-file line
// that holds byte `offset`.
std::string RecordFilePlace(const std::vector<uint8_t>& text, size_t offset) {
  size_t start = offset;
  while (start > 0 && text[start - 1] != '\n') --start;
  size_t end = offset;
  while (end < text.size() && text[end] != '\n') ++end;
  const std::string line(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
  if (line.empty() || line == "\r") return "line end";
  if (line[0] == '[') return "[group header]";
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return "line without '='";
  const std::string key = line.substr(0, equals);
  return (offset - start <= equals ? "name of " : "value of ") + key;
}

// A place with the numbers of its daily report left out ("payload of daily
// report 12: receipts" -> "payload of daily report: receipts"), for the
// summary by kind of place.
std::string WithoutNumbers(std::string place) {
  const std::string daily = "daily report ";
  const size_t at = place.find(daily);
  if (at == std::string::npos) return place;
  size_t end = at + daily.size();
  while (end < place.size() && place[end] >= '0' && place[end] <= '9') ++end;
  place.erase(at + daily.size() - 1, end - (at + daily.size() - 1));
  return place;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  wxLog::EnableLogging(false);

  RunArguments arguments;
  bool list = false, asDump = false;
  long mutations = 2000, seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    switch (arguments.TakeArgument(argc, argv, i)) {
      case RunArguments::Take::kTaken:
        continue;
      case RunArguments::Take::kMissingValue:
        return Usage("missing value after " + arg);
      case RunArguments::Take::kNotMine:
        break;
    }
    bool ok = true;
    if (arg == "--list") {
      list = true;
    } else if (arg == "--as-dump") {
      asDump = true;
    } else if (arg == "--mutations") {
      ok = i + 1 < argc && wxString::FromUTF8(argv[++i]).ToLong(&mutations) && mutations >= 0;
    } else if (arg == "--seed") {
      ok = i + 1 < argc && wxString::FromUTF8(argv[++i]).ToLong(&seed);
    } else {
      return Usage("unknown argument " + arg);
    }
    if (!ok) return Usage("missing or wrong value after " + arg);
  }
  RunOptions options;
  std::string usage;
  if (!arguments.Complete(options, usage)) return Usage(usage);
  wxString error;

  // The unchanged file and its header in a directory of their own.
  WorkDir work;
  if (work.path().empty()) return Usage("cannot make a temporary directory");
  const wxFileName given(options.dataPath);
  wxFileName header(given);
  header.SetExt("hdr");
  std::vector<uint8_t> base, headerBytes;
  if (!ReadBytes(given.GetFullPath(), base)) return Usage("cannot read " + Utf8(given.GetFullPath()));
  const bool hasHeader = header.FileExists() && ReadBytes(header.GetFullPath(), headerBytes);

  // What the file is: a record file, a dump or a plain image; with
  // --as-dump a plain image becomes the dump its device saves.
  wxString deviceClass;
  if (!ResolveDeviceClass(options.device.className, options.catalogPath, deviceClass, error))
    return Usage(Utf8(error));
  enum class Kind { kRecordFile, kDump, kPlainImage };
  Kind kind = Kind::kRecordFile;
  if (deviceClass != "DevZelka") {
    kind = HasDumpLength(static_cast<int64_t>(base.size())) ? Kind::kDump : Kind::kPlainImage;
    if (kind == Kind::kPlainImage && asDump) {
      kind = Kind::kDump;
      const wxString plain = work / "plain.fm";
      if (!WriteBytes(plain, base) || (hasHeader && !WriteBytes(work / "plain.hdr", headerBytes)))
        return Usage("cannot write into " + Utf8(work.path()));
      std::unique_ptr<BaseDevice> device =
          CreateDevice(deviceClass, options.device, DeviceMode::kFile, error);
      if (!device || device->Load(plain) != 0) return Usage("the plain image does not load");
      const wxString dump = work / (device->GetUniqueNumber() + ".fm");
      if (!ReadBytes(dump, base) || !HasDumpLength(static_cast<int64_t>(base.size())))
        return Usage("the device saved no dump of the plain image");
      std::cout << "sweeping the dump the device saved of " << Utf8(given.GetFullPath()) << "\n";
    }
  }
  const wxString target = work / "sweep.fm";
  if (!WriteBytes(target, base) || (hasHeader && !WriteBytes(work / "sweep.hdr", headerBytes)))
    return Usage("cannot write into " + Utf8(work.path()));
  const Outcome reference = LoadAndReport(options, target);
  if (reference.kind != Outcome::kSilent)
    return Usage("the unchanged file does not give a report without a word: " + Utf8(reference.text));

  // The memory image, for the places of an image's bytes: a plain image as
  // it is, a dump decrypted.
  std::vector<uint8_t> image;
  if (kind == Kind::kPlainImage) image = base;
  if (kind == Kind::kDump) {
    FMBlob blob;
    wxString headerText;
    bool plain = false;
    if (LoadImageFile(target, headerText, blob, plain, DumpKey()) == kImageLoadOk && blob.data != nullptr)
      image.assign(blob.data, blob.data + blob.size);
  }
  // The first image byte of a file offset; -1 for a dump's header.
  const size_t imageStart = kind == Kind::kDump ? kDumpHeaderLength : 0;
  const auto imageOffset = [&](size_t offset) -> int64_t {
    return offset < imageStart ? -1 : static_cast<int64_t>(offset - imageStart);
  };
  const ImagePlaces places(image, options.device.flags);
  const auto placeOf = [&](size_t offset) -> std::string {
    if (kind == Kind::kRecordFile) return RecordFilePlace(base, offset);
    if (kind == Kind::kPlainImage) return places.Place(static_cast<int>(offset));
    if (offset < 16) return "dump header: vector";
    if (offset < static_cast<size_t>(kDumpHeaderLength)) return "dump header: class name and filler";
    return "cipher block of " + places.Place(static_cast<int>(imageOffset(offset) / 16 * 16));
  };

  // The bytes a mutation may change: every byte of a record file; of an
  // image, the 16-byte blocks (in a dump: the header, and the cipher blocks)
  // whose plain block holds data or follows one that does (a change
  // anywhere else of erased memory turns 0xFF into noise that no record
  // points to, and is left out so that the sweep looks at the memory's
  // records).
  std::vector<size_t> candidates;
  for (size_t i = 0; i < base.size(); ++i) {
    const int64_t at = imageOffset(i);
    if (kind == Kind::kRecordFile || at < 0 || image.empty()) {
      candidates.push_back(i);
      continue;
    }
    const size_t block = static_cast<size_t>(at) / 16 * 16;
    bool data = false;
    for (size_t b = block >= 16 ? block - 16 : block; b < block + 16 && b < image.size(); ++b)
      data = data || image[b] != 0xFF;
    if (data) candidates.push_back(i);
  }
  if (kind != Kind::kRecordFile)
    std::cout << candidates.size() << " of the file's " << base.size()
              << " bytes hold data or follow a block that does\n";

  std::mt19937 random(static_cast<uint32_t>(seed));
  long counts[6] = {0, 0, 0, 0, 0, 0};
  std::map<std::string, long> silentPlaces;
  for (long k = 1; k <= mutations; ++k) {
    std::vector<uint8_t> bytes = base;
    const size_t offset = candidates[random() % candidates.size()];
    const uint8_t mask = static_cast<uint8_t>(1 + random() % 255);
    bytes[offset] ^= mask;
    if (!WriteBytes(target, bytes)) return Usage("cannot write into " + Utf8(work.path()));
    Outcome outcome = LoadAndReport(options, target);
    if (outcome.kind == Outcome::kSilent) {
      outcome.text = FirstDifference(reference.result, outcome.result);
      if (outcome.text.empty()) outcome.kind = Outcome::kUnchanged;
    }
    ++counts[outcome.kind];
    if (outcome.kind != Outcome::kSilent) continue;
    const std::string place = placeOf(offset);
    ++silentPlaces[WithoutNumbers(place)];
    if (list) {
      char change[32];
      std::snprintf(change, sizeof change, "0x%02X -> 0x%02X", base[offset], bytes[offset]);
      std::cout << "mutation " << k << ": byte " << offset << " " << change << " (" << place
                << "): " << Utf8(outcome.text) << "\n";
    }
  }

  static const char* const kFileKinds[] = {"record file", "dump", "plain image"};
  std::cout << kFileKinds[static_cast<int>(kind)] << " of " << base.size() << " bytes, " << mutations
            << " mutations (seed " << seed << "):\n";
  for (int kind = 0; kind < 6; ++kind) std::cout << "  " << kKindNames[kind] << ": " << counts[kind] << "\n";
  if (!silentPlaces.empty()) {
    std::cout << "changed without a word, by kind of place of the changed byte:\n";
    for (const auto& place : silentPlaces) std::cout << "  " << place.first << ": " << place.second << "\n";
  }
  return 0;
}
