// Fingerprints of the built-in medium public keys, as the about box shows
// them: a short text by which a user can tell which keys this program
// verifies media with. They are computed from the same compiled-in key
// values that NKEStorage::VerifySignature uses, in the same order.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The fingerprint of a key given by its 64-byte big-endian modulus:
// SHA-1 of the 64 bytes, of which the bytes at the even positions
// 0, 2, ..., 18 are written as "%02X" in that order (20 hex digits).
wxString MediumKeyFingerprint(const unsigned char* modulus);

// The fingerprints of the two built-in medium keys, first key first.
wxArrayString BuiltinMediumKeyFingerprints();
