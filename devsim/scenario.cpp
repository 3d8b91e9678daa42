// Scenario reader. Every member is optional; a member of the wrong JSON kind
// or out of range makes the whole scenario unusable with a message naming
// it, so a mistyped test scenario fails loudly instead of serving defaults.
#include "scenario.h"

#include "text8.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace devsim {
namespace {

// Carries the first problem found; thrown anywhere in the parse and caught only by LoadScenario,
// which turns it into Scenario::error.
struct Failure {
  std::string message;
};

// Only '/' separates: "scen.json" gives ".", "/a/b.json" gives "/a", and "/x.json" gives "", so
// Resolve then turns "m.bin" into "/m.bin".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Absolute names pass unchanged; others are joined to `base` with one '/'.
std::string Resolve(const std::string& base, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return base + "/" + name;
}

// The size is measured by seeking to the end, so a file over `limit` is refused before any byte is
// read; an empty file gives an empty string and true.
bool ReadWholeFile(const std::string& path, std::string* out, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
  in.seekg(0, std::ios::beg);
  out->assign(static_cast<size_t>(size), '\0');
  if (size > 0) in.read(&(*out)[0], size);
  return static_cast<bool>(in);
}

// An integer given as a JSON number or as text ("0x430033", "17").
int64_t Int(const rapidjson::Value& v, const std::string& what) {
  // A number that fits only in uint64 is cast to int64; 18446744073709551615 becomes -1.
  if (v.IsInt64()) return v.GetInt64();
  if (v.IsUint64()) return static_cast<int64_t>(v.GetUint64());
  if (v.IsString()) {
    const char* text = v.GetString();
    char* end = nullptr;
    // Base 0: "0x" means hex, a leading "0" means octal ("010" reads as 8), otherwise decimal; the
    // whole string must be consumed, so "17 " and "" both fail.
    const long long n = std::strtoll(text, &end, 0);
    if (end != text && *end == '\0') return n;
  }
  throw Failure{what + ": not an integer"};
}

std::string Text(const rapidjson::Value& v, const std::string& what) {
  if (!v.IsString()) throw Failure{what + ": not a string"};
  // The length comes from the JSON value, so embedded NUL characters are kept.
  return std::string(v.GetString(), v.GetStringLength());
}

// Null when the member is absent; callers then keep the default.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

// Any letter other than S and N is numeric with the 32-bit limit; negative numbers down to
// -2147483648 pass for every letter and wrap through the cast, so ["B", -1] stores 0xFFFFFFFF,
// while ["B", 300] fails.
Value ParseValue(const rapidjson::Value& v, const std::string& what) {
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsString() || v[0].GetStringLength() != 1) {
    throw Failure{what + ": a value is [\"letter\", value]"};
  }
  Value out;
  out.type = v[0].GetString()[0];
  if (out.type == 'S' || out.type == 'N') {
    out.text = Utf8ToCp1250(Text(v[1], what));
  } else {
    const int64_t n = Int(v[1], what);
    const int64_t limit = out.type == 'B' ? 0xFF : out.type == 'V' ? 0xFFFF : 0xFFFFFFFFLL;
    if (n < -2147483648LL || n > limit) throw Failure{what + ": value out of range"};
    out.number = static_cast<uint32_t>(n);
  }
  return out;
}

Value Number(char type, uint32_t n) {
  Value v;
  v.type = type;
  v.number = n;
  return v;
}

// Two forms: an explicit "values" list, used as-is and taking precedence over type and date, or
// type and date plus optional fields, built into the answer order of request 405.
Record ParseRecord(const rapidjson::Value& r, const std::string& what) {
  if (!r.IsObject()) throw Failure{what + ": not an object"};
  Record record;
  const rapidjson::Value* index = Member(r, "index");
  if (index == nullptr) throw Failure{what + ": no index"};
  // The index is narrowed to int by a cast, without a range check.
  record.index = static_cast<int>(Int(*index, what + ".index"));
  if (const rapidjson::Value* raw = Member(r, "values")) {
    if (!raw->IsArray()) throw Failure{what + ".values: not an array"};
    for (const auto& v : raw->GetArray()) record.values.push_back(ParseValue(v, what + ".values"));
    return record;
  }
  const rapidjson::Value* type = Member(r, "type");
  const rapidjson::Value* date = Member(r, "date");
  if (type == nullptr || date == nullptr) throw Failure{what + ": needs type and date, or values"};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  const std::string dateText = Text(*date, what + ".date");
  // Only widths are checked: year up to 0xFFFF, every other part a byte, so month 13 or day 40
  // pass; text after the minute is ignored by sscanf.
  if (std::sscanf(dateText.c_str(), "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi) != 5 || y < 0 || y > 0xFFFF ||
      mo < 0 || mo > 255 || d < 0 || d > 255 || h < 0 || h > 255 || mi < 0 || mi > 255) {
    throw Failure{what + ".date: YYYY-MM-DD HH:MM"};
  }
  // The type is masked to 16 bits; day is pushed before month, matching the answer order.
  record.values.push_back(Number('V', static_cast<uint32_t>(Int(*type, what + ".type") & 0xFFFF)));
  record.values.push_back(Number('B', static_cast<uint32_t>(d)));
  record.values.push_back(Number('B', static_cast<uint32_t>(mo)));
  record.values.push_back(Number('V', static_cast<uint32_t>(y)));
  record.values.push_back(Number('B', static_cast<uint32_t>(h)));
  record.values.push_back(Number('B', static_cast<uint32_t>(mi)));
  if (const rapidjson::Value* fields = Member(r, "fields")) {
    if (!fields->IsArray()) throw Failure{what + ".fields: not an array"};
    for (const auto& v : fields->GetArray()) record.values.push_back(ParseValue(v, what + ".fields"));
  }
  return record;
}

// A later record with the same index replaces an earlier one; `what` gains the position, as in
// "records[2]".
void ParseRecords(const rapidjson::Value& list, Scenario& s, const std::string& what) {
  if (!list.IsArray()) throw Failure{what + ": not an array"};
  int i = 0;
  for (const auto& r : list.GetArray()) {
    Record record = ParseRecord(r, what + "[" + std::to_string(i++) + "]");
    s.records[record.index] = record;
  }
}

// The error message carries rapidjson's English text and the byte offset where parsing stopped.
void ParseDocument(rapidjson::Document& doc, const std::string& text, const std::string& what) {
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) {
    throw Failure{what + ": " + rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                  std::to_string(doc.GetErrorOffset())};
  }
  if (!doc.IsObject()) throw Failure{what + ": the root is not an object"};
}

// Members are applied in this fixed order whatever their order in the JSON: fill first so size
// pads with it, then the file replaces the image, size truncates or pads it, and patches must lie
// inside the final size. A 4-byte file with size 8 and fill 0 gives the file bytes followed by
// four zeros.
void ParseMemory(const rapidjson::Value& m, const std::string& dir, Scenario& s) {
  if (!m.IsObject()) throw Failure{"memory: not an object"};
  if (const rapidjson::Value* fill = Member(m, "fill")) {
    const int64_t n = Int(*fill, "memory.fill");
    if (n < 0 || n > 255) throw Failure{"memory.fill: out of range"};
    s.memoryFill = static_cast<uint8_t>(n);
  }
  if (const rapidjson::Value* base = Member(m, "base")) {
    const int64_t n = Int(*base, "memory.base");
    if (n < 0 || n > 0x7FFFFFFF) throw Failure{"memory.base: out of range"};
    s.memoryBase = static_cast<uint32_t>(n);
  }
  if (const rapidjson::Value* file = Member(m, "file")) {
    std::string bytes;
    const std::string path = Resolve(dir, Text(*file, "memory.file"));
    if (!ReadWholeFile(path, &bytes, kMaxMemory)) throw Failure{"memory.file: cannot read " + path};
    s.memory.assign(bytes.begin(), bytes.end());
  }
  if (const rapidjson::Value* size = Member(m, "size")) {
    const int64_t n = Int(*size, "memory.size");
    if (n < 0 || static_cast<uint64_t>(n) > kMaxMemory) throw Failure{"memory.size: out of range"};
    s.memory.resize(static_cast<size_t>(n), s.memoryFill);
  }
  if (const rapidjson::Value* patches = Member(m, "patches")) {
    if (!patches->IsArray()) throw Failure{"memory.patches: not an array"};
    for (const auto& p : patches->GetArray()) {
      if (!p.IsObject() || Member(p, "offset") == nullptr || Member(p, "hex") == nullptr) {
        throw Failure{"memory.patches: {offset, hex}"};
      }
      const int64_t offset = Int(*Member(p, "offset"), "memory.patches.offset");
      const std::string hex = Text(*Member(p, "hex"), "memory.patches.hex");
      std::string digits;
      // Spaces are dropped, so "DE AD" writes two bytes; other characters are checked pair by
      // pair.
      for (char c : hex) {
        if (c != ' ') digits += c;
      }
      // Offset 6 with 4 digits writes two bytes and needs an image of at least 8 bytes.
      if (digits.size() % 2 != 0 || offset < 0 ||
          static_cast<uint64_t>(offset) + digits.size() / 2 > s.memory.size()) {
        throw Failure{"memory.patches: outside the memory or odd digits"};
      }
      for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long b = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') throw Failure{"memory.patches.hex: not hexadecimal"};
        s.memory[static_cast<size_t>(offset) + i / 2] = static_cast<uint8_t>(b);
      }
    }
  }
}

Fault ParseFault(const rapidjson::Value& f, const std::string& what) {
  if (!f.IsObject()) throw Failure{what + ": not an object"};
  Fault fault;
  if (const rapidjson::Value* v = Member(f, "function")) fault.function = Text(*v, what + ".function");
  if (const rapidjson::Value* v = Member(f, "command")) {
    // A string command is kept as text; a number becomes decimal text, so 405 becomes "405", the
    // form request commands take.
    fault.command = v->IsString() ? Text(*v, what) : std::to_string(Int(*v, what + ".command"));
  }
  if (fault.function.empty() && fault.command.empty()) throw Failure{what + ": needs function or command"};
  // A fault naming only a command acts on the request itself, when posted.
  if (fault.function.empty()) fault.function = "QEL_PostRequest";
  if (const rapidjson::Value* v = Member(f, "key")) {
    fault.hasKey = true;
    fault.key = Int(*v, what + ".key");
  }
  // Stays -1 (always) unless given; the value is not range-checked.
  if (const rapidjson::Value* v = Member(f, "count"))
    fault.count = static_cast<int>(Int(*v, what + ".count"));
  if (const rapidjson::Value* v = Member(f, "error")) {
    fault.hasError = true;
    fault.error = static_cast<int>(Int(*v, what + ".error"));
  }
  if (const rapidjson::Value* v = Member(f, "status")) {
    fault.hasStatus = true;
    fault.status = static_cast<int>(Int(*v, what + ".status"));
  }
  if (const rapidjson::Value* v = Member(f, "hang")) {
    if (!v->IsBool()) throw Failure{what + ".hang: not a boolean"};
    fault.hang = v->GetBool();
  }
  if (const rapidjson::Value* v = Member(f, "latencyMs")) {
    fault.latencyMs = static_cast<int>(Int(*v, what + ".latencyMs"));
    if (fault.latencyMs < 0) throw Failure{what + ".latencyMs: negative"};
  }
  if (const rapidjson::Value* v = Member(f, "answer")) {
    fault.answer = Text(*v, what + ".answer");
    // Only these six kinds are accepted.
    static const char* const kKinds[] = {"short", "long", "garbled", "spaced", "noText", "empty"};
    bool known = false;
    for (const char* k : kKinds) known = known || fault.answer == k;
    if (!known) throw Failure{what + ".answer: unknown kind " + fault.answer};
  }
  if (const rapidjson::Value* v = Member(f, "pair")) fault.pair = static_cast<int>(Int(*v, what + ".pair"));
  // The real wait is limited to 0 to 10000 ms.
  if (const rapidjson::Value* v = Member(f, "stallMs")) {
    fault.stallMs = static_cast<int>(Int(*v, what + ".stallMs"));
    if (fault.stallMs < 0 || fault.stallMs > 10000) throw Failure{what + ".stallMs: outside 0 to 10000"};
  }
  return fault;
}

// The scenario file may be up to 64 MB and a records file up to 256 MB; on any Failure the partly
// filled `s` is discarded by LoadScenario.
void Parse(const std::string& path, Scenario& s) {
  std::string text;
  if (!ReadWholeFile(path, &text, 64u << 20)) throw Failure{"cannot read " + path};
  rapidjson::Document doc;
  ParseDocument(doc, text, path);
  // Relative names in the scenario resolve against this directory.
  const std::string dir = DirectoryOf(path);

  if (const rapidjson::Value* d = Member(doc, "device")) {
    if (!d->IsObject()) throw Failure{"device: not an object"};
    if (const rapidjson::Value* v = Member(*d, "uniqueNumber"))
      s.uniqueNumber = Text(*v, "device.uniqueNumber");
    if (const rapidjson::Value* v = Member(*d, "model")) s.model = Text(*v, "device.model");
    if (const rapidjson::Value* v = Member(*d, "firmware")) s.firmware = Text(*v, "device.firmware");
    if (const rapidjson::Value* v = Member(*d, "modelCode")) {
      s.modelCode = static_cast<int>(Int(*v, "device.modelCode"));
      // -1 through 255; -1 makes request 501 answer without a value.
      if (s.modelCode < -1 || s.modelCode > 255) throw Failure{"device.modelCode: out of range"};
    }
    if (const rapidjson::Value* v = Member(*d, "header")) {
      if (!v->IsArray()) throw Failure{"device.header: not an array"};
      for (const auto& line : v->GetArray()) {
        HeaderLine h;
        // A header line is either a plain string or an object with text and an optional attribute
        // masked to a byte.
        if (line.IsObject()) {
          const rapidjson::Value* t = Member(line, "text");
          if (t == nullptr) throw Failure{"device.header: a line object needs text"};
          h.text = Text(*t, "device.header.text");
          if (const rapidjson::Value* a = Member(line, "attribute")) {
            h.attribute = static_cast<int>(Int(*a, "device.header.attribute") & 0xFF);
          }
        } else {
          h.text = Text(line, "device.header");
        }
        s.header.push_back(h);
      }
    }
    if (const rapidjson::Value* v = Member(*d, "printerStatus")) {
      s.printerStatus = static_cast<int>(Int(*v, "device.printerStatus"));
    }
    if (const rapidjson::Value* v = Member(*d, "printerStatus2")) {
      s.printerStatus2 = static_cast<int>(Int(*v, "device.printerStatus2"));
    }
    if (const rapidjson::Value* v = Member(*d, "statusWord3")) {
      s.statusWord3 = static_cast<uint32_t>(Int(*v, "device.statusWord3"));
    }
    if (const rapidjson::Value* v = Member(*d, "lbserm"))
      s.lbsermResult = static_cast<int>(Int(*v, "device.lbserm"));
  }
  if (const rapidjson::Value* v = Member(doc, "recordsFile")) {
    const std::string file = Resolve(dir, Text(*v, "recordsFile"));
    std::string recordsText;
    if (!ReadWholeFile(file, &recordsText, 256u << 20)) throw Failure{"recordsFile: cannot read " + file};
    rapidjson::Document records;
    ParseDocument(records, recordsText, file);
    const rapidjson::Value* list = Member(records, "records");
    if (list == nullptr) throw Failure{file + ": no records"};
    ParseRecords(*list, s, file);
  }
  // Inline records are parsed after the records file, so an inline record replaces a file record
  // with the same index.
  if (const rapidjson::Value* v = Member(doc, "records")) ParseRecords(*v, s, "records");
  if (const rapidjson::Value* v = Member(doc, "emptyRecordStatus")) {
    s.emptyRecordStatus = static_cast<int>(Int(*v, "emptyRecordStatus"));
  }
  if (const rapidjson::Value* v = Member(doc, "memory")) ParseMemory(*v, dir, s);
  if (const rapidjson::Value* v = Member(doc, "errors")) {
    if (!v->IsObject()) throw Failure{"errors: not an object"};
    for (const auto& m : v->GetObject()) {
      // JSON keys are strings, so error numbers are given as text ("0x10", "17"); a repeated
      // number keeps the last text.
      const int number = static_cast<int>(Int(m.name, "errors key"));
      s.errors[number] = Text(m.value, "errors value");
    }
  }
  if (const rapidjson::Value* v = Member(doc, "latencyMs")) {
    s.latencyMs = static_cast<int>(Int(*v, "latencyMs"));
    if (s.latencyMs < 0) throw Failure{"latencyMs: negative"};
  }
  if (const rapidjson::Value* v = Member(doc, "idleStepMs")) {
    s.idleStepMs = static_cast<int>(Int(*v, "idleStepMs"));
    // At least 1, so an empty poll always moves the clock.
    if (s.idleStepMs < 1) throw Failure{"idleStepMs: below 1"};
  }
  if (const rapidjson::Value* v = Member(doc, "completionOrder")) {
    const std::string order = Text(*v, "completionOrder");
    if (order != "posted" && order != "reversed") throw Failure{"completionOrder: posted or reversed"};
    // Only these two words are accepted; "reversed" sets reversedCompletion.
    s.reversedCompletion = order == "reversed";
  }
  if (const rapidjson::Value* v = Member(doc, "faults")) {
    if (!v->IsArray()) throw Failure{"faults: not an array"};
    int i = 0;
    for (const auto& f : v->GetArray())
      s.faults.push_back(ParseFault(f, "faults[" + std::to_string(i++) + "]"));
  }
  // Resolved like other file names, against the scenario's directory.
  if (const rapidjson::Value* v = Member(doc, "callLog")) s.callLog = Resolve(dir, Text(*v, "callLog"));
}

}  // namespace

// On a Failure the partly filled scenario is replaced by a fresh one holding only the path and the
// message, so nothing read before the failure survives.
Scenario LoadScenario(const std::string& path) {
  Scenario s;
  s.path = path;
  try {
    Parse(path, s);
  } catch (const Failure& f) {
    Scenario failed;
    failed.path = path;
    failed.error = f.message;
    return failed;
  }
  return s;
}

}  // namespace devsim
