// Report text utilities shared by the report and document code of both
// programs: layout of 40-column printer text (centring, label-and-value and
// separator lines, spaced-out text), the printer control pairs that report
// lines carry, recognition of printed report lines by regular expression, the
// display text of a unique number and the Polish names of medium states.
//
// A report line is a wxString meant for a 40-column printer (56 for a wide
// report). It may hold control pairs: ESC (code 27) followed by exactly one
// character, which take no column. Every width and length here counts
// characters (code points), never bytes, so a Polish line padded to 40
// columns holds 40 characters. All functions are stateless; the only outside
// effect is the log line of LineMatches.
//
// The VAT helpers and the periodic-report folding records that work on BCD
// amounts are in vattotals.h.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

// The ESC character that opens a printer control pair.
constexpr wxChar kEsc = 27;

// ---- Lines and arrays --------------------------------------------------

// Appends every line of `source` to `destination` in order; returns
// `destination`.
wxArrayString& AppendLines(wxArrayString& destination, const wxArrayString& source);

// Appends `line` to `lines` without copying its text; `line` is left empty.
void AddLineMoved(wxArrayString& lines, wxString&& line);

// Every line followed by "\n", concatenated; empty for no lines.
wxString JoinLines(const wxArrayString& lines);

// "- " repeated width / 2 times (20 times for 40 columns, 28 for 56). A
// width below 2 gives the empty text.
wxString SeparatorLine(int width);

// Appends SeparatorLine(width) to `lines`.
void AddSeparatorLine(wxArrayString& lines, int width);

// ---- Layout ------------------------------------------------------------

// When the text is shorter than `width`: (width - length) / 2 blanks in
// front of it; otherwise the text unchanged.
wxString CentreText(const wxString& text, int width);

// CentreText at width 40.
wxString CentreText40(const wxString& text);

// When length(label) + length(value) < width: label, then blanks, then value,
// exactly `width` characters together. Otherwise label + " " + value.
wxString LabelValueLine(const wxString& label, const wxString& value, int width);

// The characters before `index` as they are, then every character from
// `index` on followed by one blank (the printout's rendering of double-width
// print). An index at or beyond the length returns the text unchanged.
wxString SpacedText(const wxString& text, size_t index);

// ---- Control pairs -----------------------------------------------------
//
// A text is read from the start in steps: an ESC and the character after it
// form one pair; an ESC that ends the text is a pair of its own.

// The number of characters among the first `limit` positions (and within
// the text) that belong to no control pair.
size_t VisibleLength(const wxString& text, size_t limit);

// Removes every control pair; unless `keepLineEnds`, also removes every "\n"
// that is not part of a pair.
wxString StripEscCodes(const wxString& text, bool keepLineEnds);

// The index of the ESC of the first control pair ESC `code`, wxString::npos
// when the text holds none. So "A" ESC ESC "!" holds the pair ESC ESC and a
// plain "!", not the pair ESC "!". Every reader that asks whether a line
// holds a pair (the document model, the printout, the decoded documents)
// asks this.
size_t FindControlPair(const wxString& text, wxUniChar code);

// Keeps only the characters with codes above 31.
wxString StripControlChars(const wxString& text);

// ---- Recognition of printed lines --------------------------------------

// Whether `line` matches `pattern` anywhere. The pattern is compiled with the
// toolkit's regular expressions, advanced syntax, case-insensitive. A
// pattern that does not compile is logged once, as a plain message
// "BLAD WEWNETRZNY: Błędny walidator rekordow: '<pattern>'" from
// unit "utils", function "LineMatches" (the toolkit's own error text is
// suppressed), and the line counts as not matching.
bool LineMatches(const wxString& pattern, const wxString& line);

// The number of lines that do not match "^- - - - - -.*" (the separator
// lines are not counted).
int CountNonSeparatorLines(const wxArrayString& lines);

// ---- Names -------------------------------------------------------------

// A register's cache load state: 0 "Nie ładowany" (short "Nie ład."),
// 1 "Załadowany", 2 "Dane częściowe" (short "Dane częśc."); any other status
// gives the empty text.
wxString CacheStatusName(int status, bool shortForm);

// A medium volume's state: 0 "Otwarty", 1 "Zamknięty" (short "Zamk."),
// 2 "Zamk. Awaryjnie" (short "Zamk. Awar."); any other state gives the empty
// text.
wxString VolumeStateName(int state, bool shortForm);

// ---- Devices and unique numbers ----------------------------------------

// Report flags of a device code: 12 to 25, 28 to 30 and 32 give 1; 26, 31
// and 33 give 3; 34 and 38 give 5; every other code 0. Bit 0: the daily
// reports' CH value is a count to be summed.
unsigned DeviceCodeReportFlags(int code);

// Base-32 value of a text (digits 0-9, letters A-V after upper-casing), from
// the last character with weights 1, 32, 32^2, ... in wrapping 64-bit
// arithmetic. Other characters are not rejected: they add code - 55 (codes
// above 64) or code - 48. The empty text gives 0.
uint64_t ParseBase32(const wxString& text);

// The decimal digits of `value` (none for 0), left-padded with "0" to
// `minWidth`.
wxString FormatDecimalPadded(uint64_t value, int minWidth);

// The display text of a unique number "FIRST[.SECOND[...]]": for a device
// code above 11 other than 256 the first token becomes its base-32 value in
// at least 10 decimal digits; a second token is put in front with a blank.
wxString UniqnumDisplayText(const wxString& uniqnum, int code);
