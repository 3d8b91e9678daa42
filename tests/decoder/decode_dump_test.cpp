// decode_dump run from outside on a hand-built daily-report file: what it
// prints for each kind of record, and its exit status.
#include "stream_builder.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cstdlib>

namespace {

// Path of the decode_dump tool comes from the DECODE_DUMP environment variable; when it is unset
// this returns an empty string, so each command below starts with its options alone.
std::string Tool() {
  const char* p = std::getenv("DECODE_DUMP");
  return p ? p : "";
}

}  // namespace

TEST(DecodeDump, PrintsDocumentsAndTheirRecords) {
  testsupport::TempDir dir;
  StreamBuilder s;
  // 0xAF is the Windows-1250 byte of "Ż".
  s.Doc(1, 86400, 12).Line("\x1b!PARAGON").Line("\xafUBR 1 x 2,00").Item(1, "\xafUBR").Receipt(5).Time(86460);
  // 3 x 2 bitmap: 0xA0 is 1010 0000 and 0x40 is 0100 0000, so the first three bits of each row
  // print as "#.#" and ".#.", the pattern the output check below expects.
  s.Bitmap("LOGO", 3, 2, {0xA0, 0x40}).Code("QR", 2, {3, 1, 0}, "https://e.pl");
  // Summary laid out as layout 0 (device code 0): U16 number 41, a 4-byte value, U32 time 90000,
  // 3-byte currency and 14 bytes of rates, 28 bytes with the 'E'.
  s.Doc(3, 90000, 13).U8('E').U16(41).U32(0).U32(90000).Raw("PLN").Fill(14, 0xFF);
  // Receipt block: seven 6-byte TO amounts (the first ends in 0x50), CO 1, CC 0 and a 6-byte CA of
  // zero, which gives "CO 1  CC 0  CA 0,00".
  s.Fill(5, 0).U8(0x50).Fill(36, 0).U16(1).U16(0).Fill(6, 0);  // receipt block: TO A = 0,50
  // 52 zero bytes are the invoice block (42 + 2 + 2 + 6), then the 4-byte CH, printed as "CH 0".
  s.Fill(52, 0).U32(0);
  testsupport::WriteFileBytes(dir / "0001.day", s.bytes());

  std::string out;
  // 86460 seconds is one day and one minute and prints as 2000-01-02 00:01:00, so printed times
  // count from the start of 2000. The first text record sits at @10 because the 'D' record takes
  // 10 bytes.
  ASSERT_EQ(testsupport::RunCommand(Tool() + " --device-code 0 " + dir / "0001.day", &out), 0) << out;
  for (const char* expected : {
           "file ",
           ": 2 documents",
           "document 0: receipt (type 1) number 5 start 0 length ",
           "time 2000-01-02 00:01:00 (86460)",
           "@10 text \"\\e!PARAGON\"",
           "receipt number 5",
           "bitmap \"LOGO\" 3x2, 2 bytes",
           "      #.#\n      .#.\n",
           "code \"QR\" kind 2 module 3 level 1 ",
           "data \"https://e.pl\"",
           "document 1: daily report (type 3) number 41 ",
           "summary number 41 time 2000-01-02 01:00:00 (90000) currency \"PLN\" CH 0",
           "BI TO 0,50 0,00",
           "CO 1  CC 0  CA 0,00",
           "result 0",
       })
    EXPECT_NE(out.find(expected), std::string::npos) << "missing: " << expected << "\n" << out;
  // Texts come out as UTF-8.
  const std::string item(wxString::FromUTF8("item vat B label \"ŻUBR\" text \"ŻUBR 1 x 2,00\"").utf8_str());
  // 0xAF in the label and the text line must come out as the UTF-8 "Ż", not as the raw
  // Windows-1250 byte.
  EXPECT_NE(out.find(item), std::string::npos) << out;

  // A range: only the second document.
  ASSERT_EQ(testsupport::RunCommand(Tool() + " --offset 91 --length 146 " + dir / "0001.day", &out), 0)
      << out;
  EXPECT_NE(out.find("1 documents"), std::string::npos) << out;
  EXPECT_NE(out.find("document 0: daily report (type 3) number 41 start 91 length 146"), std::string::npos)
      << out;
}

// Three failures: an unknown record byte 'I' in the second document, which keeps the first
// document and prints result 1006; a missing file, which prints 1005; and bad arguments, which
// give exit status 2 with stderr discarded.
TEST(DecodeDump, ExitStatusTellsFailures) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "bad.day", StreamBuilder().Doc(1, 0, 1).Doc(1, 0, 2).U8('I').bytes());
  std::string out;
  EXPECT_EQ(testsupport::RunCommand(Tool() + " " + dir / "bad.day", &out), 1);
  EXPECT_NE(out.find("1 documents"), std::string::npos) << out;
  EXPECT_NE(out.find("result 1006"), std::string::npos) << out;
  EXPECT_EQ(testsupport::RunCommand(Tool() + " " + dir / "missing.day", &out), 1);
  EXPECT_NE(out.find("result 1005"), std::string::npos) << out;
  EXPECT_EQ(testsupport::RunCommand(Tool() + " --offset x " + dir / "bad.day 2>/dev/null", &out), 2);
  EXPECT_EQ(testsupport::RunCommand(Tool() + " 2>/dev/null", &out), 2);
}
