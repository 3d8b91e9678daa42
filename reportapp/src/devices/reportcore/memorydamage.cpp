// The damage check of both periodic reports (see memorydamage.h).
#include "memorydamage.h"

namespace {

wxString Refused() { return wxString::FromUTF8(" Raport nie może zostać wykonany."); }

wxString Damaged() { return wxString::FromUTF8("Uszkodzona pamięć fiskalna: "); }

bool IsPolishLetter(wxUniChar c) {
  static const wxString letters = wxString::FromUTF8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  return letters.Find(c) != wxNOT_FOUND;
}

}  // namespace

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

bool IsUniqueNumberText(const wxString& text) {
  if (text.empty() || text.length() > 31) return false;
  for (const wxUniChar c : text) {
    const wxUniChar::value_type v = c.GetValue();
    const bool ascii =
        (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9') || v == ' ' || v == '.';
    if (!ascii && !IsPolishLetter(c)) return false;
  }
  return true;
}

bool HasNoControlCharacters(const wxString& text) {
  for (const wxUniChar c : text) {
    const wxUniChar::value_type v = c.GetValue();
    if (v < 0x20 || (v >= 0x7F && v <= 0x9F)) return false;
  }
  return true;
}

wxString MemoryDamageText(const CheckedRecordReader& read, int last, bool byDates, const MemoryFacts& facts) {
  if (!IsUniqueNumberText(facts.uniqueNumber)) {
    return Damaged() +
           wxString::FromUTF8(
               u8"numer unikatowy urządzenia zapisany w pamięci zawiera znaki, których numer "
               u8"unikatowy nie może zawierać.") +
           Refused();
  }
  const int lookAhead = byDates ? 2 : 1;
  CheckedRecord previous;  // the daily report before, when `anyDaily`
  bool anyDaily = false;
  CheckedRecord lastSince;  // the latest-dated other record since `previous`, when `anySince`
  bool anySince = false;
  bool fiscalised = false;
  int beyond = 0;  // daily reports looked at after `last`
  for (int i = 0; i <= last || beyond < lookAhead; ++i) {
    CheckedRecord r;
    if (!read(i, r)) break;
    const bool inside = i <= last;
    // Also after `last`: an unknown record there may be the range's last
    // daily report, whose type was damaged.
    if (r.unknownType) {
      return Damaged() +
             wxString::Format(
                 wxString::FromUTF8(u8"zapis nr %d pamięci z dnia %s jest nieznanego rodzaju (%d)."), i + 1,
                 r.date.DateText(), r.type) +
             Refused();
    }
    if (r.kind == CheckedRecord::Kind::kFiscalisation && !fiscalised) {
      if (!r.textEnded) {
        return Damaged() +
               wxString::Format(
                   wxString::FromUTF8(u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) "
                                      u8"nie kończy się tak, jak zapisuje go urządzenie."),
                   r.date.DateText()) +
               Refused();
      }
      if (!HasNoControlCharacters(r.text)) {
        return Damaged() +
               wxString::Format(
                   wxString::FromUTF8(u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) "
                                      u8"zawiera znaki sterujące."),
                   r.date.DateText()) +
               Refused();
      }
      fiscalised = true;
    }
    if (r.kind == CheckedRecord::Kind::kDaily) {
      if (!inside) ++beyond;
      if (anyDaily && r.date.seconds < previous.date.seconds) {
        return Damaged() +
               wxString::Format(wxString::FromUTF8("raport dobowy nr %d ma datę %s, "
                                                   u8"wcześniejszą niż data %s raportu dobowego nr %d - data "
                                                   "jednego z nich jest uszkodzona."),
                                r.number, r.date.DateText(), previous.date.DateText(), previous.number) +
               Refused();
      }
      if (anySince && r.date.seconds < lastSince.date.seconds) {
        return Damaged() +
               wxString::Format(
                   wxString::FromUTF8(u8"raport dobowy nr %d ma datę %s, wcześniejszą niż data %s "
                                      u8"zapisu nr %d pamięci, który go poprzedza - data jednego "
                                      u8"z nich jest uszkodzona."),
                   r.number, r.date.DateText() + " " + r.date.TimeText(),
                   lastSince.date.DateText() + " " + lastSince.date.TimeText(), lastSince.number) +
               Refused();
      }
      if (inside && !fiscalised) {
        return Damaged() +
               wxString::Format(wxString::FromUTF8(u8"przed raportem dobowym nr %d z dnia %s nie ma zapisu "
                                                   u8"fiskalizacji - brak daty fiskalizacji."),
                                r.number, r.date.DateText()) +
               Refused();
      }
      if (inside && r.damaged) {
        const wxString amount = r.amountText.empty() ? wxString() : " \"" + r.amountText + "\"";
        return Damaged() +
               wxString::Format(wxString::FromUTF8("raport dobowy nr %d z dnia %s "
                                                   u8"zawiera niepoprawną kwotę%s."),
                                r.number, r.date.DateText(), amount) +
               Refused();
      }
      previous = r;
      anyDaily = true;
      anySince = false;
      continue;
    }
    // A record after a daily report is not dated before it.
    if (anyDaily && r.date.seconds < previous.date.seconds) {
      return Damaged() +
             wxString::Format(
                 wxString::FromUTF8(u8"zapis nr %d pamięci ma datę %s, wcześniejszą niż data %s "
                                    u8"poprzedzającego go raportu dobowego nr %d - data jednego z "
                                    u8"nich jest uszkodzona."),
                 i + 1, r.date.DateText() + " " + r.date.TimeText(),
                 previous.date.DateText() + " " + previous.date.TimeText(), previous.number) +
             Refused();
    }
    if (!anySince || r.date.seconds > lastSince.date.seconds) {
      lastSince = r;
      lastSince.number = i + 1;
      anySince = true;
    }
    if (inside && r.kind == CheckedRecord::Kind::kVatRates && r.damaged) {
      return Damaged() +
             wxString::Format(wxString::FromUTF8("rekord stawek VAT z dnia %s "
                                                 u8"zawiera niepoprawną stawkę."),
                              r.date.DateText()) +
             Refused();
    }
  }
  return wxString();
}

wxString ClockBehindNotice(const CheckedRecordReader& read, int last, const DateRecord& now) {
  if (!now.IsSet()) return wxString();
  const uint64_t latest = now.seconds + kDeviceClockLeadSeconds;
  CheckedRecord ahead;
  int aheadIndex = -1;
  for (int i = 0; i <= last; ++i) {
    CheckedRecord r;
    if (!read(i, r)) break;
    if (r.date.seconds > latest && (aheadIndex == -1 || r.date.seconds > ahead.date.seconds)) {
      ahead = r;
      aheadIndex = i;
    }
  }
  if (aheadIndex == -1) return wxString();
  const wxString what = ahead.kind == CheckedRecord::Kind::kDaily
                            ? wxString::Format(wxString::FromUTF8("raport dobowy nr %d"), ahead.number)
                            : wxString::Format(wxString::FromUTF8("zapis nr %d"), aheadIndex + 1);
  return wxString::Format(
      wxString::FromUTF8(u8"Zegar komputera wskazuje %s %s, a %s w pamięci fiskalnej ma datę %s %s - zegar "
                         u8"komputera jest prawdopodobnie cofnięty. Data wykonania raportu w jego nagłówku "
                         u8"pochodzi z zegara komputera: sprawdź ustawienie daty i godziny komputera."),
      now.DateText(), now.TimeText(), what, ahead.date.DateText(), ahead.date.TimeText());
}
