// Document summaries: the text under which the archive keeps a report's
// summary record (the 'E' record of a daily report, 'F' of a VAT-rate change,
// 'G' of a RAM reset) in the reports database.
//
// Current form, the only one written:
//   "JSON" + record type as "%02X" + one compact JSON object, members
//   RT CU DT VS TI NU CH [VA] [FV BI] FA FX QU MO PA RC [PX] TX TT TW
//   (VA only with rates, FV/BI/PX only with totals blocks). Readers look the
//   members up by key, in any order and with any spacing.
// Older form, read only: hexadecimal tokens separated by ",":
//   type, currency (two hex digits per character code), DT, VS, TI, NU, CH,
//   seven rates ('F' ends here), [invoice totals, receipt totals (10 tokens
//   each: seven totals and CA of 12 digits, CO, CC)], [marker, two tokens:
//   marker 1 sets FA 1 and gives QU and PA], [MO, RC], [FX, third totals].
//
// documentLine::ToSummary / FromSummary and the documentTotals members are
// declared with the records (documentrecords.h) and defined here.
#pragma once

#include "documentrecords.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Result of a summary reader for a malformed text.
constexpr int kSummaryMalformed = 1010;

// The record type byte of a stored summary without parsing it: characters
// five and six of a current-form text, the first token of an older one, read
// as hexadecimal (low 8 bits). 0 when they are missing or not hexadecimal.
int GetSummaryRecordType(const wxString& text);

// Reads the comma-separated tokens of an older-form summary in order.
// A terminating comma does not make an empty last token.
class summaryTokenReader {
 public:
  explicit summaryTokenReader(const wxString& text);

  bool AtEnd() const { return next_ >= tokens_.size(); }
  // The next token as 1 to 8 hexadecimal digits (either case). False when no
  // token remains or it is not such a number; the token is used up anyway.
  [[nodiscard]] bool NextNumber(uint32_t& value);
  // The next token as exactly twelve hexadecimal digits, six bytes in order.
  [[nodiscard]] bool NextBytes6(BcdAmount6& bytes);
  // The next token as it is. False when none remains.
  [[nodiscard]] bool NextRaw(wxString& token);

 private:
  wxArrayString tokens_;
  size_t next_ = 0;
};
