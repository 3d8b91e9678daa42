// The signed-file check under the built-in installation key. Kept apart from
// the rest of the check so that the signing tool, which makes the key, links
// the check without it.
#include "installkey.h"
#include "signedfile.h"

bool VerifyFileSignature(const wxString& dataFile, const wxString& signatureFile) {
  return VerifyFileSignatureWithKey(dataFile, signatureFile, InstallationPublicKey,
                                    InstallationPublicKeySize);
}
