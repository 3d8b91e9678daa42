// Every damage switch of the medium generator against what the medium
// checks must say of it. The expected outcomes were written from the file
// formats before the checks ran: a changed byte or a foreign signature is
// 1012, a short or missing signature file 1005, a short identity file or
// current.dat 1001, a missing daily-report file 1005 from the presence check.
// Damage inside the record stream is signed after it was made, so the
// medium checks pass it and only decoding can refuse it.
#include "medium_fixture.h"
#include "nkestorage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using mediumtest::Outcome;

// basic.json: open volume 2 of ABC1234567 with daily reports 41 to 43, one
// earlier volume in history.dat. closed.json: closed volume 3 of XYZ0000042
// (device code 3) with daily reports 421 and 422 and end.sig.
const std::string kBasic = "id=0 un=ABC1234567 vol=2 flag=1 code=0";
const std::string kBasicDays = " | 0041.day=0 0042.day=0 0043.day=0";
const std::string kClosed = "id=0 un=XYZ0000042 vol=3 flag=1 code=3";
const std::string kClosedDays = " | 0421.day=0 0422.day=0";

struct DamageCase {
  const char* story;
  const char* description;
  std::vector<std::string> damages;
  std::string expected;
};

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"valid open medium", "basic.json", {}, kBasic + " end=- history=0 days=0" + kBasicDays},
      {"valid closed medium", "closed.json", {}, kClosed + " end=0 history=0 days=0" + kClosedDays},
      // Names are found whatever their case; end.sig lists the *.DAY files too.
      {"upper-cased names, open",
       "basic.json",
       {"upper-names"},
       kBasic + " end=- history=0 days=0 | 0041.DAY=0 0042.DAY=0 0043.DAY=0"},
      {"upper-cased names, closed",
       "closed.json",
       {"upper-names"},
       kClosed + " end=0 history=0 days=0 | 0421.DAY=0 0422.DAY=0"},
      // The register directory is found whatever its case; the digests take
      // the unique number as the identity file spells it.
      {"lower-case unique number, names upper-cased",
       R"({"unique_number": "Abc1234567", "days": [{"number": 7, "documents": [{"kind": "daily_report"}]}]})",
       {"upper-names"},
       "id=0 un=Abc1234567 vol=1 flag=1 code=0 end=- history=0 days=0 | 0007.DAY=0"},
      // Either built-in key is accepted.
      {"every file signed with the second key",
       "closed.json",
       {"second-key"},
       kClosed + " end=0 history=0 days=0" + kClosedDays},

      {"flipped byte in a daily-report file",
       "basic.json",
       {"flip-byte:day:42"},
       kBasic + " end=- history=0 days=0 | 0041.day=0 0042.day=1012 0043.day=0"},
      {"flipped uninterpreted identity byte", "basic.json", {"flip-byte:identity:2"}, "id=1012 un="},
      {"flipped numfrom byte of current.dat", "basic.json", {"flip-byte:current:8"}, "id=1012 un=ABC1234567"},
      {"flipped byte in history.dat",
       "basic.json",
       {"flip-byte:history:20"},
       kBasic + " end=- history=1012 days=0" + kBasicDays},
      {"flipped byte in end.sig",
       "closed.json",
       {"flip-byte:end:10"},
       kClosed + " end=1012 history=0 days=0" + kClosedDays},

      {"daily-report file cut short",
       "basic.json",
       {"truncate-file:day:41"},
       kBasic + " end=- history=0 days=0 | 0041.day=1012 0042.day=0 0043.day=0"},
      {"identity file of 19 bytes", "basic.json", {"truncate-file:identity:19"}, "id=1001 un="},
      {"identity file of 10 bytes", "basic.json", {"truncate-file:identity:10"}, "id=1001 un="},
      {"current.dat of 3 bytes", "basic.json", {"truncate-file:current:3"}, "id=1001 un=ABC1234567"},
      {"history.dat emptied",
       "basic.json",
       {"truncate-file:history:0"},
       kBasic + " end=- history=1012 days=0" + kBasicDays},

      {"daily-report signature of 63 bytes",
       "basic.json",
       {"truncate-sig:day:41"},
       kBasic + " end=- history=0 days=0 | 0041.day=1005 0042.day=0 0043.day=0"},
      {"identity signature of 63 bytes", "basic.json", {"truncate-sig:identity"}, "id=1005 un="},
      {"current.dat signature of 63 bytes", "basic.json", {"truncate-sig:current"}, "id=1005 un=ABC1234567"},
      {"empty history.dat signature",
       "basic.json",
       {"truncate-sig:history:0"},
       kBasic + " end=- history=1005 days=0" + kBasicDays},
      {"end.sig of 63 bytes",
       "closed.json",
       {"truncate-sig:end"},
       kClosed + " end=1005 history=0 days=0" + kClosedDays},
      // end.sig hashes the daily-report signatures: a short one is 1005 there too.
      {"daily-report signature of 63 bytes on a closed medium",
       "closed.json",
       {"truncate-sig:day:421"},
       kClosed + " end=1005 history=0 days=0 | 0421.day=1005 0422.day=0"},

      {"every file signed with the foreign key", "basic.json", {"wrong-key"}, "id=1012 un="},
      {"one daily report signed with the foreign key",
       "basic.json",
       {"wrong-key:day:43"},
       kBasic + " end=- history=0 days=0 | 0041.day=0 0042.day=0 0043.day=1012"},
      {"current.dat signed with the foreign key",
       "basic.json",
       {"wrong-key:current"},
       "id=1012 un=ABC1234567"},
      {"end.sig signed with the foreign key",
       "closed.json",
       {"wrong-key:end"},
       kClosed + " end=1012 history=0 days=0" + kClosedDays},

      {"daily-report file dropped",
       "basic.json",
       {"drop-day:42"},
       kBasic + " end=- history=0 days=1005 | 0041.day=0 0043.day=0"},
      // end.sig then covers one signature fewer than it was made over.
      {"daily-report file dropped from a closed medium",
       "closed.json",
       {"drop-day:422"},
       kClosed + " end=1012 history=0 days=1005 | 0421.day=0"},
      {"daily-report file and its signature dropped from a closed medium",
       "closed.json",
       {"drop-day:422:with-sig"},
       kClosed + " end=1012 history=0 days=1005 | 0421.day=0"},

      // No code is named for a duplicated daily-report file. A copy under
      // its own number is a validly signed file of that day, so the checks
      // of an open medium accept it; a closed medium refuses it because
      // end.sig then covers one signature more. A copy under another number
      // fails its own signature, since the number is part of the digest.
      {"daily-report file copied into a subdirectory of an open medium",
       "basic.json",
       {"duplicate-day:41"},
       kBasic + " end=- history=0 days=0 | 0041.day=0 0042.day=0 0043.day=0 kopia/0041.day=0"},
      {"daily-report file copied into a subdirectory of a closed medium",
       "closed.json",
       {"duplicate-day:421"},
       kClosed + " end=1012 history=0 days=0 | 0421.day=0 0422.day=0 kopia/0421.day=0"},
      {"daily-report file copied under another number",
       "basic.json",
       {"duplicate-day:41:0044.day"},
       kBasic + " end=- history=0 days=0 | 0041.day=0 0042.day=0 0043.day=0 0044.day=1012"},

      // Damage inside the record stream, signed afterwards: for decoding.
      {"record stream cut inside its last record",
       "basic.json",
       {"cut-stream:42"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"unknown record byte",
       "basic.json",
       {"unknown-record:42"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"record byte 0x80",
       "basic.json",
       {"unknown-record:41:0x80"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"over-long text line",
       "basic.json",
       {"overlong-text:43:line"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"over-long item label",
       "basic.json",
       {"overlong-text:41:item"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"over-long graphic name",
       "basic.json",
       {"overlong-text:42:graphic"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
      {"graphic record shorter than its header",
       "basic.json",
       {"graphic-short:42"},
       kBasic + " end=- history=0 days=0" + kBasicDays},
  };
  return cases;
}

TEST(MediumDamage, EachSwitchGivesTheOutcomeOfTheFileFormat) {
  testsupport::TempDir dir;
  std::vector<mediumtest::Job> jobs;
  for (const DamageCase& c : DamageCases())
    jobs.push_back({dir / ("m" + std::to_string(jobs.size())), c.description, c.damages});
  ASSERT_EQ(mediumtest::GenerateAll(jobs), "");
  for (size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(DamageCases()[i].story);
    EXPECT_EQ(Outcome(jobs[i].out), DamageCases()[i].expected);
  }
}

// Media whose identity file is unusual: how they are identified.
TEST(MediumDamage, IdentityFileVariants) {
  struct Case {
    const char* story;
    std::string description;
    std::string expected;
  };
  const std::string day1 = R"("days": [{"number": 1, "documents": [{"kind": "daily_report"}]}])";
  const std::vector<Case> cases = {
      {"start.dat in place of dunmar.dat, no device code, four more bytes after the flag word",
       "start_nocode.json", "id=0 un=ABC.XY vol=1 flag=0 code=-1 end=- history=0 days=0 | 0001.day=0"},
      {"identity file of exactly 20 bytes with a zero flag word",
       R"({"unique_number": "ABC1234567", "device_code": null, )" + day1 + "}",
       "id=0 un=ABC1234567 vol=1 flag=0 code=-1 end=- history=0 days=0 | 0001.day=0"},
      {"non-zero flag word with device code 27",
       R"({"unique_number": "ABC1234567", "device_code": 27, )" + day1 + "}",
       "id=0 un=ABC1234567 vol=1 flag=1 code=27 end=- history=0 days=0 | 0001.day=0"},
      // Only the eight characters before the zero byte enter the other digests.
      {"zero byte after the eighth character",
       R"({"unique_number_hex": "414243443132333400585958", )" + day1 + "}",
       "id=0 un=ABCD1234 vol=1 flag=1 code=0 end=- history=0 days=0 | 0001.day=0"},
      {"twelve characters without terminator", R"({"unique_number": "ABCDEFGHIJKL", )" + day1 + "}",
       "id=0 un=ABCDEFGHIJKL vol=1 flag=1 code=0 end=- history=0 days=0 | 0001.day=0"},
      {"volume record named Current.Dat",
       R"({"unique_number": "ABC1234567", "current_file_name": "Current.Dat", )" + day1 + "}",
       "id=0 un=ABC1234567 vol=1 flag=1 code=0 end=- history=0 days=0 | 0001.day=0"},
      {"a closed medium without daily-report files",
       R"({"unique_number": "ABC1234567", "current_volume": {"number": 4, "state": 1}, "days": []})",
       "id=0 un=ABC1234567 vol=4 flag=1 code=0 end=0 history=0 days=0 |"},
      // A unique number that cannot safely name the register directory makes
      // the medium invalid, and it is not handed out.
      {"unique number climbing out of the medium", R"({"unique_number": "../ABC", "days": []})",
       "id=1001 un="},
      {"unique number with a slash", R"({"unique_number": "AB/CD", "days": []})", "id=1001 un="},
      {"unique number with a backslash", R"({"unique_number": "AB\\CD", "days": []})", "id=1001 un="},
      {"unique number with a drive separator", R"({"unique_number": "C:AB", "days": []})", "id=1001 un="},
      {"unique number with a leading dot", R"({"unique_number": ".ABC", "days": []})", "id=1001 un="},
      {"unique number ..", R"({"unique_number": "..", "days": []})", "id=1001 un="},
      {"empty unique number", R"({"unique_number": "", "days": []})", "id=1001 un="},
      {"unique number with a control character", R"({"unique_number_hex": "4142094344", "days": []})",
       "id=1001 un="},
  };
  testsupport::TempDir dir;
  std::vector<mediumtest::Job> jobs;
  for (const Case& c : cases) jobs.push_back({dir / ("m" + std::to_string(jobs.size())), c.description, {}});
  ASSERT_EQ(mediumtest::GenerateAll(jobs), "");
  for (size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(cases[i].story);
    EXPECT_EQ(Outcome(jobs[i].out), cases[i].expected);
  }
}

}  // namespace

namespace {

// The staged installation carries a demo medium that this build accepts.
TEST(DemoMedium, StagedMediumVerifies) {
#if MERAK_MEDIUM_TEST_KEYS
  EXPECT_EQ(mediumtest::Outcome(testsupport::StageDir() + "/demo_medium"),
            "id=0 un=14PC0MI vol=2 flag=1 code=20 end=- history=0 days=0 | 0251.day=0 0252.day=0 0253.day=0 "
            "0254.day=0 0255.day=0");
#else
  GTEST_SKIP() << "maker's medium keys built in: no demo medium";
#endif
}

}  // namespace
