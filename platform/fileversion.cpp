// The compiled-in program version in the two words of a version resource.
#include "fileversion.h"

#include "platform_version.h"

namespace {

// Puts the first part in the upper 16 bits. Each part is cut to 16 bits, so 70000 would become
// 4464.
uint32_t Word(uint32_t high, uint32_t low) { return (high & 0xFFFFu) << 16 | (low & 0xFFFFu); }

}  // namespace

// Ignores the file name and always reports the compiled-in version with result 0.
int ReadFileVersion(const wxString&, uint32_t* mostSignificant, uint32_t* leastSignificant) {
  *mostSignificant = Word(MERAK_VERSION_MAJOR, MERAK_VERSION_MINOR);
  *leastSignificant = Word(MERAK_VERSION_PATCH, MERAK_VERSION_BUILD);
  return 0;
}

// Reverses Word: for example, 0x00020005 and 0x0001002A give 2, 5, 1 and 42.
FileVersionParts SplitFileVersion(uint32_t mostSignificant, uint32_t leastSignificant) {
  FileVersionParts parts;
  parts.major = static_cast<int>(mostSignificant >> 16);
  parts.minor = static_cast<int>(mostSignificant & 0xFFFFu);
  parts.patch = static_cast<int>(leastSignificant >> 16);
  parts.build = static_cast<int>(leastSignificant & 0xFFFFu);
  return parts;
}
