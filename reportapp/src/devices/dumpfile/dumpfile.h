// Memory-image dump files: the `.fm` file in which a memory-image device
// keeps the image it read, encrypted, and the `.hdr` text file beside it with
// the device header.
//
// Encrypted `.fm` file (length = image length + 128):
//   [0..15]    AES initialisation vector of this file (random)
//   [16..]     the device's catalogue class name, at most 15 bytes of
//              Windows-1250 (StoredClassName, devicefiles.h), then a zero
//              byte (read back only to name the device of a file another
//              device cannot load: EncryptedImageClassName, devicefiles.h)
//   [..127]    random filler
//   [128..]    the image, AES-128-CBC without padding under the dump key
//              (dumpkey.h) and the vector above
// An image length is a whole number of 64 KB units (256 KB, 512 KB, 1 MB ...),
// so the file length modulo 65536 is 128; the loader tells the encrypted form
// from a plain image by exactly that (HasDumpLength, devicefiles.h). The format carries no check value: a
// file read under the wrong key gives a garbled image that the image model
// does not recognise.
//
// `.hdr` file: the header text (lines joined with "\n") as one text line
// followed by CR LF, UTF-8 without byte-order mark.
//
// Both files are written to a temporary file beside the target and renamed
// over it, so a failed save never destroys the earlier file. Nothing here
// shows or logs anything: every outcome is a result code.
#pragma once

#include "devicefiles.h"
#include "dumpkey.h"
#include "fmblob.h"

#include <wx/string.h>

#include <cstdint>

// Largest image accepted: files longer than this (plus the 128-byte header
// for the encrypted form) are refused before anything is read.
constexpr int kMaxImageLength = 0x400000;

// Results of SaveImageFile.
constexpr signed char kImageSaveOk = 0;
constexpr signed char kImageSaveExists = 1;         // the file exists and overwrite is false
constexpr signed char kImageSaveBadName = -1;       // a name IsSafeUniqueNumber refuses (empty, path, ...)
constexpr signed char kImageSaveCannotCreate = -2;  // the file cannot be created or put in place
constexpr signed char kImageSaveShortWrite = -3;    // the file was written short
constexpr signed char kImageSaveHeaderFailed = -4;  // the header file cannot be written (the .fm is)
constexpr signed char kImageSaveKeyMalformed = -5;  // the dump-key setting is malformed
constexpr signed char kImageSaveNoImage = -9;       // no image, an image of no whole 64 KB units
                                                    // (or above kMaxImageLength), no memory, or no
                                                    // random source

// Results of LoadImageFile.
constexpr signed char kImageLoadOk = 0;
constexpr signed char kImageLoadCannotOpen = -1;    // missing, not a regular file, or unreadable
constexpr signed char kImageLoadShortRead = -2;     // read short, or a dump of a header and no image
constexpr signed char kImageLoadKeyMalformed = -5;  // the dump-key setting is malformed
constexpr signed char kImageLoadTooLarge = -9;      // longer than any image, or no memory

// Fills `out` (imageLength + 128 bytes) in the encrypted format above, with
// a fresh vector and filler from the CTR-DRBG generator seeded from the
// system's entropy source. `imageLength` must be a positive multiple of 16.
// False when no random bytes could be had or the cipher refused the key.
[[nodiscard]] bool EncryptImage(const uint8_t* image, uint8_t* out, int imageLength, const DumpKey& key,
                                const wxString& className);

// Decrypts the `imageLength` bytes after the 128-byte header of `fileBytes`
// into `image`, with the vector of header bytes 0..15. `imageLength` must be
// a positive multiple of 16. False only when the cipher refused the key.
[[nodiscard]] bool DecryptImage(const uint8_t* fileBytes, uint8_t* image, int imageLength,
                                const DumpKey& key);

// Saves `image` encrypted as <directory>/<name>.fm and `header` as
// <directory>/<name>.hdr. Checks, in this order: unusable key (-5), no image
// (-9), unusable name (-1), existing file without overwrite (1). The header
// is written only after the .fm file is in place.
[[nodiscard]] signed char SaveImageFile(const wxString& directory, const wxString& name, bool overwrite,
                                        const FMBlob& image, const wxString& header,
                                        const wxString& className, const DumpKey& key);

// What a load found besides the image.
struct LoadedImageNotes {
  wxString headerWarning;  // HeaderFileWarning of the header file (devicefiles.h); empty when none
  wxString className;      // the class name an encrypted file carries (EncryptedImageClassName); empty
                           // for a plain image or a file that carries none
};

// Loads `path`: an encrypted file (length modulo 65536 is 128) is decrypted
// and `plain` becomes false; any other file is taken as a plain image and
// `plain` becomes true. On success `image` holds the image. The header is
// then read from the same path with the extension `hdr` (ReadHeaderFile,
// devicefiles.h): absent, `header` becomes empty; readable, it becomes its
// lines, each followed by "\n" (UTF-8 with or without byte-order mark,
// UTF-16 with one, otherwise Windows-1250), control characters and all;
// present but unreadable, `header` is left as it was; plainly no header
// (binary, over the size bounds), `header` becomes empty. In the last two
// cases the image loads all the same, and `notes` (when given) carries the
// warning that names the header file. On failure `image`, `header` and
// `plain` are left as they were.
[[nodiscard]] signed char LoadImageFile(const wxString& path, wxString& header, FMBlob& image, bool& plain,
                                        const DumpKey& key, LoadedImageNotes* notes = nullptr);
