// merak_signtool: makes and checks the signed installation data.
//
//   genkey <private.pem> <public.pem>      new RSA-2048 key pair (e = 65537);
//                                          the private file is mode 0600
//   pack [--any] <input.json> <output.jz>  one gzip member, level 9, no file
//                                          name, time stamp 0: the same input
//                                          always gives the same bytes; the
//                                          input must be JSON unless --any
//   sign <data> <private.pem> <signature>  raw RSASSA-PKCS1-v1_5 signature
//                                          over the SHA-256 digest of <data>
//   verify <data> <signature> <public.pem> the programs' own check
//                                          (VerifyFileSignatureWithKey) with
//                                          the key compressed as the programs
//                                          keep it; exit 0 when it verifies
//   embed-key <public.pem> <output.cpp>    C++ definition of the built-in key
//                                          (InstallationPublicKey): the key's
//                                          canonical PEM text, gzip-compressed
//
// Exit status: 0 success, 1 failure (verify: signature rejected), 2 usage.
// Outputs are written beside their final name and renamed over it.
#include "signedfile.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <rapidjson/document.h>
#include <wx/init.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each subcommand reads its inputs whole, does its work with mbedtls, zlib or rapidjson, writes
// any output through WriteFile, and returns the exit status straight to main. No state is shared
// between commands. Gzip is used by pack, verify and embed-key, and verify and embed-key both take
// their key text from CanonicalPublicPem. So verify checks with exactly the compressed bytes that
// embed-key puts into source. Random and Pk own the mbedtls contexts and free them on every return
// path.
constexpr unsigned kKeyBits = 2048;
constexpr int kExponent = 65537;
constexpr size_t kPemBufferSize = 16000;

using Bytes = std::vector<unsigned char>;

// Status 1 for a failure while running; a wrong command line goes through Usage and returns 2
// instead.
int Fail(const std::string& message) {
  fprintf(stderr, "merak_signtool: %s\n", message.c_str());
  return 1;
}

// The stream's state is read only for bad(), so a file that opens but is empty gives true with an
// empty `out`.
bool ReadFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes to "<path>.tmp" with the given mode, then renames it over `path`.
bool WriteFile(const std::string& path, const void* data, size_t size, mode_t mode = 0644) {
  const std::string tmp = path + ".tmp";
  // O_TRUNC reuses a ".tmp" left by an earlier run, and open applies `mode` only when it creates
  // the file, so the fchmod below is still needed.
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  // write may store fewer bytes than asked, so it loops until all are written; a zero or negative
  // return removes the temporary file so no partial output stays.
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n <= 0) {
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // fchmod gives the file `mode` even when a ".tmp" already existed with other permissions. rename
  // then replaces `path` in one step, so the final name never shows a half-written file.
  if (fchmod(fd, mode) != 0 || close(fd) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const Bytes& data, mode_t mode = 0644) {
  return WriteFile(path, data.data(), data.size(), mode);
}

// One gzip member of `data`: header with time stamp 0 and no name, level 9.
bool Gzip(const Bytes& data, Bytes& out) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // A window of 15 plus 16 selects the gzip wrapper instead of zlib's. Without deflateSetHeader,
  // zlib writes a header with no name and a zero time, which keeps the output reproducible.
  if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound sizes the buffer for the whole stream, so one deflate call with Z_FINISH
  // completes it; any other result than Z_STREAM_END is a failure.
  out.resize(deflateBound(&zs, data.size()) + 32);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  // Shrinks `out` to the bytes produced; on failure the caller ignores them.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END;
}

// A CTR-DRBG seeded from the platform entropy source with a fixed personalisation string; callers
// must check `ok` before using `drbg`.
struct Random {
  Random() {
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    static const char kPersonal[] = "merak_signtool";
    ok = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                               reinterpret_cast<const unsigned char*>(kPersonal), sizeof kPersonal - 1) == 0;
  }
  ~Random() {
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
  }
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
  bool ok = false;
};

// Owns one mbedtls key context, freed when it leaves scope.
struct Pk {
  Pk() { mbedtls_pk_init(&ctx); }
  ~Pk() { mbedtls_pk_free(&ctx); }
  mbedtls_pk_context ctx;
};

// The public key's canonical PEM text (SubjectPublicKeyInfo, 64-column
// base64, ending with a line end), after checking it is RSA-2048.
bool CanonicalPublicPem(const std::string& path, std::string& pem) {
  Bytes text;
  if (!ReadFile(path, text)) return false;
  // The PEM parser needs the text to end in a NUL that the length counts.
  text.push_back('\0');
  Pk key;
  if (mbedtls_pk_parse_public_key(&key.ctx, text.data(), text.size()) != 0) return false;
  // Only RSA keys of exactly kKeyBits are accepted; an EC or 4096-bit key makes both callers
  // report that the key cannot be read.
  if (mbedtls_pk_get_type(&key.ctx) != MBEDTLS_PK_RSA || mbedtls_pk_get_bitlen(&key.ctx) != kKeyBits)
    return false;
  unsigned char buf[kPemBufferSize];
  // The key is written back from its parsed form, so two differently formatted files of one key
  // give the same text.
  if (mbedtls_pk_write_pubkey_pem(&key.ctx, buf, sizeof buf) != 0) return false;
  pem.assign(reinterpret_cast<const char*>(buf));
  return true;
}

int GenKey(const std::string& privatePath, const std::string& publicPath) {
  Random rnd;
  if (!rnd.ok) return Fail("no random source");
  Pk key;
  // pk_setup must come first, since mbedtls_pk_rsa only gives the RSA context of a key already set
  // up as RSA.
  if (mbedtls_pk_setup(&key.ctx, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)) != 0 ||
      mbedtls_rsa_gen_key(mbedtls_pk_rsa(key.ctx), mbedtls_ctr_drbg_random, &rnd.drbg, kKeyBits, kExponent) !=
          0)
    return Fail("key generation failed");
  unsigned char buf[kPemBufferSize];
  // buf is reused for both files; each PEM write ends in a NUL that strlen measures. The private
  // key gets 0600, the public one WriteFile's default 0644.
  if (mbedtls_pk_write_key_pem(&key.ctx, buf, sizeof buf) != 0 ||
      !WriteFile(privatePath, buf, strlen(reinterpret_cast<char*>(buf)), 0600))
    return Fail("cannot write " + privatePath);
  if (mbedtls_pk_write_pubkey_pem(&key.ctx, buf, sizeof buf) != 0 ||
      !WriteFile(publicPath, buf, strlen(reinterpret_cast<char*>(buf))))
    return Fail("cannot write " + publicPath);
  return 0;
}

int Pack(const std::string& input, const std::string& output, bool anyContent) {
  Bytes text;
  if (!ReadFile(input, text)) return Fail("cannot read " + input);
  if (!anyContent) {
    std::string s(text.begin(), text.end());
    rapidjson::Document doc;
    // Only a parse check: the bytes packed are the file exactly as read, not a reformatted
    // document.
    doc.Parse(s.c_str(), s.size());
    if (doc.HasParseError()) return Fail(input + " is not valid JSON");
  }
  Bytes packed;
  if (!Gzip(text, packed)) return Fail("compression failed");
  if (!WriteFile(output, packed)) return Fail("cannot write " + output);
  return 0;
}

int Sign(const std::string& data, const std::string& privatePath, const std::string& signature) {
  Random rnd;
  if (!rnd.ok) return Fail("no random source");
  Pk key;
  // No password is passed, so the private key file must not be encrypted; any RSA size is taken
  // here.
  if (mbedtls_pk_parse_keyfile(&key.ctx, privatePath.c_str(), nullptr) != 0 ||
      mbedtls_pk_get_type(&key.ctx) != MBEDTLS_PK_RSA)
    return Fail("cannot read the RSA private key " + privatePath);
  // 32 bytes is the SHA-256 digest length; mbedtls_md_file reads and hashes the data file itself.
  unsigned char digest[32];
  if (mbedtls_md_file(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), data.c_str(), digest) != 0)
    return Fail("cannot read " + data);
  mbedtls_rsa_context* rsa = mbedtls_pk_rsa(key.ctx);
  // The signature is as long as the modulus: 256 bytes for a 2048-bit key.
  Bytes sig(mbedtls_rsa_get_len(rsa));
  // The DRBG is passed for the blinding that mbedtls applies to the private-key operation.
  if (mbedtls_rsa_rsassa_pkcs1_v15_sign(rsa, mbedtls_ctr_drbg_random, &rnd.drbg, MBEDTLS_RSA_PRIVATE,
                                        MBEDTLS_MD_SHA256, sizeof digest, digest, sig.data()) != 0)
    return Fail("signing failed");
  if (!WriteFile(signature, sig)) return Fail("cannot write " + signature);
  return 0;
}

int Verify(const std::string& data, const std::string& signature, const std::string& publicPath) {
  std::string pem;
  if (!CanonicalPublicPem(publicPath, pem)) return Fail("cannot read the RSA-2048 public key " + publicPath);
  Bytes packed;
  // Compressed as embed-key does, so this runs the same check the programs make with the built-in
  // key.
  if (!Gzip(Bytes(pem.begin(), pem.end()), packed)) return Fail("compression failed");
  if (!VerifyFileSignatureWithKey(wxString(data.c_str(), wxConvFile), wxString(signature.c_str(), wxConvFile),
                                  packed.data(), packed.size())) {
    fprintf(stderr, "merak_signtool: %s does not verify %s\n", signature.c_str(), data.c_str());
    return 1;
  }
  printf("%s: signature OK\n", data.c_str());
  return 0;
}

int EmbedKey(const std::string& publicPath, const std::string& output) {
  std::string pem;
  if (!CanonicalPublicPem(publicPath, pem)) return Fail("cannot read the RSA-2048 public key " + publicPath);
  Bytes packed;
  if (!Gzip(Bytes(pem.begin(), pem.end()), packed)) return Fail("compression failed");
  std::string text =
      "// Generated by merak_signtool embed-key: the installation public key,\n"
      "// its PEM text compressed as one gzip member.\n"
      "#include \"installkey.h\"\n\n"
      "const unsigned char InstallationPublicKey[] = {";
  char hex[8];
  // Twelve bytes per line, each written as " 0x..,"; the comma after the last byte is valid in a
  // C++ initializer.
  for (size_t i = 0; i < packed.size(); ++i) {
    if (i % 12 == 0) text += "\n   ";
    snprintf(hex, sizeof hex, " 0x%02x,", packed[i]);
    text += hex;
  }
  // The size comes from sizeof, so it always matches the array above.
  text += "\n};\nconst size_t InstallationPublicKeySize = sizeof(InstallationPublicKey);\n";
  if (!WriteFile(output, text.data(), text.size())) return Fail("cannot write " + output);
  return 0;
}

int Usage() {
  fprintf(stderr,
          "usage: merak_signtool genkey <private.pem> <public.pem>\n"
          "       merak_signtool pack [--any] <input.json> <output.jz>\n"
          "       merak_signtool sign <data> <private.pem> <signature>\n"
          "       merak_signtool verify <data> <signature> <public.pem>\n"
          "       merak_signtool embed-key <public.pem> <output.cpp>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return Fail("wxWidgets failed to initialise");
  // Commands are matched by name and exact argument count. Anything else prints the usage and
  // exits with 2, including --any given in another place.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string mode = args[0];
  if (mode == "genkey" && args.size() == 3) return GenKey(args[1], args[2]);
  if (mode == "pack" && args.size() == 3) return Pack(args[1], args[2], false);
  if (mode == "pack" && args.size() == 4 && args[1] == "--any") return Pack(args[2], args[3], true);
  if (mode == "sign" && args.size() == 4) return Sign(args[1], args[2], args[3]);
  if (mode == "verify" && args.size() == 4) return Verify(args[1], args[2], args[3]);
  if (mode == "embed-key" && args.size() == 3) return EmbedKey(args[1], args[2]);
  return Usage();
}
