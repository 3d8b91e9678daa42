// Saving and loading memory-image dump files (see dumpfile.h).
#include "dumpfile.h"

#include "devicefiles.h"
#include "replacefile.h"
#include "uniquenumber.h"

#include <mbedtls/aes.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Random bytes from CTR-DRBG seeded by the platform's entropy source.
bool RandomBytes(uint8_t* out, size_t length) {
  // A fresh entropy source and generator are made on each call, and nothing is kept between saves.
  // Both contexts are freed whether seeding or drawing succeeded or not.
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
  mbedtls_entropy_init(&entropy);
  mbedtls_ctr_drbg_init(&drbg);
  // The personalisation string is passed without its terminating NUL, hence sizeof minus one.
  static const unsigned char kPersonal[] = "merak dump file";
  // The && stops at the first failing step, so a failed seed never draws bytes.
  const bool ok =
      mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, kPersonal, sizeof kPersonal - 1) == 0 &&
      mbedtls_ctr_drbg_random(&drbg, out, length) == 0;
  mbedtls_ctr_drbg_free(&drbg);
  mbedtls_entropy_free(&entropy);
  return ok;
}

wxString WithExtension(const wxString& path, const wxString& ext) {
  // SetExt replaces the last extension, so "dir/ABC.fm" with "hdr" becomes "dir/ABC.hdr". A path
  // without an extension gains one.
  wxFileName name(path);
  name.SetExt(ext);
  return name.GetFullPath();
}

// Replaces (or creates) `path` with `bytes` through ReplaceFile: on any
// failure `path` is as it was. 0, or kImageSaveCannotCreate /
// kImageSaveShortWrite.
signed char WriteReplacing(const wxString& path, const std::string& bytes) {
  // The switch has no default: kCannotCreate, kCannotReplace and any status not listed all end at
  // kImageSaveCannotCreate.
  switch (ReplaceFile(path, bytes)) {
    case ReplaceFileStatus::kOk:
      return kImageSaveOk;
    case ReplaceFileStatus::kWriteFailed:
      return kImageSaveShortWrite;
    case ReplaceFileStatus::kCannotCreate:
    case ReplaceFileStatus::kCannotReplace:
      break;
  }
  return kImageSaveCannotCreate;
}

// Reads exactly `length` bytes; false on a short read.
bool ReadExactly(wxFile& file, uint8_t* out, size_t length) {
  size_t done = 0;
  while (done < length) {
    // A read of zero bytes at end of file ends the loop with false. Without that test, a file
    // shorter than expected would loop forever.
    const ssize_t n = file.Read(out + done, length - done);
    if (n == wxInvalidOffset || n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool EncryptImage(const uint8_t* image, uint8_t* out, int imageLength, const DumpKey& key,
                  const wxString& className) {
  // The length must be a multiple of 16 because CBC runs here without padding. The assertions
  // state the caller's duty and vanish in release builds.
  assert(image != nullptr && out != nullptr && imageLength > 0 && imageLength % 16 == 0 && key.IsUsable());
  // All 128 header bytes start random. Bytes 0..15 become the vector, and whatever the name and
  // its zero byte do not overwrite stays as filler.
  if (!RandomBytes(out, kDumpHeaderLength)) return false;
  const std::string name = StoredClassName(className);
  std::memcpy(out + 16, name.data(), name.size());
  out[16 + name.size()] = 0;

  unsigned char iv[16];
  // mbedtls_aes_crypt_cbc advances the vector it is given, so it gets a copy, and the vector
  // stored in out[0..15] stays as written.
  std::memcpy(iv, out, sizeof iv);
  mbedtls_aes_context aes;
  mbedtls_aes_init(&aes);
  const bool ok = mbedtls_aes_setkey_enc(&aes, key.Bytes(), 128) == 0 &&
                  mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_ENCRYPT, static_cast<size_t>(imageLength), iv,
                                        image, out + kDumpHeaderLength) == 0;
  mbedtls_aes_free(&aes);
  return ok;
}

bool DecryptImage(const uint8_t* fileBytes, uint8_t* image, int imageLength, const DumpKey& key) {
  assert(fileBytes != nullptr && image != nullptr && imageLength > 0 && imageLength % 16 == 0 &&
         key.IsUsable());
  unsigned char iv[16];
  // The copy keeps fileBytes untouched while the cipher updates the vector during decryption.
  std::memcpy(iv, fileBytes, sizeof iv);
  mbedtls_aes_context aes;
  mbedtls_aes_init(&aes);
  const bool ok = mbedtls_aes_setkey_dec(&aes, key.Bytes(), 128) == 0 &&
                  mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_DECRYPT, static_cast<size_t>(imageLength), iv,
                                        fileBytes + kDumpHeaderLength, image) == 0;
  mbedtls_aes_free(&aes);
  return ok;
}

signed char SaveImageFile(const wxString& directory, const wxString& name, bool overwrite,
                          const FMBlob& image, const wxString& header, const wxString& className,
                          const DumpKey& key) {
  // Checks run in the documented order, and nothing is created on disk until all of them pass.
  if (!key.IsUsable()) return kImageSaveKeyMalformed;
  // An image that is not whole 64 KB units would not be recognised as
  // encrypted when loaded again; it is refused rather than saved unreadable.
  if (image.data == nullptr || image.size <= 0 || image.size % kImageUnit != 0 ||
      image.size > kMaxImageLength)
    return kImageSaveNoImage;
  // The name becomes the file's base name, so it is vetted before any path is built from it.
  if (!IsSafeUniqueNumber(name)) return kImageSaveBadName;

  wxFileName target(directory, name, "fm");
  const wxString path = target.GetFullPath();
  // Existence is tested only when overwrite is false. With overwrite true, ReplaceFile puts the
  // new file in place of the old one.
  if (!overwrite && wxFileName::Exists(path)) return kImageSaveExists;

  std::string file;
  try {
    // For a 1 MB image the buffer is 1048576 + 128 = 1048704 bytes. A failed allocation is
    // reported as no image.
    file.resize(static_cast<size_t>(image.size) + kDumpHeaderLength);
  } catch (const std::bad_alloc&) {
    return kImageSaveNoImage;
  }
  if (!EncryptImage(image.data, reinterpret_cast<uint8_t*>(&file[0]), image.size, key, className))
    return kImageSaveNoImage;

  // The .fm goes in place first. If that fails, its code is returned and no header is written.
  const signed char written = WriteReplacing(path, file);
  if (written != kImageSaveOk) return written;

  // The header text is written as UTF-8 with one CR LF appended, whatever line ends the text
  // itself holds.
  const wxScopedCharBuffer utf8 = header.utf8_str();
  std::string line(utf8.data(), utf8.length());
  line += "\r\n";
  // A header failure leaves the new .fm in place, so -4 means the image was saved but its header
  // was not.
  if (WriteReplacing(WithExtension(path, "hdr"), line) != kImageSaveOk) return kImageSaveHeaderFailed;
  return kImageSaveOk;
}

signed char LoadImageFile(const wxString& path, wxString& header, FMBlob& image, bool& plain,
                          const DumpKey& key, LoadedImageNotes* notes) {
  if (!key.IsUsable()) return kImageLoadKeyMalformed;
  // This silences wx's own log messages while the file is probed and opened, so the outcome is
  // only the returned code.
  wxLogNull quiet;
  if (!wxFileName::FileExists(path)) return kImageLoadCannotOpen;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return kImageLoadCannotOpen;
  const wxFileOffset length = file.Length();
  if (length < 0) return kImageLoadCannotOpen;

  // Example: a 256 KB dump is 262144 + 128 = 262272 bytes, and 262272 mod 65536 is 128, so it is
  // taken as encrypted. A 262144-byte file is taken as plain.
  const bool encrypted = HasDumpLength(length);
  // The limit is the image limit plus 128 header bytes, and the extra 128 applies to the encrypted
  // form only.
  if (length > kMaxImageLength + (encrypted ? kDumpHeaderLength : 0)) return kImageLoadTooLarge;

  // A dump of 128 bytes holds a header and no image: cut short.
  if (encrypted && length == kDumpHeaderLength) return kImageLoadShortRead;
  FMBlob loaded;
  std::vector<uint8_t> bytes;
  try {
    if (encrypted) {
      bytes.resize(static_cast<size_t>(length));
      // Clearing the low 16 bits drops the 128 header bytes: 262272 & ~0xFFFF = 262144, the image
      // length.
      loaded.Resize(static_cast<int>(length & ~static_cast<wxFileOffset>(0xFFFF)));
    } else {
      loaded.Resize(static_cast<int>(length));
    }
  } catch (const std::bad_alloc&) {
    return kImageLoadTooLarge;
  }
  if (encrypted) {
    if (!ReadExactly(file, bytes.data(), bytes.size())) return kImageLoadShortRead;
    // Decryption under a wrong key does not fail here. Only a refused key fails, and that is
    // reported as a short read.
    if (!DecryptImage(bytes.data(), loaded.data, loaded.size, key)) return kImageLoadShortRead;
  } else if (length > 0 && !ReadExactly(file, loaded.data, static_cast<size_t>(length))) {
    return kImageLoadShortRead;
  }
  file.Close();

  const wxString headerPath = WithExtension(path, "hdr");
  wxString headerProblem;
  // The header is read only after the image is complete, so every earlier failure returns before
  // `header` is touched.
  const HeaderFile headerState = ReadHeaderFile(headerPath, header, headerProblem);
  if (notes != nullptr) {
    notes->headerWarning = HeaderFileWarning(headerPath, headerState, headerProblem);
    notes->className.clear();
    if (encrypted) {
      // An encrypted file that passed the checks above is at least 65664 bytes long, so the class
      // name is taken from the full 128-byte header.
      const size_t head = std::min<size_t>(bytes.size(), kDumpHeaderLength);
      notes->className = EncryptedImageClassName(std::string(bytes.begin(), bytes.begin() + head));
    }
  }
  // Image and plain are assigned only here, after every failure point, so a failed load leaves
  // both unchanged.
  image = std::move(loaded);
  plain = !encrypted;
  return kImageLoadOk;
}
