// The signed-file check under the built-in key and the two gzip readers.
#include "signedfile.h"

#include "fixtures.h"
#include "installkey.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

using namespace installfixtures;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Keeps every byte, NULs included, so a failed comparison shows the text.
std::string AsText(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

// ---- GunzipBuffer --------------------------------------------------------

TEST(GunzipBuffer, InflatesGzipAndZlibWholeAcrossPieceBoundaries) {
  // 4096 is the reading piece; 128,000 the initial reserve.
  for (size_t n : {size_t{1}, size_t{4095}, size_t{4096}, size_t{8192}, size_t{300000}}) {
    // 1 and 4095 fit in one piece, 4096 and 8192 end exactly on piece boundaries, and 300000
    // forces the buffer past its initial reserve.
    SCOPED_TRACE(n);
    const std::string text = Noise(n);
    // The same content as a gzip member and as a zlib stream; both must inflate whole.
    for (const Bytes& packed : {Gzip(text), Zlib(text)}) {
      std::vector<char> out = GunzipBuffer(packed.data(), packed.size());
      // The result is the text plus one terminating NUL: 300000 bytes of text give 300001
      // elements.
      ASSERT_EQ(out.size(), n + 1);
      EXPECT_EQ(out.back(), '\0');
      out.pop_back();
      EXPECT_EQ(AsText(out), text);
    }
  }
}

// GunzipBuffer reports no failure: damaged input gives whatever could be inflated, still
// NUL-terminated, and input with nothing inflatable gives the NUL alone.
TEST(GunzipBuffer, DamagedOrEmptyBlocksGiveWhatCouldBeInflated) {
  const Bytes good = Gzip(Noise(20000));
  struct Case {
    const char* story;
    Bytes block;
  } cases[] = {
      {"empty block", {}},
      {"not compressed at all", Hex("48 65 6c 6c 6f 20 77 6f 72 6c 64")},
      {"gzip magic, then nothing", Hex("1f 8b 08 00")},
      {"deflate data cut after the header", Bytes(good.begin(), good.begin() + 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    std::vector<char> out = GunzipBuffer(c.block.data(), c.block.size());
    EXPECT_EQ(out, std::vector<char>{'\0'});
  }
  // Cut in the middle: a prefix of the content, then the NUL.
  std::vector<char> part = GunzipBuffer(good.data(), good.size() / 2);
  ASSERT_FALSE(part.empty());
  EXPECT_EQ(part.back(), '\0');
  // Fewer than 20001 elements, so the cut member did not give all 20000 bytes plus the NUL.
  EXPECT_LT(part.size(), 20001u);
  // Whatever was inflated must equal the start of the same noise, not other bytes.
  EXPECT_EQ(AsText(part).substr(0, part.size() - 1), Noise(20000).substr(0, part.size() - 1));
  // A null block of length zero is handled like the empty block.
  EXPECT_EQ(GunzipBuffer(nullptr, 0), std::vector<char>{'\0'});
}

TEST(GunzipBuffer, BuiltInKeyIsTheInstallationPublicKeyAsPem) {
  // The built-in key is stored compressed, so the same inflater yields its PEM text.
  std::vector<char> pem = GunzipBuffer(InstallationPublicKey, InstallationPublicKeySize);
  ASSERT_EQ(pem.back(), '\0');
  pem.pop_back();
  const std::string text = AsText(pem);
  EXPECT_EQ(text.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
  EXPECT_EQ(text.size(), 451u) << "a 2048-bit SubjectPublicKeyInfo in PEM, nine lines";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
  // Only when the build generated the pair is there a PEM file to compare with byte for byte.
  if (Env("MERAK_INSTALL_KEY_GENERATED") == "ON") {
    const Bytes file = ReadFileBytes(InstallPublicKey());
    EXPECT_EQ(text, std::string(file.begin(), file.end()));
  }
}

// ---- ReadGzipFile --------------------------------------------------------

TEST(ReadGzipFile, ReadsAWholeMemberAndAppendsNul) {
  TempDir dir;
  for (size_t n : {size_t{1}, size_t{4096}, size_t{300000}}) {
    SCOPED_TRACE(n);
    const std::string text = Noise(n, 7);
    WriteFileBytes(dir / "f.jz", Gzip(text));
    // Starts with stale contents; the size check shows ReadGzipFile replaces them rather than
    // appending.
    std::vector<char> out{'x', 'y'};
    ASSERT_TRUE(ReadGzipFile(dir / "f.jz", out));
    ASSERT_EQ(out.size(), n + 1);
    EXPECT_EQ(out.back(), '\0');
    EXPECT_EQ(AsText(out).substr(0, n), text);
  }
}

// Unlike GunzipBuffer, ReadGzipFile takes only a complete gzip member whose trailer matches the
// content; an empty member and a zlib stream are refused too.
TEST(ReadGzipFile, RefusesMissingEmptyForeignAndDamagedFiles) {
  TempDir dir;
  const Bytes good = Gzip(Noise(10000, 3));
  Bytes badCrc = good;
  badCrc[badCrc.size() - 8] ^= 0x01;  // trailer: CRC-32 (LE), then ISIZE (LE)
  Bytes badLength = good;
  // The last byte of the file is the top byte of the little-endian length, so flipping it leaves
  // the deflate data and the CRC-32 intact.
  badLength[badLength.size() - 1] ^= 0x01;
  struct Case {
    const char* story;
    bool create;
    Bytes bytes;
  } cases[] = {
      {"missing file", false, {}},
      {"empty file", true, {}},
      {"gzip member of nothing", true, Gzip("")},
      {"plain text, no gzip header", true, Hex("7b 22 61 22 3a 31 7d")},
      {"zlib stream instead of gzip", true, Zlib("{\"a\":1}")},
      {"cut in the deflate data", true, Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"trailer cut off", true, Bytes(good.begin(), good.end() - 8)},
      {"last trailer byte cut off", true, Bytes(good.begin(), good.end() - 1)},
      {"CRC-32 does not match", true, badCrc},
      {"length does not match", true, badLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string path = dir / "case.jz";
    // Clears the previous row's file so "missing file" is truly missing; only rows with create set
    // write it again.
    std::remove(path.c_str());
    if (c.create) WriteFileBytes(path, c.bytes);
    std::vector<char> out{'x'};
    EXPECT_FALSE(ReadGzipFile(path, out));
  }
}

// A gzip member of `n` blanks, deflated piece by piece: a few bytes per
// kilobyte of text, and never the whole text in memory.
Bytes GzipOfBlanks(size_t n) {
  z_stream zs{};
  // Level 9 and memLevel 9 for the smallest output; windowBits 15 + 16 gives a gzip member, as in
  // Deflate.
  deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  const std::string piece(1 << 16, ' ');
  Bytes out;
  unsigned char buffer[1 << 16];
  // Each pass feeds at most 64 KiB of blanks from the same piece; the pass that takes the last
  // bytes uses Z_FINISH.
  for (size_t left = n;;) {
    const size_t take = std::min(left, piece.size());
    left -= take;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    zs.avail_in = static_cast<uInt>(take);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc = Z_OK;
    do {
      zs.next_out = buffer;
      zs.avail_out = sizeof buffer;
      rc = deflate(&zs, flush);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    if (left == 0) break;
  }
  deflateEnd(&zs);
  return out;
}

// The peak resident size of this process so far, in KiB.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes; it never falls, so only differences between two calls mean
  // anything.
  return usage.ru_maxrss;
}

// The text may inflate to kMaxInstallDataSize bytes and no more; a file
// that inflates far beyond is refused while it is inflated, not after.
TEST(ReadGzipFile, RefusesATextLongerThanTheInstallDataBound) {
  TempDir dir;
  std::vector<char> out;
  WriteFileBytes(dir / "full.jz", GzipOfBlanks(kMaxInstallDataSize));
  ASSERT_TRUE(ReadGzipFile(dir / "full.jz", out));
  // Exactly the bound is accepted: kMaxInstallDataSize bytes of text plus the NUL.
  EXPECT_EQ(out.size(), kMaxInstallDataSize + 1);
  WriteFileBytes(dir / "over.jz", GzipOfBlanks(kMaxInstallDataSize + 1));
  EXPECT_FALSE(ReadGzipFile(dir / "over.jz", out));
  // A refusal leaves out empty, not holding a partial text.
  EXPECT_TRUE(out.empty());

  // 256 MiB of text in about 250 KiB of file.
  const Bytes bomb = GzipOfBlanks(size_t{256} << 20);
  ASSERT_LT(bomb.size(), size_t{1} << 20);
  WriteFileBytes(dir / "bomb.jz", bomb);
  // Taken just before the read: inflating all 256 MiB would raise the peak far beyond 32 MiB.
  const long peak = PeakKiB();
  EXPECT_FALSE(ReadGzipFile(dir / "bomb.jz", out));
  EXPECT_LT(PeakKiB() - peak, 32 * 1024) << "KiB more at the peak";
}

// ---- VerifyFileSignature -------------------------------------------------

class VerifyFileSignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Signing needs the private key from the build; without it the whole fixture is skipped.
    if (InstallPrivateKey().empty()) GTEST_SKIP() << "no installation private key in this build";
    data = dir / "caps.jz";
    sig = dir / "caps.sign";
    WriteFileBytes(data, Gzip(Noise(5000, 11)));  // longer than one digest piece
    ASSERT_TRUE(OpensslSign(data, InstallPrivateKey(), sig));
    goodData = ReadFileBytes(data);
    goodSig = ReadFileBytes(sig);
    // A 2048-bit RSA signature is always 256 bytes; the length cases below are built around this.
    ASSERT_EQ(goodSig.size(), 256u);
  }
  TempDir dir;
  std::string data, sig;
  Bytes goodData, goodSig;
};

TEST_F(VerifyFileSignatureTest, AcceptsOnlyTheUntouchedPairSignedByTheInstallationKey) {
  EXPECT_TRUE(VerifyFileSignature(data, sig));
  // Relative names are taken from the working directory.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_TRUE(VerifyFileSignature("caps.jz", "caps.sign"));
  // Swapped arguments, the signature taken as data, must fail.
  EXPECT_FALSE(VerifyFileSignature("caps.sign", "caps.jz"));
  ASSERT_EQ(chdir(cwd), 0);
}

// Each case damages one file and must fail; the good pair is then restored and must verify again,
// so no case passes only on damage left by an earlier one.
TEST_F(VerifyFileSignatureTest, RejectsEveryDamage) {
  const std::string other = dir / "other.jz";
  WriteFileBytes(other, Gzip("{\"version\":\"1\",\"brand\":\"\"}"));
  struct Case {
    const char* story;
    std::function<void()> damage;
  } cases[] = {
      {"one byte of the data changed",
       [&] {
         Bytes b = goodData;
         // Flips one bit in the middle of the gzip data; the file stays the same length.
         b[b.size() / 2] ^= 0x20;
         WriteFileBytes(data, b);
       }},
      {"a byte appended to the data",
       [&] {
         Bytes b = goodData;
         b.push_back(0);
         WriteFileBytes(data, b);
       }},
      {"one byte of the signature changed",
       [&] {
         Bytes b = goodSig;
         b[100] ^= 0x01;
         WriteFileBytes(sig, b);
       }},
      {"signature cut to 255 bytes", [&] { WriteFileBytes(sig, Bytes(goodSig.begin(), goodSig.end() - 1)); }},
      {"signature with a 257th byte",
       [&] {
         Bytes b = goodSig;
         b.push_back(0);
         WriteFileBytes(sig, b);
       }},
      {"signature with a leading zero byte",
       [&] {
         Bytes b = goodSig;
         // As a big-endian number the value is unchanged, but the file is 257 bytes and must still
         // be refused.
         b.insert(b.begin(), 0);
         WriteFileBytes(sig, b);
       }},
      {"empty signature file", [&] { WriteFileBytes(sig, {}); }},
      {"signature file of 10,000,001 bytes",
       [&] {
         Bytes b = goodSig;
         // One byte past the signature-file bound, the rest zeros after the good signature.
         b.resize(kMaxSignatureFileSize + 1);
         WriteFileBytes(sig, b);
       }},
      {"signature file missing", [&] { std::remove(sig.c_str()); }},
      {"signature file is a directory",
       [&] {
         std::remove(sig.c_str());
         // Leaves a directory at the signature path, so the file cannot be read as a file.
         mkdir(sig.c_str(), 0755);
       }},
      {"data file missing", [&] { std::remove(data.c_str()); }},
      {"data file is a directory",
       [&] {
         std::remove(data.c_str());
         mkdir(data.c_str(), 0755);
       }},
      {"signature of another file", [&] { ASSERT_TRUE(OpensslSign(other, InstallPrivateKey(), sig)); }},
      {"signature by a foreign key", [&] { ASSERT_TRUE(OpensslSign(data, ForeignPrivateKey(), sig)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    c.damage();
    EXPECT_FALSE(VerifyFileSignature(data, sig));
    // Back to the good pair for the next case.
    rmdir(data.c_str());
    rmdir(sig.c_str());
    WriteFileBytes(data, goodData);
    WriteFileBytes(sig, goodSig);
    ASSERT_TRUE(VerifyFileSignature(data, sig));
  }
}

// The key is passed like the built-in one, a gzip-compressed PEM; a foreign key, a gzip header
// before garbage, and no key at all must each give false.
TEST_F(VerifyFileSignatureTest, UnreadableKeyFailsCleanly) {
  const Bytes foreignPem = ReadFileBytes(ForeignPublicKey());
  const Bytes foreignKey = Gzip(std::string(foreignPem.begin(), foreignPem.end()));
  EXPECT_FALSE(VerifyFileSignatureWithKey(data, sig, foreignKey.data(), foreignKey.size()));
  const Bytes garbage = Hex("1f 8b 08 00 de ad be ef");
  EXPECT_FALSE(VerifyFileSignatureWithKey(data, sig, garbage.data(), garbage.size()));
  EXPECT_FALSE(VerifyFileSignatureWithKey(data, sig, nullptr, 0));
  // The same key given like the built-in one verifies.
  const Bytes pem = ReadFileBytes(InstallPublicKey());
  const Bytes key = Gzip(std::string(pem.begin(), pem.end()));
  EXPECT_TRUE(VerifyFileSignatureWithKey(data, sig, key.data(), key.size()));
}

// Checks the staged installation's own pair under the built-in key.
TEST(StagedInstallation, CapsVerifiesUnderTheBuiltInKey) {
  const std::string stage = testsupport::StageDir();
  EXPECT_TRUE(VerifyFileSignature(stage + "/caps.jz", stage + "/caps.sign"));
}

}  // namespace
