// One image, one report, whichever way the image arrives: golden scenarios of
// both layouts read from the simulator by each image-device family, saved as
// a dump file and loaded again, and loaded as a plain image with its .hdr
// (by a device object and by the report runner) must all give the golden
// report. Also the runner's handling of the files it is given: it writes
// nothing beside them and refuses what the device refuses.
#include "clock.h"
#include "dumpfile.h"
#include "fmimage_fixture.h"
#include "golden_support.h"
#include "imagedev_fixture.h"
#include "reportrunner.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace imagetest;
using goldentest::ReadText;
using goldentest::SplitLines;
using goldentest::Utf8Lines;
using readingtest::RecordingMonitor;
using readingtest::SimSession;
using readingtest::Utf8;
using testsupport::TempDir;
using testsupport::WriteFileBytes;
using testsupport::WriteFileText;

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

std::string GoldenDir(const std::string& name) {
  return testsupport::SourceDir() + "/tests/golden/image/" + name;
}

// A golden scenario's image, request and expected report.
struct Golden {
  std::vector<uint8_t> image;
  std::vector<std::string> headerLines;  // hdr.txt
  uint32_t flags = 0;
  ReportRequest request;
  wxDateTime now;
  std::vector<std::string> expected;
  std::string title;
};

void LoadGolden(const std::string& name, Golden& g) {
  const std::string dir = GoldenDir(name);
  fmtest::Generated generated;
  ASSERT_TRUE(fmtest::Generate(ReadText(dir + "/image.json"), generated)) << generated.error;
  g.image = Bytes(generated.blob);
  g.headerLines = SplitLines(ReadText(dir + "/hdr.txt"));
  g.expected = SplitLines(ReadText(dir + "/expected.txt"));

  rapidjson::Document request;
  request.Parse(ReadText(dir + "/request.json").c_str());
  ASSERT_TRUE(request.IsObject());
  std::string flags;
  for (const auto& f : request["flags"].GetArray())
    flags += std::string(flags.empty() ? "" : ",") + f.GetString();
  ASSERT_TRUE(ParseFlags(W(flags), g.flags));
  const bool detailed = (request["detailed"].GetInt() & 1) != 0;
  if (request["kind"].GetInt() == 1) {
    ASSERT_TRUE(
        RequestByDates(g.request, request["fromDate"].GetString(), request["toDate"].GetString(), detailed));
  } else {
    ASSERT_TRUE(
        RequestByNumbers(g.request, request["fromNumber"].GetInt(), request["toNumber"].GetInt(), detailed));
  }
  g.now = ParseNow(request["now"].GetString());
  ASSERT_TRUE(g.now.IsValid());

  rapidjson::Document expected;
  expected.Parse(ReadText(dir + "/expected.json").c_str());
  ASSERT_TRUE(expected.IsObject());
  ASSERT_EQ(expected["result"].GetInt(), 0) << "a scenario with a report";
  g.title = expected["title"].GetString();
}

// The header lines a family's device is served so that its header text
// holds `lines`. The cash registers put "&c" before every line they receive,
// so they are served the lines without it; for them a line without "&c" in
// the golden header cannot be had and comes back with it.
std::vector<std::string> ServedHeader(Family family, const std::vector<std::string>& lines) {
  std::vector<std::string> served = lines;
  if (family == Family::Oravi)
    for (std::string& line : served)
      if (line.compare(0, 2, "&c") == 0) line.erase(0, 2);
  return served;
}

// The header text a family makes of the golden header lines (lines joined
// by LF), which a .hdr beside its plain image holds.
std::string FamilyHeader(Family family, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : ServedHeader(family, lines))
    text += (text.empty() ? "" : "\n") + (family == Family::Oravi ? "&c" + line : line);
  return text;
}

std::string Scenario(const std::vector<std::string>& header) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("device");
  w.StartObject();
  w.Key("uniqueNumber");
  w.String("ABC 0123456789");
  w.Key("model");
  w.String("M");
  w.Key("firmware");
  w.String("1");
  w.Key("modelCode");
  w.Int(17);
  w.Key("header");
  w.StartArray();
  for (const std::string& line : header) w.String(line.c_str());
  w.EndArray();
  w.EndObject();
  w.Key("memory");
  w.StartObject();
  w.Key("file");
  w.String("image.bin");
  w.Key("base");
  w.Int(0);
  w.Key("fill");
  w.Int(255);
  w.EndObject();
  w.Key("latencyMs");
  w.Int(5);
  w.Key("idleStepMs");
  w.Int(10);
  w.EndObject();
  return buffer.GetString();
}

// One report built by a device object, with "now" fixed.
struct Built {
  int code = -99;
  std::string error;
  std::string title;
  std::vector<std::string> lines;
};

Built BuildWith(ImageDevice& device, const Golden& g) {
  ReportRequest request = g.request;
  wxArrayString lines;
  ClockSetFixed(g.now);
  Built built;
  built.code = device.BuildReport(&lines, &request);
  ClockReset();
  built.error = Utf8(device.GetErrorText());
  built.title = Utf8(request.title);
  built.lines = Utf8Lines(lines);
  return built;
}

Built BuildWithRunner(Family family, const Golden& g, const std::string& path) {
  RunOptions options;
  options.dataPath = W(path);
  options.device = Entry(family, g.flags);
  options.device.className = FamilyName(family);
  options.request = g.request;
  options.now = g.now;
  RunResult result;
  wxString error;
  Built built;
  if (!RunReport(options, result, error)) {
    built.error = Utf8(error);
    return built;
  }
  built.code = result.code;
  built.error = Utf8(result.errorText);
  built.title = Utf8(result.title);
  built.lines = Utf8Lines(result.lines);
  return built;
}

// `built` is the golden report. A cash register centres the golden header
// lines that lack "&c" (printed as they are in the golden report, in every
// section's header): there the first path's line is expected instead.
void ExpectGolden(const Built& built, const Golden& g, Family family, const std::vector<std::string>& first) {
  ASSERT_EQ(built.code, 0) << built.error;
  EXPECT_EQ(built.title, g.title);
  ASSERT_EQ(built.lines.size(), g.expected.size());
  const auto uncentred = [&](const std::string& line) {
    for (const std::string& header : g.headerLines)
      if (header == line && header.compare(0, 2, "&c") != 0) return true;
    return false;
  };
  int shown = 0;
  for (size_t i = 0; i < built.lines.size() && shown < 5; ++i) {
    std::string want = g.expected[i];
    if (family == Family::Oravi && uncentred(want) && i < first.size()) {
      EXPECT_NE(first[i], want) << "line " << i + 1 << ": the register centres every header line";
      want = first[i];
    }
    if (built.lines[i] != want) {
      ADD_FAILURE() << "line " << i + 1 << "\n  expected: [" << want << "]\n  built:    [" << built.lines[i]
                    << "]";
      ++shown;
    }
  }
}

class ImagePaths : public testing::TestWithParam<std::string> {};

TEST_P(ImagePaths, ReadDumpAndPlainImageGiveTheGoldenReport) {
  Golden g;
  LoadGolden(GetParam(), g);
  if (HasFatalFailure()) return;
  for (Family family : {Family::Murva, Family::Oravi, Family::Quorin}) {
    SCOPED_TRACE(FamilyName(family));
    const DeviceDesc entry = Entry(family, g.flags);

    // Read through the simulator.
    SimSession session(Scenario(ServedHeader(family, g.headerLines)));
    WriteFileBytes(session.dir() / "image.bin", g.image);
    RecordingMonitor monitor;
    int rc = -99;
    auto read = Read(family, entry, monitor, &rc);
    ASSERT_EQ(rc, 0) << Utf8(read->GetErrorText());
    ASSERT_EQ(Bytes(read->GetImage()), g.image);
    ASSERT_EQ(Utf8(read->GetHeaderText()), FamilyHeader(family, g.headerLines));
    const Built fromRead = BuildWith(*read, g);
    ExpectGolden(fromRead, g, family, fromRead.lines);

    // Saved as a dump file, loaded by a device object and by the runner.
    TempDir dumps;
    ASSERT_EQ(read->Save(W(dumps.path()), false), kImageSaveOk);
    const std::string dump = dumps / "ABC 0123456789.fm";
    auto loaded = MakeDevice(family, entry, 1);
    ASSERT_EQ(loaded->Load(W(dump)), kImageLoadOk);
    {
      SCOPED_TRACE("dump file, device");
      ExpectGolden(BuildWith(*loaded, g), g, family, fromRead.lines);
    }
    {
      SCOPED_TRACE("dump file, runner");
      ExpectGolden(BuildWithRunner(family, g, dump), g, family, fromRead.lines);
    }

    // A plain image with the .hdr the program writes beside it.
    TempDir plain;
    WriteFileBytes(plain / "image.bin", g.image);
    WriteFileText(plain / "image.hdr", FamilyHeader(family, g.headerLines) + "\r\n");
    {
      SCOPED_TRACE("plain image, runner");
      ExpectGolden(BuildWithRunner(family, g, plain / "image.bin"), g, family, fromRead.lines);
    }
    auto fromPlain = MakeDevice(family, entry, 1);
    ASSERT_EQ(fromPlain->Load(W(plain / "image.bin")), kImageLoadOk);
    {
      SCOPED_TRACE("plain image, device");
      ExpectGolden(BuildWith(*fromPlain, g), g, family, fromRead.lines);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, ImagePaths,
                         testing::Values("std_vatram", "std_by_dates_currency", "ss_currency", "ss_summary"));

// Names of the entries of a directory, sorted.
std::vector<std::string> Listing(const std::string& path) {
  std::vector<std::string> names;
  wxDir dir(W(path));
  wxString name;
  for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) names.push_back(Utf8(name));
  std::sort(names.begin(), names.end());
  return names;
}

// The runner loads a plain image as the device does, which saves an
// encrypted copy beside what it loads: that copy must not land beside the
// user's file, and the runner's own temporary directory must be gone.
TEST(ReportRunnerImageFiles, WritesNothingBesideThePlainImage) {
  Golden g;
  LoadGolden("std_one_section", g);
  if (HasFatalFailure()) return;
  TempDir data;
  WriteFileBytes(data / "image.bin", g.image);
  WriteFileText(data / "image.hdr", ReadText(GoldenDir("std_one_section") + "/hdr.txt"));
  TempDir tmp;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.path().c_str(), 1);
  const Built built = BuildWithRunner(Family::Murva, g, data / "image.bin");
  if (oldTmp)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ExpectGolden(built, g, Family::Murva, built.lines);
  EXPECT_EQ(Listing(data.path()), std::vector<std::string>({"image.bin", "image.hdr"}));
  EXPECT_EQ(Listing(tmp.path()), std::vector<std::string>());
}

// The runner takes a file as the program's "load from file" does: what the
// program refuses ends the run before the report with the program's
// message, an image of no recognisable memory size in every family.
TEST(ReportRunnerImageFiles, FilesTheProgramRefusesEndTheRunWithItsMessage) {
  TempDir dir;
  WriteFileBytes(dir / "zeros.bin", std::vector<uint8_t>(0x80000, 0x00));
  WriteFileBytes(dir / "header_only.fm", std::vector<uint8_t>(kDumpHeaderLength, 0x11));
  WriteFileBytes(dir / "huge.bin", std::vector<uint8_t>(kMaxImageLength + 1, 0xFF));
  const std::string load = u8"Błąd odczytu danych fiskalnych (kod: ";
  const std::string content = u8"Błąd odczytu danych fiskalnych - błąd zawartości odczytanych danych. ";
  const std::string noImage = u8"Plik nie zawiera obrazu pamięci fiskalnej.";
  struct Case {
    const char* story;
    Family family;
    const char* file;
    std::string message;
  } cases[] = {
      {"missing file", Family::Murva, "missing.bin", load + u8"-1). Nie można otworzyć pliku."},
      {"printer image without a memory signature", Family::Murva, "zeros.bin", load + "-1). " + noImage},
      {"dump file of a header and no image", Family::Quorin, "header_only.fm",
       load +
           u8"-2). Plik zapisanego obrazu pamięci jest za krótki na obraz pamięci fiskalnej (128 bajtów) - jest "
           u8"niepełny. Wybierz plik, który program zapisał po odczycie urządzenia (nazwany jego numerem "
           u8"unikatowym), albo odczytaj dane z urządzenia ponownie."},
      {"longer than any image", Family::Oravi, "huge.bin",
       load + u8"-9). Plik jest za duży na obraz pamięci fiskalnej."},
      {"register image not recognised", Family::Oravi, "zeros.bin", load + "-1). " + noImage},
      {"second-family printer image not recognised", Family::Quorin, "zeros.bin", load + "-1). " + noImage},
  };
  const std::vector<std::string> before = Listing(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    RunOptions options;
    options.dataPath = W(dir / c.file);
    options.device = Entry(c.family);
    options.device.className = FamilyName(c.family);
    ASSERT_TRUE(RequestByNumbers(options.request, 1, 3, true));
    RunResult result;
    wxString error;
    EXPECT_FALSE(RunReport(options, result, error));
    EXPECT_EQ(Utf8(error), c.message);
  }
  EXPECT_EQ(Listing(dir.path()), before);

  // A memory that loads, refused as the program refuses it: the work mode
  // of a standard-mode memory for a model that requires the pharmacy mode,
  // and a unique number that is none.
  Golden g;
  LoadGolden("std_one_section", g);
  if (HasFatalFailure()) return;
  WriteFileBytes(dir / "standard.bin", g.image);
  std::vector<uint8_t> slot = g.image;
  slot[256 + 32 + 4] = 0x07;  // a control byte inside the unique number (the last slot)
  WriteFileBytes(dir / "slot.bin", slot);
  DeviceDesc pharmacy = Entry(Family::Murva, g.flags | FLAG_MULTIMODE);
  pharmacy.reqMode = 1;
  struct Loaded {
    const char* story;
    const char* file;
    DeviceDesc entry;
    std::string message;
  } loaded[] = {
      {"a work mode the model does not take", "standard.bin", pharmacy,
       u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy "
       u8"urządzenia: Apteczny, odczytany tryb: Standardowy. Proszę wybrać poprawne urządzenie i wczytać dane "
       u8"ponownie. Dane pochodzą z urządzenia pracującego w trybie standardowym, a wybrany rodzaj urządzenia "
       u8"pracuje w trybie aptecznym - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie "
       u8"standardowym."},
      {"a unique number that is none", "slot.bin", Entry(Family::Murva, g.flags),
       content +
           u8"Uszkodzona pamięć fiskalna: numer unikatowy urządzenia zapisany w pamięci zawiera znaki, których "
           u8"numer unikatowy nie może zawierać. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany "
           u8"plik mógł zostać uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia."},
  };
  for (const Loaded& c : loaded) {
    SCOPED_TRACE(c.story);
    RunOptions options;
    options.dataPath = W(dir / c.file);
    options.device = c.entry;
    options.device.className = FamilyName(Family::Murva);
    options.request = g.request;
    RunResult result;
    wxString error;
    EXPECT_FALSE(RunReport(options, result, error));
    EXPECT_EQ(Utf8(error), c.message);
  }
}

}  // namespace
