// Small text functions of the periodic-report program that the report
// builders, the device classes and the main dialog share. None keeps state.
//
// Marker lines: while a report is built, its writers put a marker line
// (kMarkerText followed by "V" before a section's VAT-rate block or "R"
// before its totals) among the report lines, as a bookmark for closing
// blocks and for counting the lines of a block. A line is a marker when it
// contains kMarkerText anywhere. Every marker line is removed
// (DropMarkerLines) before the lines are shown, printed or saved.
//
// Device header lines may hold the format codes "&b", "&c" (centred line),
// "&h", "&i", "&u", "&w" (wide line), the escaped ampersand "&&", the
// character U+000E (wide line), printer codes (ESC followed by one
// character) and terminal escape sequences (ESC [ ... m and the like).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The text that makes a line a marker line.
extern const char* const kMarkerText;

// Appends kMarkerText + "V" when `vat`, else kMarkerText + "R".
void AddMarkerLine(wxArrayString& lines, bool vat);

// Removes every line that contains kMarkerText, the first line included.
void DropMarkerLines(wxArrayString& lines);

// The number of lines after the last marker line, walking back from the
// last line down to line 1 (line 0 is never counted; fewer than two lines
// give 0). A line that is exactly SeparatorLine40() counts only when
// `countSeparators`.
int CountLinesSinceMarker(const wxArrayString& lines, bool countSeparators);

// "- " repeated 20 times.
wxString SeparatorLine40();

// Appends SeparatorLine40(). With `onlyIfOpen`, nothing is appended when the
// last line that is not a marker contains the separator text (the block is
// already closed); an empty array, or one of markers only, gets it.
void CloseBlock(wxArrayString& lines, bool onlyIfOpen);

// Appends LabelValueLine(label, value, 40) when it is not longer than
// `limit`; otherwise two lines: the label padded to 40 columns, then the
// value right-aligned in 40 columns.
void AddLabelValueLines(wxArrayString& lines, const wxString& label, const wxString& value, int limit);

// A device header line as printed: the format codes removed
// (StripHeaderCodes), spaced out (SpaceOutLine) when it held "&w" or U+000E,
// then centred in 40 columns when it held "&c". A spaced-out line may be
// longer than 40 columns.
wxString FormatHeaderLine(const wxString& line);

// In this order: every "&b" removed; every "&c", "&h", "&i", "&u" and "&w"
// removed; every "&&" made "&"; every U+000E removed; every escape sequence
// removed whole: a control sequence (ESC [ or CSI, parameter bytes
// 0x30-0x3F, intermediate bytes 0x20-0x2F, a final byte 0x40-0x7E; one cut
// short up to where it stops), a command string (ESC ] or OSC up to BEL or
// ESC \), any other ESC with the character after it (a last ESC alone);
// then a tab made a blank and every other control character (C0, DEL, C1)
// removed, so that no header byte reaches a report as a control. So "&&b"
// gives "&", and Apteka ESC[1m"Zdrowie"ESC[0m gives Apteka "Zdrowie".
wxString StripHeaderCodes(const wxString& line);

// The characters with one blank between each two; empty stays empty.
wxString SpaceOutLine(const wxString& line);

// The model name of a device type code 1 to 12 ("MURVA", "ORAVI 1.01", ...);
// the empty text for any other code.
wxString DeviceModelName(int code);

// Catalogue protocol type: 0 "Drukarkowy DUNMAR", 1 "Drukarkowy QUORIN",
// 2 "Kasowy"; the empty text for any other value.
wxString ProtocolKindName(int kind);
