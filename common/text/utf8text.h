// Text to UTF-8 in a buffer the caller keeps, and well-formed UTF-8 to
// wide characters in a buffer the caller keeps: for converting many texts
// in a row without an allocation and a converter pass each.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// Replaces the contents of `out` with `text` as UTF-8, exactly as the
// toolkit's UTF-8 converter writes it, and returns true. Returns false (and
// leaves `out` unspecified) for a text holding a character that is not a
// Unicode scalar value (a surrogate, or beyond U+10FFFF): such text is the
// toolkit converter's to handle.
bool ToUtf8(const wxString& text, std::string& out);

// Decodes `length` bytes of well-formed UTF-8 into `wide` (room for at least
// `length` characters; null: the bytes are only checked); the number of
// characters, or -1 at the first byte that does not start a well-formed
// sequence (overlong forms, surrogates, code points above U+10FFFF and cut
// sequences among them).
long DecodeUtf8(const unsigned char* p, size_t length, wchar_t* wide);

// True when the `length` bytes at `p` are well-formed UTF-8 (DecodeUtf8).
bool IsUtf8(const unsigned char* p, size_t length);

// Replaces the contents of `out` with the text of `length` bytes of
// well-formed UTF-8 at `p` and returns true; false (`out` unchanged) for
// bytes that are not (DecodeUtf8). Unlike the toolkit's converter, it never
// yields a character that is no Unicode scalar value, which the toolkit
// cannot convert back.
bool Utf8ToText(const char* p, size_t length, wxString& out);

// True when every character of `text` is a Unicode scalar value (no
// surrogate, nothing beyond U+10FFFF).
bool IsScalarText(const wxString& text);
