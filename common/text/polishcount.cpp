// Polish agreement of words with a count (see polishcount.h).
#include "polishcount.h"

// The absolute value comes from unsigned negation, which wraps instead of overflowing, so even the
// most negative long long gets its magnitude.
const wxString& PolishCountForm(long long count, const wxString& one, const wxString& few,
                                const wxString& many) {
  const unsigned long long n =
      count < 0 ? 0ULL - static_cast<unsigned long long>(count) : static_cast<unsigned long long>(count);
  if (n == 1) return one;
  const unsigned long long lastTwo = n % 100;
  const unsigned long long last = n % 10;
  // For example, 23 (last digit 3, last two 23) takes few, while 13 (last digit 3, last two 13)
  // takes many.
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return few;
  return many;
}

wxString PolishCount(long long count, const wxString& one, const wxString& few, const wxString& many) {
  return wxString::Format("%lld ", count) + PolishCountForm(count, one, few, many);
}
