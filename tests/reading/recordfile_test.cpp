// The record file of DevZelka: save and load give back every record, the
// save results (no usable unique number, existing file, failed writes that
// keep the earlier file), and hand-written or generated bad files that give
// 101 or 102 without crashing, hanging or changing the loaded data.
#include "clock.h"
#include "reading_fixture.h"
#include "uniquenumber.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

using namespace readingtest;
using testsupport::TempDir;

namespace {

// Returns the bytes unchanged, with no decoding, so tests compare raw UTF-8 and line ends such as
// the header file's final CR LF.
std::string ReadText(const std::string& path) {
  const auto bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// ls -A also counts entries whose names start with a dot, so a leftover hidden temporary file
// would raise the count. If the output holds no number, atoi gives 0.
int FilesIn(const std::string& dir) {
  std::string out;
  testsupport::RunCommand("ls -A '" + dir + "' | wc -l", &out);
  return std::atoi(out.c_str());
}

// A record device whose data a test sets directly (file mode: no library).
class TestZelka : public DevZelka {
 public:
  // File mode 1 binds no library. The using-declarations let tests set the record data directly
  // and read it back without a device read.
  TestZelka() : DevZelka(SerialEntry(), 1) {}
  using DevZelka::headerText;
  using DevZelka::records;
  using DevZelka::uniqueNumber;
};

FMField Field(char type, int32_t i, const char* s = "") {
  FMField f;
  f.type = type;
  f.ivalue = i;
  f.svalue = wxString::FromUTF8(s);
  return f;
}

// The date is checked with EXPECT_TRUE, so a seconds value that SetValue refuses fails the test
// instead of leaving a default date in the record.
FMRecord Rec(int index, int type, uint32_t seconds, std::vector<FMField> fields) {
  FMRecord r;
  r.memIdx = index;
  r.type = type;
  EXPECT_TRUE(r.date.SetValue(seconds));
  r.fields = fields;
  return r;
}

// The unique number holds a dot and a space, both of which SaveResults accepts. The records cover
// edge values: 0xFFFFFFFF seconds, an 'L' of -1, a 'B' of 255, a 'V' of 65535, and index 1840.
// Index 1840 is the highest accepted, since LoadRefusesBadFiles refuses 1841.
void Fill(TestZelka& d) {
  d.uniqueNumber = "ABC.12 34";
  d.headerText = wxString::FromUTF8("&cSklep \"Pod Lipą\"\n&cul. Długa 12");
  d.records = {
      Rec(0, 1, 757498500, {Field('S', 0, u8"Żółw"), Field('V', 65535)}),
      Rec(5, 2, 0xFFFFFFFFu, {Field('L', -1), Field('B', 255), Field('N', 0, "-12,50")}),
      // Texts that the key-and-value layout must escape or keep literally.
      Rec(1840, 3, 1,
          {Field('S', 0, " lead \"q\" back\\slash\ttab\nline $HOME %PATH% ;#=[x]"), Field('S', 0, "")}),
  };
}

}  // namespace

// The simulator completes the requests in reverse order, and the records hold indexes 9 and 3, so
// the read must still hand back records sorted by index for the equality at the end to hold.
TEST(RecordFile, ReadSaveLoadRestoresEveryRecord) {
  SimSession session(
      u8"{\"device\": {\"uniqueNumber\": \"ZEL0001\", \"header\": [\"  Sklep \\\"Pod Lipą\\\" \", "
      "\"NIP 123\"]}, \"completionOrder\": \"reversed\", \"records\": ["
      "{\"index\": 9, \"type\": 2, \"date\": \"2024-01-02 21:05\", \"fields\": [[\"V\", 1], "
      u8"[\"L\", 4294967295], [\"N\", \"2830\"], [\"S\", \"Żółw\"], [\"B\", 7]]},"
      "{\"index\": 3, \"type\": 1, \"date\": \"2023-12-31 23:59\"}]}");
  RecordingMonitor monitor;
  int rc = -99;
  auto read = ReadZelka(SerialEntry(), monitor, &rc);
  ASSERT_EQ(rc, 0) << Utf8(read->GetErrorText());
  TempDir dir;
  ASSERT_EQ(read->Save(wxString::FromUTF8(dir.path()), false), 0);

  DevZelka loaded(SerialEntry(), 1);
  // The saved file is named after the unique number the read took from the device, plus ".fm",
  // with the header beside it as ".hdr".
  ASSERT_EQ(loaded.Load(wxString::FromUTF8(dir / "ZEL0001.fm")), 0);
  EXPECT_EQ(loaded.GetRecords(), read->GetRecords());
  ASSERT_EQ(loaded.GetRecords().size(), 2u);
  EXPECT_EQ(loaded.GetRecords()[0].memIdx, 3);
  EXPECT_EQ(loaded.GetUniqueNumber(), read->GetUniqueNumber());
  // The header comes back with a line end after every line.
  EXPECT_EQ(Utf8(loaded.GetHeaderText()), Utf8(read->GetHeaderText()) + "\n");
  EXPECT_EQ(Utf8(loaded.GetHeaderText()), u8"&cSklep \"Pod Lipą\"\n&cNIP 123\n");
  // The .hdr file holds the read's header lines joined by LF, with a single CR LF after the last
  // line. The leading and trailing spaces of the scenario's first line do not appear, and each
  // line carries a "&c" prefix.
  EXPECT_EQ(ReadText(dir / "ZEL0001.hdr"), u8"&cSklep \"Pod Lipą\"\n&cNIP 123\r\n");
  const std::string fm = ReadText(dir / "ZEL0001.fm");
  EXPECT_NE(fm.find("CLASS=DevZelka\n"), std::string::npos);
  // A date given in the scenario without seconds, "23:59", is written with them, as "23:59:00".
  EXPECT_NE(fm.find("DATE=2023-12-31 23:59:00\n"), std::string::npos);
}

// A register may answer a number field without digits (an empty numeric
// value), which the report reads as 0,00: the file the read saves loads
// again with it, and the report from the file is the report from the read.
TEST(RecordFile, AnEmptyNumericAnswerIsSavedAndLoadedAsItCame) {
  // Pins the clock that the code under test reads, so the reports built from the read and from the
  // file see the same time. ClockReset at the end undoes this for later tests.
  ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
  SimSession session(
      u8"{\"device\": {\"uniqueNumber\": \"ZEL0002\", \"header\": [\"Sklep\"]}, \"records\": ["
      u8"{\"index\": 0, \"type\": 128, \"date\": \"2026-01-05 08:00\", \"fields\": [[\"S\", \"NIP 1\"]]},"
      u8"{\"index\": 1, \"type\": 2, \"date\": \"2026-01-05 08:05\", \"fields\": [[\"V\", 1], [\"V\", 8960], "
      u8"[\"V\", 2048], [\"V\", 65535], [\"V\", 65535], [\"V\", 65535], [\"V\", 65535], [\"V\", 65535]]},"
      u8"{\"index\": 2, \"type\": 16, \"date\": \"2026-01-05 08:06\", \"fields\": [[\"S\", \"PLN\"]]},"
      u8"{\"index\": 3, \"type\": 1, \"date\": \"2026-01-05 21:00\", \"fields\": [[\"V\", 1], [\"V\", 12], "
      u8"[\"V\", 0], [\"N\", \"12300\"], [\"N\", \"\"], [\"N\", \"0\"], [\"N\", \"0\"], [\"N\", \"0\"], "
      u8"[\"N\", \"0\"], [\"N\", \"0\"], [\"N\", \"\"], [\"B\", 0]]}]}");
  RecordingMonitor monitor;
  int rc = -99;
  auto read = ReadZelka(SerialEntry(), monitor, &rc);
  ASSERT_EQ(rc, 0) << Utf8(read->GetErrorText());
  ASSERT_EQ(read->GetRecords().size(), 4u);
  // Field 4 of the record with index 3 is an 'N' whose text is empty. The read keeps it as an
  // empty string rather than turning it into "0".
  EXPECT_EQ(Utf8(read->GetRecords()[3].fields[4].svalue), "");
  TempDir dir;
  ASSERT_EQ(read->Save(wxString::FromUTF8(dir.path()), false), 0);
  // The empty amount is written as an 'N' field (TYPE=78) with IVALUE=0 and an SVALUE that has
  // nothing after the '='.
  EXPECT_NE(ReadText(dir / "ZEL0002.fm").find("[RECORD/3/FIELD/4]\nTYPE=78\nIVALUE=0\nSVALUE=\n"),
            std::string::npos);

  DevZelka loaded(SerialEntry(), 1);
  ASSERT_EQ(loaded.Load(wxString::FromUTF8(dir / "ZEL0002.fm")), 0) << Utf8(loaded.GetErrorText());
  EXPECT_EQ(loaded.GetRecords(), read->GetRecords());
  // Builds the report for numbers 1 to 1 and returns its lines as UTF-8, so the read and the
  // reloaded file can be compared line by line.
  const auto report = [](BaseDevice& device) {
    ReportRequest request = RequestByNumbers(1, 1, true);
    wxArrayString lines;
    EXPECT_EQ(device.BuildReport(&lines, &request), 0) << Utf8(device.GetErrorText());
    std::vector<std::string> out;
    for (const wxString& line : lines) out.push_back(Utf8(line));
    return out;
  };
  const std::vector<std::string> fromRead = report(*read);
  EXPECT_EQ(report(loaded), fromRead);
  const auto has = [&fromRead](const std::string& line) {
    return std::find(fromRead.begin(), fromRead.end(), line) != fromRead.end();
  };
  EXPECT_TRUE(has(u8"SPRZEDAŻ OPODATK. PTU A           100,00"));
  // The empty amount shows in the report as 0,00, the same from the file as from the read.
  EXPECT_TRUE(has(u8"SPRZEDAŻ OPODATK. PTU B             0,00"));
  ClockReset();
}

TEST(RecordFile, SaveLoadKeepsTextsAndDateLimits) {
  TempDir dir;
  TestZelka saved;
  Fill(saved);
  ASSERT_EQ(saved.Save(wxString::FromUTF8(dir.path()), false), 0);
  DevZelka loaded(SerialEntry(), 1);
  ASSERT_EQ(loaded.Load(wxString::FromUTF8(dir / "ABC.12 34.fm")), 0);
  EXPECT_EQ(loaded.GetRecords(), saved.records);
  EXPECT_EQ(loaded.GetUniqueNumber(), saved.uniqueNumber);
  // The header comes back with a line end added after its last line, and only the .fm and .hdr
  // files are left in the directory.
  EXPECT_EQ(loaded.GetHeaderText(), saved.headerText + "\n");
  EXPECT_EQ(FilesIn(dir.path()), 2);  // no temporary file left
}

// Whatever text a record holds, the file the save writes loads again with
// it: the loader refuses only value forms the save never writes.
TEST(RecordFile, EveryTextTheSaveWritesLoadsAgain) {
  // Each text stresses a different part of the key-and-value form: quotes, backslashes, tabs and
  // line ends, leading and trailing blanks, vertical tab and form feed, and the characters '=',
  // '[', ';' and '#'. Texts that look like escapes or like quoted values are included, as are a
  // no-break space, DEL and Polish letters.
  const char* const texts[] = {
      "",
      "plain",
      "\"",
      "\"q",
      "a\"b",
      "a\"",
      "\\",
      "x\\",
      "\\\"",
      "\\n",
      "\t",
      "\tx",
      "a\tb",
      "\n",
      "\r\n",
      " ",
      "  a  ",
      "a ",
      "\va",
      "a\vb",
      "\fa",
      "=",
      "[x]",
      ";x",
      "#x",
      "\"3469\"",
      "3\\69",
      "3\\x69",
      "\\\\",
      "\xC2\xA0"
      "a",
      "\x7F",
      u8"Żółw \"x\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TempDir dir;
    TestZelka saved;
    saved.uniqueNumber = "ZEL1";
    // Each text goes into both an 'S' and an 'N' field, so both kinds of text field must write it
    // and read it back unchanged.
    saved.records = {Rec(0, 16, 1, {Field('S', 0, text), Field('N', 0, text)})};
    ASSERT_EQ(saved.Save(wxString::FromUTF8(dir.path()), false), 0);
    DevZelka loaded(SerialEntry(), 1);
    ASSERT_EQ(loaded.Load(wxString::FromUTF8(dir / "ZEL1.fm")), 0) << Utf8(loaded.GetErrorText());
    EXPECT_EQ(loaded.GetRecords(), saved.records);
  }
}

// Unusable unique numbers return -1: empty, holding a path separator or a control character,
// starting with a dot, holding "..", holding a drive colon, or 32 characters long. The longest
// accepted is 31 characters.
TEST(RecordFile, SaveResults) {
  struct Case {
    const char* unique;
    signed char result;
  } cases[] = {
      {"", -1},
      {"../evil", -1},
      {"a/b", -1},
      {"a\\b", -1},
      {".hidden", -1},
      {"x..y", -1},
      {"tab\there", -1},
      {"C:x", -1},
      {"ABC1234567", 0},
      {"ABC.XY", 0},
      {"ABC 123", 0},
      {"0123456789012345678901234567890", 0},    // 31 characters
      {"01234567890123456789012345678901", -1},  // 32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unique);
    TempDir dir;
    TestZelka d;
    Fill(d);
    d.uniqueNumber = wxString::FromUTF8(c.unique);
    // The "sub" directory does not exist yet, so a usable number gives -3 while an unusable one
    // still gives -1. The name check therefore comes before any writing.
    EXPECT_EQ(d.Save(wxString::FromUTF8(dir / "sub"), false), c.result == 0 ? -3 : c.result);  // no directory
    testsupport::RunCommand("mkdir '" + (dir / "sub") + "'");
    EXPECT_EQ(d.Save(wxString::FromUTF8(dir / "sub"), false), c.result);
    // Only "sub" is in the temporary directory, so a name such as "../evil" wrote nothing outside
    // it.
    EXPECT_EQ(FilesIn(dir.path()), 1);  // nothing beside the directory
    // A successful save leaves the .fm and the .hdr. A refused one leaves nothing.
    EXPECT_EQ(FilesIn(dir / "sub"), c.result == 0 ? 2 : 0);
  }
}

TEST(RecordFile, ExistingFileIsOverwrittenOnlyWhenAllowed) {
  TempDir dir;
  TestZelka d;
  Fill(d);
  const wxString where = wxString::FromUTF8(dir.path());
  ASSERT_EQ(d.Save(where, false), 0);
  const std::string first = ReadText(dir / "ABC.12 34.fm");
  d.records.pop_back();
  // Removing a record changes the content, so an overwrite is detectable. Without permission, the
  // save returns 1 and the file keeps its earlier bytes.
  EXPECT_EQ(d.Save(where, false), 1);
  EXPECT_EQ(ReadText(dir / "ABC.12 34.fm"), first);
  EXPECT_EQ(d.Save(where, true), 0);
  EXPECT_NE(ReadText(dir / "ABC.12 34.fm"), first);
  // Even after the overwrite there are just the two files, with no temporary file left behind.
  EXPECT_EQ(FilesIn(dir.path()), 2);
}

TEST(RecordFile, FailedWritesKeepTheEarlierFile) {
  TempDir dir;
  TestZelka d;
  Fill(d);
  const wxString where = wxString::FromUTF8(dir.path());
  ASSERT_EQ(d.Save(where, false), 0);
  const std::string first = ReadText(dir / "ABC.12 34.fm");
  const std::string firstHeader = ReadText(dir / "ABC.12 34.hdr");

  // No file may grow beyond 64 bytes: the new record file cannot be written.
  for (int i = 0; i < 50; ++i) d.records.push_back(Rec(100 + i, 1, 757498500, {Field('V', i)}));
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of killing the
  // test process.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const signed char result = d.Save(where, true);
  // The earlier limit is restored right after the save, before any check runs, so the later reads
  // and writes of this test are not cut off.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(result, -3);
  // Neither earlier file changed and no third entry appeared, so the failed save left no partial
  // or leftover file.
  EXPECT_EQ(ReadText(dir / "ABC.12 34.fm"), first);
  EXPECT_EQ(ReadText(dir / "ABC.12 34.hdr"), firstHeader);
  EXPECT_EQ(FilesIn(dir.path()), 2);

  // The header file cannot be written (a directory holds its name): -4, the
  // record file is written.
  TempDir other;
  // A directory takes the header file's name, so the header cannot be written. The save returns
  // -4, and the record file written beside it loads with all 53 records.
  testsupport::RunCommand("mkdir '" + (other / "ABC.12 34.hdr") + "'");
  EXPECT_EQ(d.Save(wxString::FromUTF8(other.path()), false), -4);
  DevZelka loaded(SerialEntry(), 1);
  EXPECT_EQ(loaded.Load(wxString::FromUTF8(other / "ABC.12 34.fm")), 0);
  EXPECT_EQ(loaded.GetRecords().size(), d.records.size());
}

TEST(RecordFile, LoadRefusesBadFiles) {
  // The smallest file that loads: one record with index 4 and a single field of type 86 ('V').
  const std::string good =
      "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nMEMIDX=4\nFIELDS=1\n[RECORD/0/FIELD/0]\nTYPE=86\n";
  // More records than a memory holds, every one present.
  std::string tooMany = "[INFO]\nUNIQ=ZEL1\nCOUNT=1842\n";
  // Every index from 0 to 1840 is accepted, so a memory holds 1841 records, and 1842 is one more
  // than that.
  for (int i = 0; i < 1842; ++i) tooMany += "[RECORD/" + std::to_string(i) + "]\nMEMIDX=1\n";
  // A comment line of 17 << 20 = 17825792 'x' characters, giving a file larger than any record
  // file.
  const std::string huge = "[INFO]\nUNIQ=ZEL1\nCOUNT=0\n;" + std::string(17 << 20, 'x') + "\n";
  struct Case {
    const char* story;
    std::string text;  // null-free content; "<dir>" makes a directory, "<none>" no file
    signed char result;
  } cases[] = {
      {"no file", "<none>", 101},
      {"a directory", "<dir>", 101},
      {"empty", "", 102},
      {"text without /INFO/UNIQ", "[INFO]\nCOUNT=0\n", 102},
      {"not a configuration file at all",
       std::string("\x7f"
                   "ELF\x01\x02\x03\xff\xfe garbage\n[[[\n",
                   23),
       102},
      {"a count far beyond the records present",
       "[INFO]\nUNIQ=ZEL1\nCOUNT=2000000000\n[RECORD/0]\nMEMIDX=1\n", 102},
      {"a count one beyond the records present", "[INFO]\nUNIQ=ZEL1\nCOUNT=2\n[RECORD/0]\nMEMIDX=1\n", 102},
      {"a negative count", "[INFO]\nUNIQ=ZEL1\nCOUNT=-1\n", 102},
      {"a count that is no number", "[INFO]\nUNIQ=ZEL1\nCOUNT=many\n", 102},
      {"fields beyond those present", "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nFIELDS=100000000\n", 102},
      {"a negative date count", "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nDATE_ENCODED=-5\n", 102},
      {"a date count past 32 bits", "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nDATE_ENCODED=4294967296\n", 102},
      {"an index past the memory", "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nMEMIDX=1841\n", 102},
      {"a field value past 32 bits", good + "IVALUE=4294967296\n", 102},
      {"a field type that is no letter code", good.substr(0, good.size() - 3) + "999\n", 102},
      {"more records than the memory holds", tooMany, 102},
      {"larger than any record file", huge, 102},
      // Lines the configuration parser would assert on, and other lines a
      // record file never holds.
      {"an entry without a name", good + "=5\n", 102},
      {"an entry named by an escape only", good + " \\ =5\n", 102},
      {"a group header twice", good + "[INFO]\nCOUNT=1\n", 102},
      {"a group header twice in another case", good + "[info]\n", 102},
      {"an empty group header twice", "[]\n" + good + "[]\n", 102},
      {"a group path with an empty part", good + "[RECORD//0]\n", 102},
      {"a group path that climbs", good + "[RECORD/../INFO]\n", 102},
      {"a line that is no entry", good + "MEMIDX 5\n", 102},
      // Text that does not decode: refused before any parsing.
      {"a UTF-16 byte-order mark and half a character", "\xFF\xFE=", 102},
      {"a character beyond Unicode", "[INFO]\nUNIQ=A\xF4\xBC\xB0\xAA\nCOUNT=0\n", 102},
      {"an overlong form of '/'", "[INFO]\nUNIQ=A\xC0\xAF\nCOUNT=0\n", 102},
      {"a UTF-16 surrogate written as UTF-8", "[INFO]\nUNIQ=A\xED\xA0\x80\nCOUNT=0\n", 102},
      {"Windows-1250 letters",
       "[INFO]\nUNIQ=\xA3\xF3"
       "d\x9F\nCOUNT=0\n",
       102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::string path = dir / "x.fm";
    if (c.text == "<dir>") {
      testsupport::RunCommand("mkdir '" + path + "'");
    } else if (c.text != "<none>") {
      testsupport::WriteFileText(path, c.text);
    }
    // A device holding loaded data keeps it when a load fails.
    testsupport::WriteFileText(dir / "good.fm", good);
    testsupport::WriteFileText(dir / "good.hdr", "&cA\r\n");
    DevZelka d(SerialEntry(), 1);
    ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "good.fm")), 0);
    EXPECT_EQ(d.Load(wxString::FromUTF8(path)), c.result);
    ASSERT_EQ(d.GetRecords().size(), 1u);
    EXPECT_EQ(d.GetRecords()[0].memIdx, 4);
    EXPECT_EQ(Utf8(d.GetUniqueNumber()), "ZEL1");
    // The header "&cA\r\n" loads with its CR LF turned into LF.
    EXPECT_EQ(Utf8(d.GetHeaderText()), "&cA\n");
  }
}

TEST(RecordFile, LoadTellsWhatIsWrongWithTheFile) {
  // A memory image as a plain file begins with the signature 255, 254, ...
  std::string image;
  // Counts down from 255 to 0 for 256 bytes, then pads with 0xFF to 0x40000 = 262144 bytes in all.
  for (int i = 255; i >= 0; --i) image += static_cast<char>(i);
  image += std::string(0x40000 - 256, '\xFF');
  // A dump: 128 header bytes (the class name from byte 16), then the image.
  std::string dump(0x40000 + 128, '\x5A');
  // Nine bytes from offset 16: an 8-character name and its NUL.
  dump.replace(16, 9, std::string("MURVA_QT\0", 9));
  // A dump whose stored name is no text: a control character in it.
  std::string unreadable = dump;
  // Byte 20 lies inside the name, which spans bytes 16 to 23. The dump is then told apart as
  // damaged (-8) rather than another device's (102).
  unreadable[20] = '\x01';
  // A few bytes of no text: a NUL, control characters, bytes of no UTF-8.
  const std::string binary("\x00\x01\x9F\xC3\x28\x12\xFE\x07", 8);
  const std::string advice =
      u8" Wybierz plik, który program zapisał po odczycie urządzenia (nazwany jego numerem unikatowym), albo "
      u8"odczytaj dane z urządzenia ponownie.";
  const char* const printersDump =
      u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (MURVA_QT), a nie rekordy "
      u8"pamięci kasy - wybrano niewłaściwy rodzaj urządzenia.";
  struct Case {
    const char* story;
    std::string text;
    signed char result;
    std::string reason;
  } cases[] = {
      // Empty, and bytes of no text too short for any memory image: the
      // texts and the advice of the image families.
      {"empty", "", 102, u8"Plik jest pusty." + advice},
      {"a few bytes of no text", binary, 102,
       u8"Plik jest za krótki na obraz pamięci fiskalnej (8 bajtów)." + advice},
      {"a memory image", image, 102,
       u8"Plik zawiera obraz pamięci fiskalnej urządzenia innego rodzaju, a nie rekordy pamięci kasy - wybrano "
       u8"niewłaściwy rodzaj urządzenia."},
      {"a printer's dump", dump, 102, printersDump},
      // A dump cut short, or of its header alone, is still the printer's.
      {"a printer's dump cut short", dump.substr(0, 200000), 102, printersDump},
      {"a printer's dump of its header alone", dump.substr(0, 128), 102, printersDump},
      {"a dump whose device name is damaged", unreadable, -8,
       u8"Plik zapisanego obrazu pamięci jest uszkodzony: zapisana w nim nazwa urządzenia jest nieczytelna. "
       u8"Wczytaj inną, nieuszkodzoną kopię tego pliku albo odczytaj dane z urządzenia ponownie."},
      {"some other text", "to nie jest plik\n", 102,
       u8"Plik nie jest plikiem danych kasy (rekordów pamięci fiskalnej)."},
      {"a record that cannot be right", "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nMEMIDX=5000\n", 102,
       u8"Plik danych kasy jest uszkodzony: niepoprawny rekord 0. Wczytaj inną, nieuszkodzoną kopię tego pliku "
       u8"albo odczytaj dane z urządzenia ponownie."},
      {"text in Windows-1250",
       "[INFO]\nUNIQ=\xA3\xF3"
       "d\x9F\nCOUNT=0\n",
       102,
       u8"Tekst pliku nie jest zapisany w kodowaniu UTF-8, w którym program zapisuje pliki danych kasy - może "
       u8"to być plik danych w innym kodowaniu albo plik innego rodzaju."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    testsupport::WriteFileBytes(dir / "x.fm", std::vector<uint8_t>(c.text.begin(), c.text.end()));
    TestZelka d;
    // A fresh device with a marked header shows that a failed load touches neither the records nor
    // the header.
    d.headerText = "untouched";
    EXPECT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), c.result);
    EXPECT_EQ(Utf8(d.GetErrorText()), c.reason);
    EXPECT_TRUE(d.GetRecords().empty());
    EXPECT_EQ(d.headerText, "untouched");
  }
}

// The data load whatever their header file holds: a device header with
// printer codes and control bytes as it stands (the report prints it
// without them), a file that is plainly no header left out with a warning
// that names it.
TEST(RecordFile, DataLoadWhateverTheHeaderFileHolds) {
  const std::string good = "[INFO]\nUNIQ=ZEL1\nCOUNT=1\n[RECORD/0]\nMEMIDX=4\n";
  std::string manyLines;
  // 300 lines of text, more than the 256 the header may hold.
  for (int i = 0; i < 300; ++i) manyLines += "&cline\r\n";
  const std::string notHeader = u8"Plik nagłówka x.hdr nie jest nagłówkiem urządzenia (";
  const std::string leftOut = u8") - pominięto go, dane wczytano bez nagłówka.";
  struct Case {
    const char* story;
    std::string header;
    std::string loaded;   // UTF-8
    std::string warning;  // UTF-8
  } cases[] = {
      {"an ESC attribute pair and a byte that is a C1 control, as the program saved them",
       "\x1b!\x10SKLEP \xC2\x81X\r\n", "\x1b!\x10SKLEP \xC2\x81X\n", ""},
      {"control bytes", "&c\x1B\x07\r\n", "&c\x1B\x07\n", ""},
      {"NUL bytes", std::string("&cSklep\0\0\r\n", 11), "",
       notHeader + "zawiera bajty zerowe, jak plik binarny" + leftOut},
      {"a line of 20000 characters", std::string(20000, 'x') + "\r\n", "",
       notHeader + u8"ma wiersz dłuższy niż 4096 znaków" + leftOut},
      {"300 lines", manyLines, "", notHeader + u8"ma więcej niż 256 wierszy z tekstem" + leftOut},
      {"a file of 20 MB in one line", std::string(20 << 20, 'x'), "",
       notHeader + u8"ma 20971520 bajtów, więcej niż 1048576" + leftOut},
  };
  // Each header is either taken as it stands, with CR LF turned into LF, or left out whole with a
  // warning that names x.hdr. In every case the record data loads.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    testsupport::WriteFileText(dir / "x.fm", good);
    testsupport::WriteFileBytes(dir / "x.hdr", std::vector<uint8_t>(c.header.begin(), c.header.end()));
    TestZelka d;
    ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), 0) << Utf8(d.GetErrorText());
    ASSERT_EQ(d.GetRecords().size(), 1u);
    EXPECT_EQ(Utf8(d.headerText), c.loaded);
    EXPECT_EQ(Utf8(d.GetLoadWarning()), c.warning);
    // What it saves of them loads again without a word.
    ASSERT_EQ(d.Save(wxString::FromUTF8(dir / ""), false), 0);
    DevZelka again(SerialEntry(), 1);
    ASSERT_EQ(again.Load(wxString::FromUTF8(dir / "ZEL1.fm")), 0);
    EXPECT_EQ(Utf8(again.GetLoadWarning()), "");
    EXPECT_EQ(again.GetRecords(), d.records);
  }
}

// What every refusal of a damaged data file ends with.
const char* const kDamagedAdvice =
    u8"Wczytaj inną, nieuszkodzoną kopię tego pliku albo odczytaj dane z urządzenia ponownie.";

// A record file whose records disagree with its own counts and keys lost
// part of its structure, or holds a value in a form the save never writes:
// it is refused as damaged, never loaded with fewer records or fields than
// it says, nor with values other than those written.
TEST(RecordFile, RecordsThatDisagreeWithTheirCountsAndKeysAreDamage) {
  // In the saved file, RECORD/0 is index 0, RECORD/1 is index 5 with three fields, and RECORD/2 is
  // index 1840. The case reasons name these groups.
  TempDir saved;
  TestZelka d;
  Fill(d);
  d.uniqueNumber = "ZEL1";
  ASSERT_EQ(d.Save(wxString::FromUTF8(saved.path()), false), 0);
  const std::string file = ReadText(saved / "ZEL1.fm");
  // Replaces only the first occurrence, in a copy, so every case starts from the saved file. A
  // pattern that is missing fails the EXPECT and returns the file unchanged.
  const auto changed = [&](const std::string& from, const std::string& to) {
    const size_t at = file.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? file : std::string(file).replace(at, from.size(), to);
  };
  const std::string damaged = u8"Plik danych kasy jest uszkodzony: ";
  // Builds the reason for a value in a form the save never writes: key, group, raw text.
  const auto unwritten = [](const char* key, const char* group, const char* text) {
    return u8"wartość " + std::string(key) + " w sekcji [" + group + "] (" + text +
           u8") nie ma postaci, w jakiej program zapisuje wartości, i zostałaby odczytana jako inna.";
  };
  struct Case {
    const char* story;
    std::string text;
    std::string reason;  // after "Plik danych kasy jest uszkodzony: "
  } cases[] = {
      {"a damaged FIELDS key", changed("FIELDS=3", "FIELDZ=3"),
       u8"nieznany klucz FIELDZ w sekcji [RECORD/1]."},
      {"the FIELDS key lost", changed("FIELDS=3\n", ""),
       u8"sekcja [RECORD/1/FIELD/0], której plik nie powinien mieć."},
      {"a damaged field key", changed("SVALUE=-12,50", "SVALUF=-12,50"),
       u8"nieznany klucz SVALUF w sekcji [RECORD/1/FIELD/2]."},
      {"a key taken for another", changed("IVALUE=255", "SVALUE=255"),
       u8"klucz SVALUE powtórzony w sekcji [RECORD/1/FIELD/1]."},
      {"a section header made a comment", changed("[RECORD/2]", ";RECORD/2]"),
       u8"nieznany klucz MEMIDX w sekcji [RECORD/1/FIELD/2]."},
      {"a section header of another name", changed("[RECORD/2]", "[RECORE/2]"),
       u8"sekcja [RECORD/2/FIELD/0], której plik nie powinien mieć."},
      {"a count below the records", changed("COUNT=3", "COUNT=2"),
       u8"sekcja [RECORD/2], której plik nie powinien mieć."},
      {"a field count above the fields", changed("FIELDS=3", "FIELDS=4"),
       u8"brak sekcji [RECORD/1/FIELD/3], choć FIELDS=4."},
      {"a date count that is not the date beside it",
       changed("DATE_ENCODED=757498500", "DATE_ENCODED=757498580"),
       u8"data rekordu 0 (2024-01-02 08:15:00) nie zgadza się z jej zapisem liczbowym (2024-01-02 08:16:20)."},
      {"two records of one index", changed("MEMIDX=5", "MEMIDX=0"),
       u8"rekord 1 ma ten sam indeks (0) co inny."},
      {"a field type of no letter", changed("TYPE=66", "TYPE=67"), u8"niepoprawny rekord 1."},
      {"a number field with text", changed("IVALUE=255\nSVALUE=", "IVALUE=255\nSVALUE=x"),
       u8"niepoprawny rekord 1."},
      {"a number's digits made a comment", changed("SVALUE=-12,50", ";VALUE=-12,50"),
       u8"niepoprawny rekord 1."},
      {"a number's digits made a blank", changed("SVALUE=-12,50", "SVALUE= \t   "),
       u8"niepoprawny rekord 1."},
      {"a unique number that is none", changed("UNIQ=ZEL1", "UNIQ=ZEL\x11"),
       u8"niepoprawny numer unikatowy."},
      // Values the save never writes, which the configuration parser would
      // read as other values without a word (12,50 of the amount as 0,39,
      // 3,69, 34,69; a count of 255 as 25; the unique number unquoted).
      {"an amount with an escape of a digit", changed("SVALUE=-12,50", "SVALUE=3\\69"),
       unwritten("SVALUE", "RECORD/1/FIELD/2", "3\\69")},
      {"an amount with a hex escape", changed("SVALUE=-12,50", "SVALUE=3\\x69"),
       unwritten("SVALUE", "RECORD/1/FIELD/2", "3\\x69")},
      {"an amount in double quotes", changed("SVALUE=-12,50", "SVALUE=\"3469\""),
       unwritten("SVALUE", "RECORD/1/FIELD/2", "\"3469\"")},
      {"a number with an escape", changed("IVALUE=255", "IVALUE=25\\5"),
       unwritten("IVALUE", "RECORD/1/FIELD/1", "25\\5")},
      {"a unique number in double quotes", changed("UNIQ=ZEL1", "UNIQ=\"ZEL1\""),
       unwritten("UNIQ", "INFO", "\"ZEL1\"")},
      {"a double quote inside a quoted text without its backslash", changed("\\\"q\\\" back", "\\\"q\" back"),
       unwritten("SVALUE", "RECORD/2/FIELD/0",
                 "\" lead \\\"q\" back\\\\slash\\ttab\\nline $HOME %PATH% ;#=[x]\"")},
  };
  // Each change must give 102, the fixed prefix, its own reason and the shared advice, and must
  // leave no records.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    testsupport::WriteFileText(dir / "x.fm", c.text);
    TestZelka loaded;
    EXPECT_EQ(loaded.Load(wxString::FromUTF8(dir / "x.fm")), 102);
    EXPECT_EQ(Utf8(loaded.GetErrorText()), damaged + c.reason + " " + kDamagedAdvice);
    EXPECT_TRUE(loaded.GetRecords().empty());
  }
  // The file as saved loads.
  TempDir dir;
  // The unchanged file loads, so each refusal above comes from its one change alone.
  testsupport::WriteFileText(dir / "x.fm", file);
  TestZelka loaded;
  ASSERT_EQ(loaded.Load(wxString::FromUTF8(dir / "x.fm")), 0) << Utf8(loaded.GetErrorText());
  EXPECT_EQ(loaded.GetRecords(), d.records);
}

TEST(RecordFile, UnicodeTextsAndAHeaderOfTabsLoad) {
  TempDir dir;
  // UTF-16 little-endian with its mark; a letter beyond the basic plane.
  const std::u16string text =
      u"\uFEFF[INFO]\r\nUNIQ=Żółw 1\r\nCOUNT=1\r\n[RECORD/0]\r\nFIELDS=1\r\n[RECORD/0/FIELD/0]\r\nTYPE=83\r\n"
      u"SVALUE=\U0001F600\r\n";
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    // Writes each UTF-16 unit low byte first, which together with the leading U+FEFF forms
    // little-endian text with its mark.
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  testsupport::WriteFileBytes(dir / "x.fm", bytes);
  testsupport::WriteFileText(dir / "x.hdr", "&cA\tB\r\n&cC");
  TestZelka d;
  ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), 0) << Utf8(d.GetErrorText());
  EXPECT_EQ(Utf8(d.GetUniqueNumber()), u8"Żółw 1");
  ASSERT_EQ(d.GetRecords().size(), 1u);
  ASSERT_EQ(d.GetRecords()[0].fields.size(), 1u);
  EXPECT_EQ(Utf8(d.GetRecords()[0].fields[0].svalue), u8"\U0001F600");
  // The tab in the header is kept, and the last line, which has no line end in the file, gains
  // one.
  EXPECT_EQ(Utf8(d.headerText), "&cA\tB\n&cC\n");
  EXPECT_EQ(d.GetErrorText(), "");
}

// An amount text of a loaded file that is no amount is damage: the report
// names the daily report instead of reading it as 0,00. So is an amount of
// cancelled receipts beyond the six bytes the register holds it in, which
// would print as 0,00 too.
TEST(RecordFile, DamagedAmountOfALoadedFileStopsTheReport) {
  // Field 3 with non-digits, and field 10 with an amount too large for the register, both load,
  // but the report built from them fails.
  const struct {
    int field;
    const char* value;
  } cases[] = {
      {3, "95x3"},           // gross at A: not digits
      {10, "500000000000"},  // cancelled receipts: 5 000 000 000,00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Records appear out of index order: RECORD/3 is index 0 with a type-128 header, RECORD/0 is
    // index 1 with the eight rate fields, and RECORD/1 and RECORD/2 are the daily reports with
    // indexes 2 and 3.
    std::string text =
        "[INFO]\nUNIQ=ZEL1\nCOUNT=4\n"
        "[RECORD/3]\nMEMIDX=0\nTYPE=128\nDATE_ENCODED=50\nFIELDS=1\n[RECORD/3/FIELD/0]\nTYPE=83\nSVALUE=NIP 1\n"
        "[RECORD/0]\nMEMIDX=1\nTYPE=2\nDATE_ENCODED=100\nFIELDS=8\n";
    const int rates[8] = {1, 0x2300, 0x0800, 0x0500, 0, 0xEEEE, 0xFFFF, 0xFFFF};
    for (int j = 0; j < 8; ++j)
      text +=
          "[RECORD/0/FIELD/" + std::to_string(j) + "]\nTYPE=86\nIVALUE=" + std::to_string(rates[j]) + "\n";
    for (int i = 1; i <= 2; ++i) {
      const std::string group = "[RECORD/" + std::to_string(i) + "]";
      text += group + "\nMEMIDX=" + std::to_string(i + 1) +
              "\nTYPE=1\nDATE_ENCODED=" + std::to_string(86400 * i) + "\nFIELDS=12\n";
      for (int j = 0; j < 12; ++j) {
        // Letters F and G have no rate: nothing is sold under them.
        const std::string value = j == 0                     ? "IVALUE=" + std::to_string(i)
                                  : (i == 2 && j == c.field) ? std::string("SVALUE=") + c.value
                                  : (j == 8 || j == 9)       ? "SVALUE=0"
                                  : (j >= 3 && j <= 10)      ? "SVALUE=100"
                                                             : "IVALUE=1";
        // Fields 3 to 10 are written as 'N' (78) and the rest as 'V' (86), matching the values
        // chosen above.
        text += "[RECORD/" + std::to_string(i) + "/FIELD/" + std::to_string(j) +
                "]\nTYPE=" + (j >= 3 && j <= 10 ? "78" : "86") + "\n" + value + "\n";
      }
    }
    TempDir dir;
    testsupport::WriteFileText(dir / "x.fm", text);
    TestZelka d;
    ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), 0) << Utf8(d.GetErrorText());
    wxArrayString lines;
    // A line placed in advance must still be the only one after the failure, so a failed report
    // adds no lines.
    lines.Add("kept");
    ReportRequest request;
    request.kind = 0;
    request.detailed = 1;
    request.fromNumber = 1;
    request.toNumber = 2;
    EXPECT_EQ(d.BuildReport(&lines, &request), -9);
    EXPECT_EQ(
        Utf8(d.GetErrorText()),
        u8"Uszkodzona pamięć fiskalna: raport dobowy nr 2 z dnia 2000-01-03 zawiera niepoprawną kwotę \"" +
            std::string(c.value) +
            u8"\". Raport nie może zostać wykonany. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany "
            u8"plik mógł zostać uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia.");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "kept");
    request.fromNumber = 1;
    request.toNumber = 1;
    // The damage lies only in report 2, so the report for number 1 alone still succeeds.
    EXPECT_EQ(d.BuildReport(&lines, &request), 0) << Utf8(d.GetErrorText());
  }
}

TEST(RecordFile, LoadSkipsBlankAndCommentLines) {
  TempDir dir;
  testsupport::WriteFileText(
      dir / "x.fm", "; saved by hand\n\n[INFO]\n  UNIQ = ZEL7\n# none\nCOUNT=1\n\r\n[RECORD/0]\nMEMIDX=9\n");
  DevZelka d(SerialEntry(), 1);
  ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), 0);
  EXPECT_EQ(Utf8(d.GetUniqueNumber()), "ZEL7");
  ASSERT_EQ(d.GetRecords().size(), 1u);
  EXPECT_EQ(d.GetRecords()[0].memIdx, 9);
}

TEST(RecordFile, LoadReadsMissingKeysAsZeroAndSortsByIndex) {
  TempDir dir;
  testsupport::WriteFileText(dir / "x.fm",
                             "[INFO]\nUNIQ=ZEL7\nCOUNT=3\n"
                             "[RECORD/0]\nMEMIDX=7\nTYPE=2\nFIELDS=2\n"
                             "[RECORD/0/FIELD/0]\nTYPE=83\nSVALUE=$HOME\n[RECORD/0/FIELD/1]\n"
                             "[RECORD/1]\nMEMIDX=2\nDATE_ENCODED= 86400 \n"
                             "[RECORD/2]\n");
  DevZelka d(SerialEntry(), 1);
  ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "x.fm")), 0);
  EXPECT_EQ(Utf8(d.GetUniqueNumber()), "ZEL7");
  EXPECT_EQ(d.GetHeaderText(), "");  // no .hdr file
  const auto& r = d.GetRecords();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].memIdx, 0);  // the record without keys
  EXPECT_EQ(r[1].memIdx, 2);
  // The date count " 86400 ", with blanks, is one day from 2000-01-01, so 2000-01-02.
  EXPECT_EQ(Utf8(r[1].date.DateText()), "2000-01-02");
  EXPECT_EQ(r[2].memIdx, 7);
  ASSERT_EQ(r[2].fields.size(), 2u);
  EXPECT_EQ(Utf8(r[2].fields[0].svalue), "$HOME");  // no expansion
  EXPECT_EQ(r[2].fields[1], FMField());
}

TEST(RecordFile, LoadsWhatTheGeneratorWrites) {
  // The path to the Python generator comes from RECORDFILE_GEN, and the test fails at once if it
  // is not set.
  const char* gen = std::getenv("RECORDFILE_GEN");
  ASSERT_NE(gen, nullptr);
  const std::string example = testsupport::SourceDir() + "/tools/recordfile_gen/examples/basic.json";
  TempDir dir;
  std::string out;
  ASSERT_EQ(testsupport::RunCommand(
                "python3 '" + std::string(gen) + "' '" + example + "' '" + dir.path() + "' 2>&1", &out),
            0)
      << out;
  DevZelka d(SerialEntry(), 1);
  ASSERT_EQ(d.Load(wxString::FromUTF8(dir / "ZEL0001.fm")), 0);
  EXPECT_EQ(Utf8(d.GetUniqueNumber()), "ZEL0001");
  EXPECT_EQ(Utf8(d.GetHeaderText()), u8"&cSklep Spożywczy \"Pod Lipą\"\n&cul. Długa 12, 00-950 Łódź\n");
  const auto& r = d.GetRecords();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(Utf8(r[0].date.DateText() + " " + r[0].date.TimeTextSeconds()), "2024-01-02 08:15:00");
  EXPECT_EQ(r[1].type, 2);
  ASSERT_EQ(r[1].fields.size(), 5u);
  EXPECT_EQ(r[1].fields[1], Field('L', 123456));
  EXPECT_EQ(r[1].fields[2], Field('L', -1));
  EXPECT_EQ(r[1].fields[3], Field('N', 0, "2830"));
  EXPECT_EQ(r[1].fields[4], Field('B', 255));
  // Past the signed 32-bit seconds: still a date.
  EXPECT_EQ(Utf8(r[2].date.DateText() + " " + r[2].date.TimeTextSeconds()), "2068-01-19 03:14:08");
  ASSERT_EQ(r[2].fields.size(), 2u);
  EXPECT_EQ(Utf8(r[2].fields[0].svalue), u8" \"Żółw\" \\ tab\tnl\n$HOME");

  // Damaged variants from the same description.
  struct Case {
    const char* story;
    const char* changes;
    signed char result;
  } cases[] = {
      {"count beyond the records", "\"set\": {\"/INFO/COUNT\": \"4\"}", 102},
      {"no unique number", "\"omit\": [\"/INFO/UNIQ\"]", 102},
      {"a date before 2000", "\"set\": {\"/RECORD/1/DATE_ENCODED\": \"-86400\"}", 102},
      {"a field count beyond the fields", "\"set\": {\"/RECORD/0/FIELDS\": \"3\"}", 102},
      {"no header file", "\"noHeaderFile\": true", 0},
      // An amount the save writes as 2830, in forms it never writes.
      {"an amount with an escape", "\"setRaw\": {\"/RECORD/1/FIELD/3/SVALUE\": \"28\\\\30\"}", 102},
      {"an amount in double quotes", "\"setRaw\": {\"/RECORD/1/FIELD/3/SVALUE\": \"\\\"2830\\\"\"}", 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir variant;
    std::string desc = ReadText(example);
    // Each change goes right after the first '{' and is followed by a comma, so the description
    // must already hold a key after that brace.
    desc.insert(desc.find('{') + 1, std::string(c.changes) + ",");
    testsupport::WriteFileText(variant / "desc.json", desc);
    ASSERT_EQ(testsupport::RunCommand("python3 '" + std::string(gen) + "' '" + (variant / "desc.json") +
                                      "' '" + (variant / "out") + "'"),
              0);
    DevZelka v(SerialEntry(), 1);
    EXPECT_EQ(v.Load(wxString::FromUTF8(variant / "out/ZEL0001.fm")), c.result);
    if (c.result == 0) {
      // With no header file, the records load and the header is empty.
      EXPECT_EQ(v.GetHeaderText(), "");
    }
  }
}

TEST(UniqueNumber, FileNameCheck) {
  EXPECT_TRUE(IsSafeUniqueNumber("ABC1234567"));
  EXPECT_TRUE(IsSafeUniqueNumber(wxString::FromUTF8("ŁÓDŹ 1.2")));
  // U+0085 is a C1 control character and is refused, while letters beyond ASCII, a space and a dot
  // pass.
  EXPECT_FALSE(IsSafeUniqueNumber(wxString("a") + wxUniChar(0x85)));  // C1 control
  EXPECT_FALSE(IsSafeUniqueNumber(".."));
}
