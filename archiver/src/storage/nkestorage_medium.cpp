// Electronic-copy medium files and their signatures: identification of a
// medium, the per-file digest rules and the RSA check against the two
// built-in medium keys.
//
// Layouts read here (little-endian):
//   identity file (dunmar.dat / start.dat):
//     [0..3] not interpreted, [4..15] unique number (ASCII, ends at the first
//     zero byte or after 12 bytes), [16..17] not interpreted, [18..19] flag
//     word (u16), [20..23] device code (i32), present only when the flag word
//     is non-zero; anything after is covered by the signature only.
//   current.dat: [0..3] current volume number (i32); the rest of its 24-byte
//     volume record is read by the import.
//   signature file: [0..63] an RSASSA-PKCS1-v1_5 signature over a SHA-1
//     digest under a 512-bit key; anything after it is not read. A file of
//     fewer than 64 bytes holds no signature.
//
// A check refuses what it can before it hashes: a file longer than its
// rule allows, a signature file shorter than one signature, and a
// signature that opens to no SHA-1 digest under either key are refused
// without a byte of the file hashed.
#include "nkestorage.h"

#include "cp1250.h"
#include "medium_keys.h"
#include "nkestorage_mediumfiles.h"
#include "uniquenumber.h"

#include <mbedtls/rsa.h>
#include <mbedtls/sha1.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// SHA-1 over the pieces of one digest rule.
class Sha1 {
 public:
  Sha1() {
    mbedtls_sha1_init(&ctx_);
    mbedtls_sha1_starts_ret(&ctx_);
  }
  ~Sha1() { mbedtls_sha1_free(&ctx_); }
  Sha1(const Sha1&) = delete;
  Sha1& operator=(const Sha1&) = delete;
  void Update(const void* data, size_t length) {
    if (length > 0) mbedtls_sha1_update_ret(&ctx_, static_cast<const unsigned char*>(data), length);
  }
  void UpdateLe32(uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    Update(bytes, sizeof bytes);
  }
  void Finish(unsigned char* digest) { mbedtls_sha1_finish_ret(&ctx_, digest); }

 private:
  mbedtls_sha1_context ctx_;
};

using nkemedium::MediumFile;

std::atomic<uint64_t> g_bytesHashed{0};

// True when `file` is open and not longer than `maxSize`.
bool Hashable(const MediumFile& file, int64_t maxSize) {
  const int64_t size = file.Size();
  return size >= 0 && size <= maxSize;
}

// Feeds the rest of `file` to `sha`; false on a read error (a directory
// opened as a file fails here).
bool HashRest(MediumFile& file, Sha1& sha) {
  return file.ReadRest([&sha](const unsigned char* data, size_t length) {
    sha.Update(data, length);
    g_bytesHashed.fetch_add(length, std::memory_order_relaxed);
  });
}

// PKCS#1 v1.5 encoding of a SHA-1 digest under a 64-byte modulus (RFC 8017,
// EMSA-PKCS1-v1_5): 00 01, 26 bytes FF, 00, the DigestInfo head of SHA-1,
// then the 20-byte digest.
constexpr unsigned char kSha1DigestInfo[] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E,
                                             0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x14};
constexpr size_t kEncodingHead = NKEStorage::kSignatureSize - NKEStorage::kDigestSize;

// True when `signature` opens, under at least one built-in key, to the
// encoding of a SHA-1 digest: only then can a file verify against it. (The
// verification proper is NKEStorage::VerifySignature, once the file is
// hashed.)
bool CarriesADigest(const unsigned char* signature) {
  unsigned char head[kEncodingHead];
  head[0] = 0x00;
  head[1] = 0x01;
  std::fill(head + 2, head + kEncodingHead - sizeof kSha1DigestInfo - 1, 0xFF);
  head[kEncodingHead - sizeof kSha1DigestInfo - 1] = 0x00;
  std::copy(std::begin(kSha1DigestInfo), std::end(kSha1DigestInfo),
            head + kEncodingHead - sizeof kSha1DigestInfo);
  for (int key = 0; key < kMediumKeyCount; ++key) {
    mbedtls_rsa_context rsa;
    mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
    unsigned char opened[NKEStorage::kSignatureSize];
    const bool carries =
        mbedtls_rsa_import_raw(&rsa, kMediumKeyModulus[key], NKEStorage::kModulusSize, nullptr, 0, nullptr, 0,
                               nullptr, 0, kMediumKeyExponent[key], NKEStorage::kExponentSize) == 0 &&
        mbedtls_rsa_complete(&rsa) == 0 &&
        mbedtls_rsa_get_len(&rsa) == static_cast<size_t>(NKEStorage::kSignatureSize) &&
        mbedtls_rsa_public(&rsa, signature, opened) == 0 && std::equal(head, head + kEncodingHead, opened);
    mbedtls_rsa_free(&rsa);
    if (carries) return true;
  }
  return false;
}

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Feeds the unique number as one Windows-1250 byte per character.
void HashUniqueNumber(Sha1& sha, const wxString& uniqueNumber) {
  const std::string bytes = StringToCp1250(uniqueNumber);
  sha.Update(bytes.data(), bytes.size());
}

// Reads the signature, the first 64 bytes, of the signature file
// `sigPath`; the rest of a longer file is never read, however long it is.
int ReadSignatureAt(const std::string& sigPath, unsigned char* signature) {
  MediumFile sig(sigPath);
  if (!sig.ReadExact(signature, NKEStorage::kSignatureSize)) return NKE_MEDIUM_FILE_ERROR;
  return NKE_OK;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void LogGlobal(const wxString& text) { wxLogMessage("%s", text); }

}  // namespace

bool NKEStorage::IsSafeUniqueNumber(const wxString& uniqueNumber) {
  return ::IsSafeUniqueNumber(uniqueNumber);
}

wxString NKEStorage::ShownName(const wxString& name) { return nkemedium::ShownText(name); }

wxString NKEStorage::FindMediumFile(const wxString& dir, const wxString& name) {
  const std::string nativeDir = nkemedium::NativePath(dir);
  const std::string nativeName = nkemedium::NativePath(name);
  if (nativeDir.empty() || nativeName.empty()) return wxString();
  return nkemedium::TextPath(nkemedium::FindNoCase(nativeDir, nativeName));
}

int NKEStorage::VolumeId(const wxString& mediumDir, wxString& uniqueNumber, int& currentVolume, int* flagWord,
                         int* deviceCode) {
  const std::string dir = nkemedium::NativePath(mediumDir);
  std::string identity = dir.empty() ? std::string() : nkemedium::FindNoCase(dir, "dunmar.dat");
  if (identity.empty() && !dir.empty()) identity = nkemedium::FindNoCase(dir, "start.dat");
  if (identity.empty()) {
    LogGlobal("GLOBAL: Brak pliku dunmar.dat  ");
    return NKE_MEDIUM_NOT_FOUND;
  }

  std::string number;
  {
    MediumFile file(identity);
    if (!file.IsOpen()) {
      LogGlobal(wxString::FromUTF8("GLOBAL: Nie mozna otworzyć pliku dunmar.dat  "));
      return NKE_MEDIUM_NOT_FOUND;
    }
    // [0..3] not interpreted, [4..15] unique number, [16..17] not
    // interpreted, [18..19] flag word, [20..23] device code.
    unsigned char head[4];
    unsigned char numberField[12];
    unsigned char gap[2];
    unsigned char flagBytes[2];
    unsigned char codeBytes[4];
    const struct {
      void* out;
      size_t length;
      int tag;
    } fields[] = {{head, sizeof head, 0},
                  {numberField, sizeof numberField, 1},
                  {gap, sizeof gap, 2},
                  {flagBytes, sizeof flagBytes, 3}};
    for (const auto& field : fields) {
      if (!file.ReadExact(field.out, field.length)) {
        LogGlobal(
            wxString::Format(wxString::FromUTF8("GLOBAL: Błąd w pliku pliku dunmar.dat [%d]  "), field.tag));
        return NKE_MEDIUM_NOT_FOUND;
      }
    }
    const int flags = flagBytes[0] | flagBytes[1] << 8;
    if (flagWord) *flagWord = flags;
    int code = -1;
    if (flags != 0) {
      if (!file.ReadExact(codeBytes, sizeof codeBytes)) {
        LogGlobal(wxString::FromUTF8("GLOBAL: Błąd w pliku pliku dunmar.dat [4]  "));
        return NKE_MEDIUM_NOT_FOUND;
      }
      code = static_cast<int32_t>(Le32(codeBytes));
    }
    if (deviceCode) *deviceCode = code;
    size_t length = 0;
    while (length < sizeof numberField && numberField[length] != 0) ++length;
    number.assign(reinterpret_cast<const char*>(numberField), length);
  }

  const int identityResult = CheckFileSignature(nkemedium::TextPath(identity), wxString(), 0);
  if (identityResult != NKE_OK) return identityResult;

  const wxString text = Cp1250ToString(number);
  if (!IsSafeUniqueNumber(text)) {
    // The number would name the register directory: refuse it rather than
    // let it point outside the medium.
    LogGlobal(wxString::FromUTF8("GLOBAL: Niedozwolony numer unikatowy w pliku dunmar.dat  "));
    return NKE_MEDIUM_NOT_FOUND;
  }
  uniqueNumber = text;

  const std::string registerDir = nkemedium::FindNoCase(dir, nkemedium::NativePath(text));
  const std::string current =
      registerDir.empty() ? std::string() : nkemedium::FindNoCase(registerDir, "current.dat");
  if (current.empty()) {
    LogGlobal("GLOBAL: Brak pliku current.dat  ");
    return NKE_MEDIUM_NOT_FOUND;
  }
  {
    MediumFile file(current);
    if (!file.IsOpen()) {
      LogGlobal(wxString::FromUTF8("GLOBAL: Nie mozna otworzyć pliku current.dat  "));
      return NKE_MEDIUM_NOT_FOUND;
    }
    // Only the volume number is needed here; the import reads the rest.
    nkemedium::VolumeRecord record;
    if (nkemedium::ReadVolumeRecord(file, record) == nkemedium::VolumeField::kNumber) {
      LogGlobal(wxString::FromUTF8("GLOBAL: Błąd w pliku pliku current.dat  "));
      return NKE_MEDIUM_NOT_FOUND;
    }
    currentVolume = record.number;
  }
  return CheckFileSignature(nkemedium::TextPath(current), uniqueNumber, currentVolume);
}

int NKEStorage::CheckFileSignature(const wxString& path, const wxString& uniqueNumber, int currentVolume) {
  nkemedium::DirListing listing;
  return nkemedium::CheckFileSignature(path, uniqueNumber, currentVolume, listing);
}

uint64_t nkemedium::BytesHashed() { return g_bytesHashed.load(std::memory_order_relaxed); }

int nkemedium::CheckFileSignature(const wxString& path, const wxString& uniqueNumber, int currentVolume,
                                  DirListing& listing) {
  constexpr int kSignatureSize = NKEStorage::kSignatureSize;
  const std::string native = nkemedium::NativePath(path);
  const std::string name = FileNameOf(native);
  const std::string upper = nkemedium::UpperAscii(name);
  Sha1 sha;
  unsigned char signature[kSignatureSize];
  if (upper == "END.SIG") {
    // Full native paths sort in byte order, which is character-code order.
    std::vector<std::string> days = nkemedium::ListDayFiles(DirOf(native));
    if (days.empty()) return NKE_OK;
    std::sort(days.begin(), days.end());
    for (const std::string& day : days) {
      unsigned char daySignature[kSignatureSize];
      if (ReadSignatureAt(nkemedium::SignaturePathOf(day, listing), daySignature) != NKE_OK)
        return NKE_MEDIUM_FILE_ERROR;
      sha.Update(daySignature, sizeof daySignature);
    }
    if (ReadSignatureAt(native, signature) != NKE_OK) return NKE_MEDIUM_FILE_ERROR;
  } else {
    // The signature file holds a signature, the file opens and its
    // length is within its rule's bound (each of them else 1005: the
    // signature file first, the cheaper look when many files come without
    // one), and the signature carries a digest (else 1012): only then is
    // the file hashed.
    const bool identity = upper == "DUNMAR.DAT" || upper == "START.DAT";
    const bool volumes = upper == "HISTORY.DAT" || upper == "CURRENT.DAT";
    const int64_t maxSize = identity  ? NKEStorage::kMaxIdentityFileSize
                            : volumes ? NKEStorage::kMaxVolumeFileSize
                                      : NKEStorage::kMaxDayFileSize;
    const std::string sigPath = nkemedium::SignaturePathOf(native, listing);
    if (sigPath.empty() || ReadSignatureAt(sigPath, signature) != NKE_OK) return NKE_MEDIUM_FILE_ERROR;
    MediumFile file(native);
    if (!Hashable(file, maxSize)) return NKE_MEDIUM_FILE_ERROR;
    if (!CarriesADigest(signature)) return NKE_MEDIUM_BAD_SIGNATURE;
    if (!HashRest(file, sha)) return NKE_MEDIUM_FILE_ERROR;
    if (!identity) HashUniqueNumber(sha, uniqueNumber);
    if (volumes) sha.UpdateLe32(static_cast<uint32_t>(currentVolume));
    if (!identity && !volumes) sha.UpdateLe32(nkemedium::DayFileNumber(name));
  }
  unsigned char digest[NKEStorage::kDigestSize];
  sha.Finish(digest);
  return NKEStorage::VerifySignature(digest, signature) ? NKE_OK : NKE_MEDIUM_BAD_SIGNATURE;
}

int NKEStorage::ReadSignatureFile(const wxFileName& file, unsigned char* signature) {
  assert(signature);
  nkemedium::DirListing listing;
  return ReadSignatureAt(nkemedium::SignaturePathOf(nkemedium::NativePath(file.GetFullPath()), listing),
                         signature);
}

bool NKEStorage::VerifySignature(const unsigned char* digest, const unsigned char* signature) {
  for (int key = 0; key < kMediumKeyCount; ++key) {
    if (VerifyWithKey(digest, signature, kMediumKeyModulus[key], kMediumKeyExponent[key])) return true;
  }
  return false;
}

bool NKEStorage::VerifyWithKey(const unsigned char* digest, const unsigned char* signature,
                               const unsigned char* modulus, const unsigned char* exponent) {
  assert(digest && signature && modulus && exponent);
  mbedtls_rsa_context rsa;
  mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
  bool ok = mbedtls_rsa_import_raw(&rsa, modulus, kModulusSize, nullptr, 0, nullptr, 0, nullptr, 0, exponent,
                                   kExponentSize) == 0 &&
            mbedtls_rsa_complete(&rsa) == 0 && mbedtls_rsa_check_pubkey(&rsa) == 0 &&
            mbedtls_rsa_get_len(&rsa) == static_cast<size_t>(kSignatureSize);
  // The verification reads exactly the key's length of signature bytes,
  // which the check above makes 64.
  ok = ok && mbedtls_rsa_pkcs1_verify(&rsa, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA1,
                                      kDigestSize, digest, signature) == 0;
  mbedtls_rsa_free(&rsa);
  return ok;
}

wxString NKEStorage::MediumProblemText(const wxString& mediumDir, int code) {
  if (code != NKE_MEDIUM_FILE_ERROR && code != NKE_MEDIUM_BAD_SIGNATURE) return wxString();
  // The files VolumeId checks, in its order: the identity file, then the
  // register's current.dat (when the identity file gives a number).
  std::vector<std::string> files;
  const std::string dir = nkemedium::NativePath(mediumDir);
  std::string identity = dir.empty() ? std::string() : nkemedium::FindNoCase(dir, "dunmar.dat");
  if (identity.empty() && !dir.empty()) identity = nkemedium::FindNoCase(dir, "start.dat");
  if (!identity.empty()) {
    files.push_back(identity);
    wxString number;  // set once the identity file verified
    int volume = 0;
    (void)VolumeId(mediumDir, number, volume);
    if (!number.empty()) {
      const std::string registerDir = nkemedium::FindNoCase(dir, nkemedium::NativePath(number));
      const std::string current =
          registerDir.empty() ? std::string() : nkemedium::FindNoCase(registerDir, "current.dat");
      if (!current.empty()) files.push_back(current);
    }
  }
  // One literal per text, so that grepping a text finds this line.
  // clang-format off
  for (const std::string& file : files) {
    nkemedium::DirListing listing;
    const wxString shown = nkemedium::ShownPath(file);
    const std::string sigPath = nkemedium::SignaturePathOf(file, listing);
    unsigned char signature[kSignatureSize];
    if (code == NKE_MEDIUM_FILE_ERROR) {
      if (sigPath.empty() || ReadSignatureAt(sigPath, signature) != NKE_OK)
        return wxString(L"Brak pliku podpisu (.sig) pliku nośnika ") + shown + wxString(L" albo jest on za krótki. Sprawdź, czy nośnik został skopiowany w całości, razem z plikami podpisów, i dodaj go ponownie.");
      if (!MediumFile(file).IsOpen())
        return wxString(L"Nie można odczytać pliku nośnika ") + shown + wxString(L". Sprawdź, czy nośnik został skopiowany w całości, i dodaj go ponownie.");
      continue;
    }
    if (sigPath.empty() || ReadSignatureAt(sigPath, signature) != NKE_OK) continue;
    if (!CarriesADigest(signature))
      return wxString(L"Plik nośnika ") + shown + wxString(L" jest podpisany kluczem, którego ten program nie zna: nośnik zapisało urządzenie, którego podpisów program nie sprawdza, albo podpis nie pochodzi od urządzenia. Takiego nośnika nie można dodać.");
    const bool identityFile = file == identity;
    if (identityFile && nkemedium::CheckFileSignature(nkemedium::TextPath(file), wxString(), 0, listing) != NKE_MEDIUM_BAD_SIGNATURE) continue;
    return wxString(L"Podpis pliku nośnika ") + shown + wxString(L" nie zgadza się z jego treścią: plik został zmieniony po zapisaniu przez urządzenie albo pochodzi z innego nośnika. Dodaj oryginalny, niezmieniony nośnik.");
  }
  if (code == NKE_MEDIUM_FILE_ERROR)
    return wxString(L"Brak pliku nośnika lub jego pliku podpisu (.sig) albo nie można go odczytać. Sprawdź, czy nośnik został skopiowany w całości, i dodaj go ponownie.");
  return wxString(L"Podpis pliku nośnika nie zgadza się z jego treścią albo pochodzi od klucza, którego ten program nie zna. Dodaj oryginalny, niezmieniony nośnik.");
  // clang-format on
}
