// Medium signatures and identification beyond the generator's damage
// switches: the digest inputs that tie a file to its register, volume and
// number, signature file lengths, end.sig's own rules, the key check, the
// log lines of the identification and files that are not what they seem.
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_mediumfiles.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using mediumtest::Generate;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

class MediumSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        mediumtest::GenerateAll({{dir_ / "basic", "basic.json", {}}, {dir_ / "closed", "closed.json", {}}}),
        "");
  }
  std::string Basic(const std::string& name) const { return dir_ / ("basic/ABC1234567/" + name); }
  std::string Closed(const std::string& name) const { return dir_ / ("closed/XYZ0000042/" + name); }

  TempDir dir_;
};

TEST_F(MediumSignature, DigestsBindRegisterVolumeAndNumber) {
  struct Case {
    const char* story;
    std::string path;
    const char* uniqueNumber;
    int volume;
    int expected;
  };
  const std::vector<Case> cases = {
      {"history.dat with its volume", Basic("history.dat"), "ABC1234567", 2, NKE_OK},
      {"history.dat with another volume number", Basic("history.dat"), "ABC1234567", 1,
       NKE_MEDIUM_BAD_SIGNATURE},
      {"current.dat of another register", Basic("current.dat"), "ABC1234568", 2, NKE_MEDIUM_BAD_SIGNATURE},
      {"daily report of another register", Basic("0041.day"), "XYZ0000042", 2, NKE_MEDIUM_BAD_SIGNATURE},
      // A daily-report file's number comes from its name, not the argument.
      {"daily report with any volume number", Basic("0041.day"), "ABC1234567", 77, NKE_OK},
      {"identity file ignores number and volume", dir_ / "basic/dunmar.dat", "whatever", 5, NKE_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(NKEStorage::CheckFileSignature(W(c.path), c.uniqueNumber, c.volume), c.expected);
  }
}

TEST_F(MediumSignature, DailyReportCopiedUnderAnotherNumberFails) {
  fs::copy_file(Basic("0041.day"), Basic("0045.day"));
  fs::copy_file(Basic("0041.sig"), Basic("0045.sig"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(W(Basic("0045.day")), "ABC1234567", 2), NKE_MEDIUM_BAD_SIGNATURE);
  // Leading digits count, whatever follows them in the name.
  fs::copy_file(Basic("0041.day"), Basic("0041 kopia.day"));
  fs::copy_file(Basic("0041.sig"), Basic("0041 kopia.sig"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(W(Basic("0041 kopia.day")), "ABC1234567", 2), NKE_OK);
}

// Bytes this process has read through read(2) and its kin so far
// (/proc/self/io), -1 when that is not available.
int64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// The signature is the first 64 bytes of a signature file: a longer file
// counts with its first 64 bytes, and the rest is never read (a sparse one
// of 8 GiB costs a block, not 8 GiB of reading); a shorter one holds no
// signature. The same holds for the day files' signatures that end.sig
// covers and for end.sig itself. The bytes the process reads are measured
// (and the measure shown to count a file read whole); where they cannot be,
// the bound on them is not checked and the test says it skipped it.
TEST_F(MediumSignature, OnlyTheFirst64BytesOfASignatureFileCount) {
  const bool measured = BytesReadByProcess() >= 0;
  if (measured) {
    const int64_t before = BytesReadByProcess();
    const std::vector<uint8_t> day = ReadFileBytes(Basic("0042.day"));
    ASSERT_GE(BytesReadByProcess() - before, static_cast<int64_t>(day.size()))
        << "a file read whole does not count in the bytes read: they cannot be measured";
  }
  // `check` reads less than 1 MiB: the day files it hashes (some kilobytes)
  // and a block of each signature file at most.
  const auto readLittle = [measured](const std::function<void()>& check) {
    const int64_t before = BytesReadByProcess();
    check();
    if (measured) {
      EXPECT_LT(BytesReadByProcess() - before, 1 << 20);
    }
  };
  struct Case {
    const char* story;
    std::vector<uint8_t> head;  // the file's bytes, before `length` extends it with zeros
    int64_t length;
    int expected;
  };
  const std::vector<uint8_t> good = ReadFileBytes(Basic("0042.sig"));
  ASSERT_EQ(good.size(), 64u);
  const auto then = [&](std::vector<uint8_t> bytes, const std::vector<uint8_t>& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  const std::vector<uint8_t> oneByteBefore = then({0x00}, good);
  const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  constexpr int64_t k8GiB = int64_t{8} << 30;
  for (const Case& c : {
           Case{"63 bytes", cut, 63, NKE_MEDIUM_FILE_ERROR},
           Case{"empty", {}, 0, NKE_MEDIUM_FILE_ERROR},
           Case{"64 bytes", good, 64, NKE_OK},
           Case{"65 bytes, a garbage byte after the signature", then(good, {0xFF}), 65, NKE_OK},
           Case{"4096 bytes", then(good, std::vector<uint8_t>(4032, 0xA5)), 4096, NKE_OK},
           Case{"8 GiB, sparse", good, k8GiB, NKE_OK},
           // Not the last 64 bytes: a byte before the signature spoils it.
           Case{"65 bytes, a byte before the signature", oneByteBefore, 65, NKE_MEDIUM_BAD_SIGNATURE},
       }) {
    SCOPED_TRACE(c.story);
    WriteFileBytes(Basic("0042.sig"), c.head);
    fs::resize_file(Basic("0042.sig"), static_cast<uintmax_t>(c.length));
    readLittle([&] {
      EXPECT_EQ(NKEStorage::CheckFileSignature(W(Basic("0042.day")), "ABC1234567", 2), c.expected);
      unsigned char read[64] = {};
      EXPECT_EQ(NKEStorage::ReadSignatureFile(wxFileName(W(Basic("0042.day"))), read),
                c.length < 64 ? NKE_MEDIUM_FILE_ERROR : NKE_OK);
      if (c.length >= 64) {
        EXPECT_TRUE(std::equal(read, read + 64, c.head.begin()));
      }
    });
  }
  WriteFileBytes(Basic("0042.sig"), good);

  const wxString end = W(Closed("end.sig"));
  ASSERT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_OK);
  for (const std::string& sig : {Closed("0422.sig"), Closed("end.sig")}) {
    SCOPED_TRACE(sig);
    const std::vector<uint8_t> bytes = ReadFileBytes(sig);
    WriteFileBytes(sig, then(bytes, {0xFF}));
    EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_OK);
    fs::resize_file(sig, static_cast<uintmax_t>(k8GiB));
    readLittle([&] { EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_OK); });
    fs::resize_file(sig, 63);
    EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_MEDIUM_FILE_ERROR);
    WriteFileBytes(sig, bytes);
  }
  if (!measured) GTEST_SKIP() << "/proc/self/io gives no rchar here: the bytes read were not measured";
}

// A signature that opens to no SHA-1 digest under either key is refused as
// one that does not verify, before its file is hashed: a sparse day file of
// almost 2 GiB adds nothing to the bytes hashed. A genuine signature of
// another file still needs the file hashed to be refused.
TEST_F(MediumSignature, ASignatureWithoutADigestIsRefusedBeforeHashing) {
  fs::resize_file(Basic("0042.day"), static_cast<uintmax_t>(NKEStorage::kMaxDayFileSize));
  for (const std::vector<uint8_t>& sig : {std::vector<uint8_t>(64, 0x5A), std::vector<uint8_t>(64, 0)}) {
    WriteFileBytes(Basic("0042.sig"), sig);
    const uint64_t before = nkemedium::BytesHashed();
    EXPECT_EQ(NKEStorage::CheckFileSignature(W(Basic("0042.day")), "ABC1234567", 2),
              NKE_MEDIUM_BAD_SIGNATURE);
    EXPECT_EQ(nkemedium::BytesHashed(), before);
  }
  fs::copy_file(Basic("0041.sig"), Basic("0043.sig"), fs::copy_options::overwrite_existing);
  const uint64_t size = fs::file_size(Basic("0043.day"));
  const uint64_t before = nkemedium::BytesHashed();
  EXPECT_EQ(NKEStorage::CheckFileSignature(W(Basic("0043.day")), "ABC1234567", 2), NKE_MEDIUM_BAD_SIGNATURE);
  EXPECT_EQ(nkemedium::BytesHashed() - before, size);
}

TEST_F(MediumSignature, EndSigRules) {
  const wxString end = W(Closed("end.sig"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_OK);
  // The signature of a daily-report file is missing: 1005, not 1012.
  fs::rename(Closed("0422.sig"), Closed("0422.old"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_MEDIUM_FILE_ERROR);
  fs::rename(Closed("0422.old"), Closed("0422.sig"));
  // A daily-report file in a hidden subdirectory is part of the digest.
  fs::create_directory(Closed(".alt"));
  fs::copy_file(Closed("0421.day"), Closed(".alt/0421.day"));
  fs::copy_file(Closed("0421.sig"), Closed(".alt/0421.sig"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_MEDIUM_BAD_SIGNATURE);
  fs::remove_all(Closed(".alt"));
  EXPECT_EQ(NKEStorage::CheckFileSignature(end, wxString(), 0), NKE_OK);

  // Without any daily-report file end.sig is valid whatever it holds.
  TempDir empty;
  WriteFileBytes(empty / "end.sig", {1, 2, 3});
  fs::create_directory(empty / "sub");
  WriteFileBytes(empty / "sub/0001.dat", {1});
  EXPECT_EQ(NKEStorage::CheckFileSignature(W(empty / "end.sig"), wxString(), 0), NKE_OK);
  // Upper-case name, same rule.
  fs::rename(empty / "end.sig", empty / "END.SIG");
  EXPECT_EQ(NKEStorage::CheckFileSignature(W(empty / "END.SIG"), wxString(), 0), NKE_OK);
}

TEST_F(MediumSignature, FilesThatAreNotWhatTheySeem) {
  struct Case {
    const char* story;
    std::string path;
    int expected;
  };
  fs::create_directory(Basic("0050.day"));
  fs::create_directory(Basic("0051.sig"));
  WriteFileBytes(Basic("0051.day"), {0x44});
  const std::vector<Case> cases = {
      {"no such file", Basic("0049.day"), NKE_MEDIUM_FILE_ERROR},
      {"a directory named like a daily-report file", Basic("0050.day"), NKE_MEDIUM_FILE_ERROR},
      {"a directory as the signature file", Basic("0051.day"), NKE_MEDIUM_FILE_ERROR},
      {"an identity file that is missing", dir_ / "start.dat", NKE_MEDIUM_FILE_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(NKEStorage::CheckFileSignature(W(c.path), "ABC1234567", 2), c.expected);
  }
}

// Collects the log lines of one scope.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<wxString> lines;

 protected:
  void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override {
    lines.push_back(text);
  }

 private:
  wxLog* previous_;
};

TEST(MediumIdentity, FailuresAreLoggedAndOutputsFollowTheSteps) {
  TempDir dir;
  ASSERT_EQ(Generate(dir / "m", "closed.json"), "");
  const std::string medium = dir / "m";
  struct Case {
    const char* story;
    std::function<void()> damage;
    int expected;
    const char* log;
    int flag;
    int code;
  };
  const std::vector<uint8_t> identity = ReadFileBytes(medium + "/dunmar.dat");
  const auto cut = [&](size_t length) {
    return [&, length] {
      std::vector<uint8_t> bytes = identity;
      bytes.resize(length);
      WriteFileBytes(medium + "/dunmar.dat", bytes);
    };
  };
  const std::vector<Case> cases = {
      {"cut in the head", cut(3), NKE_MEDIUM_NOT_FOUND, u8"GLOBAL: Błąd w pliku pliku dunmar.dat [0]  ", -7,
       -7},
      {"cut in the unique number", cut(10), NKE_MEDIUM_NOT_FOUND,
       u8"GLOBAL: Błąd w pliku pliku dunmar.dat [1]  ", -7, -7},
      {"cut in the second field", cut(17), NKE_MEDIUM_NOT_FOUND,
       u8"GLOBAL: Błąd w pliku pliku dunmar.dat [2]  ", -7, -7},
      {"cut in the flag word", cut(19), NKE_MEDIUM_NOT_FOUND, u8"GLOBAL: Błąd w pliku pliku dunmar.dat [3]  ",
       -7, -7},
      {"cut in the device code", cut(22), NKE_MEDIUM_NOT_FOUND,
       u8"GLOBAL: Błąd w pliku pliku dunmar.dat [4]  ", 1, -7},
      // The fields are read and stored before the signature decides.
      {"whole but altered",
       [&] {
         std::vector<uint8_t> bytes = identity;
         bytes[1] ^= 1;
         WriteFileBytes(medium + "/dunmar.dat", bytes);
       },
       NKE_MEDIUM_BAD_SIGNATURE, "", 1, 3},
      {"missing", [&] { fs::remove(medium + "/dunmar.dat"); }, NKE_MEDIUM_NOT_FOUND,
       "GLOBAL: Brak pliku dunmar.dat  ", -7, -7},
      {"current.dat missing",
       [&] {
         WriteFileBytes(medium + "/dunmar.dat", identity);
         fs::rename(medium + "/XYZ0000042/current.dat", medium + "/current.dat");
       },
       NKE_MEDIUM_NOT_FOUND, "GLOBAL: Brak pliku current.dat  ", 1, 3},
      {"current.dat of 2 bytes",
       [&] {
         WriteFileBytes(medium + "/XYZ0000042/current.dat", {3, 0});
       },
       NKE_MEDIUM_NOT_FOUND, u8"GLOBAL: Błąd w pliku pliku current.dat  ", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    c.damage();
    wxString un;
    int volume = -7;
    int flag = -7;
    int code = -7;
    LogCapture log;
    EXPECT_EQ(NKEStorage::VolumeId(W(medium), un, volume, &flag, &code), c.expected);
    if (*c.log) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0], wxString::FromUTF8(c.log));
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(volume, -7);
  }
}

TEST(MediumIdentity, OptionalOutputsMayBeAbsent) {
  TempDir dir;
  ASSERT_EQ(Generate(dir / "m", "basic.json"), "");
  wxString un;
  int volume = 0;
  EXPECT_EQ(NKEStorage::VolumeId(W(dir / "m"), un, volume), NKE_OK);
  EXPECT_EQ(un, "ABC1234567");
  EXPECT_EQ(volume, 2);
  EXPECT_EQ(NKEStorage::VolumeId(W(dir / "no-such-medium"), un, volume), NKE_MEDIUM_NOT_FOUND);
}

TEST(MediumIdentity, UnsafeUniqueNumbers) {
  struct Case {
    std::string text;
    bool safe;
  };
  const std::vector<Case> cases = {
      {"ABC1234567", true},
      {"ABC.XY", true},
      {"ABC 123", true},
      {std::string(31, 'A'), true},
      {"", false},
      {"..", false},
      {"A..B", false},
      {".ABC", false},
      {"A/B", false},
      {"A\\B", false},
      {"C:", false},
      {std::string(32, 'A'), false},
      {"AB\tC", false},
      {"AB\x7f", false},
      {"AB\xc2\x85", false},  // a C1 control (U+0085) in UTF-8
      // The registry's own name, in any letter case.
      {"registry", false},
      {"REGISTRY", false},
      {"Registry", false},
      {"registry1", true},
      {"registry.sq3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NKEStorage::IsSafeUniqueNumber(wxString::FromUTF8(c.text)), c.safe);
  }
}

// Keys: the modulus and exponent of a test key, read with openssl.
struct PublicKey {
  std::array<unsigned char, 64> modulus{};
  std::array<unsigned char, 3> exponent{};
};

PublicKey ReadPublicKey(const std::string& name) {
  std::string out;
  EXPECT_EQ(testsupport::RunCommand(
                "openssl rsa -in '" + mediumtest::KeyPath(name) + "' -noout -modulus 2>/dev/null", &out),
            0);
  PublicKey key;
  const std::vector<uint8_t> modulus = testsupport::Hex(out.substr(out.find('=') + 1));
  EXPECT_EQ(modulus.size(), 64u);
  std::copy_n(modulus.begin(), std::min<size_t>(64, modulus.size()), key.modulus.begin());
  key.exponent = {0x01, 0x00, 0x01};
  return key;
}

TEST(MediumKeys, SignaturesVerifyOnlyUnderTheirKey) {
  TempDir dir;
  ASSERT_EQ(mediumtest::GenerateAll({{dir / "foreign", "basic.json", {"wrong-key"}},
                                     {dir / "second", "basic.json", {"second-key"}}}),
            "");
  // The digest of dunmar.dat is SHA-1 of the file: take it with openssl.
  const auto digestOf = [](const std::string& file) {
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("openssl dgst -sha1 -r '" + file + "'", &out), 0);
    return testsupport::Hex(out.substr(0, 40));
  };
  const std::vector<uint8_t> foreignDigest = digestOf(dir / "foreign/dunmar.dat");
  const std::vector<uint8_t> foreignSig = ReadFileBytes(dir / "foreign/dunmar.sig");
  const std::vector<uint8_t> secondDigest = digestOf(dir / "second/dunmar.dat");
  const std::vector<uint8_t> secondSig = ReadFileBytes(dir / "second/dunmar.sig");
  ASSERT_EQ(foreignSig.size(), 64u);
  ASSERT_EQ(secondSig.size(), 64u);
  const PublicKey foreign = ReadPublicKey("medium_foreign.pem");
  const PublicKey second = ReadPublicKey("medium_key2.pem");

  EXPECT_TRUE(NKEStorage::VerifyWithKey(foreignDigest.data(), foreignSig.data(), foreign.modulus.data(),
                                        foreign.exponent.data()));
  EXPECT_FALSE(NKEStorage::VerifyWithKey(foreignDigest.data(), foreignSig.data(), second.modulus.data(),
                                         second.exponent.data()));
  EXPECT_TRUE(NKEStorage::VerifyWithKey(secondDigest.data(), secondSig.data(), second.modulus.data(),
                                        second.exponent.data()));
#if MERAK_MEDIUM_TEST_KEYS
  EXPECT_FALSE(NKEStorage::VerifySignature(foreignDigest.data(), foreignSig.data()));
  // Valid although only the second built-in key verifies it.
  EXPECT_TRUE(NKEStorage::VerifySignature(secondDigest.data(), secondSig.data()));
#endif

  struct Case {
    const char* story;
    std::function<void(std::vector<uint8_t>&, std::vector<uint8_t>&, PublicKey&)> change;
  };
  const std::vector<Case> refused = {
      {"digest changed", [](auto& d, auto&, auto&) { d[19] ^= 1; }},
      {"signature changed", [](auto&, auto& s, auto&) { s[40] ^= 1; }},
      {"signature all zero", [](auto&, auto& s, auto&) { std::fill(s.begin(), s.end(), 0); }},
      {"signature all 0xFF, above the modulus",
       [](auto&, auto& s, auto&) { std::fill(s.begin(), s.end(), 0xFF); }},
      {"exponent 3",
       [](auto&, auto&, auto& k) {
         k.exponent = {0, 0, 3};
       }},
      {"exponent 0",
       [](auto&, auto&, auto& k) {
         k.exponent = {0, 0, 0};
       }},
      {"modulus all zero", [](auto&, auto&, auto& k) { k.modulus.fill(0); }},
      {"modulus with a zero top byte (a shorter key)", [](auto&, auto&, auto& k) { k.modulus[0] = 0; }},
      {"even modulus", [](auto&, auto&, auto& k) { k.modulus[63] &= 0xFE; }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.story);
    std::vector<uint8_t> digest = secondDigest;
    std::vector<uint8_t> sig = secondSig;
    PublicKey key = second;
    c.change(digest, sig, key);
    EXPECT_FALSE(
        NKEStorage::VerifyWithKey(digest.data(), sig.data(), key.modulus.data(), key.exponent.data()));
  }
}

}  // namespace
