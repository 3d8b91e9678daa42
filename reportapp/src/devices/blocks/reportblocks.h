// The blocks of the periodic report: title, summary header, VAT rates, RAM
// reset and closing block, each in the two layouts of the image report.
//
// Writers ending in A serve the start/stop layout: they add to a
// uwt::ReportTextBuffer, where every centred line, label-and-value pair and
// plain line counts once and separators do not. Writers ending in B, and the
// two shared writers WriteSummaryHeader and WriteVatRateTable (also used by
// the record-based report), append finished lines to a wxArrayString; there a
// label-and-value pair is one LabelValueLine of 40 columns, which is longer
// when the two do not fit, and a block ends with CloseBlock(lines, true).
//
// The A and B writers are the image report's own: they take the image first
// and read its flags (FM_QuorinQT::GetFlags), its record index and its unique
// number. Dates print as "YYYY-MM-DD", times as "HH:MM", numbers in decimal;
// "now" is DateRecordNow() (the settable clock), taken once per line, so a
// line never joins the date of one day to the time of the next. Rates print
// with two decimals and the process-wide decimal separator, which the report
// driver sets to ",".
#pragma once

#include "fmquorinqt.h"
#include "reportrecords.h"
#include "reportrequest.h"
#include "uwtreportbuffer.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

// ---- Title block -------------------------------------------------------
//
// The device header (request.deviceHeader without its "\r", split at line
// feeds; empty lines between others are kept, trailing line feeds give no
// lines), each line through FormatHeaderLine; the fiscalisation text of the
// image's first fiscalisation record centred (empty when there is none, its
// date then cleared); the date and time of now; the report title; the date
// range; the number range when both numbers are set; "DATA FISKALIZACJI"
// when the range starts at daily report 1 or the fiscalisation date is not
// before request.from; a separator. Sets request.title to
// "FISKALNY RAPORT OKRESOWY" (detailed: request.detailed bit 0) or
// "NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY".
void WriteHeaderA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, ReportRequest& request);
// The same in the standard layout: the date of now without the time, the
// dates and numbers as four pairs "Od:", "Do:", "Od raportu:",
// "Do raportu:", the label "DATA FISKALIZACJI" without a colon.
void WriteHeaderB(const FM_QuorinQT& image, wxArrayString& lines, ReportRequest& request);

// ---- Summary header (nothing unless the request is detailed) -------------

void WriteSummaryHeaderA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer,
                         const ReportRequest& request);
void WriteSummaryHeader(wxArrayString& lines, const ReportRequest& request);

// ---- VAT rates -----------------------------------------------------------
//
// rates: letters A to G; 0xFFFF not set, 0xEEEE exempt, else two BCD bytes
// of a percentage with two decimals. entry: the VAT-rate record whose date
// heads the block, or null. The request is not read.

// Builds the block in a buffer of its own (with an entry: its date and time
// and a separator; "PTU L" / "NIEAKTYWNA" for every letter not set; a
// closing separator), appends it with its count and returns that count.
int WriteVatRatesA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, const ReportRequest& request,
                   const uint16_t rates[7], const IndexEntry* entry);
// With an entry: its date, then CloseBlock; then the set and exempt letters.
// No closing separator: the callers close the block.
void WriteVatRateTable(wxArrayString& lines, const ReportRequest& request, const uint16_t rates[7],
                       const IndexEntry* entry);

// ---- RAM reset -----------------------------------------------------------
//
// code, second: the two words of the reset's payload; status: its letter
// ("P", "W" or "Z"); star: chosen by the layout. The first line's label is
// "ZEROWANIE RAM " + ("*" or " ") + status; the reset code is
// "0x" + upper-case hex of second * 65536 + code, no leading zeros. The
// request is not read.
void WriteRamResetsA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, const ReportRequest& request,
                     int code, int second, bool star, const IndexEntry& entry, const wxString& status);
// The reset code line only with FLAG_KOD_ZEROWANIA.
void WriteRamResetsB(const FM_QuorinQT& image, wxArrayString& lines, const ReportRequest& request, int code,
                     int second, bool star, const IndexEntry& entry, const wxString& status);

// ---- Closing block -------------------------------------------------------
//
// The unique number is image.GetUniqueNumber(-1). A detailed report prints
// "PL " + the number centred. Otherwise the standard form drops the
// number's first blank-separated part and prints five blanks + the second
// part centred (nothing when there is none); the start/stop layout prints
// the whole number instead with FLAG_HOMOL_2015. Both end with five lines of
// one blank.

// FLAG_HOMOL_2015 first adds the centred "N I E F I S K A L N Y"; then the
// date and time of now at the right margin.
void WriteFooterA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, const ReportRequest& request);
// The time of now alone at the right margin first.
void WriteFooterB(const FM_QuorinQT& image, wxArrayString& lines, const ReportRequest& request);
