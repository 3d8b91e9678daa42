// Rewriting a file through a temporary file and a rename: the permission
// bits of the file in place (a new file: those the umask gives any new
// file; a replaced one: its own), the rename as one step (the old file
// stays whole under its other names, a new file takes its place, no
// temporary file is left) and a failure at each step leaving the old file
// and its mode as they were.
#include "replacefile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/file.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using testsupport::FileMode;
using testsupport::TempDir;
using testsupport::UmaskScope;

namespace {

// The names in `dir`, sorted, joined by blanks.
std::string Listing(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

std::string Read(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct FaultGuard {
  ~FaultGuard() { SetReplaceFileFault(nullptr); }
};

}  // namespace

TEST(ReplaceFile, ModeOfTheFileInPlace) {
  struct Case {
    const char* story;
    int umask;
    int existing;  // -1: no file there before
    int expected;
  } cases[] = {
      {"new file, usual umask: readable by others", 022, -1, 0644},
      {"new file, group-writable umask", 002, -1, 0664},
      {"new file, private umask", 077, -1, 0600},
      {"replaced file keeps its private mode", 022, 0600, 0600},
      {"replaced file keeps its group mode", 022, 0640, 0640},
      {"replaced file keeps a mode wider than the umask gives", 077, 0664, 0664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "raport.txt";
    if (c.existing >= 0) {
      testsupport::WriteFileText(path, "old");
      testsupport::SetFileMode(path, c.existing);
    }
    UmaskScope mask(c.umask);
    ASSERT_EQ(ReplaceFile(wxString::FromUTF8(path), "new"), ReplaceFileStatus::kOk);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(FileMode(path), c.expected);
    EXPECT_EQ(Listing(dir), "raport.txt");
  }
}

// The new content arrives as a new file renamed over the old one: a second
// name of the old file still reads the old content whole, the path now names
// another file, and nothing else is left in the directory.
TEST(ReplaceFile, RenamedOverTheOldFileInOneStep) {
  TempDir dir;
  const std::string path = dir / "raport.txt";
  testsupport::WriteFileText(path, std::string(4096, 'o'));
  ASSERT_EQ(link(path.c_str(), (dir / "old-link").c_str()), 0);
  const ino_t before = Inode(path);

  ASSERT_EQ(ReplaceFile(wxString::FromUTF8(path), "nowy"), ReplaceFileStatus::kOk);
  EXPECT_EQ(Read(path), "nowy");
  EXPECT_NE(Inode(path), before);
  EXPECT_EQ(Read(dir / "old-link"), std::string(4096, 'o'));
  EXPECT_EQ(Listing(dir), "old-link raport.txt");
}

// A failure at any step, injected where the system call would fail, leaves
// the old file and its mode as they were and no temporary file behind (a
// temporary file that could not take the old file's mode is removed
// again).
TEST(ReplaceFile, FailedStepKeepsTheOldFileAndItsMode) {
  FaultGuard guard;
  struct Case {
    const char* story;
    ReplaceFileStep step;
    ReplaceFileStatus status;
  } cases[] = {
      {"no temporary file", ReplaceFileStep::kCreate, ReplaceFileStatus::kCannotCreate},
      {"the temporary file cannot take the old file's mode", ReplaceFileStep::kSetMode,
       ReplaceFileStatus::kCannotCreate},
      {"the write fails", ReplaceFileStep::kWrite, ReplaceFileStatus::kWriteFailed},
      {"the rename fails", ReplaceFileStep::kRename, ReplaceFileStatus::kCannotReplace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "raport.txt";
    testsupport::WriteFileText(path, "old");
    testsupport::SetFileMode(path, 0640);
    std::vector<ReplaceFileStep> asked;
    SetReplaceFileFault([&](ReplaceFileStep step) {
      asked.push_back(step);
      return step == c.step;
    });
    EXPECT_EQ(ReplaceFile(wxString::FromUTF8(path), "new"), c.status);
    SetReplaceFileFault(nullptr);
    // The steps were taken in order, the mode too (the file was there),
    // up to the one that failed.
    std::vector<ReplaceFileStep> taken;
    for (int step = 0; step <= static_cast<int>(c.step); ++step)
      taken.push_back(static_cast<ReplaceFileStep>(step));
    EXPECT_TRUE(asked == taken);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(FileMode(path), 0640);
    EXPECT_EQ(Listing(dir), "raport.txt");
  }
}

// Real failures of the temporary file's creation, no fault injected: a
// target whose name leaves no room for the temporary name's suffix (the
// target itself may exist), and a target below a file that is no directory.
// Nothing is written and nothing is left.
TEST(ReplaceFile, TemporaryFileThatCannotBeCreated) {
  TempDir dir;
  const std::string longName = dir / std::string(250, 'r');
  testsupport::WriteFileText(longName, "old");
  EXPECT_EQ(ReplaceFile(wxString::FromUTF8(longName), "new"), ReplaceFileStatus::kCannotCreate);
  EXPECT_EQ(Read(longName), "old");
  testsupport::WriteFileText(dir / "plik", "");
  EXPECT_EQ(ReplaceFile(wxString::FromUTF8(dir / "plik/raport.txt"), "new"),
            ReplaceFileStatus::kCannotCreate);
  EXPECT_EQ(Listing(dir), "plik " + std::string(250, 'r'));
}

// The temporary file itself: created beside the target under its name and
// a dot, never over a file that is there, and not at all in a directory
// that does not exist.
TEST(ReplaceFile, ReplacementFileBesideTheTarget) {
  TempDir dir;
  const wxString target = wxString::FromUTF8(dir / "dane.fm");
  UmaskScope mask(022);
  wxFile first, second;
  const wxString a = CreateReplacementFile(target, &first);
  const wxString b = CreateReplacementFile(target, &second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.StartsWith(target + "."));
  EXPECT_EQ(a.length(), target.length() + 7);
  EXPECT_TRUE(first.IsOpened());
  EXPECT_EQ(FileMode(a.ToStdString()), 0644);

  wxFile none;
  const wxString missing = wxString::FromUTF8(dir / "no-such-dir/dane.fm");
  EXPECT_TRUE(CreateReplacementFile(missing, &none).empty());
  EXPECT_FALSE(none.IsOpened());
}
