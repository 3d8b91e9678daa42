// Shared pieces of the import tests (see import_fixture.h).
#include "import_fixture.h"

#include "nkestorage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace importtest {

Archive::Archive() {
  std::filesystem::create_directory(CacheDir());
  NKEStorage::SetCacheDir(wxString::FromUTF8(CacheDir()));
}

Archive::~Archive() { NKEStorage::SetCacheDir("cache"); }

std::string AddOutcome::AllMessages() const {
  std::string out;
  for (const std::string& m : messages) out += (out.empty() ? "" : "\n") + m;
  return out;
}

AddOutcome Add(const std::string& medium, const std::function<void(int, int)>& hook) {
  NKEStorage storage;
  NKESilentAddMonitor monitor;
  const NKEAddOutcome added = storage.RunAdd(wxString::FromUTF8(medium), monitor, 1, hook);
  AddOutcome outcome;
  outcome.result = added.result;
  for (const wxString& m : added.messages) outcome.messages.push_back(m.utf8_string());
  return outcome;
}

std::string Sql(const std::string& db, const std::string& sql) {
  std::string out;
  const int status =
      testsupport::RunCommand("sqlite3 -batch -separator '|' '" + db + "' '" + sql + "'", &out);
  EXPECT_EQ(status, 0) << sql << "\n" << out;
  return out;
}

std::string Snapshot(const Archive& archive, const std::string& uniqnum) {
  std::string out;
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) {
    const std::string file = archive.File(uniqnum + ext);
    out += std::string(ext) + ":\n";
    if (std::filesystem::exists(file)) out += Sql(file, "SELECT * FROM cache ORDER BY id;");
  }
  out += "volumes:\n";
  if (std::filesystem::exists(archive.File("registry.sq3")))
    out += Sql(archive.File("registry.sq3"), "SELECT * FROM volumes ORDER BY id;");
  return out;
}

std::string ManifestPath(const std::string& medium) { return medium + ".manifest.json"; }

}  // namespace importtest
