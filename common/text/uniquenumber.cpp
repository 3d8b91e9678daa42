// Unique-number check for file and directory names.
#include "uniquenumber.h"

bool IsSafeUniqueNumber(const wxString& uniqueNumber) {
  if (uniqueNumber.empty() || uniqueNumber.length() > kMaxUniqueNumberLength) return false;
  // ".." is refused anywhere in the text, not only as a whole name, so "A..B" fails too.
  if (uniqueNumber[0] == '.' || uniqueNumber.Find("..") != wxNOT_FOUND) return false;
  if (uniqueNumber.IsSameAs(kReservedUniqueNumber, false)) return false;
  for (wxUniChar c : uniqueNumber) {
    const wxUint32 v = c.GetValue();
    // C0 controls, DEL and the C1 range are refused; characters above 0x9F, Polish letters
    // included, pass.
    if (v < 0x20 || (v >= 0x7F && v <= 0x9F)) return false;
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}
