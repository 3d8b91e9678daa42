// The periodic report blocks in both layouts (see reportblocks.h).
#include "reportblocks.h"

#include "bcd.h"
#include "daterecord.h"
#include "devicedesc.h"
#include "reportutils.h"
#include "uwtreporttext.h"
#include "vattotals.h"

#include <wx/tokenzr.h>

namespace {

// The paper width in columns that every centred line and label-and-value pair is fitted to.
constexpr int kWidth = 40;

bool IsDetailed(const ReportRequest& request) { return (request.detailed & 1) != 0; }

// Both numbers stay -1 unless RequestByNumbers set them, so a request by dates prints no number
// range.
bool HasNumbers(const ReportRequest& request) { return request.fromNumber != -1 && request.toNumber != -1; }

wxString Number(int n) { return wxString::Format("%d", n); }

// "HH:MM" of a time with seconds: the first five characters.
wxString Time5(const DateRecord& date) { return DateRecordTimeTextSeconds(date).Left(5); }

// "0x" + upper-case hex of the reset code: second word high, code low.
wxString ResetCodeText(int code, int second) {
  // The second word makes up the high 16 bits. For example, code 0x1234 and second 2 give 2 *
  // 65536 + 0x1234 = 0x21234, which prints as "0x21234".
  const uint32_t value = static_cast<uint32_t>(second) * 65536u + static_cast<uint32_t>(code);
  return wxString::Format("0x%X", value);
}

wxString RamResetLabel(bool star, const wxString& status) {
  // A blank stands in for the star, so the status letter lands in the same column either way.
  return wxString(L"ZEROWANIE RAM ") + (star ? L"*" : L" ") + status;
}

// The rate with two decimals and the process-wide separator, then " %".
wxString RateText(uint16_t rate) {
  // The rate goes into a six-byte BCD amount and is printed with two decimals.
  BcdAmount6 amount;
  RateToBcd6(amount, rate);
  char text[kBcdTextSize6];
  (void)BcdToText6(text, amount, 2);  // the buffer holds every amount
  return wxString(text) + L" %";
}

// Index 0 gives 'A' and index 6 gives 'G', one letter for each VAT rate slot.
wxString Letter(int i) { return wxString(static_cast<wxChar>('A' + i)); }

// The text and date of the index's first fiscalisation record; an empty
// text and a cleared date when there is none (the text also stays empty when
// the record's payload cannot be read).
struct Fiscalisation {
  wxString text;
  DateRecord date;
};

Fiscalisation FindFiscalisation(const FM_QuorinQT& image) {
  Fiscalisation found;
  // The date is cleared up front, so a memory with no fiscalisation record gives a cleared date.
  DateRecordClear(found.date);
  // The type the image itself stores for fiscalisation records, which is compared with each
  // entry's stored type.
  const int wanted = image.StoredRecordType(FM_QuorinQT::kFiscalisation);
  DateRecord date;
  int dataOffset = -1;
  int storedType = -1;
  // The walk ends when ReadIndexEntry fails. Only the first matching entry counts: its date is
  // kept even when its text cannot be read.
  for (int i = 0; image.ReadIndexEntry(i, &date, nullptr, &dataOffset, &storedType); ++i) {
    if (storedType != wanted) continue;
    found.date = date;
    wxString text;
    if (image.ReadFiscalisationText(dataOffset, text)) found.text = text;
    break;
  }
  return found;
}

// The device header's lines: "\r" removed, split at line feeds; empty lines
// between others are kept, the empty pieces after the last line feed (or
// feeds) are not.
wxArrayString HeaderLines(const wxString& header) {
  // For example, "A\r\n\nB\n\n" becomes "A\n\nB\n\n", then the pieces "A", "", "B", "", "", and
  // after the trailing empty pieces are dropped, "A", "", "B".
  wxString text = header;
  text.Replace("\r", wxString());
  wxArrayString pieces;
  wxString piece;
  for (const wxUniChar c : text) {
    if (c == '\n') {
      pieces.Add(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The text after the last line feed is added too, so a header with no final feed keeps its last
  // line. An empty header gives one empty piece, which the next line removes.
  pieces.Add(piece);
  while (!pieces.IsEmpty() && pieces.Last().IsEmpty()) pieces.RemoveAt(pieces.GetCount() - 1);
  return pieces;
}

const char* const kFiscalTitle = "FISKALNY RAPORT OKRESOWY";
const char* const kFiscalBanner = "F I S K A L N Y";
const char* const kNonFiscalBanner = "N I E F I S K A L N Y";
const char* const kPeriodic = "RAPORT OKRESOWY";
wxString NonFiscalTitle() { return wxString::FromUTF8("NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY"); }
wxString TotalPeriodic() { return wxString::FromUTF8("ŁĄCZNY RAPORT OKRESOWY"); }

// The two centred title lines; sets request.title.
void Titles(ReportRequest& request, wxString& first, wxString& second) {
  // Bit 0 of detailed chooses the fiscal banner and title. Otherwise the non-fiscal pair is used,
  // and the title is built from UTF-8 because it holds Polish letters.
  if (IsDetailed(request)) {
    first = kFiscalBanner;
    second = kPeriodic;
    request.title = kFiscalTitle;
  } else {
    first = kNonFiscalBanner;
    second = TotalPeriodic();
    request.title = NonFiscalTitle();
  }
}

bool PrintsFiscalisationDate(const ReportRequest& request, const Fiscalisation& fiscal) {
  // A range that starts at daily report 1 always prints the date. Otherwise the raw seconds are
  // compared, so a date equal to the start of the range still prints.
  return request.fromNumber == 1 || fiscal.date.seconds >= request.from.seconds;
}

// The second blank-separated part of the unique number, or empty.
wxString SecondPart(const wxString& uniqueNumber) {
  // wxTOKEN_STRTOK skips empty tokens, so a run of blanks counts as one separator. "ABC  1234567"
  // gives "1234567", and "ABC" alone gives an empty text.
  wxStringTokenizer parts(uniqueNumber, L" ", wxTOKEN_STRTOK);
  if (!parts.HasMoreTokens()) return wxString();
  parts.GetNextToken();
  return parts.HasMoreTokens() ? parts.GetNextToken() : wxString();
}

void AddPair(wxArrayString& lines, const wxString& label, const wxString& value) {
  AddLineMoved(lines, LabelValueLine(label, value, kWidth));
}

}  // namespace

void WriteHeaderA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, ReportRequest& request) {
  const Fiscalisation fiscal = FindFiscalisation(image);
  for (const wxString& piece : HeaderLines(request.deviceHeader))
    buffer.AddLine(FormatHeaderLine(piece), true);
  buffer.AddCentred(fiscal.text, kWidth);
  // The clock is read once, so the date and time on this line come from the same moment.
  const DateRecord now = DateRecordNow();
  buffer.AddLine(DateRecordDateText(now) + L" " + DateRecordTimeText(now), true);
  wxString first, second;
  Titles(request, first, second);
  buffer.AddCentred(first, kWidth);
  buffer.AddCentred(second, kWidth);
  // In this layout the start and end dates share one line, as the label and the value of a single
  // pair.
  buffer.AddLabelValue(L"Od: " + DateRecordDateText(request.from), L"Do: " + DateRecordDateText(request.to),
                       kWidth);
  if (HasNumbers(request)) {
    buffer.AddLabelValue(L"Od raportu " + Number(request.fromNumber),
                         L"Do raportu " + Number(request.toNumber), kWidth);
  }
  if (PrintsFiscalisationDate(request, fiscal)) {
    buffer.AddLabelValue(L"DATA FISKALIZACJI:", DateRecordDateText(fiscal.date), kWidth);
  }
  // In the start/stop buffer the separator is not counted as a line.
  buffer.AddSeparator(false);
}

void WriteHeaderB(const FM_QuorinQT& image, wxArrayString& lines, ReportRequest& request) {
  const Fiscalisation fiscal = FindFiscalisation(image);
  for (const wxString& piece : HeaderLines(request.deviceHeader))
    AddLineMoved(lines, FormatHeaderLine(piece));
  AddLineMoved(lines, CentreText(fiscal.text, kWidth));
  // The standard layout prints only the date of now, with no time.
  AddLineMoved(lines, DateRecordDateText(DateRecordNow()));
  wxString first, second;
  Titles(request, first, second);
  AddLineMoved(lines, CentreText(first, kWidth));
  AddLineMoved(lines, CentreText(second, kWidth));
  AddPair(lines, L"Od:", DateRecordDateText(request.from));
  AddPair(lines, L"Do:", DateRecordDateText(request.to));
  if (HasNumbers(request)) {
    AddPair(lines, L"Od raportu:", Number(request.fromNumber));
    AddPair(lines, L"Do raportu:", Number(request.toNumber));
  }
  if (PrintsFiscalisationDate(request, fiscal))
    AddPair(lines, L"DATA FISKALIZACJI", DateRecordDateText(fiscal.date));
  CloseBlock(lines, true);
}

void WriteSummaryHeaderA(const FM_QuorinQT& /*image*/, uwt::ReportTextBuffer& buffer,
                         const ReportRequest& request) {
  // A report that is not detailed has no summary header at all.
  if (!IsDetailed(request)) return;
  buffer.AddCentred(L"RAPORT OKRESOWY PODSUMOWANIE", kWidth);
  buffer.AddLabelValue(L"Od " + DateRecordDateText(request.from), L"Do " + DateRecordDateText(request.to),
                       kWidth);
  if (HasNumbers(request)) {
    buffer.AddLabelValue(L"Od raportu " + Number(request.fromNumber),
                         L"Do raportu " + Number(request.toNumber), kWidth);
  }
  buffer.AddSeparator(false);
}

void WriteSummaryHeader(wxArrayString& lines, const ReportRequest& request) {
  if (!IsDetailed(request)) return;
  AddLineMoved(lines, CentreText(TotalPeriodic(), kWidth));
  AddPair(lines, L"Od:", DateRecordDateText(request.from));
  AddPair(lines, L"Do:", DateRecordDateText(request.to));
  if (HasNumbers(request)) {
    AddPair(lines, L"Od raportu:", Number(request.fromNumber));
    AddPair(lines, L"Do raportu:", Number(request.toNumber));
  }
  CloseBlock(lines, true);
}

int WriteVatRatesA(const FM_QuorinQT& /*image*/, uwt::ReportTextBuffer& buffer,
                   const ReportRequest& /*request*/, const uint16_t rates[7], const IndexEntry* entry) {
  // The block is built in a buffer of its own, so its line count can be returned apart from what
  // the main buffer already holds.
  uwt::ReportTextBuffer block;
  if (entry != nullptr) {
    block.AddLabelValue(DateRecordDateText(entry->date), DateRecordTimeText(entry->date), kWidth);
    block.AddSeparator(false);
  }
  for (int i = 0; i < kVatRateCount; ++i) {
    // A letter that is not set is listed as inactive only when an entry heads the block. An exempt
    // letter has no "PTU " before it.
    if (rates[i] == kVatRateUnused) {
      if (entry != nullptr) block.AddLabelValue(L"PTU " + Letter(i), L"NIEAKTYWNA", kWidth);
    } else if (rates[i] == kVatRateExempt) {
      block.AddLabelValue(Letter(i), L"SPRZED.ZW.PTU", kWidth);
    } else {
      block.AddLabelValue(L"PTU " + Letter(i), RateText(rates[i]), kWidth);
    }
  }
  block.AddSeparator(false);
  buffer.Append(block, true);
  // This is the count of the block alone: centred lines, pairs and plain lines, with separators
  // not counted.
  return block.GetTotalCount();
}

void WriteVatRateTable(wxArrayString& lines, const ReportRequest& /*request*/, const uint16_t rates[7],
                       const IndexEntry* entry) {
  if (entry != nullptr) {
    AddLineMoved(lines, DateRecordDateText(entry->date));
    CloseBlock(lines, true);
  }
  for (int i = 0; i < kVatRateCount; ++i) {
    // The standard table leaves out letters that are not set, even when there is an entry.
    if (rates[i] == kVatRateUnused) continue;
    if (rates[i] == kVatRateExempt) {
      AddPair(lines, Letter(i), L"SP.ZW.");
    } else {
      AddPair(lines, L"PTU " + Letter(i), RateText(rates[i]));
    }
  }
}

void WriteRamResetsA(const FM_QuorinQT& /*image*/, uwt::ReportTextBuffer& buffer,
                     const ReportRequest& /*request*/, int code, int second, bool star,
                     const IndexEntry& entry, const wxString& status) {
  buffer.AddLabelValue(RamResetLabel(star, status),
                       DateRecordDateText(entry.date) + L" " + DateRecordTimeText(entry.date), kWidth);
  // The reset's record number is printed on the right, beside the reset code.
  buffer.AddLabelValue(L"kod: " + ResetCodeText(code, second), Number(entry.number), kWidth);
  buffer.AddSeparator(false);
}

void WriteRamResetsB(const FM_QuorinQT& image, wxArrayString& lines, const ReportRequest& /*request*/,
                     int code, int second, bool star, const IndexEntry& entry, const wxString& status) {
  AddPair(lines, RamResetLabel(star, status), DateRecordDateText(entry.date));
  // The standard layout splits the date and the time: the first line has the date, the second has
  // the record number with "HH:MM".
  AddPair(lines, Number(entry.number), Time5(entry.date));
  if ((image.GetFlags() & FLAG_KOD_ZEROWANIA) != 0)
    AddPair(lines, L"KOD ZEROWANIA", ResetCodeText(code, second));
  CloseBlock(lines, true);
}

void WriteFooterA(const FM_QuorinQT& image, uwt::ReportTextBuffer& buffer, const ReportRequest& request) {
  // FLAG_HOMOL_2015 decides two things here: the non-fiscal banner at the top, and printing the
  // whole unique number on a report that is not detailed.
  const bool homol = (image.GetFlags() & FLAG_HOMOL_2015) != 0;
  if (homol) buffer.AddCentred(kNonFiscalBanner, kWidth);
  const DateRecord now = DateRecordNow();
  // The empty label pushes the date and time to the right margin.
  buffer.AddLabelValue(wxString(), DateRecordDateText(now) + L" " + Time5(now), kWidth);
  const wxString uniqueNumber = image.GetUniqueNumber(-1);
  if (IsDetailed(request)) {
    buffer.AddCentred(L"PL " + uniqueNumber, kWidth);
  } else if (homol) {
    buffer.AddCentred(uniqueNumber, kWidth);
  } else {
    const wxString second = SecondPart(uniqueNumber);
    if (!second.IsEmpty()) buffer.AddCentred(L"     " + second, kWidth);
  }
  // Five single-blank lines go through AddLine, so each one counts in the buffer.
  for (int i = 0; i < 5; ++i) buffer.AddLine(L" ", true);
}

void WriteFooterB(const FM_QuorinQT& image, wxArrayString& lines, const ReportRequest& request) {
  AddPair(lines, wxString(), Time5(DateRecordNow()));
  const wxString uniqueNumber = image.GetUniqueNumber(-1);
  if (IsDetailed(request)) {
    AddLineMoved(lines, CentreText(L"PL " + uniqueNumber, kWidth));
  } else {
    const wxString second = SecondPart(uniqueNumber);
    if (!second.IsEmpty()) AddLineMoved(lines, CentreText(L"     " + second, kWidth));
  }
  // These blank lines are added directly, not through AddLineMoved.
  for (int i = 0; i < 5; ++i) lines.Add(L" ");
}
