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

#include <set>
#include <sstream>

using importtest::Archive;
using importtest::CacheFiles;
using importtest::CopyCache;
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

// The lines of `text`, each once.
std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

std::string Visible(const Archive& archive) { return importtest::Visible(archive, kRegister); }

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
    CopyCache(archive.CacheDir(), saved);
    const std::string before = Visible(archive);

    // The add run to its end, and the add of the medium after it: what adds
    // that are never interrupted leave.
    const std::set<std::string> filesBefore = Lines(CacheFiles(archive));
    const ProgramRun whole = Driver(archive, medium, options);
    ASSERT_TRUE(whole.exited) << whole.out;
    const std::string after = Visible(archive);
    const std::set<std::string> filesAfter = Lines(CacheFiles(archive));
    ASSERT_NE(after, before);
    (void)importtest::Add(Medium(medium));
    const std::string final = Visible(archive);
    const std::string finalFiles = CacheFiles(archive);

    importtest::KillAtEachChange(
        archive, kRegister, saved, before, after,
        [&](const std::vector<std::string>& killing) {
          std::vector<std::string> all = killing;
          all.insert(all.end(), options.begin(), options.end());
          return Driver(archive, medium, all);
        },
        [&](const ProgramRun& run) {
          // Fewer changes than n: the add ran to its end.
          EXPECT_EQ(run.status, whole.status) << run.out;
          EXPECT_EQ(run.out, whole.out);
          EXPECT_EQ(Visible(archive), after);
        },
        [&](const std::string& state, const std::string& killed) {
          // A change of another register meets what the kill left: nothing
          // of the killed add's journals, super-journals or unregistered
          // files stays beside what the archive holds.
          CopyCache(killed, archive.CacheDir());
          EXPECT_EQ(NKEStorage::DelVolume("OTHER00001", 1), NKE_NOT_IN_ARCHIVE);
          EXPECT_EQ(Visible(archive), state);
          for (const std::string& name : Lines(CacheFiles(archive))) {
            EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
            EXPECT_EQ(name.find("-mj"), std::string::npos) << name;
            EXPECT_TRUE(filesBefore.count(name) || filesAfter.count(name) || name == "registry.sq3" ||
                        name == NKEArchiveLock::kFileName)
                << name;
          }
          // The next add meets the archive as the kill left it, not read
          // since.
          CopyCache(killed, archive.CacheDir());
          const importtest::AddOutcome next = importtest::Add(Medium(medium));
          EXPECT_TRUE(next.result == 0 || next.result == NKE_VOLUME_LOADED) << next.AllMessages();
          EXPECT_EQ(Visible(archive), final);
          EXPECT_EQ(CacheFiles(archive), finalFiles);
        });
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
