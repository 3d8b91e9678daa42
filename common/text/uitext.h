// Polish text in code. Every non-ASCII literal is written as UTF-8 in one of
// two forms, so that grepping a message finds the code that shows it:
//   wxString::FromUTF8("...")  a text shown as it stands (messages, log lines);
//   TR("...")                  a label, menu text, choice text or caption of a
//                              window, which passes through the translation
//                              lookup (the catalogue's xgettext keyword is TR).
// A narrow literal with non-ASCII text outside these forms comes out empty
// under the C locale; scripts/lint.sh refuses it.
#pragma once

#include <wx/string.h>
#include <wx/translation.h>

#define TR(s) wxGetTranslation(wxString::FromUTF8(s))
