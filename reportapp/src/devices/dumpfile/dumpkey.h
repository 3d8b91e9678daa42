// The dump-file key: the 16-byte AES-128 key under which the memory-image
// devices encrypt the images they save (dumpfile.h). It is a setting of the
// installation, the optional member "dumpKey" of the signed caps.jz, written
// as 32 hex digits (either case); without the member the documented default
// applies. A file written under one key reads back only under the same one,
// so the default never changes once files exist.
//
// The key bytes are never logged, shown or written anywhere but into the
// cipher; DumpKey has no text form.
#pragma once

#include <wx/string.h>

#include <cstdint>

class DumpKey {
 public:
  // The default key (5f1c9e07a3b2d84e6c0f71a9b53e28d4).
  DumpKey();

  // A setting that is present but not 32 hex digits: saving and loading
  // dumps are refused while it is in force.
  static DumpKey Malformed();

  // 32 hex digits, nothing else (no blanks, no "0x"); anything else gives a
  // malformed key.
  static DumpKey FromHex(const char* text, size_t length);

  bool IsUsable() const { return usable_; }
  // The 16 key bytes; only meaningful when IsUsable().
  const uint8_t* Bytes() const { return bytes_; }

 private:
  uint8_t bytes_[16] = {};
  bool usable_ = true;
};

// The key setting from the JSON text of caps.jz (NUL-terminated): the default
// when "dumpKey" is absent, the parsed key when it is a string of 32 hex
// digits, and a malformed key when it is present in any other form. False
// only when the text is not a JSON object; `out` is then unchanged.
[[nodiscard]] bool ParseDumpKeySetting(const char* capsText, DumpKey& out);

// The same from the gzip file caps.jz (already verified against caps.sign by
// the caller). False when the file cannot be inflated or is not a JSON
// object.
[[nodiscard]] bool ReadDumpKeySetting(const wxString& capsFileName, DumpKey& out);

// The Polish message for a refused save or load under a malformed setting.
wxString MalformedDumpKeyText();
