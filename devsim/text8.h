// 8-bit texts of the simulated devices: scenario texts are UTF-8; the
// request libraries answer in Windows-1250, the port library's header in the
// Mazovia code page. A character the target code page lacks becomes '?'.
#pragma once

#include <string>

namespace devsim {

std::string Utf8ToCp1250(const std::string& utf8);
std::string Utf8ToMazovia(const std::string& utf8);
// Windows-1250 bytes back to UTF-8 (for the call log).
std::string Cp1250ToUtf8(const std::string& bytes);

}  // namespace devsim
