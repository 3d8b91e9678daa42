// The built-in installation public key: a gzip member whose content is the
// PEM text of an RSA-2048 SubjectPublicKeyInfo. The build generates its
// definition from the installation key pair in the build directory, or from
// the maker's public key named by MERAK_INSTALL_PUBLIC_KEY (see README).
#pragma once

#include <cstddef>

extern const unsigned char InstallationPublicKey[];
extern const size_t InstallationPublicKeySize;
