// The check of both periodic reports (see memorydamage.h).
#include "memorydamage.h"

#include "polishcount.h"
#include "vattotals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

wxString U8(const char* text) { return wxString::FromUTF8(text); }

// Damage: what is damaged, whether the report is refused, what to do.
wxString Damage(const wxString& damage, bool refused) {
  return U8(u8"Uszkodzona pamięć fiskalna: ") + damage +
         (refused ? U8(u8" Raport nie może zostać wykonany.") : wxString()) +
         U8(u8" Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik mógł zostać uszkodzony); jeśli "
            u8"błąd się powtórzy, skontaktuj się z serwisem urządzenia.");
}

// A refusal: the damage, then what it means and what to do.
wxString Refusal(const wxString& damage) { return Damage(damage, true); }

// What to do after the notice of a rule on how a device counts or keeps its
// clock, and after that of a record the report passes over.
wxString CompareTail() {
  return U8(
      u8"Porównaj te dane z raportem dobowym wydrukowanym przez urządzenie; jeśli się różnią, "
      u8"skontaktuj się z serwisem urządzenia.");
}

bool IsPolishLetter(wxUniChar c) {
  static const wxString letters = U8(u8"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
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

// StoredWidth with its sign: a top digit of 5 to 9 in 16 digits is negative.
BcdAmount12 SignedStoredWidth(const BcdAmount12& amount) {
  BcdAmount12 out = StoredWidth(amount);
  if ((out[12 - kStoredAmountBytes] >> 4) >= 5) std::fill(out.begin(), out.end() - kStoredAmountBytes, 0x99);
  return out;
}

wxString DateTimeText(const DateRecord& date) { return date.DateText() + " " + date.TimeTextSeconds(); }

// "1 anulowany paragon", "2 anulowane paragony", "5 anulowanych paragonów".
wxString CancelledReceipts(int count) {
  return PolishCount(count, U8(u8"anulowany paragon"), U8(u8"anulowane paragony"),
                     U8(u8"anulowanych paragonów"));
}

// A daily report or another record as the notices and refusals name it.
struct Mark {
  int index = -1;        // the record's position in the memory
  int number = 0;        // a daily report's number
  uint64_t seconds = 0;  // its date
  DateRecord Date() const { return DateRecord(static_cast<uint32_t>(seconds)); }
};

// A record's date for a text: the readers set only its seconds.
DateRecord DateOf(const CheckedRecord& r) { return DateRecord(static_cast<uint32_t>(r.date.seconds)); }

wxString DailyName(const Mark& m) {
  return wxString::Format(U8("raport dobowy nr %d z dnia %s"), m.number, m.Date().DateText());
}
wxString RecordName(const Mark& m) {
  return wxString::Format(U8(u8"zapis nr %d pamięci z dnia %s"), m.index + 1, m.Date().DateText());
}

Mark MarkOf(const CheckedRecord& r, int i) { return Mark{i, r.number, r.date.seconds}; }

// The notices of one report run, one paragraph per rule in this order; the
// first breach of a rule is told in full, the further ones only named.
enum class Rule {
  kUnknownBefore,
  kDateOrder,
  kNumbers,
  kLetters,
  kErased,
  kCancelledOfZero,
  kCancelledWithout,
  kSalePeriod,
  kCounter,
  kFirstCounter,
  kUnknownAfter,
};
constexpr size_t kRules = static_cast<size_t>(Rule::kUnknownAfter) + 1;

class Notes {
 public:
  // `text` builds the full notice of the first breach; `who` names a
  // further one.
  template <typename Text>
  void Add(Rule rule, const wxString& who, Text&& text) {
    Entry& e = entries_[static_cast<size_t>(rule)];
    if (e.first.empty()) {
      e.first = text();
      return;
    }
    if (e.more.size() < kNamed) e.more.push_back(who);
    ++e.moreCount;
  }

  wxString Text() const {
    wxString out;
    for (size_t k = 0; k < kRules; ++k) {
      const Entry& e = entries_[k];
      if (e.first.empty()) continue;
      wxString paragraph = e.first;
      if (e.moreCount > 0) {
        wxString list;
        for (size_t n = 0; n < e.more.size(); ++n) list << (n == 0 ? "" : ", ") << e.more[n];
        if (e.moreCount > e.more.size())
          list << wxString::Format(U8(" i jeszcze %zu"), e.moreCount - e.more.size());
        paragraph << U8(" Tak samo: ") << list << ".";
      }
      const bool passedOver =
          k == static_cast<size_t>(Rule::kUnknownBefore) || k == static_cast<size_t>(Rule::kUnknownAfter);
      paragraph << " " << (passedOver ? ReadAgainAdvice() : CompareTail());
      if (!out.empty()) out << "\n\n";
      out << paragraph;
    }
    return out;
  }

 private:
  static constexpr size_t kNamed = 5;
  struct Entry {
    wxString first;
    std::vector<wxString> more;
    size_t moreCount = 0;
  };
  std::array<Entry, kRules> entries_;
};

// The rules that the figures of the daily reports obey among themselves
// (memorydamage.h), fed the records in memory order. State: the rates in
// force (after the last VAT-rate record that set them), the daily report
// before with a stored number, the last daily report whose counter was
// kept and the sales of the daily reports after it, and after the last RAM
// reset or currency change since then.
class FigureRules {
 public:
  FigureRules(bool numbersConsecutive, Notes& notes) : consecutive_(numbersConsecutive), notes_(notes) {}

  // A RAM reset or a currency change: the counter may start again from
  // zero there.
  void Other(const CheckedRecord& r) {
    if (!r.restartsCounter) return;
    restarted_ = true;
    BcdClear12(sinceRestart_);
    // One before the first daily report starts the memory's sales.
    anyRestart_ = anyFigures_;
    BcdClear12(sinceStart_);
  }

  void VatRates(const CheckedRecord& r) {
    if (!r.ratesRead) return;
    std::copy(r.rates, r.rates + 7, rates_);
    ratesKnown_ = true;
  }

  // Daily report `r` at `i`; `check` false only follows it. `before` is the
  // daily report before it, numbered or not; null for the first.
  void Daily(const CheckedRecord& r, int i, const Mark* before, bool check) {
    const Mark day = MarkOf(r, i);
    if (check && r.numberStored) Number(day);
    if (r.figures) {
      if (check) {
        Erased(r, day);
        Letters(r, day);
        Cancelled(r, day);
        SalePeriod(r, day, before);
        Counter(r, day);
      }
      Follow(r, day);
    }
    if (r.numberStored) {
      numbered_ = day;
      anyNumbered_ = true;
    }
  }

 private:
  void Number(const Mark& day) {
    if (!anyNumbered_) return;
    // A record file's numbers may be any int: no sum may overflow.
    const bool follows =
        consecutive_ ? int64_t{day.number} == int64_t{numbered_.number} + 1 : day.number > numbered_.number;
    if (follows) return;
    notes_.Add(Rule::kNumbers, DailyName(day), [&] {
      return wxString::Format(
          U8(u8"Raport dobowy nr %d z dnia %s następuje w pamięci po raporcie dobowym nr %d z dnia %s: numery "
             u8"raportów dobowych %s. Raport liczy raporty dobowe w kolejności pamięci, a drukuje ich numery "
             u8"zapisane w pamięci; numer może być uszkodzony."),
          day.number, day.Date().DateText(), numbered_.number, numbered_.Date().DateText(),
          consecutive_ ? U8(u8"nie idą po kolei") : U8(u8"nie rosną"));
    });
  }

  void Erased(const CheckedRecord& r, const Mark& day) {
    if (!r.erased) return;
    notes_.Add(Rule::kErased, DailyName(day), [&] {
      return wxString::Format(
          U8(u8"Zapis raportu dobowego nr %d z dnia %s leży w niezapisanej części pamięci (same bajty 0xFF): "
             u8"raport podaje go jako dzień bez sprzedaży i bez paragonów. Wskaźnik zapisu w spisie pamięci może "
             u8"być uszkodzony."),
          day.number, day.Date().DateText());
    });
  }

  void Letters(const CheckedRecord& r, const Mark& day) {
    if (!ratesKnown_) return;
    for (int k = 0; k < 7; ++k) {
      if ((r.lettersSold & (1u << k)) == 0 || rates_[k] != kVatRateUnused) continue;
      notes_.Add(Rule::kLetters, DailyName(day), [&] {
        return wxString::Format(
            U8(u8"Raport dobowy nr %d z dnia %s zawiera sprzedaż w stawce PTU %c, która nie jest wtedy "
               u8"ustawiona (stawka nieaktywna): raport nie podaje przy niej sprzedaży ani podatku, a jej "
               u8"kwota brutto wchodzi w łączną należność dnia. Kwota albo rekord stawek VAT może być "
               u8"uszkodzony."),
            day.number, day.Date().DateText(), static_cast<char>('A' + k));
      });
      return;
    }
  }

  void Cancelled(const CheckedRecord& r, const Mark& day) {
    const bool amount = !BcdIsZero12(r.cancelledAmount);
    if (r.cancelledCount != 0 && !amount) {
      notes_.Add(Rule::kCancelledOfZero, DailyName(day), [&] {
        return wxString::Format(
            U8(u8"Raport dobowy nr %d z dnia %s podaje %s o kwocie 0,00. Tak urządzenie zapisuje paragon "
               u8"anulowany przed pierwszą pozycją albo po usunięciu wszystkich pozycji, ale liczba albo kwota "
               u8"może też być uszkodzona."),
            day.number, day.Date().DateText(), CancelledReceipts(r.cancelledCount));
      });
    } else if (r.cancelledCount == 0 && amount) {
      notes_.Add(Rule::kCancelledWithout, DailyName(day), [&] {
        return wxString::Format(
            U8(u8"Raport dobowy nr %d z dnia %s podaje kwotę anulowanych paragonów %s, ale żadnego "
               u8"anulowanego paragonu: liczba albo kwota jest prawdopodobnie uszkodzona."),
            day.number, day.Date().DateText(), AmountText(r.cancelledAmount));
      });
    }
  }

  // The period lies after the daily report `before` (null: none) and ends
  // by this one; a bound of 0 is none.
  void SalePeriod(const CheckedRecord& r, const Mark& day, const Mark* before) {
    if (r.saleStart == 0 && r.saleEnd == 0) return;
    const uint32_t after = before != nullptr ? static_cast<uint32_t>(before->seconds) : 0;
    const uint32_t by = static_cast<uint32_t>(day.seconds);
    bool inside = true;
    for (const uint32_t bound : {r.saleStart, r.saleEnd})
      inside = inside && (bound == 0 || (bound >= after && bound <= by));
    if (r.saleStart != 0 && r.saleEnd != 0 && r.saleStart > r.saleEnd) inside = false;
    if (inside) return;
    notes_.Add(Rule::kSalePeriod, DailyName(day), [&] {
      const auto when = [](uint32_t seconds) {
        return seconds == 0 ? wxString("-") : DateTimeText(DateRecord(seconds));
      };
      const wxString afterText =
          before != nullptr
              ? wxString::Format(U8(u8"po raporcie dobowym nr %d (%s) i "), before->number, when(after))
              : wxString();
      return wxString::Format(
          U8(u8"Raport dobowy nr %d z dnia %s podaje okres sprzedaży od %s do %s, a sprzedaż dnia leży %snie "
             u8"później niż ten raport (%s). Tak bywa po cofnięciu zegara urządzenia (także przy zmianie czasu "
             u8"na zimowy), ale jedna z tych dat może też być uszkodzona."),
          day.number, day.Date().DateText(), when(r.saleStart), when(r.saleEnd), afterText, when(by));
    });
  }

  // The first kept counter has no base in the memory: it holds at least the
  // sales since the memory's start, or since the last RAM reset or
  // currency change (where it may have started again from zero).
  void Counter(const CheckedRecord& r, const Mark& day) {
    if (BcdIsZero12(r.grossCounter) || baseUnknown_) return;
    if (!counterKept_) {
      BcdAmount12 sales = sinceStart_;
      BcdAdd12(sales, r.sales);
      if (BcdCompare12(SignedStoredWidth(r.grossCounter), SignedStoredWidth(sales)) >= 0) return;
      notes_.Add(Rule::kFirstCounter, DailyName(day), [&] {
        return wxString::Format(
            U8(u8"Raport dobowy nr %d z dnia %s podaje łączną należność (licznik narastający brutto) %s, "
               u8"mniejszą niż sprzedaż brutto paragonów i faktur %s (%s), którą licznik obejmuje: jedna z tych "
               u8"kwot jest prawdopodobnie uszkodzona."),
            day.number, day.Date().DateText(), AmountText(StoredWidth(r.grossCounter)),
            anyRestart_ ? U8(u8"od ostatniego zerowania RAM albo zmiany waluty")
                        : U8(u8"od początku pamięci fiskalnej"),
            AmountText(StoredWidth(sales)));
      });
      return;
    }
    BcdAmount12 sales = pending_;
    BcdAdd12(sales, r.sales);
    BcdAmount12 expected = lastCounter_;
    BcdAdd12(expected, sales);
    expected = StoredWidth(expected);
    const BcdAmount12 counter = StoredWidth(r.grossCounter);
    if (counter == expected) return;
    if (restarted_) {
      BcdAmount12 fromZero = sinceRestart_;
      BcdAdd12(fromZero, r.sales);
      if (counter == StoredWidth(fromZero)) return;
    }
    notes_.Add(Rule::kCounter, DailyName(day), [&] {
      return wxString::Format(
          U8(u8"Raport dobowy nr %d z dnia %s podaje łączną należność (licznik narastający brutto) %s, a "
             u8"licznik raportu dobowego nr %d (%s) powiększony o sprzedaż brutto paragonów i faktur od tamtego "
             u8"raportu (%s) daje %s. Niektóre urządzenia liczą w liczniku także opłaty, paragony anulowane "
             u8"albo faktury, których raport dobowy nie zapisuje, a przy zmianie waluty przeliczają licznik; "
             u8"jedna z tych kwot może też być uszkodzona."),
          day.number, day.Date().DateText(), AmountText(counter), lastCounterMark_.number,
          AmountText(lastCounter_), AmountText(StoredWidth(sales)), AmountText(expected));
    });
  }

  void Follow(const CheckedRecord& r, const Mark& day) {
    anyFigures_ = true;
    if (r.salesDamaged || r.counterDamaged) {
      // Sums and counters that are no amounts give no base to the rule
      // until the next kept counter.
      baseUnknown_ = true;
      counterKept_ = false;
      BcdClear12(pending_);
      BcdClear12(sinceStart_);
      return;
    }
    if (BcdIsZero12(r.grossCounter)) {
      BcdAdd12(pending_, r.sales);
      BcdAdd12(sinceRestart_, r.sales);
      BcdAdd12(sinceStart_, r.sales);
      return;
    }
    lastCounter_ = StoredWidth(r.grossCounter);
    lastCounterMark_ = day;
    counterKept_ = true;
    baseUnknown_ = false;
    BcdClear12(pending_);
    restarted_ = false;
  }

  const bool consecutive_;
  Notes& notes_;
  uint16_t rates_[7] = {};
  bool ratesKnown_ = false;
  Mark numbered_;  // the last daily report before with a stored number, when anyNumbered_
  bool anyNumbered_ = false;
  BcdAmount12 lastCounter_{};  // the last kept counter (16 digits), when counterKept_
  Mark lastCounterMark_;       // its daily report
  bool counterKept_ = false;
  bool baseUnknown_ = false;    // a damaged amount since the last kept counter
  BcdAmount12 pending_{};       // sales of the daily reports after the last kept counter
  bool restarted_ = false;      // a RAM reset or currency change after the last kept counter
  BcdAmount12 sinceRestart_{};  // sales of the daily reports after the last of them
  BcdAmount12 sinceStart_{};    // sales since the memory's start or its last reset or change
  bool anyRestart_ = false;  // sinceStart_ starts at a RAM reset or currency change, not the memory's start
  bool anyFigures_ = false;  // a daily report with figures was followed
};

}  // namespace

wxString DamagedUniqueNumberText(bool refused) {
  return Damage(
      U8(u8"numer unikatowy urządzenia zapisany w pamięci zawiera znaki, których numer unikatowy nie "
         u8"może zawierać."),
      refused);
}

wxString ReadAgainAdvice() {
  return U8(
      u8"Odczytaj pamięć fiskalną z urządzenia jeszcze raz; jeśli zapis się nie zmieni, skontaktuj się "
      u8"z serwisem urządzenia.");
}

bool IsPackedBcd(const uint8_t* bytes, size_t length) {
  // Eight bytes at a time: a nibble is above 9 when its bit 3 is set with
  // bit 2 or bit 1.
  constexpr uint64_t kLowBits = 0x1111111111111111ull;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t x;
    std::memcpy(&x, bytes + i, 8);
    if (((x >> 3) & ((x >> 2) | (x >> 1)) & kLowBits) != 0) return false;
  }
  for (; i < length; ++i)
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

// One report run's walk over the records. Each record is read once and is,
// as the sections place it: before them (its figures carried on, its rules
// followed without a notice), inside one (checked in full), or just after
// the last (only its type and the order of its date).
class MemoryCheck::Walk {
 public:
  Walk(CheckedRecordReader read, MemoryFacts facts)
      : read_(std::move(read)), facts_(std::move(facts)), figures_(facts_.numbersConsecutive, notes_) {}

  wxString Section(int first, int last) {
    if (!uniqueChecked_) {
      uniqueChecked_ = true;
      if (!IsUniqueNumberText(facts_.uniqueNumber)) {
        return DamagedUniqueNumberText(true);
      }
    }
    for (; !ended_ && next_ <= last; ++next_) {
      CheckedRecord r;
      if (!read_(next_, r)) {
        ended_ = true;
        break;
      }
      const wxString refusal = Take(r, next_, next_ >= first ? Where::kInside : Where::kBefore);
      if (!refusal.empty()) return refusal;
    }
    return wxString();
  }

  wxString Notices() {
    const int lookAhead = facts_.byDates ? 2 : 1;
    for (int beyond = 0; !ended_ && beyond < lookAhead; ++next_) {
      CheckedRecord r;
      if (!read_(next_, r)) {
        ended_ = true;
        break;
      }
      if (r.kind == CheckedRecord::Kind::kDaily) ++beyond;
      (void)Take(r, next_, Where::kAfter);
    }
    wxString out = ClockNotice();
    const wxString rules = notes_.Text();
    if (!out.empty() && !rules.empty()) out << "\n\n";
    return out + rules;
  }

 private:
  enum class Where { kBefore, kInside, kAfter };

  wxString Take(const CheckedRecord& r, int i, Where where) {
    const bool inside = where == Where::kInside;
    if (inside && damagedRates_) return DamagedRates();
    if (r.unknownType) return Unknown(r, i, where);
    if (where != Where::kAfter) Clock(r, i);
    if (r.kind == CheckedRecord::Kind::kFiscalisation && !fiscalised_ && where != Where::kAfter) {
      if (!r.textEnded) {
        return Refusal(wxString::Format(U8(u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) nie "
                                           u8"kończy się tak, jak zapisuje go urządzenie."),
                                        DateOf(r).DateText()));
      }
      if (!HasNoControlCharacters(r.text)) {
        return Refusal(wxString::Format(
            U8(u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) zawiera znaki sterujące."),
            DateOf(r).DateText()));
      }
      fiscalised_ = true;
    }
    if (r.kind == CheckedRecord::Kind::kDaily) return Daily(r, i, where);
    return Other(r, i, where);
  }

  wxString Unknown(const CheckedRecord& r, int i, Where where) {
    const Mark m = MarkOf(r, i);
    if (where == Where::kInside) {
      return Refusal(wxString::Format(U8(u8"zapis nr %d pamięci z dnia %s jest nieznanego rodzaju (%d)."),
                                      i + 1, DateOf(r).DateText(), r.type));
    }
    if (where == Where::kBefore) {
      notes_.Add(Rule::kUnknownBefore, RecordName(m), [&] {
        return wxString::Format(
            U8(u8"Zapis nr %d pamięci z dnia %s, przed okresem raportu, jest nieznanego rodzaju (%d): raport go "
               u8"pomija. Jeśli był to raport dobowy, jego sprzedaży brak w narastających totalizerach, a "
               u8"raporty dobowe po nim są liczone bez niego."),
            i + 1, DateOf(r).DateText(), r.type);
      });
    } else {
      notes_.Add(Rule::kUnknownAfter, RecordName(m), [&] {
        return wxString::Format(
            U8(u8"Zapis nr %d pamięci z dnia %s, zaraz po okresie raportu, jest nieznanego rodzaju (%d): "
               u8"jeśli był to raport dobowy z tego okresu, raport go nie obejmuje."),
            i + 1, DateOf(r).DateText(), r.type);
      });
    }
    return wxString();
  }

  wxString Daily(const CheckedRecord& r, int i, Where where) {
    const bool inside = where == Where::kInside;
    const Mark day = MarkOf(r, i);
    if (inside || (where == Where::kAfter && facts_.byDates && day.seconds <= facts_.rangeEnd))
      DailyDates(day);
    if (where == Where::kAfter) {
      Follow(day);
      return wxString();
    }
    if (inside && !fiscalised_) {
      return Refusal(
          wxString::Format(U8(u8"przed raportem dobowym nr %d z dnia %s nie ma zapisu fiskalizacji - "
                              u8"brak daty fiskalizacji."),
                           r.number, DateOf(r).DateText()));
    }
    const bool carried = facts_.runningTotalsPrinted;  // the running totals carry the earlier sales on
    if (inside && (r.salesDamaged || r.counterDamaged || r.otherDamaged)) return DamagedAmount(r, false);
    if (!inside && carried && r.salesDamaged) return DamagedAmount(r, true);
    if (r.linkBroken && (inside || carried)) {
      return Refusal(
          wxString::Format(U8(u8"raport dobowy nr %d z dnia %s odwołuje się do zapisu nr %d pamięci, "
                              u8"który nie jest wcześniejszym raportem dobowym - odwołanie jest "
                              u8"uszkodzone.%s"),
                           r.number, DateOf(r).DateText(), r.link + 1, inside ? wxString() : Carried()));
    }
    if (!inside && carried && damagedRates_) return DamagedRates();
    const bool ownCounter = r.figures && !BcdIsZero12(r.grossCounter);
    if (inside && carried && r.figures && !ownCounter && damagedCounter_)
      return DamagedCounter(damagedCounterMark_);
    if (inside && carried && r.figures && damagedBase_) return DamagedCounter(damagedBaseMark_);
    if (r.counterDamaged) {
      damagedCounter_ = true;
      damagedCounterMark_ = day;
    } else if (ownCounter) {
      damagedCounter_ = false;
    }
    figures_.Daily(r, i, anyDaily_ ? &previous_ : nullptr, inside);
    Follow(day);
    return wxString();
  }

  // The date rules of a daily report against the records before it.
  void DailyDates(const Mark& day) {
    if (anyDaily_ && day.seconds < previous_.seconds) {
      notes_.Add(Rule::kDateOrder, DailyName(day), [&] {
        return wxString::Format(
            U8(u8"Raport dobowy nr %d ma datę %s, wcześniejszą niż data %s raportu dobowego "
               u8"nr %d przed nim.%s"),
            day.number, DateTimeText(day.Date()), DateTimeText(previous_.Date()), previous_.number,
            ClockSetBack());
      });
    } else if (anySince_ && day.seconds < lastSince_.seconds) {
      notes_.Add(Rule::kDateOrder, DailyName(day), [&] {
        return wxString::Format(U8(u8"Raport dobowy nr %d ma datę %s, wcześniejszą niż data %s zapisu nr %d "
                                   u8"pamięci, który go poprzedza.%s"),
                                day.number, DateTimeText(day.Date()), DateTimeText(lastSince_.Date()),
                                lastSince_.index + 1, ClockSetBack());
      });
    }
  }

  static wxString ClockSetBack() {
    return U8(
        u8" Tak bywa po cofnięciu zegara urządzenia po raporcie dobowym (także przy zmianie czasu na "
        u8"zimowy), ale data jednego z nich może też być uszkodzona.");
  }

  void Follow(const Mark& day) {
    previous_ = day;
    anyDaily_ = true;
    anySince_ = false;
  }

  wxString Other(const CheckedRecord& r, int i, Where where) {
    const Mark m = MarkOf(r, i);
    // A record after a daily report is not dated before it.
    if (where == Where::kInside && anyDaily_ && r.date.seconds < previous_.seconds) {
      notes_.Add(Rule::kDateOrder, RecordName(m), [&] {
        return wxString::Format(
            U8(u8"Zapis nr %d pamięci ma datę %s, wcześniejszą niż data %s poprzedzającego go "
               u8"raportu dobowego nr %d.%s"),
            i + 1, DateTimeText(DateOf(r)), DateTimeText(previous_.Date()), previous_.number, ClockSetBack());
      });
    }
    if (!anySince_ || r.date.seconds > lastSince_.seconds) {
      lastSince_ = m;
      anySince_ = true;
    }
    if (where == Where::kAfter) return wxString();
    if (r.kind == CheckedRecord::Kind::kVatRates) {
      if (r.ratesDamaged) {
        damagedRates_ = true;
        damagedRatesMark_ = m;
        // A section prints its rate changes.
        if (where == Where::kInside) return DamagedRates();
      } else if (r.ratesRead) {
        damagedRates_ = false;
      }
      figures_.VatRates(r);
    }
    if (r.currencyChange && facts_.counterBaseAtCurrency) {
      damagedBase_ = damagedCounter_;
      damagedBaseMark_ = damagedCounterMark_;
    }
    figures_.Other(r);
    return wxString();
  }

  // The latest-dated record more than kDeviceClockLeadSeconds after now.
  void Clock(const CheckedRecord& r, int i) {
    if (!facts_.now.IsSet() || r.date.seconds <= facts_.now.seconds + kDeviceClockLeadSeconds) return;
    if (aheadIndex_ != -1 && r.date.seconds <= ahead_.seconds) return;
    ahead_ = MarkOf(r, i);
    aheadDaily_ = r.kind == CheckedRecord::Kind::kDaily;
    aheadIndex_ = i;
  }

  wxString ClockNotice() const {
    if (aheadIndex_ == -1) return wxString();
    const wxString what = aheadDaily_ ? wxString::Format(U8("raport dobowy nr %d"), ahead_.number)
                                      : wxString::Format(U8("zapis nr %d"), aheadIndex_ + 1);
    return wxString::Format(
        U8(u8"Zegar komputera wskazuje %s %s, a %s w pamięci fiskalnej ma datę %s %s - zegar komputera jest "
           u8"prawdopodobnie cofnięty. Data wykonania raportu w jego nagłówku pochodzi z zegara komputera: "
           u8"sprawdź ustawienie daty i godziny komputera."),
        facts_.now.DateText(), facts_.now.TimeText(), what, ahead_.Date().DateText(),
        ahead_.Date().TimeText());
  }

  // An earlier record's refusal names what carries its figures on, and the
  // report that does not print them.
  static wxString Carried() {
    return U8(
        u8" Jego sprzedaż wchodzi w narastające totalizery raportu szczegółowego; raport bez opcji "
        u8"\"Raport szczegółowy\" ich nie drukuje.");
  }

  static wxString DamagedAmount(const CheckedRecord& r, bool earlier) {
    const wxString amount = r.amountText.empty() ? wxString() : " \"" + r.amountText + "\"";
    return Refusal(wxString::Format(U8(u8"raport dobowy nr %d z dnia %s zawiera niepoprawną kwotę%s.%s"),
                                    r.number, DateOf(r).DateText(), amount,
                                    earlier ? Carried() : wxString()));
  }

  static wxString DamagedCounter(const Mark& m) {
    return Refusal(
        wxString::Format(U8(u8"raport dobowy nr %d z dnia %s zawiera niepoprawną kwotę łącznej "
                            u8"należności (licznika narastającego brutto), którą raport szczegółowy "
                            u8"podaje w narastających totalizerach dni po nim; raport bez opcji "
                            u8"\"Raport szczegółowy\" ich nie drukuje."),
                         m.number, m.Date().DateText()));
  }

  wxString DamagedRates() const {
    return Refusal(wxString::Format(U8(u8"rekord stawek VAT z dnia %s zawiera niepoprawną stawkę."),
                                    damagedRatesMark_.Date().DateText()));
  }

  CheckedRecordReader read_;
  const MemoryFacts facts_;
  Notes notes_;
  FigureRules figures_;
  int next_ = 0;        // the next record to read
  bool ended_ = false;  // the reader answered false
  bool uniqueChecked_ = false;
  bool fiscalised_ = false;
  Mark previous_;  // the daily report before, when anyDaily_
  bool anyDaily_ = false;
  Mark lastSince_;  // the latest-dated other record since previous_, when anySince_
  bool anySince_ = false;
  bool damagedRates_ = false;  // the rates in force are no rates (damagedRatesMark_)
  Mark damagedRatesMark_;
  bool damagedCounter_ = false;  // the last kept counter is no amount (damagedCounterMark_)
  Mark damagedCounterMark_;
  bool damagedBase_ = false;  // so was the one at the last currency change (damagedBaseMark_)
  Mark damagedBaseMark_;
  Mark ahead_;  // the clock notice's record, when aheadIndex_ != -1
  bool aheadDaily_ = false;
  int aheadIndex_ = -1;
};

MemoryCheck::MemoryCheck(CheckedRecordReader read, MemoryFacts facts)
    : walk_(new Walk(std::move(read), std::move(facts))) {}

MemoryCheck::~MemoryCheck() = default;

wxString MemoryCheck::Section(int first, int last) { return walk_->Section(first, last); }

wxString MemoryCheck::Notices() { return walk_->Notices(); }
