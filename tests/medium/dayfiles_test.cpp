// The presence check of a volume's daily-report files.
#include "nkestorage.h"
#include "nkestorage_addthread.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(VerifyDayFiles, EveryNumberNeedsItsOwnFile) {
  struct Case {
    const char* story;
    std::vector<std::string> files;  // directories end in '/'
    int first;
    int last;
    int expected;
  };
  const std::vector<Case> cases = {
      {"empty range", {}, 5, 4, NKE_OK},
      {"complete range", {"0001.day", "0002.day", "0003.day"}, 1, 3, NKE_OK},
      {"gap in the range", {"0001.day", "0003.day"}, 1, 3, NKE_MEDIUM_FILE_ERROR},
      {"range beyond the files", {"0001.day"}, 1, 2, NKE_MEDIUM_FILE_ERROR},
      {"upper-case names", {"0001.DAY", "0002.Day"}, 1, 2, NKE_OK},
      {"five-digit number", {"12345.day"}, 12345, 12345, NKE_OK},
      // The name is looked for inside the full path: 10001.day holds 0001.day.
      {"0001.day and 10001.day for number 1", {"0001.day", "10001.day"}, 1, 1, NKE_OK},
      {"10001.day alone for number 1", {"10001.day"}, 1, 1, NKE_OK},
      // One file is not counted for two numbers, even when its path names both.
      {"one path naming two reports", {"0002.day/", "0002.day/0001.day"}, 1, 2, NKE_MEDIUM_FILE_ERROR},
      {"file in a hidden subdirectory", {".kopia/", ".kopia/0007.day"}, 7, 7, NKE_OK},
      {"a directory is not a file", {"0001.day/"}, 1, 1, NKE_MEDIUM_FILE_ERROR},
      {"signature without its file", {"0001.sig"}, 1, 1, NKE_MEDIUM_FILE_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    testsupport::TempDir dir;
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        fs::create_directories(dir / f);
      else
        testsupport::WriteFileBytes(dir / f, {0x44});
    }
    EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(wxString::FromUTF8(dir.path()), c.first, c.last),
              c.expected);
  }
}

// Only the path below the register directory is searched: a directory above
// it whose name looks like a daily-report file does not stand in for one.
TEST(VerifyDayFiles, DirectoriesAboveTheRegisterDoNotCount) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "0001.day/ABC1234567");
  testsupport::WriteFileBytes(dir / "0001.day/ABC1234567/0002.day", {0x44});
  const wxString reg = wxString::FromUTF8(dir / "0001.day/ABC1234567");
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 1, 1), NKE_MEDIUM_FILE_ERROR);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg, 2, 2), NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(reg + "/", 2, 2), NKE_OK);
}

TEST(VerifyDayFiles, MissingDirectoryAndWideRanges) {
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles("/nonexistent/medium/ABC", 1, 1), NKE_MEDIUM_FILE_ERROR);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles("/nonexistent/medium/ABC", 2, 1), NKE_OK);
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "2147483647.day", {0x44});
  // The last possible number ends the walk without overflow; a huge range
  // ends at its first missing number.
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(wxString::FromUTF8(dir.path()), 2147483647, 2147483647),
            NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(wxString::FromUTF8(dir.path()), -2147483647 - 1, 2147483647),
            NKE_MEDIUM_FILE_ERROR);
}

// A symbolic link that loops back up is not followed into a loop.
TEST(VerifyDayFiles, DirectoryLoopsEnd) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "0001.day", {0x44});
  fs::create_directory_symlink(dir.path(), dir / "loop");
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(wxString::FromUTF8(dir.path()), 1, 1), NKE_OK);
  EXPECT_EQ(NKEStorageAddThread::VerifyDayFiles(wxString::FromUTF8(dir.path()), 1, 2), NKE_MEDIUM_FILE_ERROR);
}

}  // namespace
