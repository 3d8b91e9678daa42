// Text to UTF-8 in a buffer the caller keeps: for writing many texts in a
// row without an allocation and a converter pass each.
#pragma once

#include <wx/string.h>

#include <string>

// Replaces the contents of `out` with `text` as UTF-8, exactly as the
// toolkit's UTF-8 converter writes it, and returns true. Returns false (and
// leaves `out` unspecified) for a text holding a character that is not a
// Unicode scalar value (a surrogate, or beyond U+10FFFF): such text is the
// toolkit converter's to handle.
bool ToUtf8(const wxString& text, std::string& out);
