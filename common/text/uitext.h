// Polish text in code. Every non-ASCII literal is written in one of two
// forms, so that grepping a message finds the code that shows it:
//   wxString::FromUTF8("...")  a text shown as it stands (messages, log lines);
//   TR(L"...")                 a label, menu text, choice text or caption of a
//                              window, which passes through the translation
//                              lookup (the catalogue's xgettext keyword is TR);
//                              an ASCII-only text may stay narrow: TR("...").
// A narrow literal with non-ASCII text comes out empty under the C locale;
// scripts/lint.sh refuses it, inside TR too.
#pragma once

#include <wx/string.h>
#include <wx/translation.h>

#define TR(s) wxGetTranslation(wxString(s))
