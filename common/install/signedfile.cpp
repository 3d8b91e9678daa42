// Signed-file check and gzip readers (see signedfile.h for the contracts).
#include "signedfile.h"

#include <mbedtls/md.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kReservedOutput = 128000;
constexpr size_t kPiece = 4096;
constexpr size_t kSha256Size = 32;

// Reads the stream in pieces of kPiece bytes, appending each piece, until a
// read returns fewer bytes or `out` holds more than `maxSize` bytes. A
// stream error ends the reading like the end of the data; the caller
// decides what an error means. False when the reading stopped at
// `maxSize`.
bool ReadPieces(wxInputStream& in, std::vector<char>& out, size_t maxSize) {
  char piece[kPiece];
  for (;;) {
    in.Read(piece, kPiece);
    const size_t got = in.LastRead();
    out.insert(out.end(), piece, piece + got);
    if (out.size() > maxSize) return false;
    if (got < kPiece) return true;
  }
}

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};

// Whole signature file into `out`. False when it cannot be opened, is not a
// regular file, is longer than kMaxSignatureFileSize or reads short.
bool ReadSignatureFile(const wxString& name, std::vector<unsigned char>& out) {
  std::unique_ptr<FILE, FileCloser> f(fopen(name.fn_str(), "rb"));
  if (!f) return false;
  struct stat st;
  if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_size > kMaxSignatureFileSize) return false;
  out.resize(static_cast<size_t>(st.st_size));
  if (!out.empty() && fread(out.data(), 1, out.size(), f.get()) != out.size()) return false;
  return true;
}

struct PkContext {
  PkContext() { mbedtls_pk_init(&ctx); }
  ~PkContext() { mbedtls_pk_free(&ctx); }
  mbedtls_pk_context ctx;
};

}  // namespace

bool VerifyFileSignatureWithKey(const wxString& dataFile, const wxString& signatureFile, const void* keyGzip,
                                size_t keyGzipSize) {
  std::vector<unsigned char> signature;
  if (!ReadSignatureFile(signatureFile, signature)) return false;

  const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
  unsigned char digest[kSha256Size];
  if (sha256 == nullptr || mbedtls_md_file(sha256, dataFile.fn_str(), digest) != 0) return false;

  // The PEM parser wants the terminating NUL counted in the length.
  const std::vector<char> pem = GunzipBuffer(keyGzip, keyGzipSize);
  PkContext key;
  if (mbedtls_pk_parse_public_key(&key.ctx, reinterpret_cast<const unsigned char*>(pem.data()), pem.size()) !=
      0)
    return false;
  if (mbedtls_pk_get_type(&key.ctx) != MBEDTLS_PK_RSA) return false;
  mbedtls_rsa_context* rsa = mbedtls_pk_rsa(key.ctx);
  if (signature.size() != mbedtls_rsa_get_len(rsa)) return false;
  return mbedtls_rsa_rsassa_pkcs1_v15_verify(rsa, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA256,
                                             kSha256Size, digest, signature.data()) == 0;
}

bool ReadGzipFile(const wxString& fileName, std::vector<char>& out) {
  out.clear();
  if (!wxZlibInputStream::CanHandleGZip()) return false;
  wxLogNull quiet;  // the streams report their errors through the log
  wxFileInputStream file(fileName);
  if (!file.IsOk()) return false;
  wxZlibInputStream zin(file, wxZLIB_GZIP);
  out.reserve(kReservedOutput);
  const bool whole = ReadPieces(zin, out, kMaxInstallDataSize);
  const bool damaged = zin.GetLastError() == wxSTREAM_READ_ERROR;
  if (out.empty() || damaged || !whole) {
    out.clear();
    out.shrink_to_fit();
    return false;
  }
  out.push_back('\0');
  out.shrink_to_fit();
  return true;
}

std::vector<char> GunzipBuffer(const void* data, size_t size) {
  std::vector<char> out;
  out.reserve(kReservedOutput);
  if (data != nullptr && size > 0) {
    wxLogNull quiet;
    wxMemoryInputStream mem(data, size);
    wxZlibInputStream zin(mem, wxZLIB_AUTO);
    (void)ReadPieces(zin, out, static_cast<size_t>(-1));
  }
  out.push_back('\0');
  out.shrink_to_fit();
  return out;
}
