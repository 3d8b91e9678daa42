// Hostile media: what a medium can put in the place of its files, and names
// it can give them. Each add is refused with its clean code and message,
// without blocking and without reading more than the files hold, and the
// archive is byte for byte as it was; an add that goes on past a hostile
// file imports exactly what a clean add of the medium imports.
#include "import_fixture.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_mediumfiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using importtest::Add;
using importtest::AddOutcome;
using importtest::Archive;
using importtest::Sql;

namespace {

// Every medium of the tests, written in one generator run.
struct Media : importtest::GeneratedMedia {
  Media() {
    const auto named = [](const std::string& uniqnum) {
      return R"({"unique_number": ")" + uniqnum + R"(", "history_file": false,
 "days": [{"number": 1, "documents": [{"kind": "daily_report"}]}]})";
    };
    error = mediumtest::GenerateAll({
        {Path("basic"), "basic.json", {}},
        {Path("closed"), "closed.json", {}},
        {Path("other"), named("OTH0000001"), {}},
        {Path("registry"), named("registry"), {}},
        {Path("REGISTRY"), named("REGISTRY"), {}},
    });
  }
};

const Media& TheMedia() {
  static const Media media;
  return media;
}

// Every file below `dir` with its bytes.
std::map<std::string, std::vector<uint8_t>> Bytes(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) out[entry.path().string()] = testsupport::ReadFileBytes(entry.path());
  return out;
}

// The peak resident size of this process so far, in KiB.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

using Mutation = std::function<void(const std::string& file)>;

// What can stand in a medium file's place.
const std::vector<std::pair<std::string, Mutation>>& SpecialFiles() {
  static const std::vector<std::pair<std::string, Mutation>> kinds = {
      {"FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"link to a device", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
      {"directory", [](const std::string& f) { fs::create_directory(f); }},
      {"link loop", [](const std::string& f) { fs::create_symlink(fs::path(f).filename(), f); }},
  };
  return kinds;
}

// The cache directory of an archive that holds another register.
const std::string& OtherRegistersArchive() {
  static testsupport::TempDir dir;
  static const std::string cache = [] {
    const std::string saved = dir / "cache";
    Archive archive;
    EXPECT_EQ(Add(TheMedia().Path("other")).result, 0);
    fs::copy(archive.CacheDir(), saved, fs::copy_options::recursive);
    return saved;
  }();
  return cache;
}

class HostileMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheMedia().error, "");
  }

  // A copy of the generated medium `name`, to be damaged.
  std::string Copy(const std::string& name) {
    const std::string copy = work_ / ("m" + std::to_string(++copies_));
    fs::copy(TheMedia().Path(name), copy, fs::copy_options::recursive);
    return copy;
  }

  // Adds `medium` to an archive that holds another register, and expects
  // the add to end with `result` and `message` and, unless `imports` (an
  // add that goes on past a refused day file), to leave every byte of the
  // archive as it was.
  void ExpectRefused(const std::string& medium, int result, const std::string& message,
                     bool imports = false) {
    Archive archive;
    fs::copy(OtherRegistersArchive(), archive.CacheDir(), fs::copy_options::recursive);
    const auto before = Bytes(archive.CacheDir());
    const AddOutcome add = Add(medium);
    EXPECT_EQ(add.result, result);
    EXPECT_EQ(add.AllMessages(), message);
    if (!imports) {
      EXPECT_TRUE(Bytes(archive.CacheDir()) == before) << "the archive changed";
    }
  }

  testsupport::TempDir work_;
  int copies_ = 0;
};

// A FIFO, a link to a device, a directory or a link loop in the place of
// each medium file: the file cannot be opened, with that file's code.
TEST_F(HostileMedia, SpecialFileInAMediumFilesPlace) {
  const struct {
    const char* medium;
    const char* file;
    int result;
    std::string message;  // "<dir>" stands for the medium directory
  } places[] = {
      {"basic", "dunmar.dat", 1001, u8"Nieprawidłowy nośnik, kod 1001, ścieżka: <dir>"},
      {"basic", "dunmar.sig", 1005, u8"Nieprawidłowy nośnik, kod 1005, ścieżka: <dir>"},
      {"basic", "ABC1234567/current.dat", 1001, u8"Nieprawidłowy nośnik, kod 1001, ścieżka: <dir>"},
      {"basic", "ABC1234567/current.sig", 1005, u8"Nieprawidłowy nośnik, kod 1005, ścieżka: <dir>"},
      {"basic", "ABC1234567/history.dat", 1001, u8"Nie mozna otworzyć pliku history.dat (1)  "},
      {"basic", "ABC1234567/history.sig", 1005, u8"Błąd podpisu history.dat. Kod: 1005 "},
      // A day file that is not a regular file is missing.
      {"basic", "ABC1234567/0042.day", 1005, u8"Błąd ilości plików raportów dobowych. Kod: 1005 "},
      {"closed", "XYZ0000042/end.sig", 1005, u8"Błąd podpisu zakonczonego nosnika. Kod: 1005 "},
      // end.sig covers the signatures of the day files.
      {"closed", "XYZ0000042/0421.sig", 1005, u8"Błąd podpisu zakonczonego nosnika. Kod: 1005 "},
  };
  for (const auto& place : places) {
    for (const auto& kind : SpecialFiles()) {
      SCOPED_TRACE(std::string(place.file) + " as a " + kind.first);
      const std::string medium = Copy(place.medium);
      fs::remove(medium + "/" + place.file);
      kind.second(medium + "/" + place.file);
      std::string message = place.message;
      if (message.find("<dir>") != std::string::npos) message.replace(message.find("<dir>"), 5, medium);
      ExpectRefused(medium, place.result, message);
    }
  }
}

// The rows of the register's three cache databases whose file is not
// `file` (every column but the row number), and how many are of `file`.
struct RowsBesides {
  std::string rows;
  int ofFile = 0;
};
RowsBesides RowsBesidesFile(const Archive& archive, const std::string& file) {
  RowsBesides out;
  const char* const tables[][2] = {
      {"ABC1234567.sq1", "volumeid,doctype,docnumber,data,filename,offset,length,cancelled"},
      {"ABC1234567.sq2", "volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled"},
      {"ABC1234567.sq3", "volumeid,doctype,subdoctype,docnumber,data,filename,offset,length,recdata,rectxt"},
  };
  const std::string stored = "filename = 'ABC1234567\\" + file + "'";
  for (const auto& t : tables) {
    out.rows +=
        std::string(t[0]) + ":\n" +
        importtest::Rows(archive.File(t[0]), std::string("SELECT ") + t[1] + " FROM cache WHERE NOT " +
                                                 stored + " ORDER BY " + t[1] + ";");
    out.ofFile +=
        std::stoi(importtest::Rows(archive.File(t[0]), "SELECT count(*) FROM cache WHERE " + stored + ";"));
  }
  return out;
}

// Files that can be refused without being hashed are refused so, each
// with the code of a file the check cannot use, and the bytes hashed show
// it (the check counts every byte it hashes; sparse files here, which
// would take seconds to hash): a file longer than its format allows, a
// signature file shorter than one signature, a signature that carries no
// digest under either key. At the bound a file is hashed, as a stream,
// never held in memory, and refused by its signature. A signature file of
// 8 GiB gives its signature, and the medium is added.
TEST_F(HostileMedia, FilesAreRefusedBeforeHashingWhereTheyCanBe) {
  const std::string history = u8"Błąd podpisu history.dat. Kod: ";
  const std::string medium = u8"Nieprawidłowy nośnik, kod ";
  const std::string day = u8"Błąd podpisu pliku <dir>/ABC1234567/0042.day. Kod: ";
  const std::string someRejected = u8"\nNie odczytano poprawnie 1 z 3 plików.";
  const int64_t kGiB = int64_t{1} << 30;
  const struct {
    const char* story;
    const char* file;
    int64_t size;
    bool hashed;  // whether the file of `size` bytes is hashed
    int result;
    std::string message;  // "<dir>" stands for the medium directory
  } cases[] = {
      {"history.dat of 2,000,000 volume records", "ABC1234567/history.dat", 24 * 2000000, false, 1005,
       history + "1005 "},
      {"history.dat at the bound", "ABC1234567/history.dat", NKEStorage::kMaxVolumeFileSize, true, 1012,
       history + "1012 "},
      {"history.dat one record past the bound", "ABC1234567/history.dat", NKEStorage::kMaxVolumeFileSize + 24,
       false, 1005, history + "1005 "},
      {"current.dat one byte past the bound", "ABC1234567/current.dat", NKEStorage::kMaxVolumeFileSize + 1,
       false, 1005, medium + u8"1005, ścieżka: <dir>"},
      {"an identity file at the bound", "dunmar.dat", NKEStorage::kMaxIdentityFileSize, true, 1012,
       medium + u8"1012, ścieżka: <dir>"},
      {"an identity file one byte past the bound", "dunmar.dat", NKEStorage::kMaxIdentityFileSize + 1, false,
       1005, medium + u8"1005, ścieżka: <dir>"},
      {"an identity file of 8 GiB", "dunmar.dat", 8 * kGiB, false, 1005, medium + u8"1005, ścieżka: <dir>"},
      {"a day file one byte past the bound", "ABC1234567/0042.day", NKEStorage::kMaxDayFileSize + 1, false, 0,
       day + "1005" + someRejected},
      {"the signature file of the identity file of 63 bytes", "dunmar.sig", 63, false, 1005,
       medium + u8"1005, ścieżka: <dir>"},
      {"the signature file of a day file of 63 bytes", "ABC1234567/0042.sig", 63, false, 0,
       day + "1005" + someRejected},
      // Its first 64 bytes are the signature; the rest is not read.
      {"the signature file of a day file of 8 GiB", "ABC1234567/0042.sig", 8 * kGiB, false, 0, ""},
  };
  const long peak = PeakKiB();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string copy = Copy("basic");
    fs::resize_file(copy + "/" + c.file, static_cast<uintmax_t>(c.size));
    std::string message = c.message;
    if (message.find("<dir>") != std::string::npos) message.replace(message.find("<dir>"), 5, copy);
    const uint64_t before = nkemedium::BytesHashed();
    ExpectRefused(copy, c.result, message, c.result == 0);
    const uint64_t hashed = nkemedium::BytesHashed() - before;
    // The medium's other files are far smaller than the one of `size`.
    if (c.hashed)
      EXPECT_GE(hashed, static_cast<uint64_t>(c.size));
    else
      EXPECT_LT(hashed, 1024u * 1024u);
  }
  // Whatever a volume takes in memory, 65,536 of them would show.
  EXPECT_LT(PeakKiB() - peak, 64 * 1024) << "KiB more at the peak";

  // A day file just under the bound whose signature opens to no digest
  // under either key (written by another key, or no signature at all)
  // cannot verify: refused without its 2 GiB hashed.
  const std::string copy = Copy("basic");
  fs::resize_file(copy + "/ABC1234567/0042.day", static_cast<uintmax_t>(NKEStorage::kMaxDayFileSize));
  testsupport::WriteFileBytes(copy + "/ABC1234567/0042.sig", std::vector<uint8_t>(64, 0x5A));
  const uint64_t before = nkemedium::BytesHashed();
  std::string message = day + "1012" + someRejected;
  message.replace(message.find("<dir>"), 5, copy);
  ExpectRefused(copy, 0, message, true);
  EXPECT_LT(nkemedium::BytesHashed() - before, 1024u * 1024u);
}

// A day file of 3 GiB is one file the import rejects, by its length alone:
// the add ends as an add that left a file out, with every other file's rows
// exactly as a clean add stores them and none of the long file's.
TEST_F(HostileMedia, AnOversizedDayFileIsLeftOutAndTheOthersAreImported) {
  Archive clean;
  ASSERT_EQ(Add(TheMedia().Path("basic")).result, 0);
  const RowsBesides cleanRows = RowsBesidesFile(clean, "0042.day");
  ASSERT_GT(cleanRows.ofFile, 0);

  const std::string copy = Copy("basic");
  fs::resize_file(copy + "/ABC1234567/0042.day", uintmax_t{3} << 30);
  Archive archive;
  const uint64_t before = nkemedium::BytesHashed();
  const AddOutcome add = Add(copy);
  EXPECT_LT(nkemedium::BytesHashed() - before, 1024u * 1024u);
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), u8"Błąd podpisu pliku " + copy + "/ABC1234567/0042.day. Kod: 1005\n" +
                                   u8"Nie odczytano poprawnie 1 z 3 plików.");
  const RowsBesides rows = RowsBesidesFile(archive, "0042.day");
  EXPECT_EQ(rows.ofFile, 0);
  EXPECT_EQ(rows.rows, cleanRows.rows);
  EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT iscached FROM volumes WHERE volumeid=2;"), "2\n");
}

// Directories nested far deeper than the process may hold descriptors
// open: the walk keeps one directory open at a time, so a day file at the
// bottom of a chain of 300 is found, verified and imported with 64
// descriptors allowed, and the medium adds as without the chain.
TEST_F(HostileMedia, DeepDirectoryChainWithFewDescriptors) {
  Archive clean;
  ASSERT_EQ(Add(TheMedia().Path("basic")).result, 0);
  const std::string documents = Sql(clean.File("ABC1234567.sq1"), "SELECT count(*) FROM cache;");

  const std::string medium = Copy("basic");
  std::string deep = medium + "/ABC1234567";
  for (int level = 0; level < 300; ++level) deep += "/d";
  fs::create_directories(deep);
  for (const char* name : {"0042.day", "0042.sig"})
    fs::rename(medium + "/ABC1234567/" + name, deep + "/" + name);

  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit few = limit;
  few.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  Archive archive;
  const AddOutcome add = Add(medium);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), "");
  EXPECT_EQ(Sql(archive.File("ABC1234567.sq1"), "SELECT count(*) FROM cache;"), documents);
}

// A medium whose unique number is the registry's name, in any letter case,
// is refused like any other unsafe number; the registry stays as it was.
TEST_F(HostileMedia, RegistrysNameAsAUniqueNumber) {
  for (const char* name : {"registry", "REGISTRY"}) {
    SCOPED_TRACE(name);
    const std::string medium = TheMedia().Path(name);
    ExpectRefused(medium, 1001, u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + medium);
  }
}

// Control characters in names from a medium are shown escaped, so they add
// no lines and no terminal codes to the messages.
TEST_F(HostileMedia, ControlCharactersInNamesAreShownEscaped) {
  const std::string dir = work_ / "no\nmedium\x1b[2J";
  fs::create_directory(dir);
  ExpectRefused(dir, 1001,
                u8"Nieprawidłowy nośnik, kod 1001, ścieżka: " + work_.path() + "/no\\nmedium\\x1b[2J");

  Archive clean;
  ASSERT_EQ(Add(TheMedia().Path("basic")).result, 0);
  const std::string rows = importtest::Snapshot(clean, "ABC1234567");

  const std::string medium = Copy("basic");
  testsupport::WriteFileText(medium + "/ABC1234567/0099\t\r\n\x1b[31m\x7f.day", "D");
  Archive archive;
  const AddOutcome add = Add(medium);
  EXPECT_EQ(add.result, 0);
  EXPECT_EQ(add.AllMessages(), u8"Błąd podpisu pliku " + medium +
                                   "/ABC1234567/0099\\t\\r\\n\\x1b[31m\\x7f.day. Kod: 1005\n" +
                                   u8"Nie odczytano poprawnie 1 z 4 plików.");
  const std::string imported = importtest::Snapshot(archive, "ABC1234567");
  EXPECT_EQ(imported.substr(0, imported.find("volumes:")), rows.substr(0, rows.find("volumes:")));
}

// A name that is not UTF-8 is no text: it could not be stored in the
// archive nor name the file again, and the file-name converter would take
// it for Latin-1, a text that names another file. A daily-report file
// named so, directly or through its directory, is refused as such, its
// path shown byte by byte (also bytes the converter would make a code
// point above U+10FFFF of, without a toolkit assert), even when it would
// verify; the rest of the medium is imported. A medium directory named so
// is refused as such through the import driver, which takes its arguments
// byte for byte.
TEST_F(HostileMedia, NamesThatAreNotTextAreRefusedAsSuch) {
  Archive clean;
  ASSERT_EQ(Add(TheMedia().Path("basic")).result, 0);
  const std::string rows = importtest::Snapshot(clean, "ABC1234567");
  const auto refusal = [](const std::string& shown) {
    return u8"Pominięto plik " + shown +
           u8": jego nazwa nie jest poprawnym tekstem (UTF-8), więc nie może zostać zapisana w archiwum. "
           u8"Zmień nazwę pliku i dodaj nośnik ponownie.\nNie odczytano poprawnie 1 z 4 plików.";
  };
  const struct {
    const char* story;
    std::string file;   // below the register directory
    std::string shown;  // as the message shows it
    bool signedCopy;    // a copy of 0042.day with its signature, which verifies by its number
  } cases[] = {
      {"bytes that are no character", "0099\xF4\xA4\xA4\xA4.day", "0099\\xf4\\xa4\\xa4\\xa4.day", false},
      {"a Latin-1 letter after the number", "0042\xE9.day", "0042\\xe9.day", true},
      {"a directory with a Latin-1 letter", "st\xE9re/0042.day", "st\\xe9re/0042.day", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string medium = Copy("basic");
    const std::string file = medium + "/ABC1234567/" + c.file;
    fs::create_directories(fs::path(file).parent_path());
    if (c.signedCopy) {
      fs::copy_file(medium + "/ABC1234567/0042.day", file);
      fs::copy_file(medium + "/ABC1234567/0042.sig", fs::path(file).replace_extension(".sig"));
    } else {
      testsupport::WriteFileText(file, "D");
    }
    Archive archive;
    const AddOutcome add = Add(medium);
    EXPECT_EQ(add.result, 0);
    EXPECT_EQ(add.AllMessages(), refusal(medium + "/ABC1234567/" + c.shown));
    const std::string imported = importtest::Snapshot(archive, "ABC1234567");
    EXPECT_EQ(imported.substr(0, imported.find("volumes:")), rows.substr(0, rows.find("volumes:")));
  }

  const std::string medium = work_ / "no\xE9medium";
  fs::copy(TheMedia().Path("basic"), medium, fs::copy_options::recursive);
  Archive archive;
  const importtest::ProgramRun run =
      importtest::RunProgram({MERAK_IMPORT_DRIVER, archive.Temp().path(), medium});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            u8"result 1001\nNieprawidłowy nośnik, kod 1001, ścieżka: " + work_.path() +
                u8"/no\\xe9medium. Nazwa katalogu nośnika nie jest poprawnym tekstem (UTF-8), więc "
                u8"nośnik nie może zostać odczytany: zmień nazwę katalogu i dodaj nośnik ponownie.\n");
  EXPECT_EQ(importtest::CacheFiles(archive), std::string(NKEArchiveLock::kFileName) + "\n");
}

// Thousands of daily-report files without signatures: each is rejected,
// the first ten with their own messages and the rest counted in the last
// one, and the signed ones are imported as from a clean medium.
TEST_F(HostileMedia, ThousandsOfUnsignedDayFiles) {
  Archive clean;
  ASSERT_EQ(Add(TheMedia().Path("basic")).result, 0);
  const std::string rows = importtest::Snapshot(clean, "ABC1234567");

  const int kUnsigned = 2000;
  const std::string medium = Copy("basic");
  for (int n = 0; n < kUnsigned; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "u%05d.day", n);
    testsupport::WriteFileText(medium + "/ABC1234567/" + name, "D");
  }
  Archive archive;
  const AddOutcome add = Add(medium);
  EXPECT_EQ(add.result, 0);
  // The files come in the listing's order: the first ten of them are named.
  ASSERT_EQ(add.messages.size(), 11u) << add.AllMessages();
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(add.messages[i]);
    const std::string head = u8"Błąd podpisu pliku " + medium + "/ABC1234567/u";
    EXPECT_EQ(add.messages[i].compare(0, head.size(), head), 0);
    EXPECT_EQ(add.messages[i].substr(add.messages[i].size() - 15), ".day. Kod: 1005");
  }
  EXPECT_EQ(add.messages.back(), "Nie odczytano poprawnie " + std::to_string(kUnsigned) + " z " +
                                     std::to_string(kUnsigned + 3) +
                                     u8" plików. Wymieniono pierwsze 10 z nich.");
  const std::string imported = importtest::Snapshot(archive, "ABC1234567");
  EXPECT_EQ(imported.substr(0, imported.find("volumes:")), rows.substr(0, rows.find("volumes:")));
  EXPECT_EQ(Sql(archive.File("registry.sq3"), "SELECT iscached FROM volumes WHERE volumeid=2;"), "2\n");
}

}  // namespace
