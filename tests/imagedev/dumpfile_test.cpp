// Dump files: round trips through the encrypted form and the plain form, the
// file layout checked from outside with the openssl tool, the result codes of
// saving and loading, the header file, and the dump-key setting.
#include "dumpfile.h"
#include "fmimage_fixture.h"
#include "fmquorinqt.h"
#include "jsontext.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;
using testsupport::WriteFileText;

namespace {

// The image size the "512K" memory description yields, as the length checks below rely on.
constexpr int k512K = 512 * 1024;
// Key bytes used when no dump key is set, as the absent-setting case in FromCapsText shows;
// openssl is handed them to decrypt a dump saved with DumpKey().
const char kDefaultKeyHex[] = "5f1c9e07a3b2d84e6c0f71a9b53e28d4";

// JSON description handed to fmtest::Generate: a memory size, one fiscal record and a unique slot
// whose number the round trip later reads back from the model.
std::string DescribeImage(const std::string& memory) {
  return R"({"memory": ")" + memory + R"(", "flags": [], "uniqueSlots": ["PLABC1234567"], "workModes": [0],
             "records": [{"type": "fiscal", "date": "2020-01-02 08:00:00", "number": 1, "text": "NIP 1"}]})";
}

// Copies a blob's bytes so whole images can be compared with EXPECT_EQ.
std::vector<uint8_t> BlobBytes(const FMBlob& blob) {
  return std::vector<uint8_t>(blob.data, blob.data + blob.size);
}

// Resizes first, so an empty vector gives an empty blob with nothing copied.
void FillBlob(FMBlob& blob, const std::vector<uint8_t>& bytes) {
  blob.Resize(static_cast<int>(bytes.size()));
  if (!bytes.empty()) std::memcpy(blob.data, bytes.data(), bytes.size());
}

// Bytes vary with position, and the i>>8 term shifts each 256-byte run. For example, byte 0 is 0
// while byte 256 is 1, so neighbouring runs differ.
std::vector<uint8_t> Pattern(int length) {
  std::vector<uint8_t> v(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) v[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return v;
}

// Lower-case hex, two digits per byte, the form openssl takes for -K and -iv.
std::string HexText(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) (s += d[p[i] >> 4]) += d[p[i] & 15];
  return s;
}

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// Counts a directory's direct entries, files and subdirectories alike, to show what a save left
// behind.
int CountEntries(const std::string& directory) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(directory)) {
    (void)e;
    ++n;
  }
  return n;
}

// Starts from sentinel values, so a load that leaves its outputs alone can be recognised.
struct Loaded {
  signed char result = 99;
  wxString header = "unchanged";
  FMBlob image;
  bool plain = false;
};

// Loads with the default key unless another is given.
Loaded Load(const std::string& path, const DumpKey& key = DumpKey()) {
  Loaded l;
  l.result = LoadImageFile(W(path), l.header, l.image, l.plain, key);
  return l;
}

TEST(DumpFile, EncryptedRoundTripAndLayout) {
  fmtest::Generated g;
  ASSERT_TRUE(fmtest::Generate(DescribeImage("512K"), g)) << g.error;
  TempDir dir;
  const wxString header = W(u8"&cFIRMA ŁÓDZ\n&cul. Krótka 1");  // Polish letters in UTF-8
  // Saves without overwrite under ABC1234567, which names both the .fm and .hdr files and must
  // match the number the model reads back.
  ASSERT_EQ(SaveImageFile(W(dir.path()), "ABC1234567", false, g.blob, header, "MURVA_QT", DumpKey()),
            kImageSaveOk);

  // 524416 bytes is a 128-byte header plus the 524288-byte image; the class name starts at byte 16
  // and is zero-terminated.
  const std::vector<uint8_t> file = ReadFileBytes(dir / "ABC1234567.fm");
  ASSERT_EQ(file.size(), 524416u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[16])), "MURVA_QT");
  // Only the first 4 KB is compared, which is enough to see that the body is not the plain image.
  EXPECT_NE(std::memcmp(file.data() + 128, g.blob.data, 4096), 0) << "the image is stored encrypted";

  // The header file: one line, CR LF, UTF-8 without a byte-order mark.
  const std::vector<uint8_t> hdr = ReadFileBytes(dir / "ABC1234567.hdr");
  // The file holds the header's UTF-8 bytes, its inner line feed kept as is, followed by CR LF.
  EXPECT_EQ(std::string(hdr.begin(), hdr.end()), std::string(header.utf8_str()) + "\r\n");

  Loaded l = Load(dir / "ABC1234567.fm");
  ASSERT_EQ(l.result, kImageLoadOk);
  EXPECT_FALSE(l.plain);
  EXPECT_EQ(BlobBytes(l.image), BlobBytes(g.blob));
  EXPECT_EQ(l.header, header + "\n") << "both lines come back, each followed by a line feed";
  // Only a valid model yields the number, so this also shows the decrypted bytes form a usable
  // image.
  FM_QuorinQT model(l.image, 0);
  ASSERT_TRUE(model.IsValid());
  EXPECT_EQ(model.GetUniqueNumber(-1), "ABC1234567");
}

TEST(DumpFile, OpensslDecryptsTheImageAfterTheHeader) {
  fmtest::Generated g;
  ASSERT_TRUE(fmtest::Generate(DescribeImage("256K"), g)) << g.error;
  TempDir dir;
  ASSERT_EQ(SaveImageFile(W(dir.path()), "ABC1234567", false, g.blob, "", "QUORIN_O", DumpKey()),
            kImageSaveOk);
  const std::vector<uint8_t> file = ReadFileBytes(dir / "ABC1234567.fm");
  // A 256 KB image gives 262144 bytes of body after the 128-byte header.
  ASSERT_EQ(file.size(), 262144u + 128u);
  // The file's first 16 bytes serve as the CBC vector, and everything from byte 128 on is
  // ciphertext with no padding, as the openssl call assumes.
  WriteFileBytes(dir / "body.bin", std::vector<uint8_t>(file.begin() + 128, file.end()));
  std::string output;
  ASSERT_EQ(testsupport::RunCommand("openssl enc -d -aes-128-cbc -nopad -K " + std::string(kDefaultKeyHex) +
                                        " -iv " + HexText(file.data(), 16) + " -in '" + (dir / "body.bin") +
                                        "' -out '" + (dir / "plain.bin") + "' 2>&1",
                                    &output),
            0)
      << output;
  // openssl's output matching the image confirms the layout without going through the loader.
  EXPECT_EQ(ReadFileBytes(dir / "plain.bin"), BlobBytes(g.blob));
}

TEST(DumpFile, EverySaveHasItsOwnVector) {
  FMBlob image;
  FillBlob(image, Pattern(0x40000));
  TempDir a, b;
  ASSERT_EQ(SaveImageFile(W(a.path()), "X1", false, image, "", "ORAVI_EJ", DumpKey()), kImageSaveOk);
  ASSERT_EQ(SaveImageFile(W(b.path()), "X1", false, image, "", "ORAVI_EJ", DumpKey()), kImageSaveOk);
  const std::vector<uint8_t> fa = ReadFileBytes(a / "X1.fm"), fb = ReadFileBytes(b / "X1.fm");
  // Two saves of the same image differ in their first 16 bytes, the vector, and so in the
  // ciphertext, yet both load back to the same bytes.
  EXPECT_NE(std::vector<uint8_t>(fa.begin(), fa.begin() + 16),
            std::vector<uint8_t>(fb.begin(), fb.begin() + 16));
  EXPECT_NE(std::vector<uint8_t>(fa.begin() + 128, fa.end()),
            std::vector<uint8_t>(fb.begin() + 128, fb.end()));
  EXPECT_EQ(BlobBytes(Load(a / "X1.fm").image), BlobBytes(image));
  EXPECT_EQ(BlobBytes(Load(b / "X1.fm").image), BlobBytes(image));
}

TEST(DumpFile, ClassNameIsCutTo15Windows1250Bytes) {
  FMBlob image;
  FillBlob(image, Pattern(0x10000));
  struct Case {
    const char* story;
    std::string className;  // UTF-8
    std::string stored;     // bytes before the zero
  } cases[] = {
      {"20 characters keep their first 15", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
      {"Polish letters as Windows-1250 bytes", u8"Łódź", "\xa3\xf3\x64\x9f"},
      {"empty", "", ""},
  };
  // Each save stores the class name converted to Windows-1250, cut to 15 bytes and followed by a
  // zero, so "Łódź" becomes four bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    ASSERT_EQ(SaveImageFile(W(dir.path()), "N", false, image, "", W(c.className), DumpKey()), kImageSaveOk);
    const std::vector<uint8_t> file = ReadFileBytes(dir / "N.fm");
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 16 + static_cast<long>(c.stored.size())),
              c.stored);
    // For the longest name the terminating zero falls at byte 31, still inside the 128-byte
    // header.
    EXPECT_EQ(file[16 + c.stored.size()], 0);
  }
}

TEST(DumpFile, AnotherKeyGivesAnImageTheModelRefuses) {
  fmtest::Generated g;
  ASSERT_TRUE(fmtest::Generate(DescribeImage("512K"), g)) << g.error;
  TempDir dir;
  // Any 32 valid hex digits make a usable key.
  const DumpKey other = DumpKey::FromHex("00112233445566778899aabbccddeeff", 32);
  ASSERT_TRUE(other.IsUsable());
  ASSERT_EQ(SaveImageFile(W(dir.path()), "K", false, g.blob, "", "MURVA_QT", other), kImageSaveOk);

  Loaded wrong = Load(dir / "K.fm");  // default key
  ASSERT_EQ(wrong.result, kImageLoadOk) << "the format has no check value";
  // A wrong key still yields a full 512 KB image; only the model's validity check notices the
  // bytes are wrong.
  EXPECT_EQ(wrong.image.size, k512K);
  EXPECT_FALSE(FM_QuorinQT(wrong.image, 0).IsValid());

  Loaded right = Load(dir / "K.fm", other);
  ASSERT_EQ(right.result, kImageLoadOk);
  EXPECT_TRUE(FM_QuorinQT(right.image, 0).IsValid());
  EXPECT_EQ(BlobBytes(right.image), BlobBytes(g.blob));
}

TEST(DumpFile, PlainImagesLoadAsTheyAre) {
  struct Case {
    const char* story;
    int length;
  } cases[] = {
      {"512 KB: length modulo 65536 is 0", k512K},
      {"an odd length", 1000},
      {"4 MB, the largest accepted", 0x400000},
      {"empty file", 0},
  };
  // Each of these lengths modulo 65536 differs from 128, so the file loads byte for byte as a
  // plain image, from empty up to 4 MB.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const std::vector<uint8_t> bytes = Pattern(c.length);
    WriteFileBytes(dir / "plain.bin", bytes);
    Loaded l = Load(dir / "plain.bin");
    ASSERT_EQ(l.result, kImageLoadOk);
    EXPECT_TRUE(l.plain);
    EXPECT_EQ(BlobBytes(l.image), bytes);
    EXPECT_EQ(l.header, "") << "no .hdr beside it";
  }
}

TEST(DumpFile, LoadFailures) {
  TempDir dir;
  mkdir((dir / "adir").c_str(), 0700);
  // One byte over 4 MB, so it is refused as too large.
  WriteFileBytes(dir / "big.bin", std::vector<uint8_t>(0x400001, 0));
  // Its length modulo 65536 is 128, so it is read as a dump whose 4 MB + 64 KB body exceeds the
  // limit.
  WriteFileBytes(dir / "bigdump.fm", std::vector<uint8_t>(0x410080, 0));  // 4 MB + 64 KB + 128
  // Exactly one header with no body, which the loader refuses as a short read.
  WriteFileBytes(dir / "headeronly.fm", std::vector<uint8_t>(128, 0));
  FMBlob image;
  FillBlob(image, Pattern(0x10000));
  // A good dump, so in the malformed-key case the key is the only cause of failure.
  ASSERT_EQ(SaveImageFile(W(dir.path()), "ok", false, image, "h", "C", DumpKey()), kImageSaveOk);
  struct Case {
    const char* story;
    std::string path;
    DumpKey key;
    signed char result;
  } cases[] = {
      {"missing file", dir / "none.fm", DumpKey(), kImageLoadCannotOpen},
      {"a directory", dir / "adir", DumpKey(), kImageLoadCannotOpen},
      {"plain file over 4 MB", dir / "big.bin", DumpKey(), kImageLoadTooLarge},
      {"dump-shaped file over 4 MB + 128", dir / "bigdump.fm", DumpKey(), kImageLoadTooLarge},
      {"malformed key setting", dir / "ok.fm", DumpKey::Malformed(), kImageLoadKeyMalformed},
      {"a dump header without an image", dir / "headeronly.fm", DumpKey(), kImageLoadShortRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Loaded l;
    // Outputs are preset so each failure can be checked to leave image, header and plain flag as
    // they were.
    FillBlob(l.image, {1, 2, 3});
    l.plain = true;
    l.result = LoadImageFile(W(c.path), l.header, l.image, l.plain, c.key);
    EXPECT_EQ(l.result, c.result);
    EXPECT_EQ(BlobBytes(l.image), std::vector<uint8_t>({1, 2, 3})) << "the image is left as it was";
    EXPECT_EQ(l.header, "unchanged");
    EXPECT_TRUE(l.plain);
  }
}

TEST(DumpFile, HeaderFileBesideTheImage) {
  FMBlob image;
  FillBlob(image, Pattern(0x10000));
  struct Case {
    const char* story;
    std::vector<uint8_t> hdr;  // empty vector with `directory` set: a directory in its place
    bool directory;
    std::string expected;  // UTF-8; "unchanged" for a header left as it was
  } cases[] = {
      {"CR LF lines", testsupport::Hex("61 0d 0a 62 0d 0a"), false, "a\nb\n"},
      {"last line without an end", testsupport::Hex("61 0a 62"), false, "a\nb\n"},
      {"UTF-8 with a byte-order mark", testsupport::Hex("ef bb bf c5 81 0d 0a"), false, u8"Ł\n"},
      {"Windows-1250 bytes", testsupport::Hex("a3 f3 64 9f 0d 0a"), false, u8"Łódź\n"},
      {"empty file", {}, false, ""},
      {"a directory where the header should be", {}, true, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    ASSERT_EQ(SaveImageFile(W(dir.path()), "H", false, image, "", "C", DumpKey()), kImageSaveOk);
    // The save wrote its own .hdr; it is removed so each case's bytes or directory can take its
    // place.
    std::remove((dir / "H.hdr").c_str());
    if (c.directory)
      mkdir((dir / "H.hdr").c_str(), 0700);
    else
      WriteFileBytes(dir / "H.hdr", c.hdr);
    Loaded l = Load(dir / "H.fm");
    ASSERT_EQ(l.result, kImageLoadOk);
    // Every line comes back ended by a line feed, whether it had CR LF, a bare LF or no end at
    // all. A UTF-8 byte-order mark is dropped, non-UTF-8 bytes are read as Windows-1250, and a
    // directory leaves the header untouched.
    EXPECT_EQ(l.header, W(c.expected));
  }
}

TEST(DumpFile, SaveResults) {
  FMBlob image;
  FillBlob(image, Pattern(0x10000));
  FMBlob empty;
  FMBlob odd;
  FillBlob(odd, Pattern(0x10010));  // not whole 64 KB units: could never be read back as a dump
  FMBlob huge;
  // 0x410000 is 4 MB + 64 KB: whole units, but past the 4 MB limit.
  FillBlob(huge, Pattern(0x410000));
  struct Case {
    const char* story;
    std::string name;
    const FMBlob* image;
    DumpKey key;
    signed char result;
  } cases[] = {
      {"empty name", "", &image, DumpKey(), kImageSaveBadName},
      {"parent directory", "..", &image, DumpKey(), kImageSaveBadName},
      {"path separator", "a/b", &image, DumpKey(), kImageSaveBadName},
      {"back slash", "a\\b", &image, DumpKey(), kImageSaveBadName},
      {"drive colon", "C:ABC", &image, DumpKey(), kImageSaveBadName},
      {"leading dot", ".ABC", &image, DumpKey(), kImageSaveBadName},
      {"dot dot inside", "A..B", &image, DumpKey(), kImageSaveBadName},
      {"control character", "AB\tC", &image, DumpKey(), kImageSaveBadName},
      {"32 characters", std::string(32, 'A'), &image, DumpKey(), kImageSaveBadName},
      {"no image", "ABC", &empty, DumpKey(), kImageSaveNoImage},
      {"image of no whole 64 KB units", "ABC", &odd, DumpKey(), kImageSaveNoImage},
      {"image over 4 MB", "ABC", &huge, DumpKey(), kImageSaveNoImage},
      {"malformed key setting", "ABC", &image, DumpKey::Malformed(), kImageSaveKeyMalformed},
      {"blanks, dots, 31 characters", "ABC.XY 12345678901234567890123", &image, DumpKey(), kImageSaveOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    // Saving into sub means any stray file written next to the target directory shows up in the
    // outer count.
    mkdir((dir / "sub").c_str(), 0700);
    EXPECT_EQ(SaveImageFile(W(dir / "sub"), W(c.name), false, *c.image, "h", "C", c.key), c.result);
    EXPECT_EQ(CountEntries(dir.path()), 1) << "nothing written beside the directory";
    // A refused save writes nothing, while a successful one leaves exactly the .fm and the .hdr.
    EXPECT_EQ(CountEntries(dir / "sub"), c.result == kImageSaveOk ? 2 : 0);
  }
}

TEST(DumpFile, ExistingFilesAndWriteFailures) {
  FMBlob first, second;
  FillBlob(first, Pattern(0x10000));
  FillBlob(second, std::vector<uint8_t>(0x10000, 0x5A));
  TempDir dir;
  ASSERT_EQ(SaveImageFile(W(dir.path()), "U", false, first, "one", "C", DumpKey()), kImageSaveOk);
  const std::vector<uint8_t> before = ReadFileBytes(dir / "U.fm");

  // Without overwrite an existing name is refused, and the file is kept byte for byte.
  EXPECT_EQ(SaveImageFile(W(dir.path()), "U", false, second, "two", "C", DumpKey()), kImageSaveExists);
  EXPECT_EQ(ReadFileBytes(dir / "U.fm"), before) << "left as it was";

  // With overwrite both the image and the header are replaced.
  EXPECT_EQ(SaveImageFile(W(dir.path()), "U", true, second, "two", "C", DumpKey()), kImageSaveOk);
  Loaded l = Load(dir / "U.fm");
  EXPECT_EQ(BlobBytes(l.image), BlobBytes(second));
  EXPECT_EQ(l.header, "two\n");

  // A target directory that does not exist gives kImageSaveCannotCreate.
  EXPECT_EQ(SaveImageFile(W(dir / "missing"), "U", true, second, "", "C", DumpKey()), kImageSaveCannotCreate);

  // A directory where the header goes: the image is written, the header not.
  mkdir((dir / "V.hdr").c_str(), 0700);
  EXPECT_EQ(SaveImageFile(W(dir.path()), "V", false, second, "x", "C", DumpKey()), kImageSaveHeaderFailed);
  // The image is still written in full: 64 KB plus the 128-byte header.
  EXPECT_EQ(ReadFileBytes(dir / "V.fm").size(), 0x10000u + 128u);

  // No temporary file is left behind by any of the saves.
  EXPECT_EQ(CountEntries(dir.path()), 4) << "U.fm, U.hdr, V.fm and the V.hdr directory";
}

TEST(DumpKeySetting, FromCapsText) {
  struct Case {
    const char* story;
    const char* text;
    bool parses;
    bool usable;
    const char* keyHex;  // expected bytes when usable
  } cases[] = {
      {"absent: the default", R"({"version": "1", "brand": ""})", true, true, kDefaultKeyHex},
      {"lower-case digits", R"({"dumpKey": "00112233445566778899aabbccddeeff"})", true, true,
       "00112233445566778899aabbccddeeff"},
      {"upper-case digits", R"({"dumpKey": "00112233445566778899AABBCCDDEEFF"})", true, true,
       "00112233445566778899aabbccddeeff"},
      {"31 digits", R"({"dumpKey": "00112233445566778899aabbccddeef"})", true, false, nullptr},
      {"33 digits", R"({"dumpKey": "00112233445566778899aabbccddeeff0"})", true, false, nullptr},
      {"not hex", R"({"dumpKey": "0011223344556677889 aabbccddeeff"})", true, false, nullptr},
      {"0x prefix", R"({"dumpKey": "0x112233445566778899aabbccddeeff"})", true, false, nullptr},
      {"a number", R"({"dumpKey": 12})", true, false, nullptr},
      {"null", R"({"dumpKey": null})", true, false, nullptr},
      {"not JSON", "dumpKey", false, false, nullptr},
      {"not an object", "[]", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The key starts as all-ff bytes, so a refused text can be seen to leave it unchanged.
    DumpKey key = DumpKey::FromHex("ffffffffffffffffffffffffffffffff", 32);
    // Any JSON object parses. A present but bad dumpKey leaves the key unusable, an absent one
    // gives the default key, and text that is no object fails.
    EXPECT_EQ(ParseDumpKeySetting(c.text, key), c.parses);
    if (!c.parses) {
      EXPECT_EQ(HexText(key.Bytes(), 16), "ffffffffffffffffffffffffffffffff") << "left unchanged";
      continue;
    }
    EXPECT_EQ(key.IsUsable(), c.usable);
    if (c.usable) {
      // Upper- and lower-case digits give the same bytes.
      EXPECT_EQ(HexText(key.Bytes(), 16), c.keyHex);
    }
  }
}

// Deeper than kMaxInstallJsonDepth (the root is one level) the text is
// refused unparsed and the key left as it was.
TEST(DumpKeySetting, DeepNestingNeverOverflowsTheStack) {
  // 200000 brackets, first left unclosed and then closed, both of which must be refused without
  // recursing that deep.
  const std::string open(200000, '['), close(200000, ']');
  DumpKey key = DumpKey::FromHex("ffffffffffffffffffffffffffffffff", 32);
  EXPECT_FALSE(ParseDumpKeySetting((R"({"dumpKey":)" + open).c_str(), key));
  EXPECT_FALSE(ParseDumpKeySetting((R"({"dumpKey":)" + open + close + "}").c_str(), key));
  // With the root object counted as one level, kMaxInstallJsonDepth brackets go one level too
  // deep.
  const std::string past(kMaxInstallJsonDepth, '[');
  EXPECT_FALSE(
      ParseDumpKeySetting((R"({"dumpKey":)" + past + std::string(past.size(), ']') + "}").c_str(), key));
  EXPECT_EQ(HexText(key.Bytes(), 16), "ffffffffffffffffffffffffffffffff") << "left unchanged";
  // One bracket fewer fits and parses, but an array is not a key, so the key ends up unusable.
  const std::string within(kMaxInstallJsonDepth - 1, '[');
  ASSERT_TRUE(
      ParseDumpKeySetting((R"({"dumpKey":)" + within + std::string(within.size(), ']') + "}").c_str(), key));
  EXPECT_FALSE(key.IsUsable());
}

TEST(DumpKeySetting, FromGzipCapsFile) {
  TempDir dir;
  WriteFileText(dir / "caps.json",
                R"({"version": "1", "brand": "", "dumpKey": "000102030405060708090a0b0c0d0e0f"})");
  // The caps file is read in gzip form, so it is compressed with the gzip tool first.
  ASSERT_EQ(testsupport::RunCommand("gzip -c '" + (dir / "caps.json") + "' > '" + (dir / "caps.jz") + "'"),
            0);
  DumpKey key;
  ASSERT_TRUE(ReadDumpKeySetting(W(dir / "caps.jz"), key));
  EXPECT_TRUE(key.IsUsable());
  EXPECT_EQ(HexText(key.Bytes(), 16), "000102030405060708090a0b0c0d0e0f");
  // A missing file reports failure.
  EXPECT_FALSE(ReadDumpKeySetting(W(dir / "missing.jz"), key));

  // The staged installation's caps.jz carries no key: the default applies.
  if (!testsupport::StageDir().empty() && wxFileExists(W(testsupport::StageDir() + "/caps.jz"))) {
    // Starting from a malformed key shows that reading the staged file really replaced it.
    DumpKey staged = DumpKey::Malformed();
    ASSERT_TRUE(ReadDumpKeySetting(W(testsupport::StageDir() + "/caps.jz"), staged));
    EXPECT_TRUE(staged.IsUsable());
    EXPECT_EQ(HexText(staged.Bytes(), 16), kDefaultKeyHex);
  }
}

// Dump files saved for another account are readable by it: a new .fm and
// .hdr get the mode the umask gives any new file (under umasks where a fixed
// mode would show), replaced ones keep their own.
TEST(DumpFile, ModeOfTheSavedFiles) {
  FMBlob image;
  FillBlob(image, Pattern(0x40000));
  const struct {
    int umask;
    int mode;
  } masks[] = {{002, 0664}, {077, 0600}};
  for (const auto& m : masks) {
    SCOPED_TRACE(m.umask);
    TempDir dir;
    testsupport::UmaskScope mask(m.umask);
    ASSERT_EQ(SaveImageFile(W(dir.path()), "X1", false, image, "H", "ORAVI_EJ", DumpKey()), kImageSaveOk);
    EXPECT_EQ(testsupport::FileMode(dir / "X1.fm"), m.mode);
    EXPECT_EQ(testsupport::FileMode(dir / "X1.hdr"), m.mode);

    // Modes a fresh file would not get, so their surviving the overwrite shows that replaced files
    // keep their own mode.
    testsupport::SetFileMode(dir / "X1.fm", 0640);
    testsupport::SetFileMode(dir / "X1.hdr", 0604);
    ASSERT_EQ(SaveImageFile(W(dir.path()), "X1", true, image, "H2", "ORAVI_EJ", DumpKey()), kImageSaveOk);
    EXPECT_EQ(testsupport::FileMode(dir / "X1.fm"), 0640);
    EXPECT_EQ(testsupport::FileMode(dir / "X1.hdr"), 0604);
    // Still only the two files, so the overwrite leaves no temporary file behind.
    EXPECT_EQ(CountEntries(dir.path()), 2);
  }
}

}  // namespace
