/*
 * Holds the fixed table of real encoder functions and a pointer to a replacement table;
 * CurrentCodeLibraries returns the replacement while one is set, and the real table otherwise.
 */
#include "codelibs.h"

namespace {

const CodeLibraries kSystem = {
    QrEncodeText,      QrFreeResult,         ag_generate,      ag_release_matrix,
    Pdf417Init,        Pdf417Paint,          Pdf417Free,       dmtxEncodeCreate,
    dmtxEncodeSetProp, dmtxEncodeDataMatrix, dmtxImageGetProp, dmtxEncodeDestroy,
};

const CodeLibraries* g_current = nullptr;

}  // namespace

const CodeLibraries& SystemCodeLibraries() { return kSystem; }

const CodeLibraries& CurrentCodeLibraries() { return g_current ? *g_current : kSystem; }

void SetCodeLibraries(const CodeLibraries* libraries) { g_current = libraries; }
