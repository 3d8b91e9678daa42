// The archive storage: the electronic-copy medium's files and signatures.
//
// All operations are static and keep no state between calls; they work on
// the medium files alone and may run on the GUI thread or on the import
// thread. Medium file names are looked up without regard to letter case (a
// FAT medium may show DUNMAR.DAT or 0001.DAY). Nothing here writes to a
// medium, shows a message or reads a setting: every outcome is a result code.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

// Result codes of the medium checks (codes above 998 are failures).
enum NKEStorageResult : int {
  NKE_OK = 0,
  // The identity file or current.dat is missing, cannot be opened, is
  // shorter than its fields, or names a unique number that cannot safely
  // name a directory (VolumeId only).
  NKE_MEDIUM_NOT_FOUND = 1001,
  // A file the check needs cannot be opened or is too short: the hashed
  // file, its signature file, a daily-report signature hashed for end.sig;
  // for VerifyDayFiles: a daily-report file is missing.
  NKE_MEDIUM_FILE_ERROR = 1005,
  // The signature verifies under neither built-in key.
  NKE_MEDIUM_BAD_SIGNATURE = 1012,
};

class NKEStorage {
 public:
  // Sizes of the medium signature data: SHA-1 digest, 512-bit RSA signature
  // and modulus, 3-byte public exponent.
  static constexpr int kDigestSize = 20;
  static constexpr int kSignatureSize = 64;
  static constexpr int kModulusSize = 64;
  static constexpr int kExponentSize = 3;

  // Identifies the medium in `mediumDir` and verifies its identity file
  // (dunmar.dat, else start.dat) and the current volume record
  // (<unique number>/current.dat). Outputs are written as they are reached,
  // so after a failure some may be set: `flagWord` and `deviceCode` (-1 when
  // the identity file carries none) after the identity fields are read,
  // `uniqueNumber` after the identity file's signature verified and the
  // number was found safe, `currentVolume` after current.dat's first field
  // was read. The last two outputs may be null.
  // Result: NKE_OK, NKE_MEDIUM_NOT_FOUND, NKE_MEDIUM_FILE_ERROR or
  // NKE_MEDIUM_BAD_SIGNATURE. Failures are logged with the prefix "GLOBAL: ".
  [[nodiscard]] static int VolumeId(const wxString& mediumDir, wxString& uniqueNumber, int& currentVolume,
                                    int* flagWord = nullptr, int* deviceCode = nullptr);

  // Verifies one medium file against its signature file (the file's name
  // with the extension "sig"; for end.sig the file itself). The digest rule
  // is chosen by the upper-cased file name:
  //   DUNMAR.DAT, START.DAT     SHA-1(file)
  //   CURRENT.DAT, HISTORY.DAT  SHA-1(file, unique number, currentVolume LE32)
  //   END.SIG                   SHA-1(first 64 bytes of the .sig of every
  //                             *.day below its directory, by sorted path);
  //                             valid without reading when there is no *.day
  //   anything else             SHA-1(file, unique number, the number of the
  //                             name's leading digits LE32; 0 without digits)
  // Result: NKE_OK, NKE_MEDIUM_FILE_ERROR or NKE_MEDIUM_BAD_SIGNATURE.
  [[nodiscard]] static int CheckFileSignature(const wxString& path, const wxString& uniqueNumber,
                                              int currentVolume);

  // Reads the first 64 bytes of the signature file that belongs to `file`
  // into `signature`. Result: NKE_OK, or NKE_MEDIUM_FILE_ERROR when that
  // file cannot be opened or holds fewer than 64 bytes.
  [[nodiscard]] static int ReadSignatureFile(const wxFileName& file, unsigned char* signature);

  // True when the RSASSA-PKCS1-v1_5 signature over the SHA-1 `digest`
  // verifies with the first built-in medium key or, failing that, the second.
  [[nodiscard]] static bool VerifySignature(const unsigned char* digest, const unsigned char* signature);

  // True when one PKCS#1 v1.5 verification (SHA-1, 20-byte digest) succeeds
  // under the key given as a 64-byte big-endian modulus and a 3-byte
  // big-endian public exponent.
  [[nodiscard]] static bool VerifyWithKey(const unsigned char* digest, const unsigned char* signature,
                                          const unsigned char* modulus, const unsigned char* exponent);

  // True when a unique number read from a medium may name a directory or a
  // file: not empty, at most 31 characters, no path or drive separator
  // ('/', '\\', ':'), no "..", no leading '.', no control character.
  [[nodiscard]] static bool IsSafeUniqueNumber(const wxString& uniqueNumber);

  // The path of the entry `name` in `dir`: the exact name when it exists,
  // else the first entry whose name equals it ignoring ASCII letter case.
  // Empty when there is none.
  [[nodiscard]] static wxString FindMediumFile(const wxString& dir, const wxString& name);
};
