// merak_signtool as the build uses it: packing is reproducible and gives a
// plain gzip member, its signatures verify with openssl, and its verify mode
// and the programs' check accept only the installation key.
#include "fixtures.h"
#include "signedfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installfixtures;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::TempDir;

namespace {

// Runs the tool named by MERAK_SIGNTOOL with stderr merged into stdout; the tests compare its
// status with 0 for success, 1 for a refused file or key, and 2 for bad arguments.
int Tool(const std::string& args, std::string* output = nullptr) {
  return RunCommand(Quote(SignTool()) + " " + args + " 2>&1", output);
}

// The trailing newline lets the unpack check show the text is stored byte for byte.
const char kJson[] = "{\"version\":\"1.2.3\",\"brand\":\"Xyz\",\"devices\":[\"A\"]}\n";

// Packing the same text in two directories must give identical bytes, which needs no file name and
// a zero time stamp in the header.
TEST(SignTool, PackIsReproducibleAndPlainGzip) {
  TempDir a, b;
  testsupport::WriteFileText(a / "caps.json", kJson);
  testsupport::WriteFileText(b / "caps.json", kJson);
  ASSERT_EQ(Tool("pack " + Quote(a / "caps.json") + " " + Quote(a / "caps.jz")), 0);
  ASSERT_EQ(Tool("pack " + Quote(b / "caps.json") + " " + Quote(b / "caps.jz")), 0);
  const Bytes packed = ReadFileBytes(a / "caps.jz");
  EXPECT_EQ(packed, ReadFileBytes(b / "caps.jz"));
  // 18 bytes is the 10-byte gzip header plus the 8-byte trailer, the smallest member there is.
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1f);
  EXPECT_EQ(packed[1], 0x8b);
  // Byte 3 holds the gzip flags; 0x08 would mark a stored file name.
  EXPECT_EQ(packed[3] & 0x08, 0) << "no file name in the header";
  // Bytes 4 to 7 are the modification time.
  EXPECT_EQ(Bytes(packed.begin() + 4, packed.begin() + 8), Hex("00000000")) << "time stamp 0";
  std::string unpacked;
  // The system gzip is an independent reader of the packed file.
  ASSERT_EQ(RunCommand("gzip -dc " + Quote(a / "caps.jz"), &unpacked), 0);
  EXPECT_EQ(unpacked, kJson);
}

TEST(SignTool, PackRefusesTextThatIsNotJsonUnlessAskedTo) {
  TempDir dir;
  testsupport::WriteFileText(dir / "bad.json", "{\"version\":");
  EXPECT_NE(Tool("pack " + Quote(dir / "bad.json") + " " + Quote(dir / "bad.jz")), 0);
  // access with F_OK fails: the failed pack left no output file.
  EXPECT_NE(access((dir / "bad.jz").c_str(), F_OK), 0) << "no output on failure";
  // --any packs the same text without the JSON check.
  EXPECT_EQ(Tool("pack --any " + Quote(dir / "bad.json") + " " + Quote(dir / "bad.jz")), 0);
  std::string unpacked;
  ASSERT_EQ(RunCommand("gzip -dc " + Quote(dir / "bad.jz"), &unpacked), 0);
  EXPECT_EQ(unpacked, "{\"version\":");
}

TEST(SignTool, SignatureVerifiesWithOpensslAndOnlyUnderItsKey) {
  if (InstallPrivateKey().empty()) GTEST_SKIP() << "no installation private key in this build";
  TempDir dir;
  const std::string json = dir / "caps.json", jz = dir / "caps.jz", sig = dir / "caps.sign";
  const std::string foreignSig = dir / "foreign.sign";
  testsupport::WriteFileText(json, kJson);
  ASSERT_EQ(Tool("pack " + Quote(json) + " " + Quote(jz)), 0);
  ASSERT_EQ(Tool("sign " + Quote(jz) + " " + Quote(InstallPrivateKey()) + " " + Quote(sig)), 0);
  ASSERT_EQ(Tool("sign " + Quote(jz) + " " + Quote(ForeignPrivateKey()) + " " + Quote(foreignSig)), 0);
  // 256 bytes, the length of a 2048-bit RSA signature.
  EXPECT_EQ(ReadFileBytes(sig).size(), 256u);

  auto openssl = [&](const std::string& key, const std::string& s) {
    return RunCommand("openssl dgst -sha256 -verify " + Quote(key) + " -signature " + Quote(s) + " " +
                      Quote(jz) + " >/dev/null 2>&1");
  };
  EXPECT_EQ(openssl(InstallPublicKey(), sig), 0);
  // The foreign pair is valid in itself, so the failure after it comes from the mismatched key
  // alone.
  EXPECT_EQ(openssl(ForeignPublicKey(), foreignSig), 0);
  EXPECT_NE(openssl(ForeignPublicKey(), sig), 0);

  // The verify mode and the programs' own check with the built-in key.
  auto verify = [&](const std::string& s, const std::string& key) {
    return Tool("verify " + Quote(jz) + " " + Quote(s) + " " + Quote(key));
  };
  EXPECT_EQ(verify(sig, InstallPublicKey()), 0);
  // Verify mode exits 1 for a signature under another key, in either direction.
  EXPECT_EQ(verify(foreignSig, InstallPublicKey()), 1);
  EXPECT_EQ(verify(sig, ForeignPublicKey()), 1);
  EXPECT_EQ(verify(foreignSig, ForeignPublicKey()), 0);
  // The programs' built-in key must accept the installation signature and refuse the foreign one.
  EXPECT_TRUE(VerifyFileSignature(jz, sig));
  EXPECT_FALSE(VerifyFileSignature(jz, foreignSig));

  // A byte changed after signing: openssl, the verify mode and the check agree.
  Bytes changed = ReadFileBytes(jz);
  // A byte in the gzip trailer; the signature covers every byte of the file, so all three checks
  // must now fail.
  changed[changed.size() - 6] ^= 0x01;
  testsupport::WriteFileBytes(jz, changed);
  EXPECT_NE(openssl(InstallPublicKey(), sig), 0);
  EXPECT_EQ(verify(sig, InstallPublicKey()), 1);
  EXPECT_FALSE(VerifyFileSignature(jz, sig));
}

TEST(SignTool, GeneratesAnRsa2048PairWithAPrivateFileOnlyForItsOwner) {
  TempDir dir;
  const std::string priv = dir / "private.pem", pub = dir / "public.pem";
  ASSERT_EQ(Tool("genkey " + Quote(priv) + " " + Quote(pub)), 0);
  struct stat st;
  ASSERT_EQ(stat(priv.c_str(), &st), 0);
  // The private key file is readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text;
  ASSERT_EQ(RunCommand("openssl pkey -pubin -in " + Quote(pub) + " -noout -text 2>&1", &text), 0);
  EXPECT_NE(text.find("(2048 bit)"), std::string::npos) << text;
  std::string derived;
  ASSERT_EQ(RunCommand("openssl pkey -in " + Quote(priv) + " -pubout 2>/dev/null", &derived), 0);
  const Bytes pubBytes = ReadFileBytes(pub);
  // The public key derived from the private file must equal the written public file.
  EXPECT_EQ(derived, std::string(pubBytes.begin(), pubBytes.end())) << "the two files are one pair";
  // Same length as the built-in key's PEM.
  EXPECT_EQ(pubBytes.size(), 451u);
}

TEST(SignTool, RefusesBadArgumentsAndKeys) {
  TempDir dir;
  testsupport::WriteFileText(dir / "data", "x");
  testsupport::WriteFileText(dir / "notakey.pem",
                             "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
  // No arguments and an unknown mode are usage errors, status 2, unlike the status 1 of a bad key.
  EXPECT_EQ(Tool(""), 2);
  EXPECT_EQ(Tool("frobnicate a b"), 2);
  // A PEM frame around content that is no key: signing, embedding and verifying with it all give
  // status 1.
  EXPECT_EQ(Tool("sign " + Quote(dir / "data") + " " + Quote(dir / "notakey.pem") + " " + Quote(dir / "s")),
            1);
  EXPECT_EQ(Tool("embed-key " + Quote(dir / "notakey.pem") + " " + Quote(dir / "k.cpp")), 1);
  EXPECT_EQ(
      Tool("verify " + Quote(dir / "data") + " " + Quote(dir / "data") + " " + Quote(dir / "notakey.pem")),
      1);
}

}  // namespace
