// Reading the three memory-image device families through the simulated
// maker libraries: whole images byte for byte, block failures, wrong-length
// and garbled answers retried and then failing the read, silent devices ending with the time-out or
// lost-communication error, cancel in the middle of a read, the printer status and the port library's step
// failures.
#include "imagedev_fixture.h"
#include "mazovia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace imagetest;
using readingtest::ExpectNoLeak;
using readingtest::FastTiming;
using readingtest::RecordingMonitor;
using readingtest::SimSession;
using readingtest::Utf8;

namespace {

// Image sizes in bytes: 256 KB, 512 KB and 1 MB.
constexpr int k256K = 0x40000;
constexpr int k512K = 0x80000;
constexpr int kOneMeg = 0x100000;

// Writes the image to image.bin in the session directory, the file that ImageScenario names as the
// device's memory.
void ServeImage(const SimSession& session, const std::vector<uint8_t>& image) {
  testsupport::WriteFileBytes(session.dir() / "image.bin", image);
}

// Index of the first differing byte, -1 when equal.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Images of different sizes report index 0, so a size mismatch never passes as equal.
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

void ExpectPortClosedLast(const SimSession& session) {
  const std::string log = session.Log();
  // Both searches take the last occurrence, so earlier open and close cycles in the log do not
  // count.
  const size_t close = log.rfind("Port_Close");
  const size_t stop = log.rfind("Port_LoggingStop");
  ASSERT_NE(close, std::string::npos);
  ASSERT_NE(stop, std::string::npos);
  EXPECT_LT(close, stop);
  // The newline after the last Port_LoggingStop must be the final character of the log, so no call
  // follows it.
  EXPECT_EQ(log.find('\n', stop), log.size() - 1) << "Port_LoggingStop is the last call";
}

// Each case serves a generated image at device offset base and expects the read to return it
// unchanged, with the identity, header, full progress and one start and finish reported to the
// monitor.
TEST(ImageRead, EveryFamilyGivesTheGeneratorImageByteForByte) {
  struct Case {
    const char* story;
    Family family;
    uint32_t flags;
    const char* memory;
    int size;
    uint32_t base;          // device offset of image byte 0
    const char* flagNames;  // the image's layout
  } cases[] = {
      {"printer, 512 KB", Family::Murva, 0, "512K", k512K, 0, "[]"},
      {"printer, 1 MB memory starting at 1 MB", Family::Murva, FLAG_FM_1MEG | FLAG_FM_START_1MEG, "1M",
       kOneMeg, kOneMeg, R"(["FLAG_FM_1MEG", "FLAG_FM_START_1MEG"])"},
      {"register, 256 KB wins over 1 MB", Family::Oravi, FLAG_FM_256K | FLAG_FM_1MEG, "256K", k256K, 0, "[]"},
      {"register, 512 KB", Family::Oravi, 0, "512K", k512K, 0, "[]"},
      {"second-family printer, 512 KB", Family::Quorin, 0, "512K", k512K, 0, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FamilyName(c.family)) + ": " + c.story);
    SimSession session(ImageScenario(c.base));
    const std::vector<uint8_t> image = GeneratedImage(c.memory, c.flagNames);
    // This guards the generator: an image of the wrong size would make the byte comparison and the
    // block counts below meaningless.
    ASSERT_EQ(image.size(), static_cast<size_t>(c.size));
    ServeImage(session, image);
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(c.family, Entry(c.family, c.flags), monitor, &rc);

    ASSERT_EQ(rc, 0) << Utf8(device->GetErrorText());
    EXPECT_EQ(FirstDifference(Bytes(device->GetImage()), image), -1);
    EXPECT_EQ(Utf8(device->GetUniqueNumber()), "AB12345678");
    EXPECT_EQ(Utf8(device->GetHeaderText()), ExpectedHeader(c.family));
    EXPECT_EQ(device->GetProgress(), 100);
    EXPECT_EQ(monitor.started, 1);
    EXPECT_EQ(monitor.finished, 1);
    // Quorin reads in 256-byte SVCRDMEM calls, so a 512 KB image takes 524288 / 256 = 2048 calls.
    if (c.family == Family::Quorin) {
      ExpectPortClosedLast(session);
      EXPECT_EQ(session.CountLines({"SVCRDMEM"}), c.size / 256);
    } else {
      ExpectNoLeak(session);
      // Murva reads 256-byte blocks and Oravi 64-byte ones. For Murva at 1 MB with 1 MB of memory,
      // the first key is 1048576 and the last is 2096896, and nothing is requested at 2097152,
      // just past the end.
      const int block = c.family == Family::Murva ? 256 : 64;
      EXPECT_EQ(BlockRequests(session, c.family, c.base), 1);
      EXPECT_EQ(BlockRequests(session, c.family, c.base + c.size - block), 1);
      EXPECT_EQ(BlockRequests(session, c.family, c.base + c.size), 0);
      // With a shifted base, nothing may be read from device offset 0.
      if (c.base != 0) {
        EXPECT_EQ(BlockRequests(session, c.family, 0), 0);
      }
    }
  }
}

// The generated image holds work mode 5, which Murva and Quorin report; Oravi reports -1 whatever
// the image holds.
TEST(ImageRead, WorkModeFromTheImageExceptForTheRegisters) {
  struct Case {
    Family family;
    int mode;
  } cases[] = {{Family::Murva, 5}, {Family::Quorin, 5}, {Family::Oravi, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FamilyName(c.family));
    SimSession session(ImageScenario(0));
    ServeImage(session, GeneratedImage("512K"));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(c.family, Entry(c.family), monitor, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(device->GetWorkMode(), c.mode);
    EXPECT_EQ(device->GetProtocolKind(), c.family == Family::Murva   ? PROTO_DUNMAR
                                         : c.family == Family::Oravi ? PROTO_CASH
                                                                     : PROTO_QUORIN);
  }
}

// A block that holds data: bytes 0x10..0xEF, none of them 0xFF, so that a
// block left unfilled, filled in part or filled from a short answer differs
// from it.
void FillWithData(std::vector<uint8_t>& image, int offset, int length) {
  // i % 0xE0 runs over 0..0xDF, so the bytes are 0x10..0xEF. In a 256-byte block, byte 224 wraps
  // back to 0x10.
  for (int i = 0; i < length; ++i)
    image[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(0x10 + i % 0xE0);
}

// Murva and Oravi try a block five times and Quorin six. A count of failures below that, followed
// by a good answer, still reads the whole image; e.g. "count": 4 gives 5 requests and rc 0, while
// "count": 5 on Murva fails the read with the block's status.
TEST(ImageRead, FailingBlocksAreRetriedThenFailTheRead) {
  // Keys: a block in the middle of each family's memory, which the served
  // image fills with data (the generated image holds none there).
  struct Case {
    const char* story;
    Family family;
    int key;
    std::string faults;
    int rc;
    const char* text;  // UTF-8; empty: not checked
    int requests;      // requests of the key
  } cases[] = {
      {"four failures, then an answer", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "status": "0x123456", "count": 4})", 0, "", 5},
      {"five failures: the block's status", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "status": "0x123456", "count": 5})", 0x123456,
       u8"Błąd testowy", 5},
      {"four failures, then an answer", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "status": "0x123456", "count": 4})", 0, "", 5},
      {"five failures: the block's status", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "status": "0x123456", "count": 5})", 0x123456, u8"Błąd testowy", 5},
      {"answers without a text are failed tries", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "noText", "count": 4})", 0, "", 5},
      {"never a text: the read fails", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "noText"})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 6400 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"five failures, then an answer", Family::Quorin, 2560,
       R"({"function": "SVCRDMEM", "key": 2560, "error": 4660, "count": 5})", 0, "", 6},
      {"six failures", Family::Quorin, 2560, R"({"function": "SVCRDMEM", "key": 2560, "error": 4660})", -1,
       u8"Błąd odczytu danych: Błąd urządzenia 0x1234 (błąd 4660 przy odczycie bloku pamięci od adresu 2560)",
       6},
      {"wrong length six times", Family::Quorin, 2560,
       R"({"function": "SVCRDMEM", "key": 2560, "answer": "short"})", -1,
       u8"Błąd odczytu danych - błędny rozmiar rekordu: 510", 6},
      {"wrong length and errors share the repetitions", Family::Quorin, 2560,
       R"({"function": "SVCRDMEM", "key": 2560, "answer": "long", "count": 3},
          {"function": "SVCRDMEM", "key": 2560, "error": 4660, "count": 3})",
       -1,
       u8"Błąd odczytu danych: Błąd urządzenia 0x1234 (błąd 4660 przy odczycie bloku pamięci od adresu 2560)",
       6},
      // Answers that arrive but cannot be used are failed tries of their
      // block, never a block left unfilled or half filled.
      {"four short answers, then a good one", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "answer": "short", "count": 4})", 0, "", 5},
      {"short answers only: the read fails", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "answer": "short"})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 2560 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"long answers only: the read fails", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "answer": "long"})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 2560 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"a pair that is not hex, twice, then a good answer", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "answer": "garbled", "pair": 5, "count": 2})", 0, "", 3},
      {"a pair that is not hex every time: the read fails", Family::Murva, 2560,
       R"({"command": "!peekmem", "key": 2560, "answer": "garbled", "pair": 5})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 2560 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"four short answers, then a good one", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "short", "count": 4})", 0, "", 5},
      {"126 digits every time: the read fails", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "short"})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 6400 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"a pair that is not hex every time: the read fails", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "garbled", "pair": 7})", -3,
       u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu 6400 nie dają się użyć "
       u8"(błędna długość, brak danych lub znaki inne niż cyfry szesnastkowe)",
       5},
      {"blanks between the pairs are accepted", Family::Oravi, 6400,
       R"({"command": 5000, "key": 6400, "answer": "spaced"})", 0, "", 1},
      {"a pair that is not hex, five times, then a good answer", Family::Quorin, 2560,
       R"({"function": "SVCRDMEM", "key": 2560, "answer": "garbled", "pair": 9, "count": 5})", 0, "", 6},
      {"a pair that is not hex every time", Family::Quorin, 2560,
       R"({"function": "SVCRDMEM", "key": 2560, "answer": "garbled", "pair": 9})", -1,
       u8"Błąd odczytu danych - niepoprawne znaki w rekordzie", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FamilyName(c.family)) + ": " + c.story);
    SimSession session(ImageScenario(0, c.faults));
    // The keys are block starts of their family: 2560 = 10 × 256 and 6400 = 100 × 64.
    const int block = c.family == Family::Oravi ? 64 : 256;
    std::vector<uint8_t> image = GeneratedImage("512K");
    // The block is filled after the cached image has been copied, so the data changes only this
    // case's served file.
    FillWithData(image, c.key, block);
    ServeImage(session, image);
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(c.family, Entry(c.family), monitor, &rc);
    EXPECT_EQ(rc, c.rc) << Utf8(device->GetErrorText());
    // An empty expected text means that only the code is checked.
    if (*c.text) {
      EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    }
    EXPECT_EQ(BlockRequests(session, c.family, c.key), c.requests);
    if (c.rc == 0) {
      // Every byte of the block from the answer that was taken at last: a
      // short, long or garbled answer taken would leave some of it 0xFF.
      EXPECT_EQ(FirstDifference(Bytes(device->GetImage()), image), -1);
    } else {
      // The blocks before the failing one are kept; nothing of the failing
      // block is.
      const std::vector<uint8_t> got = Bytes(device->GetImage());
      ASSERT_EQ(got.size(), image.size());
      // Every block before the failing key must match the served image byte for byte.
      EXPECT_TRUE(std::equal(image.begin(), image.begin() + c.key, got.begin()));
      // All of the failing block must remain at the 0xFF fill, so none of a bad answer is kept.
      EXPECT_TRUE(
          std::all_of(got.begin() + c.key, got.begin() + c.key + block, [](uint8_t b) { return b == 0xFF; }));
    }
    // Quorin is not checked for leaks here.
    if (c.family != Family::Quorin) ExpectNoLeak(session);
  }
}

// Each case must end with a return code and a non-empty error text. A hang on the memory command
// gives 0x10003 with its text not compared, while a hang on the header, identity or model request
// gives -3 with the lost-communication text.
TEST(ImageRead, SilentDeviceEndsWithAnErrorNotAHang) {
  const std::string timeoutText = "";
  struct Case {
    const char* story;
    Family family;
    std::string faults;
    int rc;
    const char* text;  // UTF-8; empty: not checked
  } cases[] = {
      {"memory requests never complete: time-out", Family::Murva, R"({"command": "!peekmem", "hang": true})",
       0x10003, ""},
      {"memory requests never complete: time-out", Family::Oravi, R"({"command": 5000, "hang": true})",
       0x10003, ""},
      {"header request never completes", Family::Murva, R"({"command": "hdrget", "hang": true})", -3,
       u8"Utrata komunikacji z urządzeniem lub błędny wybór urządzenia."},
      {"identity request never completes", Family::Murva, R"({"command": "sid", "hang": true})", -3,
       u8"Utrata komunikacji z urządzeniem lub błędny wybór urządzenia."},
      {"header request never completes", Family::Oravi, R"({"command": 18, "hang": true})", -3,
       u8"Utrata komunikacji z urządzeniem lub błędny wybór urządzenia."},
      {"model code never arrives", Family::Oravi, R"({"command": 501, "hang": true})", -3,
       u8"Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia."},
      {"no device handle", Family::Oravi, R"({"function": "QEL_CreateDeviceHandle"})", -1,
       u8"Nie można utworzyć urządzenia"},
      {"every memory read fails", Family::Quorin, R"({"function": "SVCRDMEM", "error": 50})", -1,
       u8"Błąd odczytu danych: Błąd urządzenia 0x32 (błąd 50 przy odczycie bloku pamięci od adresu 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FamilyName(c.family)) + ": " + c.story);
    SimSession session(ImageScenario(0, c.faults));
    ServeImage(session, GeneratedImage("512K"));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(c.family, Entry(c.family), monitor, &rc);
    EXPECT_EQ(rc, c.rc) << Utf8(device->GetErrorText());
    // The text must be non-empty even in the cases whose exact wording is not compared.
    EXPECT_FALSE(device->GetErrorText().empty());
    if (*c.text) {
      EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    }
    if (c.family != Family::Quorin) ExpectNoLeak(session);
  }
}

TEST(ImageRead, CancelInTheMiddleOfARead) {
  struct Case {
    Family family;
    uint32_t flags;
    std::string faults;
  } cases[] = {
      {Family::Murva, 0, ""},
      {Family::Oravi, 0, ""},
      // Each memory call takes 5 real milliseconds: 2048 of them would take
      // ten seconds.
      {Family::Quorin, 0, R"({"function": "SVCRDMEM", "stallMs": 5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FamilyName(c.family));
    SimSession session(ImageScenario(0, c.faults));
    ServeImage(session, GeneratedImage("512K"));
    RecordingMonitor monitor;
    // With cancelAtPoll at 3, each family must end with kReadCancelled, the user-cancel text and
    // progress below 100.
    monitor.cancelAtPoll = 3;
    ReadTiming timing = FastTiming();
    timing.passSleepMs = 5;  // a request read takes hundreds of passes
    int rc = -99;
    auto device = Read(c.family, Entry(c.family, c.flags), monitor, &rc, timing);
    EXPECT_EQ(rc, kReadCancelled);
    EXPECT_EQ(Utf8(device->GetErrorText()), u8"Przerwano na życzenie użytkownika.");
    EXPECT_LT(device->GetProgress(), 100);
    // Quorin must still close its port before logging stops; the other families must leave nothing
    // open.
    if (c.family == Family::Quorin)
      ExpectPortClosedLast(session);
    else
      ExpectNoLeak(session);
  }
}

// Every status other than ready ends the read with kReadDeviceStatus before any header request.
// Status 7 has no description, so its text ends right after " - ".
TEST(MurvaRead, PrinterStatusOtherThanReadyEndsTheRead) {
  struct Case {
    int status;
    const char* text;
  } cases[] = {
      {3, u8"Błąd urządzenia: 3  - oczekiwanie na reakcję użytkownika"},
      {1, u8"Błąd urządzenia: 1  - drukarka w menu"},
      {2, u8"Błąd urządzenia: 2  - oczekiwanie na klawisz"},
      {-1, u8"Błąd urządzenia: -1  - brak komunikacji"},
      {7, u8"Błąd urządzenia: 7  - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The extra device member ends with a comma, as ImageScenario requires.
    SimSession session(ImageScenario(0, "", "\"printerStatus\": " + std::to_string(c.status) + ", "));
    ServeImage(session, GeneratedImage("512K"));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(Family::Murva, Entry(Family::Murva), monitor, &rc);
    EXPECT_EQ(rc, kReadDeviceStatus);
    EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    EXPECT_EQ(session.CountLines({"cmd hdrget"}), 0);
    ExpectNoLeak(session);
  }
}

// With FLAG_RTSCTS_ONLY, the "H" of the parameters must reach the library as "R". At 2400 baud,
// the parameter 0x2000A must be set to 60000, exactly once.
TEST(MurvaRead, TimeoutParameterFollowsTheSpeed) {
  SimSession session(ImageScenario(0));
  ServeImage(session, GeneratedImage("512K"));
  RecordingMonitor monitor;
  int rc = -99;
  DeviceDesc entry = Entry(Family::Murva, FLAG_RTSCTS_ONLY);
  entry.defParams = "COM2,2400,8,N,1,H,";
  auto device = Read(Family::Murva, entry, monitor, &rc);
  ASSERT_EQ(rc, 0) << Utf8(device->GetErrorText());
  EXPECT_EQ(session.CountLines({"QEL_SetDeviceParam", "COM2,2400,8,N,1,R,"}), 1);
  // On failure, the first 2000 characters of the log are printed to show the parameter calls that
  // were made.
  EXPECT_EQ(session.CountLines({"QEL_SetDeviceParam", "0x2000A", "60000"}), 1)
      << session.Log().substr(0, 2000);
}

// Each failing step before the memory read ends it with its own text and no SVCRDMEM call. LBSERM
// -7 fails only while the third status word is 0, and -25 is accepted. A successful read makes all
// 2048 block calls.
TEST(QuorinRead, PortAndCommandSteps) {
  struct Case {
    const char* story;
    std::string faults;
    std::string device;  // further "device" members
    int rc;
    const char* text;
  } cases[] = {
      {"port does not open", R"({"function": "Port_Open", "error": 5})", "", -1,
       u8"Port urządzenia niedostępny (nie można otworzyć)"},
      {"no status", R"({"function": "GetStatus_CashRegister", "error": 7})", "", -1,
       u8"Błąd odbioru statusu urządzenia: 7"},
      {"error mode refused, third status word 0", "", "\"lbserm\": -7, ", -1,
       u8"Błąd ustawienia sposobu obsługi błędów: LBSERM -7"},
      {"error mode refused, third status word set", "", "\"lbserm\": -7, \"statusWord3\": 1, ", 0, ""},
      {"error mode answers -25", "", "\"lbserm\": -25, ", 0, ""},
      {"no header", R"({"function": "LBGETHDR", "error": 9})", "", -1,
       u8"Błąd odczytu nagłówka: LBGETHDR: 9"},
      {"no identity", R"({"function": "LBIDRQ", "error": 11})", "", -1,
       u8"Błąd odczytu wersji urządzenia: LBIDRQ: 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    SimSession session(ImageScenario(0, c.faults, c.device));
    ServeImage(session, GeneratedImage("512K"));
    RecordingMonitor monitor;
    int rc = -99;
    auto device = Read(Family::Quorin, Entry(Family::Quorin), monitor, &rc);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(Utf8(device->GetErrorText()), c.text);
    ExpectPortClosedLast(session);
    // The memory calls are counted only when every step before them has passed.
    EXPECT_EQ(session.CountLines({"SVCRDMEM"}), c.rc == 0 ? k512K / 256 : 0);
  }
}

// Each memory call stalls 1 ms and the monitor polls every 2 ms, so progress is reported many
// times during the read. It must never fall, must stay within 0..100 and must end at 100.
TEST(QuorinRead, ProgressRisesToTheEnd) {
  SimSession session(ImageScenario(0, R"({"function": "SVCRDMEM", "stallMs": 1})"));
  ServeImage(session, GeneratedImage("512K"));
  RecordingMonitor monitor;
  ReadTiming timing = FastTiming();
  timing.pollMs = 2;
  int rc = -99;
  auto device = Read(Family::Quorin, Entry(Family::Quorin), monitor, &rc, timing);
  ASSERT_EQ(rc, 0);
  ASSERT_FALSE(monitor.progress.empty());
  EXPECT_TRUE(std::is_sorted(monitor.progress.begin(), monitor.progress.end()));
  EXPECT_GE(monitor.progress.front(), 0);
  EXPECT_LE(monitor.progress.back(), 100);
  EXPECT_EQ(device->GetProgress(), 100);
}

// The speed sits in the low bits and the later fields add high bits, as the table shows. An empty,
// non-numeric or too large speed falls back to 9600. The port name is the text before the first
// comma, or the whole text when there is no comma.
TEST(QuorinPort, SpeedWordAndPortName) {
  struct Case {
    const char* params;
    uint32_t word;
    const char* port;
  } cases[] = {
      {"COM1,115200,8,N,1,N,", 115200, "COM1"},
      {"COM1,9600,8,N,1,H,", 9600 | 0x80000000u, "COM1"},
      {"COM1,9600,8,N,1,S,", 9600 | 0x40000000u, "COM1"},
      {"COM3,19200,7,E,1,N,", 19200 | 0x20000000u | 0x10000000u, "COM3"},
      {"COM3,19200,8,O,2,N,", 19200 | 0x08000000u, "COM3"},
      {"/dev/ttyUSB0,38400,8,N,1,H", 38400 | 0x80000000u, "/dev/ttyUSB0"},
      {"COM1,,8", 9600, "COM1"},             // empty speed
      {"COM1,fast,8", 9600, "COM1"},         // not a number
      {"COM1,134217728,8", 9600, "COM1"},    // would reach the flag bits
      {"COM1", 9600 | 0x20000000u, "COM1"},  // no data bits: not "8"
      {"", 9600 | 0x20000000u, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(DevQuorinO::PortSpeedWord(c.params), c.word);
    EXPECT_EQ(Utf8(DevQuorinO::PortName(c.params)), c.port);
  }
}

TEST(Mazovia, PolishLettersAndPlainBytes) {
  // Every Mazovia letter of the table, in table order, then ASCII.
  const char mazovia[] =
      "\x86\x8D\x8F\x90\x91\x92\x95\x98\x9C\x9E\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7"
      " Ab1!";
  // The expected text must come out in the same order as the table bytes, with the ASCII tail
  // unchanged.
  EXPECT_EQ(Utf8(MazoviaToText(mazovia)), u8"ąćĄĘęłĆŚŁśŹŻóÓńŃźż Ab1!");
  // A null pointer and an empty string both give empty text.
  EXPECT_EQ(Utf8(MazoviaToText(nullptr)), "");
  EXPECT_EQ(Utf8(MazoviaToText("")), "");
  // Bytes outside the table are read as Windows-1250.
  EXPECT_EQ(Utf8(MazoviaToText("\xB9\xE6")), u8"ąć");
}

// Without flags, every family has 512 KB, and FLAG_FM_1MEG gives 1 MB to all three. FLAG_FM_256K
// changes only Oravi, where it wins over FLAG_FM_1MEG.
TEST(ImageDevice, MemorySizeFromTheFlags) {
  struct Case {
    uint32_t flags;
    int murva, oravi, quorin;
  } cases[] = {
      {0, k512K, k512K, k512K},
      {FLAG_FM_1MEG, kOneMeg, kOneMeg, kOneMeg},
      {FLAG_FM_256K, k512K, k256K, k512K},
      {FLAG_FM_256K | FLAG_FM_1MEG, kOneMeg, k256K, kOneMeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(DevMurvaQT::MemorySizeFor(c.flags), c.murva);
    EXPECT_EQ(DevOraviEJ::MemorySizeFor(c.flags), c.oravi);
    EXPECT_EQ(DevQuorinO::MemorySizeFor(c.flags), c.quorin);
  }
  // FLAG_FM_START_1MEG moves Murva's image byte 0 to device offset 1 MB; without it, the offset is
  // 0.
  EXPECT_EQ(DevMurvaQT::DeviceOffsetShift(FLAG_FM_START_1MEG), kOneMeg);
  EXPECT_EQ(DevMurvaQT::DeviceOffsetShift(0), 0);
}

}  // namespace
