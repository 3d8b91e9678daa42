// Fixtures of the installation-data tests, made independently of the code
// under test: gzip and zlib members straight from zlib, signatures from the
// openssl command line, keys from the build (cmake/Signing.cmake).
#pragma once

#include "test_support.h"

#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace installfixtures {

using Bytes = std::vector<uint8_t>;
using testsupport::Hex;

inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

inline std::string SignTool() { return Env("MERAK_SIGNTOOL"); }
inline std::string InstallPrivateKey() { return Env("MERAK_INSTALL_PRIVATE_KEY"); }
inline std::string InstallPublicKey() { return Env("MERAK_INSTALL_PUBLIC_KEY"); }
inline std::string ForeignPrivateKey() { return Env("MERAK_FOREIGN_PRIVATE_KEY"); }
inline std::string ForeignPublicKey() { return Env("MERAK_FOREIGN_PUBLIC_KEY"); }

// windowBits 15 + 16: gzip member; 15: zlib stream.
inline Bytes Deflate(const std::string& text, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&zs, text.size()) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}
inline Bytes Gzip(const std::string& text) { return Deflate(text, 15 + 16); }
inline Bytes Zlib(const std::string& text) { return Deflate(text, 15); }

// Text of `n` bytes that does not compress to nothing (a simple LCG).
inline std::string Noise(size_t n, uint32_t seed = 1) {
  std::string s(n, '\0');
  for (auto& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>('a' + (seed >> 16) % 26);
  }
  return s;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// openssl's RSASSA-PKCS1-v1_5 / SHA-256 signature of `data` into `signature`.
inline bool OpensslSign(const std::string& data, const std::string& privateKey,
                        const std::string& signature) {
  return testsupport::RunCommand("openssl dgst -sha256 -sign " + Quote(privateKey) + " -out " +
                                 Quote(signature) + " " + Quote(data) + " 2>&1") == 0;
}

}  // namespace installfixtures
