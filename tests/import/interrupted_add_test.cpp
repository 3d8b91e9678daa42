// An add killed at any instant: the import driver kills itself just before
// each change it makes to a database file in turn (every write, truncation
// and deletion of a database, journal or super-journal file), and the
// archive it leaves must read exactly as before the add or as after it.
// The next add then leaves exactly the archive of an add that was never
// interrupted, file for file.
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;
using importtest::Archive;
using importtest::CacheFiles;
using importtest::ProgramRun;
using importtest::RunProgram;

namespace {

struct Media : importtest::GeneratedMedia {
  Media() {
    error = mediumtest::GenerateAll({{Path("basic"), "basic.json", {}},
                                     {Path("continuing"), importtest::kContinuing, {}},
                                     {Path("bad_signature_42"), "basic.json", {"flip-byte:day:42"}}});
  }
};

const Media& TheMedia() {
  static const Media media;
  return media;
}

const char* const kRegister = "ABC1234567";

// What the archive shows of kRegister: the rows of its three databases and
// its volumes, each sorted, without row numbers and medium paths. A
// database that is missing, empty or without its table shows none. Reading
// a database plays back a journal that a killed writer left in it, as every
// program's first read does.
std::string Visible(const Archive& archive) {
  const struct {
    std::string file;
    const char* table;
    const char* columns;
  } tables[] = {
      {kRegister + std::string(".sq1"), "cache",
       "volumeid,doctype,docnumber,data,filename,offset,length,cancelled"},
      {kRegister + std::string(".sq2"), "cache",
       "volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled"},
      {kRegister + std::string(".sq3"), "cache",
       "volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt"},
      {"registry.sq3", "volumes", "uniqnum,volumeid,numfrom,numto,datefrom,dateto,isclosed,iscached,flags"},
  };
  std::string out;
  for (const auto& t : tables) {
    out += t.file + ":\n";
    const std::string path = archive.File(t.file);
    if (!fs::exists(path) || fs::file_size(path) == 0) continue;
    try {
      wxSQLite3Database db;
      db.Open(wxString::FromUTF8(path), wxString(), WXSQLITE_OPEN_READWRITE);
      if (!db.TableExists(t.table)) continue;
      wxSQLite3ResultSet rs = db.ExecuteQuery(wxString("SELECT ") + t.columns + " FROM " + t.table +
                                              " ORDER BY " + t.columns + ";");
      while (rs.NextRow()) {
        for (int i = 0; i < rs.GetColumnCount(); ++i)
          out += (i > 0 ? "|" : "") + rs.GetAsString(i).utf8_string();
        out += "\n";
      }
    } catch (const wxSQLite3Exception& e) {
      out += "error: " + e.GetMessage().utf8_string() + "\n";
    }
  }
  return out;
}

void CopyCache(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

class InterruptedAddTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheMedia().error, "");
  }
  static std::string Medium(const std::string& name) { return TheMedia().Path(name); }
  static ProgramRun Driver(const Archive& archive, const std::string& medium,
                           const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv = {MERAK_IMPORT_DRIVER};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(archive.Temp().path());
    argv.push_back(Medium(medium));
    return RunProgram(argv);
  }

  // Adds `first` (whole or partial) to a new archive, then kills the add of
  // `medium` (with the driver's `options`) before each change it makes in
  // turn, from the first until one that does not come: the add then ran to
  // its end.
  static void KillAtEachChange(const std::vector<std::string>& first, const std::string& medium,
                               const std::vector<std::string>& options = {}) {
    Archive archive;
    for (const std::string& earlier : first) {
      const ProgramRun run = Driver(archive, earlier);
      ASSERT_TRUE(run.exited && (run.status == 0 || run.status == 3)) << run.out;
    }
    const std::string saved = archive.Temp() / "saved";
    const std::string killed = archive.Temp() / "killed";
    CopyCache(archive.CacheDir(), saved);
    const std::string before = Visible(archive);

    // The add run to its end, and the add of the medium after it: what adds
    // that are never interrupted leave.
    const ProgramRun whole = Driver(archive, medium, options);
    ASSERT_TRUE(whole.exited) << whole.out;
    const std::string after = Visible(archive);
    ASSERT_NE(after, before);
    (void)importtest::Add(Medium(medium));
    const std::string final = Visible(archive);
    const std::string finalFiles = CacheFiles(archive);

    bool sawBefore = false, sawAfter = false;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("killed before change " + std::to_string(n));
      CopyCache(saved, archive.CacheDir());
      std::vector<std::string> killing = {"--kill-at-file-change", std::to_string(n)};
      killing.insert(killing.end(), options.begin(), options.end());
      const ProgramRun run = Driver(archive, medium, killing);
      if (run.exited) {
        // Fewer changes than n: the add ran to its end.
        EXPECT_EQ(run.status, whole.status) << run.out;
        EXPECT_EQ(run.out, whole.out);
        EXPECT_EQ(Visible(archive), after);
        break;
      }
      ASSERT_EQ(run.signal, SIGKILL) << run.out;
      // Read, the archive is as before the add or as after it.
      CopyCache(archive.CacheDir(), killed);
      const std::string state = Visible(archive);
      sawBefore = sawBefore || state == before;
      sawAfter = sawAfter || state == after;
      EXPECT_TRUE(state == before || state == after) << state;

      // The next add meets the archive as the kill left it, not read since.
      CopyCache(killed, archive.CacheDir());
      const importtest::AddOutcome next = importtest::Add(Medium(medium));
      EXPECT_TRUE(next.result == 0 || next.result == NKE_VOLUME_LOADED) << next.AllMessages();
      EXPECT_EQ(Visible(archive), final);
      EXPECT_EQ(CacheFiles(archive), finalFiles);
      ASSERT_LT(n, 2000);
    }
    // The kills fell on both sides of the commit.
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
  }
};

}  // namespace

TEST_F(InterruptedAddTest, FirstMediumOfARegisterInANewInstallation) { KillAtEachChange({}, "basic"); }

TEST_F(InterruptedAddTest, LaterMediumOfTheRegister) { KillAtEachChange({"basic"}, "continuing"); }

TEST_F(InterruptedAddTest, PartialVolumeCompletedFromAWholeCopyOfItsMedium) {
  KillAtEachChange({"bad_signature_42"}, "basic");
}

// A stop commits the registration without the rows.
TEST_F(InterruptedAddTest, AddStoppedBeforeItsSecondFile) {
  KillAtEachChange({}, "basic", {"--stop-at-file", "1"});
}
