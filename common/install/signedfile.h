// Signed installation data: the check of a data file against its detached
// RSA signature, and the two gzip readers that open the installation files
// and the built-in public key.
//
// A signature file holds the raw signature bytes and nothing else: RSASSA-
// PKCS1-v1_5 (RFC 8017) over the SHA-256 digest of the data file exactly as
// stored. With the 2048-bit installation key a valid signature is 256 bytes.
//
// The built-in key (`InstallationPublicKey`, installkey.h) is a gzip member
// whose content is the PEM text of a SubjectPublicKeyInfo; it is inflated and
// parsed afresh at every check. Nothing here logs or shows anything: every
// failure is the result false.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

// Signature files longer than this are refused before their content is read.
constexpr long kMaxSignatureFileSize = 10000000;

// The longest text an installation data file (caps.jz, devices.jz) may
// inflate to. The shipped texts are under 2 KiB; inflating stops as soon as
// a file gives more, so a small file cannot make the reader hold more.
constexpr size_t kMaxInstallDataSize = 1 << 20;

// True only when `signatureFile` verifies `dataFile` under the built-in
// installation key. Both names are relative to the working directory (or
// absolute). False when either file is missing or unreadable, when the
// signature file is longer than kMaxSignatureFileSize, when its length is not
// the key length, or when the signature does not match.
[[nodiscard]] bool VerifyFileSignature(const wxString& dataFile, const wxString& signatureFile);

// The same check under another key, given like the built-in one: `keyGzip`
// points to `keyGzipSize` bytes of a gzip (or zlib) member whose content is
// the PEM text of an RSA SubjectPublicKeyInfo. VerifyFileSignature is this
// call with the built-in key; the signing tool verifies through it.
[[nodiscard]] bool VerifyFileSignatureWithKey(const wxString& dataFile, const wxString& signatureFile,
                                              const void* keyGzip, size_t keyGzipSize);

// Inflates the gzip file `fileName` into `out` (replacing its content) and
// appends one NUL byte. False when the toolkit's zlib streams cannot read
// gzip, when the file cannot be opened, when nothing at all was inflated,
// when the member is damaged or cut short (a CRC or length mismatch, a
// truncated stream): a damaged file is refused rather than read in part;
// and when it inflates to more than kMaxInstallDataSize bytes, found while
// inflating (at most one piece more is inflated).
[[nodiscard]] bool ReadGzipFile(const wxString& fileName, std::vector<char>& out);

// Inflates a memory block that starts with a zlib or a gzip header (detected
// from the data) and returns the bytes followed by one NUL byte. Reports no
// failure: a damaged block gives what could be inflated, an empty or
// unreadable one a single NUL byte.
std::vector<char> GunzipBuffer(const void* data, size_t size);
