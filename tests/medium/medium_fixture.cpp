// Test media: the generator run and the summary of the checks.
#include "medium_fixture.h"

#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "test_support.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace mediumtest {

// Writes test media through the medium generator and sums up what the program's own checks say of
// a medium. GenerateAll turns every job into one JSON batch file and runs the generator once over
// it, and Generate is a batch of one. Outcome runs the checks in the order the import applies
// them: identification, end.sig, history.dat, the presence check over current.dat's range, then
// each daily-report file. It stops right after identification when that fails. Key paths and the
// generator command both rest on the build's key directory.
std::string KeyPath(const std::string& name) { return std::string(MERAK_MEDIUM_KEY_DIR) + "/" + name; }

// Puts a backslash before each double quote or backslash so the text can sit inside the batch
// file's JSON; a"b becomes "a\"b".
static std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The interpreter, script and key paths go in single quotes for the shell, while `arguments` go in
// as given. Standard error joins the captured output so that a failure's text reaches the test.
static std::string RunGenerator(const std::string& arguments) {
  const std::string command = std::string("'") + MERAK_PYTHON + "' '" + testsupport::SourceDir() +
                              "/tools/medium_gen/medium_gen.py' --keys '" + MERAK_MEDIUM_KEY_DIR + "' " +
                              arguments;
  std::string output;
  const int status = testsupport::RunCommand(command + " 2>&1", &output);
  if (status != 0) return "generator failed (" + std::to_string(status) + "): " + output;
  return std::string();
}

std::string GenerateAll(const std::vector<Job>& jobs) {
  if (jobs.empty()) return std::string();
  std::string list = "[";
  for (const Job& job : jobs) {
    if (list.size() > 1) list += ",\n";
    list += "{\"out\": " + Quoted(job.out) + ", \"description\": ";
    // A description starting with '{' is inline JSON and is put in verbatim; any other text names
    // a file in the generator's examples directory, such as "basic.json".
    if (!job.description.empty() && job.description[0] == '{')
      list += job.description;
    else
      list += Quoted(testsupport::SourceDir() + "/tools/medium_gen/examples/" + job.description);
    list += ", \"damage\": [";
    for (size_t i = 0; i < job.damages.size(); ++i) list += (i ? ", " : "") + Quoted(job.damages[i]);
    list += "]}";
  }
  list += "]";
  // The batch file lies beside the first job's output (out m0 gives m0.jobs.json), so it stays
  // inside the test's directory.
  const std::string batch = jobs.front().out + ".jobs.json";
  testsupport::WriteFileText(batch, list);
  return RunGenerator("--batch '" + batch + "'");
}

std::string Generate(const std::string& out, const std::string& description,
                     const std::vector<std::string>& damages) {
  return GenerateAll({Job{out, description, damages}});
}

// Little-endian: bytes 01 00 00 00 give 1. The top byte is widened to unsigned before its 24-bit
// shift.
static int32_t Le32At(const std::vector<uint8_t>& bytes, size_t at) {
  if (bytes.size() < at + 4) return -1;
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24);
}

std::string Outcome(const std::string& medium) {
  wxString un;
  int volume = -999;
  int flag = -999;
  int code = -999;
  const int id = NKEStorage::VolumeId(wxString::FromUTF8(medium), un, volume, &flag, &code);
  std::ostringstream s;
  s << "id=" << id << " un=" << un.utf8_string();
  if (id != NKE_OK) return s.str();
  s << " vol=" << volume << " flag=" << flag << " code=" << code;

  const wxString reg = NKEStorage::FindMediumFile(wxString::FromUTF8(medium), un);
  const wxString end = NKEStorage::FindMediumFile(reg, "end.sig");
  s << " end=";
  // '-' marks a medium with no end.sig.
  if (end.empty())
    s << "-";
  else
    s << NKEStorage::CheckFileSignature(end, wxString(), 0);
  const wxString history = NKEStorage::FindMediumFile(reg, "history.dat");
  s << " history=";
  if (history.empty())
    s << "-";
  else
    s << NKEStorage::CheckFileSignature(history, un, volume);
  const std::vector<uint8_t> current =
      testsupport::ReadFileBytes(NKEStorage::FindMediumFile(reg, "current.dat").utf8_string());
  // Offsets 8 and 16 hold numfrom and numto; a current.dat too short to reach one of them gives -1
  // for it.
  s << " days=" << NKEStorageAddThread::VerifyDayFiles(reg, Le32At(current, 8), Le32At(current, 16)) << " |";

  std::vector<std::string> days;
  const std::string regPath = reg.utf8_string();
  for (const auto& entry : fs::recursive_directory_iterator(regPath)) {
    const std::string name = entry.path().filename().string();
    // The walk is recursive, so a copy such as kopia/0041.day counts too. Only the exact endings
    // ".day" and ".DAY" match, and sorting the relative paths keeps the summary stable.
    if (entry.is_regular_file() && name.size() > 4 &&
        (name.substr(name.size() - 4) == ".day" || name.substr(name.size() - 4) == ".DAY"))
      days.push_back(fs::relative(entry.path(), regPath).string());
  }
  std::sort(days.begin(), days.end());
  for (const std::string& day : days)
    s << " " << day << "="
      << NKEStorage::CheckFileSignature(wxString::FromUTF8(regPath + "/" + day), un, volume);
  return s.str();
}

}  // namespace mediumtest
