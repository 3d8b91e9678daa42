// Fingerprints of the built-in medium keys (see mediumkeyprint.h).
#include "mediumkeyprint.h"

#include "medium_keys.h"
#include "nkestorage.h"

#include <mbedtls/sha1.h>

wxString MediumKeyFingerprint(const unsigned char* modulus) {
  unsigned char digest[NKEStorage::kDigestSize];
  mbedtls_sha1_ret(modulus, NKEStorage::kModulusSize, digest);
  wxString text;
  // Takes only the even-indexed digest bytes 0, 2, ..., 18, so the 20-byte digest yields ten bytes
  // written as twenty upper-case hex digits.
  for (int i = 0; i < NKEStorage::kDigestSize; i += 2) text += wxString::Format("%02X", digest[i]);
  return text;
}

wxArrayString BuiltinMediumKeyFingerprints() {
  wxArrayString prints;
  // Keeps the order of kMediumKeyModulus, so the first fingerprint belongs to the key
  // VerifySignature tries first.
  for (int key = 0; key < kMediumKeyCount; ++key) prints.Add(MediumKeyFingerprint(kMediumKeyModulus[key]));
  return prints;
}
