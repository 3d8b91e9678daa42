// A deletion killed at any instant: the import driver deletes a volume or a
// whole cash register and kills itself just before each change it makes to
// a database file in turn (every write, truncation and deletion of a
// database, journal or super-journal file, and every file the deletion
// removes itself). The archive it leaves must read as before the deletion
// or as after it, and both must be met. From the archive as the kill left
// it, the same deletion again leaves exactly the archive of a deletion that
// was never interrupted, file for file, from which the deleted media are
// added back; an add of the deleted media straight away meets the archive
// as before or as after and does what it does there.
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using importtest::Archive;
using importtest::CacheFiles;
using importtest::CopyCache;
using importtest::ProgramRun;
using importtest::RunProgram;

namespace {

struct Media : importtest::GeneratedMedia {
  Media() {
    error = mediumtest::GenerateAll(
        {{Path("basic"), "basic.json", {}}, {Path("continuing"), importtest::kContinuing, {}}});
  }
};

const Media& TheMedia() {
  static const Media media;
  return media;
}

const char* const kRegister = "ABC1234567";

std::string Visible(const Archive& archive) { return importtest::Visible(archive, kRegister); }

// What an add leaves: its result, the archive as it reads, and its files.
struct AddEnd {
  int result = -1;
  std::string visible;
  std::string files;
  bool operator==(const AddEnd& other) const {
    return result == other.result && visible == other.visible && files == other.files;
  }
};

std::ostream& operator<<(std::ostream& out, const AddEnd& end) {
  return out << "result " << end.result << "\n" << end.visible << end.files;
}

class InterruptedDeletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheMedia().error, "");
    // What the adds and deletions of this process write, and in which
    // order, stays the same without the syncs; only the disk's wait goes.
    nkefault::SkipSyncs(true);
  }
  void TearDown() override { nkefault::SkipSyncs(false); }
  static std::string Medium(const std::string& name) { return TheMedia().Path(name); }
  static ProgramRun Driver(const Archive& archive, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {MERAK_IMPORT_DRIVER};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(archive.Temp().path());
    argv.push_back(kRegister);
    return RunProgram(argv);
  }
  static AddEnd AddMedium(const Archive& archive, const std::string& medium) {
    AddEnd end;
    end.result = importtest::Add(Medium(medium)).result;
    end.visible = Visible(archive);
    end.files = CacheFiles(archive);
    return end;
  }

  // Adds `media` to a new archive, then kills the driver's deletion
  // (`deletion`: its options) before each change it makes in turn, from the
  // first until one that does not come: the deletion then ran to its end.
  // `again` is the same deletion in this process; `addBack` a medium the
  // deletion took, added back.
  static void KillAtEachChange(const std::vector<std::string>& media,
                               const std::vector<std::string>& deletion, const std::function<int()>& again,
                               const std::string& addBack) {
    Archive archive;
    for (const std::string& medium : media) ASSERT_EQ(importtest::Add(Medium(medium)).result, 0);
    const std::string saved = archive.Temp() / "saved";
    CopyCache(archive.CacheDir(), saved);
    const std::string before = Visible(archive);
    // The medium added back to the archive before the deletion: refused,
    // its volume is loaded.
    const AddEnd addedBefore = AddMedium(archive, addBack);

    // The deletion run to its end, and the medium added back after it.
    CopyCache(saved, archive.CacheDir());
    const ProgramRun whole = Driver(archive, deletion);
    ASSERT_TRUE(whole.exited && whole.status == 0) << whole.out;
    const std::string after = Visible(archive);
    const std::string afterFiles = CacheFiles(archive);
    ASSERT_NE(after, before);
    const AddEnd addedAfter = AddMedium(archive, addBack);
    ASSERT_FALSE(addedAfter == addedBefore) << addedAfter;

    importtest::KillAtEachChange(
        archive, kRegister, saved, before, after,
        [&](const std::vector<std::string>& killing) {
          std::vector<std::string> all = killing;
          all.insert(all.end(), deletion.begin(), deletion.end());
          return Driver(archive, all);
        },
        [&](const ProgramRun& run) {
          // Fewer changes than n: the deletion ran to its end.
          EXPECT_EQ(run.status, 0) << run.out;
          EXPECT_EQ(run.out, whole.out);
          EXPECT_EQ(Visible(archive), after);
          EXPECT_EQ(CacheFiles(archive), afterFiles);
        },
        [&](const std::string& state, const std::string& killed) {
          // The deletion again meets the archive as the kill left it, not
          // read since, and ends as one never interrupted (after the
          // commit, what it deletes may be gone already: it says so).
          CopyCache(killed, archive.CacheDir());
          const int result = again();
          EXPECT_TRUE(result == NKE_OK || (state == after && result == NKE_NOT_IN_ARCHIVE)) << result;
          EXPECT_EQ(Visible(archive), after);
          EXPECT_EQ(CacheFiles(archive), afterFiles);
          // Added straight away, the medium meets the archive as before or
          // as after: the files of a register deleted do not stand in its
          // way.
          CopyCache(killed, archive.CacheDir());
          EXPECT_EQ(AddMedium(archive, addBack), state == before ? addedBefore : addedAfter);
        });
  }
};

}  // namespace

// Volume 2 between volumes 1 and 3 of the register: its documents, sale
// lines and reports go from the three databases, its row from the registry.
TEST_F(InterruptedDeletionTest, VolumeOfARegister) {
  KillAtEachChange(
      {"basic", "continuing"}, {"--delete-volume", "2"}, [] { return NKEStorage::DelVolume(kRegister, 2); },
      "basic");
}

// The register with all its volumes: its registry rows go and its tables
// are emptied in one commit, then its files are removed.
TEST_F(InterruptedDeletionTest, WholeRegister) {
  KillAtEachChange(
      {"basic", "continuing"}, {"--delete-register"}, [] { return NKEStorage::DelCashreg(kRegister); },
      "basic");
}

// The archive as an add or a deletion cut off in its commit left it: a
// program that only reads it (the report tool) cannot play the journals
// back, refuses with 1016 and says why and what finishes it; the
// archiver's start finishes it, and so does the next add, after which the
// tool reads the archive as before or as after.
TEST_F(InterruptedDeletionTest, ReportToolNamesTheInterruptedChangeUntilItIsFinished) {
  const struct {
    const char* name;
    std::vector<std::string> media;   // added first
    std::vector<std::string> change;  // the driver's arguments before INSTALL_DIR
    std::string last;                 // its last argument
  } cases[] = {
      {"an add", {"basic"}, {}, Medium("continuing")},
      {"a volume deletion", {"basic", "continuing"}, {"--delete-volume", "3"}, kRegister},
      {"a register deletion", {"basic", "continuing"}, {"--delete-register"}, kRegister},
  };
  const std::vector<std::string> rows = {"rows", kRegister};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Archive archive;
    for (const std::string& medium : c.media) ASSERT_EQ(importtest::Add(Medium(medium)).result, 0);
    const std::string saved = archive.Temp() / "saved";
    const std::string killed = archive.Temp() / "killed";
    CopyCache(archive.CacheDir(), saved);
    const auto tool = [&](const std::vector<std::string>& command) {
      std::vector<std::string> argv = {MERAK_ARCHIVE_REPORT, "--install", archive.Temp().path()};
      argv.insert(argv.end(), command.begin(), command.end());
      return RunProgram(argv);
    };
    const auto change = [&](const std::vector<std::string>& options) {
      std::vector<std::string> argv = {MERAK_IMPORT_DRIVER};
      argv.insert(argv.end(), options.begin(), options.end());
      argv.insert(argv.end(), c.change.begin(), c.change.end());
      argv.push_back(archive.Temp().path());
      argv.push_back(c.last);
      return RunProgram(argv);
    };
    const ProgramRun before = tool(rows);
    ASSERT_TRUE(before.exited && before.status == 0) << before.out;
    ASSERT_TRUE(change({}).exited);
    const ProgramRun after = tool(rows);

    // A kill that leaves a journal the tool meets: one in the commit, near
    // the end of the change. The number of changes it makes is found first
    // (the first n whose kill does not come), then kills are tried back
    // from it.
    const auto killAt = [&](int n) {
      CopyCache(saved, archive.CacheDir());
      return !change({"--kill-at-file-change", std::to_string(n)}).exited;
    };
    int low = 1, high = 2;
    while (killAt(high)) low = high, high *= 2;
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      (killAt(middle) ? low : high) = middle;
    }
    ProgramRun refused;
    for (int n = low; n > 0 && !(refused.exited && refused.status == 4); --n) {
      ASSERT_TRUE(killAt(n));
      refused = tool(rows);
    }
    EXPECT_EQ(refused.status, 4) << refused.out;
    // What the window says of it: the folder, and who finishes it.
    const std::string cause =
        u8"Dodawanie lub usuwanie nośnika zostało przerwane i nie zostało dokończone w katalogu archiwum „" +
        fs::absolute(archive.CacheDir()).string() +
        u8"”. Dokończy je dopiero uruchomienie programu merak_kolmaris przez użytkownika, który ma prawo "
        u8"zapisu w tym katalogu i jego plikach; do tego czasu archiwum nie może zostać odczytane. (code 1016)";
    EXPECT_NE(refused.out.find(" cannot be read: " + cause + "\n"), std::string::npos) << refused.out;
    CopyCache(archive.CacheDir(), killed);

    // The archiver's start finishes the change.
    ASSERT_EQ(NKEStorage::FinishInterruptedWrites(), NKE_OK);
    const ProgramRun finished = tool(rows);
    EXPECT_TRUE((finished.status == before.status && finished.out == before.out) ||
                (finished.status == after.status && finished.out == after.out))
        << finished.out;

    // So does the next add (whatever it then does).
    CopyCache(killed, archive.CacheDir());
    (void)importtest::Add(Medium("continuing"));
    EXPECT_EQ(tool(rows).status, 0);
  }
}
