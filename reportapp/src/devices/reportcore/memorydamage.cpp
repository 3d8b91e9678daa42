// The damage check of both periodic reports (see memorydamage.h).
#include "memorydamage.h"

bool IsPackedBcd(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if ((bytes[i] >> 4) > 9 || (bytes[i] & 0x0F) > 9) return false;
  return true;
}

bool IsVatRateCode(uint16_t rate) {
  if (rate == 0xFFFF || rate == 0xEEEE) return true;
  const uint8_t bytes[2] = {static_cast<uint8_t>(rate >> 8), static_cast<uint8_t>(rate & 0xFF)};
  return IsPackedBcd(bytes, 2);
}

wxString MemoryDamageText(const CheckedRecordReader& read, int last, bool byDates) {
  const wxString refused = wxString::FromUTF8(" Raport nie może zostać wykonany.");
  const int lookAhead = byDates ? 2 : 1;
  CheckedRecord previous;  // the daily report before, when `anyDaily`
  bool anyDaily = false;
  int beyond = 0;  // daily reports looked at after `last`
  for (int i = 0; i <= last || beyond < lookAhead; ++i) {
    CheckedRecord r;
    if (!read(i, r)) break;
    const bool inside = i <= last;
    if (r.kind == CheckedRecord::Kind::kDaily) {
      if (!inside) ++beyond;
      if (anyDaily && r.date.seconds < previous.date.seconds) {
        return wxString::Format(
                   wxString::FromUTF8("Uszkodzona pamięć fiskalna: raport dobowy nr %d ma datę %s, "
                                      u8"wcześniejszą niż data %s raportu dobowego nr %d - data "
                                      "jednego z nich jest uszkodzona."),
                   r.number, r.date.DateText(), previous.date.DateText(), previous.number) +
               refused;
      }
      if (inside && r.damaged) {
        const wxString amount = r.amountText.empty() ? wxString() : " \"" + r.amountText + "\"";
        return wxString::Format(
                   wxString::FromUTF8("Uszkodzona pamięć fiskalna: raport dobowy nr %d z dnia %s "
                                      u8"zawiera niepoprawną kwotę%s."),
                   r.number, r.date.DateText(), amount) +
               refused;
      }
      previous = r;
      anyDaily = true;
    } else if (inside && r.kind == CheckedRecord::Kind::kVatRates && r.damaged) {
      return wxString::Format(wxString::FromUTF8("Uszkodzona pamięć fiskalna: rekord stawek VAT z dnia %s "
                                                 u8"zawiera niepoprawną stawkę."),
                              r.date.DateText()) +
             refused;
    }
  }
  return wxString();
}
