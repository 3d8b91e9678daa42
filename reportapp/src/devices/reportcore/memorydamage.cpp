// The damage check of both periodic reports (see memorydamage.h).
#include "memorydamage.h"

#include "vattotals.h"

#include <algorithm>

namespace {

wxString Refused() { return wxString::FromUTF8(" Raport nie może zostać wykonany."); }

wxString Damaged() { return wxString::FromUTF8("Uszkodzona pamięć fiskalna: "); }

bool IsPolishLetter(wxUniChar c) {
  static const wxString letters = wxString::FromUTF8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  return letters.Find(c) != wxNOT_FOUND;
}

// A figure as the report prints it (two decimals, the process-wide
// separator, which the report builders set before the check).
wxString AmountText(const BcdAmount12& amount) {
  char text[kBcdTextSize12];
  (void)BcdToText12(text, amount, 2);  // the buffer holds every amount
  return wxString::FromAscii(text);
}

// The memories store counters and sales in 8 bytes (16 digits): sums
// compare modulo that, so that a day of negative sales (ten's complement in
// 16 digits) adds as the device added it.
constexpr size_t kStoredAmountBytes = 8;

BcdAmount12 StoredWidth(const BcdAmount12& amount) {
  BcdAmount12 out{};
  std::copy(amount.end() - kStoredAmountBytes, amount.end(), out.end() - kStoredAmountBytes);
  return out;
}

wxString DailyText(const CheckedRecord& r) {
  return wxString::Format(wxString::FromUTF8("raport dobowy nr %d z dnia %s"), r.number, r.date.DateText());
}

// The rules that the figures of the daily reports obey among themselves
// (memorydamage.h), fed the records in memory order. State: the rates in
// force (after the last VAT-rate record that set them), the daily report
// before, the last daily report whose counter was kept and the sales of the
// daily reports after it, and after the last RAM reset or currency change
// since then.
class FigureRules {
 public:
  explicit FigureRules(bool numbersConsecutive) : consecutive_(numbersConsecutive) {}

  void Other(const CheckedRecord& r) {
    if (!r.restartsCounter) return;
    restarted_ = true;
    BcdClear12(sinceRestart_);
  }

  void VatRates(const CheckedRecord& r) {
    if (!r.ratesRead) return;
    std::copy(r.rates, r.rates + 7, rates_);
    ratesKnown_ = true;
  }

  // The damage of daily report `r` (the text after "Uszkodzona pamięć
  // fiskalna: "), empty when none; `check` false only follows it. `before`
  // is the daily report before it, numbered or not; null for the first.
  wxString Daily(const CheckedRecord& r, const CheckedRecord* before, bool check) {
    wxString damage;
    if (check && r.numberStored) damage = Number(r);
    if (r.figures) {
      if (check && damage.empty()) damage = Link(r);
      if (check && damage.empty()) damage = Letters(r);
      if (check && damage.empty()) damage = Cancelled(r);
      if (check && damage.empty()) damage = SalePeriod(r, before);
      if (check && damage.empty()) damage = Counter(r);
      Follow(r);
    }
    if (r.numberStored) {
      previous_ = r;
      anyDaily_ = true;
    }
    return damage;
  }

 private:
  wxString Number(const CheckedRecord& r) const {
    if (!anyDaily_) return wxString();
    if (consecutive_ && r.number != previous_.number + 1) {
      return wxString::Format(wxString::FromUTF8(u8"%s następuje po raporcie dobowym nr %d z dnia %s - "
                                                 u8"numery raportów dobowych nie idą po kolei, numer "
                                                 u8"jednego z nich jest uszkodzony."),
                              DailyText(r), previous_.number, previous_.date.DateText());
    }
    if (!consecutive_ && r.number <= previous_.number) {
      return wxString::Format(wxString::FromUTF8(u8"%s następuje po raporcie dobowym nr %d z dnia %s - "
                                                 u8"numery raportów dobowych nie rosną, numer jednego z "
                                                 u8"nich jest uszkodzony."),
                              DailyText(r), previous_.number, previous_.date.DateText());
    }
    return wxString();
  }

  static wxString Link(const CheckedRecord& r) {
    if (!r.linkBroken) return wxString();
    return wxString::Format(wxString::FromUTF8(u8"%s odwołuje się do zapisu nr %d pamięci, który nie jest "
                                               u8"wcześniejszym raportem dobowym - odwołanie jest "
                                               u8"uszkodzone."),
                            DailyText(r), r.link + 1);
  }

  // The period lies after the daily report `before` (null: none) and ends
  // by this one; a bound of 0 is none.
  static wxString SalePeriod(const CheckedRecord& r, const CheckedRecord* before) {
    if (r.saleStart == 0 && r.saleEnd == 0) return wxString();
    const uint32_t after = before != nullptr ? static_cast<uint32_t>(before->date.seconds) : 0;
    const uint32_t by = static_cast<uint32_t>(r.date.seconds);
    bool inside = true;
    for (const uint32_t bound : {r.saleStart, r.saleEnd})
      inside = inside && (bound == 0 || (bound >= after && bound <= by));
    if (r.saleStart != 0 && r.saleEnd != 0 && r.saleStart > r.saleEnd) inside = false;
    if (inside) return wxString();
    const auto when = [](uint32_t seconds) {
      if (seconds == 0) return wxString("-");
      const DateRecord date(seconds);
      return date.DateText() + " " + date.TimeText();
    };
    const wxString afterText =
        before != nullptr ? wxString::Format(wxString::FromUTF8(u8"po raporcie dobowym nr %d z %s i "),
                                             before->number, when(after))
                          : wxString();
    return wxString::Format(wxString::FromUTF8(u8"%s podaje okres sprzedaży od %s do %s, a sprzedaż leży %s"
                                               u8"przed tym raportem (%s) - jedna z tych dat jest "
                                               u8"uszkodzona."),
                            DailyText(r), when(r.saleStart), when(r.saleEnd), afterText, when(by));
  }

  wxString Letters(const CheckedRecord& r) const {
    if (!ratesKnown_) return wxString();
    for (int k = 0; k < 7; ++k) {
      if ((r.lettersSold & (1u << k)) == 0 || rates_[k] != kVatRateUnused) continue;
      return wxString::Format(wxString::FromUTF8(u8"%s zawiera sprzedaż w stawce PTU %c, która nie jest "
                                                 u8"wtedy ustawiona (stawka nieaktywna) - kwota albo "
                                                 u8"rekord stawek VAT jest uszkodzony."),
                              DailyText(r), static_cast<char>('A' + k));
    }
    return wxString();
  }

  static wxString Cancelled(const CheckedRecord& r) {
    const bool amount = !BcdIsZero12(r.cancelledAmount);
    if (r.cancelledCount != 0 && !amount) {
      return wxString::Format(wxString::FromUTF8(u8"%s podaje %d anulowanych paragonów, ale kwotę "
                                                 u8"anulowanych paragonów 0,00 - jedna z tych wartości "
                                                 u8"jest uszkodzona."),
                              DailyText(r), r.cancelledCount);
    }
    if (r.cancelledCount == 0 && amount) {
      return wxString::Format(wxString::FromUTF8(u8"%s podaje kwotę anulowanych paragonów %s, ale żadnego "
                                                 u8"anulowanego paragonu - jedna z tych wartości jest "
                                                 u8"uszkodzona."),
                              DailyText(r), AmountText(r.cancelledAmount));
    }
    return wxString();
  }

  // The first kept counter is the base of the next: what the counter held
  // before the memory's first daily report is not in the memory.
  wxString Counter(const CheckedRecord& r) const {
    if (!counterKept_ || BcdIsZero12(r.grossCounter)) return wxString();
    BcdAmount12 sales = pending_;
    BcdAdd12(sales, r.sales);
    BcdAmount12 expected = lastCounter_.grossCounter;
    BcdAdd12(expected, sales);
    expected = StoredWidth(expected);
    const BcdAmount12 counter = StoredWidth(r.grossCounter);
    if (counter == expected) return wxString();
    if (restarted_) {
      BcdAmount12 fromZero = sinceRestart_;
      BcdAdd12(fromZero, r.sales);
      if (counter == StoredWidth(fromZero)) return wxString();
    }
    return wxString::Format(
        wxString::FromUTF8(u8"%s podaje łączną należność (licznik narastający brutto) %s, a licznik "
                           u8"raportu dobowego nr %d (%s) powiększony o sprzedaż brutto paragonów i faktur "
                           u8"od tamtego raportu (%s) daje %s - jedna z tych kwot jest uszkodzona."),
        DailyText(r), AmountText(r.grossCounter), lastCounter_.number, AmountText(lastCounter_.grossCounter),
        AmountText(StoredWidth(sales)), AmountText(expected));
  }

  void Follow(const CheckedRecord& r) {
    if (BcdIsZero12(r.grossCounter)) {
      BcdAdd12(pending_, r.sales);
      BcdAdd12(sinceRestart_, r.sales);
      return;
    }
    lastCounter_ = r;
    counterKept_ = true;
    BcdClear12(pending_);
    restarted_ = false;
  }

  const bool consecutive_;
  uint16_t rates_[7] = {};
  bool ratesKnown_ = false;
  CheckedRecord previous_;  // the last daily report before with a stored number, when anyDaily_
  bool anyDaily_ = false;
  CheckedRecord lastCounter_;  // the last daily report whose counter was kept, when counterKept_
  bool counterKept_ = false;
  BcdAmount12 pending_{};       // sales of the daily reports after lastCounter_
  bool restarted_ = false;      // a RAM reset or currency change after lastCounter_
  BcdAmount12 sinceRestart_{};  // sales of the daily reports after the last of them
};

}  // namespace

bool IsPackedBcd(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if ((bytes[i] >> 4) > 9 || (bytes[i] & 0x0F) > 9) return false;
  return true;
}

bool IsVatRateCode(uint16_t rate) {
  if (rate == kVatRateUnused || rate == kVatRateExempt) return true;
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
  FigureRules figures(facts.numbersConsecutive);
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
      const wxString figure = figures.Daily(r, anyDaily ? &previous : nullptr, inside);
      if (!figure.empty()) return Damaged() + figure + Refused();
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
    if (r.kind == CheckedRecord::Kind::kVatRates) figures.VatRates(r);
    figures.Other(r);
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
