// The check of both periodic reports (see memorydamage.h).
//
// Three parts: the texts (every refusal and notice as whole sentences, in
// the words the user reads), the rules of the daily reports' figures among
// themselves (FigureRules, with the running counter's state in
// CounterState), and the walk over the records (MemoryCheck::Walk), whose
// table kScopes says which damage refuses a report from where it lies.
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

// ---- Texts --------------------------------------------------------------
//
// A refusal is kDamagedOpening + what is damaged + kRefused (+
// kSummaryPossible) + kReadAgainClosing; a notice is its sentences + what to
// do (kCompareTail, or kReadAgainTail after a record the report passes
// over), except where its own sentences say it (Tail).

const char* const kDamagedOpening = u8"Uszkodzona pamięć fiskalna: ";
const char* const kRefused = u8" Raport nie może zostać wykonany.";
// After the refusal of damage that only the running totals carry on.
const char* const kSummaryPossible =
    u8" Ten sam raport bez opcji \"Raport szczegółowy\" można wykonać: nie drukuje on narastających totalizerów.";
const char* const kReadAgainClosing =
    u8" Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik mógł zostać uszkodzony); jeśli błąd "
    u8"się powtórzy, skontaktuj się z serwisem urządzenia.";

// Refusals: what is damaged.
const char* const kFiscalTextNotEnded =
    u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) nie kończy się tak, jak zapisuje go urządzenie.";
const char* const kFiscalTextControl =
    u8"tekst zapisu fiskalizacji z dnia %s (wiersz NIP raportu) zawiera znaki sterujące.";
const char* const kUnknownInside = u8"zapis nr %d pamięci z dnia %s jest nieznanego rodzaju (%d).";
const char* const kNoFiscalisation =
    u8"przed raportem dobowym nr %d z dnia %s nie ma zapisu fiskalizacji - brak daty fiskalizacji.";
const char* const kDamagedAmount = u8"raport dobowy nr %d z dnia %s zawiera niepoprawną kwotę.";
const char* const kDamagedAmountText = u8"raport dobowy nr %d z dnia %s zawiera niepoprawną kwotę \"%s\".";
const char* const kBrokenLink =
    u8"raport dobowy nr %d z dnia %s odwołuje się do zapisu nr %d pamięci, który nie jest wcześniejszym "
    u8"raportem dobowym - odwołanie jest uszkodzone.";
const char* const kDamagedCounter =
    u8"raport dobowy nr %d z dnia %s zawiera niepoprawną kwotę łącznej należności (licznika narastającego "
    u8"brutto), którą raport szczegółowy podaje w narastających totalizerach dni po nim.";
const char* const kDamagedCurrency =
    u8"zapis zmiany waluty z dnia %s podaje jako kod waluty ewidencyjnej znaki, których kod waluty nie może "
    u8"zawierać.";
const char* const kDamagedRates = u8"rekord stawek VAT z dnia %s zawiera niepoprawną stawkę.";
// A payload that shares bytes with another; the first %s names the record in the genitive
// ("raportu dobowego nr 42 z dnia 2026-10-19"), the %d its place and the
// other record's.
const char* const kMisplacedPayload =
    u8"dane %s (zapisu nr %d pamięci) i dane zapisu nr %d pamięci nachodzą na siebie, a bajt pamięci należy "
    u8"tylko do jednego zapisu: wskaźnik danych jednego z tych zapisów w spisie pamięci jest uszkodzony.";
const char* const kPayloadBeyondMemory =
    u8"wskaźnik danych %s (zapisu nr %d pamięci) w spisie pamięci wskazuje poza pamięć fiskalną - jest "
    u8"uszkodzony.";
const char* const kMisplacedLinked =
    u8"sprzedaż %s (zapisu nr %d pamięci) jest liczona bez sprzedaży zapisu nr %d pamięci, a dane tego zapisu i "
    u8"dane zapisu nr %d pamięci nachodzą na siebie, a bajt pamięci należy tylko do jednego zapisu: wskaźnik "
    u8"danych jednego z tych zapisów w spisie pamięci jest uszkodzony.";
const char* const kLinkedBeyondMemory =
    u8"sprzedaż %s (zapisu nr %d pamięci) jest liczona bez sprzedaży zapisu nr %d pamięci, a wskaźnik danych "
    u8"tego zapisu w spisie pamięci wskazuje poza pamięć fiskalną - jest uszkodzony.";
const char* const kDamagedUniqueNumber =
    u8"numer unikatowy urządzenia zapisany w pamięci zawiera znaki, których numer unikatowy nie może zawierać.";
// After the damage of an earlier daily report whose sales the running
// totals carry on.
const char* const kCarriedSales = u8" Jego sprzedaż wchodzi w narastające totalizery raportu szczegółowego.";

// Notices: what to do.
const char* const kCompareTail =
    u8"Porównaj te dane z raportem dobowym wydrukowanym przez urządzenie; jeśli się różnią, skontaktuj się z "
    u8"serwisem urządzenia.";
const char* const kReadAgainTail =
    u8"Odczytaj pamięć fiskalną z urządzenia jeszcze raz; jeśli zapis się nie zmieni, skontaktuj się z serwisem "
    u8"urządzenia.";
const char* const kFurtherBreaches = u8" Tak samo: %s.";
const char* const kAndMore = u8" i jeszcze %zu";

// Notices: the rules.
const char* const kUnknownBefore =
    u8"Zapis nr %d pamięci z dnia %s, przed okresem raportu, jest nieznanego rodzaju (%d): raport go pomija. "
    u8"Jeśli był to raport dobowy, jego sprzedaży brak w narastających totalizerach, a raporty dobowe po nim są "
    u8"liczone bez niego.";
const char* const kUnknownAfter =
    u8"Zapis nr %d pamięci z dnia %s, zaraz po okresie raportu, jest nieznanego rodzaju (%d): jeśli był to "
    u8"raport dobowy z tego okresu, raport go nie obejmuje.";
const char* const kNumbersNotConsecutive =
    u8"Raport dobowy nr %d z dnia %s następuje w pamięci po raporcie dobowym nr %d z dnia %s: numery raportów "
    u8"dobowych nie idą po kolei. Raport liczy raporty dobowe w kolejności pamięci, a drukuje ich numery "
    u8"zapisane w pamięci; numer może być uszkodzony.";
const char* const kNumbersNotRising =
    u8"Raport dobowy nr %d z dnia %s następuje w pamięci po raporcie dobowym nr %d z dnia %s: numery raportów "
    u8"dobowych nie rosną. Raport liczy raporty dobowe w kolejności pamięci, a drukuje ich numery zapisane w "
    u8"pamięci; numer może być uszkodzony.";
const char* const kNumbersBeforeRange =
    u8"Raport dobowy nr %d z dnia %s, przed okresem raportu, następuje w pamięci po raporcie dobowym nr %d z dnia "
    u8"%s: numery raportów dobowych nie idą po kolei. Raport liczy raporty dobowe w kolejności pamięci, więc w "
    u8"nagłówku (\"Od raportu\", \"Do raportu\") podaje pierwszy raport dobowy okresu, nr %d, jako %d. Numer "
    u8"albo rodzaj zapisu w spisie pamięci może być uszkodzony.";
const char* const kFirstNumberBeforeRange =
    u8"Pierwszy raport dobowy w pamięci, nr %d z dnia %s, przed okresem raportu, ma inny numer niż 1. Raport "
    u8"liczy raporty dobowe w kolejności pamięci, więc w nagłówku (\"Od raportu\", \"Do raportu\") podaje "
    u8"pierwszy raport dobowy okresu, nr %d, jako %d. Numer albo rodzaj zapisu w spisie pamięci może być "
    u8"uszkodzony.";
const char* const kResetNumbersNotConsecutive =
    u8"Zerowanie RAM nr %d z dnia %s następuje w pamięci po zerowaniu RAM nr %d z dnia %s: numery zerowań RAM nie "
    u8"idą po kolei. Raport drukuje numer zapisany w pamięci; numer może być uszkodzony.";
const char* const kResetNumbersNotRising =
    u8"Zerowanie RAM nr %d z dnia %s następuje w pamięci po zerowaniu RAM nr %d z dnia %s: numery zerowań RAM nie "
    u8"rosną. Raport drukuje numer zapisany w pamięci; numer może być uszkodzony.";
const char* const kFirstResetNumber =
    u8"Pierwsze zerowanie RAM w pamięci, z dnia %s, ma nr %d, a nie 1. Raport drukuje numer zapisany w pamięci; "
    u8"numer może być uszkodzony.";
const char* const kUnratedLetter =
    u8"Raport dobowy nr %d z dnia %s zawiera sprzedaż w stawce PTU %c, która nie jest wtedy ustawiona (stawka "
    u8"nieaktywna): raport nie liczy od niej podatku, a jej kwotę brutto wlicza w łączną należność (\"ŁĄCZNA "
    u8"NALEŻNOŚĆ\") dnia i okresu. Kwota albo rekord stawek VAT może być uszkodzony.";
const char* const kErased =
    u8"Zapis raportu dobowego nr %d z dnia %s ma same bajty 0xFF: tak czyta się niezapisana część pamięci albo "
    u8"dzień bez sprzedaży urządzenia, które nie zapisuje licznika narastającego ani odwołania do wcześniejszego "
    u8"raportu. Raport podaje go jako dzień bez sprzedaży i bez paragonów; jeśli tego dnia była sprzedaż, wskaźnik "
    u8"zapisu w spisie pamięci jest uszkodzony.";
const char* const kErasedRates =
    u8"Zapis stawek VAT z dnia %s ma same bajty 0xFF: tak czyta się niezapisana część pamięci albo stawki 0,00 %% "
    u8"we wszystkich literach PTU. Raport podaje od niego wszystkie stawki jako 0,00 %% i nie liczy podatku; jeśli "
    u8"urządzenie miało wtedy inne stawki, wskaźnik zapisu w spisie pamięci jest uszkodzony.";
const char* const kNegativeFigure =
    u8"Raport dobowy nr %d z dnia %s podaje %s: ujemną wartość, jakiej urządzenie nie zapisuje. Raport drukuje ją "
    u8"tak, jak jest zapisana, i wlicza w sumy okresu; wartość jest prawdopodobnie uszkodzona.";
const char* const kCancelledOfZero =
    u8"Raport dobowy nr %d z dnia %s podaje %s o kwocie 0,00. Tak urządzenie zapisuje paragon anulowany przed "
    u8"pierwszą pozycją albo po usunięciu wszystkich pozycji, ale liczba albo kwota może też być uszkodzona.";
const char* const kCancelledWithout =
    u8"Raport dobowy nr %d z dnia %s podaje kwotę anulowanych paragonów %s, ale żadnego anulowanego paragonu: "
    u8"liczba albo kwota jest prawdopodobnie uszkodzona.";
const char* const kSalePeriodAfter =
    u8"Raport dobowy nr %d z dnia %s podaje okres sprzedaży od %s do %s, a sprzedaż dnia powinna leżeć po raporcie "
    u8"dobowym nr %d (%s) i nie później niż ten raport (%s). Tak bywa po cofnięciu zegara urządzenia (także przy "
    u8"zmianie czasu na zimowy), ale jedna z tych dat może też być uszkodzona.";
const char* const kSalePeriodFirst =
    u8"Raport dobowy nr %d z dnia %s podaje okres sprzedaży od %s do %s, a sprzedaż dnia powinna leżeć nie później "
    u8"niż ten raport (%s). Tak bywa po cofnięciu zegara urządzenia (także przy zmianie czasu na zimowy), ale jedna "
    u8"z tych dat może też być uszkodzona.";
const char* const kSalePeriodInverted =
    u8"Raport dobowy nr %d z dnia %s podaje okres sprzedaży od %s do %s, a koniec sprzedaży powinien leżeć po jej "
    u8"początku. Tak bywa po cofnięciu zegara urządzenia w czasie sprzedaży (także przy zmianie czasu na zimowy), "
    u8"ale jedna z tych dat może też być uszkodzona.";
// The counter rule; %s after "o" and "niż" names what the counter adds up
// (kCounterForms, by form: the receipts, and the invoices, the fees).
const char* const kCounterBroken =
    u8"Raport dobowy nr %d z dnia %s podaje łączną należność (licznik narastający brutto) %s, a licznik raportu "
    u8"dobowego nr %d (%s) powiększony o %s od tamtego raportu (%s) daje %s.";
const char* const kCounterAfterReset =
    u8" Po zerowaniu RAM z dnia %s licznik mógł zacząć liczyć od zera, ale %s od tego zerowania daje %s.";
const char* const kCounterAfterCurrency =
    u8" Po zmianie waluty z dnia %s licznik mógł zacząć liczyć od zera, ale %s od tej zmiany daje %s.";
const char* const kCounterOtherwise =
    u8" Niektóre urządzenia liczą w liczniku także paragony anulowane albo faktury, których raport dobowy nie "
    u8"zapisuje, a przy zmianie waluty przeliczają licznik; jedna z tych kwot może też być uszkodzona.";
// After the counter rule broken by a daily report before the sections.
const char* const kCounterBeforeRange =
    u8" Raport dobowy nr %d leży przed okresem raportu, ale jego sprzedaż wchodzi w narastające totalizery, które "
    u8"raport szczegółowy drukuje przy każdym dniu: jeśli uszkodzona jest jego sprzedaż, totalizery w raporcie "
    u8"są błędne. Ten sam raport bez opcji \"Raport szczegółowy\" ich nie drukuje.";
const char* const kFirstCounterSinceStart =
    u8"Raport dobowy nr %d z dnia %s podaje łączną należność (licznik narastający brutto) %s, mniejszą niż %s od "
    u8"początku pamięci fiskalnej (%s), którą licznik obejmuje: jedna z tych kwot może być uszkodzona.";
const char* const kFirstCounterSinceRestart =
    u8"Raport dobowy nr %d z dnia %s podaje łączną należność (licznik narastający brutto) %s, mniejszą niż %s od "
    u8"ostatniego zerowania RAM albo zmiany waluty (%s), którą licznik obejmuje: jedna z tych kwot może być "
    u8"uszkodzona.";
const char* const kCounterForms[] = {
    u8"sprzedaż brutto paragonów",
    u8"sprzedaż brutto paragonów i faktur",
    u8"sprzedaż brutto paragonów i opłaty",
    u8"sprzedaż brutto paragonów i faktur oraz opłaty",
};
const char* const kDailyBeforeDaily =
    u8"Raport dobowy nr %d ma datę %s, wcześniejszą niż data %s raportu dobowego nr %d przed nim.";
const char* const kDailyBeforeRecord =
    u8"Raport dobowy nr %d ma datę %s, wcześniejszą niż data %s zapisu nr %d pamięci, który go poprzedza.";
const char* const kRecordBeforeDaily =
    u8"Zapis nr %d pamięci ma datę %s, wcześniejszą niż data %s poprzedzającego go raportu dobowego nr %d.";
const char* const kClockSetBack =
    u8" Tak bywa po cofnięciu zegara urządzenia po raporcie dobowym (także przy zmianie czasu na zimowy), ale "
    u8"data jednego z nich może też być uszkodzona.";
const char* const kComputerClockDaily =
    u8"Zegar komputera wskazuje %s %s, a raport dobowy nr %d w pamięci fiskalnej ma datę %s %s - zegar "
    u8"komputera jest prawdopodobnie cofnięty. Data wykonania raportu w jego nagłówku pochodzi z zegara "
    u8"komputera: sprawdź ustawienie daty i godziny komputera.";
const char* const kComputerClockRecord =
    u8"Zegar komputera wskazuje %s %s, a zapis nr %d w pamięci fiskalnej ma datę %s %s - zegar komputera jest "
    u8"prawdopodobnie cofnięty. Data wykonania raportu w jego nagłówku pochodzi z zegara komputera: sprawdź "
    u8"ustawienie daty i godziny komputera.";
const char* const kComputerClockDailyBack =
    u8"Raport dobowy nr %d w pamięci fiskalnej ma datę %s %s, późniejszą niż zegar komputera (%s %s), a zapis nr "
    u8"%d pamięci po nim wraca do daty %s %s: błędna jest data raportu dobowego nr %d (zegar urządzenia był wtedy "
    u8"źle ustawiony albo data jest uszkodzona), nie zegar komputera. Raport drukuje ją tak, jak jest zapisana; "
    u8"porównaj ją z raportem dobowym wydrukowanym przez urządzenie.";
const char* const kComputerClockRecordBack =
    u8"Zapis nr %d w pamięci fiskalnej ma datę %s %s, późniejszą niż zegar komputera (%s %s), a zapis nr %d "
    u8"pamięci po nim wraca do daty %s %s: błędna jest data zapisu nr %d (zegar urządzenia był wtedy źle ustawiony "
    u8"albo data jest uszkodzona), nie zegar komputera. Raport drukuje ją tak, jak jest zapisana.";
// A range by dates over daily reports whose dates are out of order.
const char* const kDatesOutOfOrder =
    u8"Raport dobowy nr %d z dnia %s następuje w pamięci po raporcie dobowym nr %d z dnia %s: daty raportów "
    u8"dobowych nie idą po kolei (zegar urządzenia był przestawiony albo data jest uszkodzona). Raport według dat "
    u8"bierze raporty dobowe w kolejności pamięci, od pierwszego z datą w podanym okresie do pierwszego z datą po "
    u8"nim, więc może pominąć dni tego okresu albo wziąć dni innego roku.";
// The same where one of the two is another record; its first %s names
// the later record ("Zapis nr 44 pamięci", "Raport dobowy nr 39"), its
// second the earlier ("zapisie nr 43 pamięci", "raporcie dobowym nr 38").
const char* const kRecordDatesOutOfOrder =
    u8"%s z dnia %s następuje w pamięci po %s z dnia %s: daty zapisów pamięci nie idą po kolei (zegar "
    u8"urządzenia był przestawiony albo data jest uszkodzona). Raport według dat bierze zapisy w kolejności "
    u8"pamięci, od pierwszego z datą w podanym okresie do pierwszego z datą po nim, więc może pominąć dni tego "
    u8"okresu albo wziąć dni spoza niego.";
const char* const kDatesLeftOut = u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr %s.";
const char* const kDatesTaken =
    u8" Ten raport obejmuje raporty dobowe z datami spoza podanego okresu: nr %s.";
// A daily report next to the report's days in the memory whose own date,
// out of order, lies outside the range.
const char* const kDatesEdgeAfter =
    u8" Raport dobowy nr %d leży w pamięci zaraz po dniach tego raportu, ale ma datę spoza podanego okresu, "
    u8"więc raport go nie obejmuje; jeśli jego data jest uszkodzona, może on należeć do tego okresu.";
const char* const kDatesEdgeBefore =
    u8" Raport dobowy nr %d leży w pamięci zaraz przed dniami tego raportu, ale ma datę spoza podanego okresu, "
    u8"więc raport go nie obejmuje; jeśli jego data jest uszkodzona, może on należeć do tego okresu.";
const char* const kDatesByNumbers = u8" Raport według numerów raportów dobowych jest dokładny.";
const char* const kAndFurther = u8" i dalsze";

// The refusal (`refused`) or notice of `damage`; `summaryPossible`: a
// refusal of damage that only the running totals carry on, which a summary
// report does not print.
wxString Damage(const wxString& damage, bool refused, bool summaryPossible = false) {
  return U8(kDamagedOpening) + damage + (refused ? U8(kRefused) : wxString()) +
         (summaryPossible ? U8(kSummaryPossible) : wxString()) + U8(kReadAgainClosing);
}

wxString Refusal(const wxString& damage, bool summaryPossible = false) {
  return Damage(damage, true, summaryPossible);
}

bool IsPolishLetter(wxUniChar c) {
  static const wxString letters = U8(u8"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  return letters.Find(c) != wxNOT_FOUND;
}

// A letter (A-Z, a-z or a Polish letter), a digit, a blank or a dot: the
// characters of the texts a device writes for a unique number or a
// currency code.
bool IsPlainCharacter(wxUniChar c) {
  const wxUniChar::value_type v = c.GetValue();
  const bool ascii =
      (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9') || v == ' ' || v == '.';
  return ascii || IsPolishLetter(c);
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

wxString DateTimeText(const DateRecord& date) { return date.DateText() + " " + date.TimeTextSeconds(); }

// "1 anulowany paragon", "2 anulowane paragony", "5 anulowanych paragonów".
wxString CancelledReceipts(int count) {
  return PolishCount(count, U8(u8"anulowany paragon"), U8(u8"anulowane paragony"),
                     U8(u8"anulowanych paragonów"));
}

// A daily report or another record as the notices and refusals name it.
struct Mark {
  int index = -1;        // the record's position in the memory
  int number = 0;        // a daily report's or a RAM reset's number
  uint64_t seconds = 0;  // its date
  bool daily = false;    // a daily report
  DateRecord Date() const { return DateRecord(static_cast<uint32_t>(seconds)); }
  wxString DateText() const { return Date().DateText(); }
};

Mark MarkOf(const CheckedRecord& r, int i) {
  return Mark{i, r.number, r.date.seconds, r.kind == CheckedRecord::Kind::kDaily};
}

wxString DailyName(const Mark& m) {
  return wxString::Format(U8("raport dobowy nr %d z dnia %s"), m.number, m.DateText());
}
wxString RecordName(const Mark& m) {
  return wxString::Format(U8(u8"zapis nr %d pamięci z dnia %s"), m.index + 1, m.DateText());
}
wxString AnyName(const Mark& m) { return m.daily ? DailyName(m) : RecordName(m); }

// ---- Notes ----------------------------------------------------------------

// The rules a notice tells of; each gives one paragraph, whose first breach
// is told in full and whose further ones are only named (up to kNamed of
// them, then counted). The paragraphs go in the memory's order of their
// first breaches (the report's order of days).
enum class Rule {
  kClock,
  kDateRange,
  kUnknownBefore,
  kDateOrder,
  kNumbers,
  kNumbersBefore,
  kResetNumbers,
  kLetters,
  kErased,
  kErasedRates,
  kNegative,
  kCancelledOfZero,
  kCancelledWithout,
  kSalePeriod,
  kCounter,
  kFirstCounter,
  kCounterBefore,
  kUnknownAfter,
};
constexpr size_t kRules = static_cast<size_t>(Rule::kUnknownAfter) + 1;

// What a paragraph of the rule ends with: what to do.
const char* Tail(Rule rule) {
  switch (rule) {
    case Rule::kClock:
    case Rule::kDateRange:
      return nullptr;  // their own texts say it
    case Rule::kUnknownBefore:
    case Rule::kUnknownAfter:
      return kReadAgainTail;
    default:
      return kCompareTail;
  }
}

class Notes {
 public:
  // A breach of `rule` by the record at `index`, named `who`; `text`
  // builds the full notice of the rule's first breach. Breaches come in the
  // memory's order, except that one may come late: the earliest is told.
  template <typename Text>
  void Add(Rule rule, int index, const wxString& who, Text&& text) {
    Entry& e = entries_[static_cast<size_t>(rule)];
    if (e.first.empty() || index < e.index) {
      if (!e.first.empty()) Name(e, e.who);
      e.first = text();
      e.index = index;
      e.who = who;
      return;
    }
    Name(e, who);
  }

  wxString Text() const {
    std::array<size_t, kRules> order;
    for (size_t k = 0; k < kRules; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return entries_[a].index < entries_[b].index; });
    wxString out;
    for (const size_t k : order) {
      const Entry& e = entries_[k];
      if (e.first.empty()) continue;
      wxString paragraph = e.first;
      if (e.moreCount > 0) {
        wxString list;
        for (size_t n = 0; n < e.more.size(); ++n) list << (n == 0 ? "" : ", ") << e.more[n];
        if (e.moreCount > e.more.size()) list << wxString::Format(U8(kAndMore), e.moreCount - e.more.size());
        paragraph << wxString::Format(U8(kFurtherBreaches), list);
      }
      if (const char* tail = Tail(static_cast<Rule>(k))) paragraph << " " << U8(tail);
      if (!out.empty()) out << "\n\n";
      out << paragraph;
    }
    return out;
  }

 private:
  static constexpr size_t kNamed = 5;
  struct Entry {
    wxString first;  // the first breach's notice; empty: none
    int index = 0;   // its record
    wxString who;    // its name
    std::vector<wxString> more;
    size_t moreCount = 0;
  };
  static void Name(Entry& e, const wxString& who) {
    if (e.more.size() < kNamed) e.more.push_back(who);
    ++e.moreCount;
  }
  std::array<Entry, kRules> entries_;
};

// ---- The running gross counter -------------------------------------------

// What a device's running gross counter adds up: the receipt gross always,
// and the invoice gross, the fees, both or neither (bits of a form, 0 to 3).
constexpr unsigned kWithInvoices = 1;
constexpr unsigned kWithFees = 2;
constexpr unsigned kForms = 4;
constexpr uint8_t kEveryForm = 0x0F;  // bit f: form f

// `sum` += `amount`. This runs for every daily report: a zero amount, which
// most invoice and fee sums are, costs a comparison, and an amount added to
// a zero sum is copied.
void AddNonZero(BcdAmount12& sum, const BcdAmount12& amount) {
  if (IsZeroBytes(amount)) return;
  if (IsZeroBytes(sum))
    sum = amount;
  else
    BcdAdd12(sum, amount);
}

// The sums of one or more daily reports that a counter may add up.
struct CounterSums {
  BcdAmount12 receipts{};
  BcdAmount12 invoices{};
  BcdAmount12 fees{};

  static CounterSums Of(const CheckedRecord& r) {
    return CounterSums{r.receiptSales, r.invoiceSales, r.fees};
  }
  void Add(const CounterSums& more) {
    AddNonZero(receipts, more.receipts);
    AddNonZero(invoices, more.invoices);
    AddNonZero(fees, more.fees);
  }
  CounterSums Plus(const CounterSums& more) const {
    CounterSums sum = *this;
    sum.Add(more);
    return sum;
  }
  // What a counter of `form` adds up of them, added to `base`.
  BcdAmount12 In(unsigned form, BcdAmount12 base = {}) const {
    AddNonZero(base, receipts);
    if (form & kWithInvoices) AddNonZero(base, invoices);
    if (form & kWithFees) AddNonZero(base, fees);
    return base;
  }
  // In of every form, each added to `base`: the forms share their parts.
  std::array<BcdAmount12, kForms> InEveryForm(const BcdAmount12& base) const {
    std::array<BcdAmount12, kForms> sums;
    sums[0] = base;
    AddNonZero(sums[0], receipts);
    sums[kWithInvoices] = sums[0];
    AddNonZero(sums[kWithInvoices], invoices);
    sums[kWithFees] = sums[0];
    AddNonZero(sums[kWithFees], fees);
    sums[kWithInvoices | kWithFees] = sums[kWithInvoices];
    AddNonZero(sums[kWithInvoices | kWithFees], fees);
    return sums;
  }
};

// The running gross counter as the daily reports keep it, followed in
// memory order. States:
//   NO BASE  -> (Kept) KEPT. At the memory's start and after Damaged: the
//               next kept counter has no base in the memory; it holds at
//               least what it adds up since the start or the last restart
//               (Check: kFirstBelow when not).
//   KEPT     -> (Kept) KEPT, (NotKept) KEPT with pending sums, (Restart)
//               KEPT and restarted, (Damaged) NO BASE.
// In KEPT a kept counter is the last kept one plus what it adds up of the
// daily reports since (pending), or after a restart (a RAM reset or a
// currency change since the last kept counter) what it adds up since the
// restart alone: the counter started again from zero. What it adds up is
// its form, the same for every day of a device: the forms still possible
// (`forms_`) narrow to those a kept counter agrees with, so a day whose
// record tells the forms apart (invoices, fees) decides the device's. Sums
// wrap at 16 digits as the memories' do.
class CounterState {
 public:
  enum class Verdict { kFollows, kBroken, kFirstBelow };
  struct Answer {
    Verdict verdict = Verdict::kFollows;
    uint8_t forms = kEveryForm;  // kFollows: the forms the counter agrees with
  };

  // What a kept counter `counter` of a daily report with the sums `day`
  // says of the rule; kFollows also when there is no base to check it
  // against.
  Answer Check(const BcdAmount12& counter, const CounterSums& day) const {
    Answer answer;
    if (baseUnknown_) return answer;
    if (!kept_) {
      // Amounts as the report reads and prints them: a stored amount of 16
      // digits is never negative.
      if (BcdCompare12(counter, sinceStart_.Plus(day).In(Smallest(day))) < 0)
        answer.verdict = Verdict::kFirstBelow;
      return answer;
    }
    const BcdAmount12 stored = StoredWidth(counter);
    const std::array<BcdAmount12, kForms> expected = pending_.Plus(day).InEveryForm(last_);
    std::array<BcdAmount12, kForms> fromZero{};
    if (restarted_) fromZero = sinceRestart_.Plus(day).InEveryForm(BcdAmount12{});
    uint8_t agree = 0;
    for (unsigned f = 0; f < kForms; ++f) {
      if (!(forms_ & (1u << f))) continue;
      if (stored == StoredWidth(expected[f]) || (restarted_ && stored == StoredWidth(fromZero[f])))
        agree = static_cast<uint8_t>(agree | 1u << f);
    }
    if (agree == 0) answer.verdict = Verdict::kBroken;
    answer.forms = agree;
    return answer;
  }

  // Transitions.
  // A daily report `day` kept its counter, which agrees with `forms`.
  void Kept(const Mark& day, const BcdAmount12& counter, uint8_t forms) {
    if (kept_ && (forms_ & forms) != 0) forms_ &= forms;
    last_ = StoredWidth(counter);
    lastMark_ = day;
    kept_ = true;
    baseUnknown_ = false;
    pending_ = CounterSums();
    restarted_ = false;
    anyDaily_ = true;
  }
  // A daily report kept no counter: its sums wait for the next kept one.
  void NotKept(const CounterSums& day) {
    pending_.Add(day);
    sinceRestart_.Add(day);
    sinceStart_.Add(day);
    anyDaily_ = true;
  }
  // A RAM reset or a currency change `at`: the next counter may start again
  // from zero.
  void Restart(const Mark& at, bool currency) {
    restarted_ = true;
    restartMark_ = at;
    restartIsCurrency_ = currency;
    sinceRestart_ = CounterSums();
    // One before the first daily report starts the memory's sales.
    sinceStartIsRestart_ = anyDaily_;
    sinceStart_ = CounterSums();
  }
  // An amount that is no amount: no base until the next kept counter.
  void Damaged() {
    baseUnknown_ = true;
    kept_ = false;
    pending_ = CounterSums();
    sinceStart_ = CounterSums();
    anyDaily_ = true;
  }

  // For the texts: the form a notice names (the device's when known, else
  // receipts and invoices, else the first still possible), the last kept
  // counter and its daily report, what the counter adds up since it or the
  // restart or the memory's start, this day's `day` included.
  unsigned NamedForm() const {
    const bool known = forms_ != 0 && (forms_ & (forms_ - 1)) == 0;
    if (!known && (forms_ & (1u << kWithInvoices))) return kWithInvoices;
    for (unsigned f = 0; f < kForms; ++f)
      if (forms_ & (1u << f)) return f;
    return kWithInvoices;
  }
  // The possible form that adds up the least of `day` and the sums before
  // it (the first counter holds at least that).
  unsigned Smallest(const CounterSums& day) const {
    const CounterSums since = sinceStart_.Plus(day);
    unsigned smallest = kForms;
    for (unsigned f = 0; f < kForms; ++f) {
      if (!(forms_ & (1u << f))) continue;
      if (smallest == kForms || BcdCompare12(since.In(f), since.In(smallest)) < 0) smallest = f;
    }
    return smallest;
  }
  const Mark& LastMark() const { return lastMark_; }
  const BcdAmount12& Last() const { return last_; }
  BcdAmount12 Pending(const CounterSums& day, unsigned form) const {
    return StoredWidth(pending_.Plus(day).In(form));
  }
  BcdAmount12 Expected(const CounterSums& day, unsigned form) const {
    return StoredWidth(pending_.Plus(day).In(form, last_));
  }
  bool Restarted() const { return restarted_; }
  const Mark& RestartMark() const { return restartMark_; }
  bool RestartIsCurrency() const { return restartIsCurrency_; }
  BcdAmount12 SinceRestart(const CounterSums& day, unsigned form) const {
    return StoredWidth(sinceRestart_.Plus(day).In(form));
  }
  BcdAmount12 SinceStart(const CounterSums& day, unsigned form) const {
    return sinceStart_.Plus(day).In(form);
  }
  // The first counter's sums run from a RAM reset or a currency change,
  // not from the memory's start.
  bool StartIsRestart() const { return sinceStartIsRestart_; }

 private:
  bool kept_ = false;               // a kept counter is the base (last_)
  bool baseUnknown_ = false;        // NO BASE after Damaged
  uint8_t forms_ = kEveryForm;      // the forms the kept counters so far agree with
  BcdAmount12 last_{};              // the last kept counter (16 digits)
  Mark lastMark_;                   // its daily report
  CounterSums pending_;             // the sums since it
  bool restarted_ = false;          // a restart since it
  Mark restartMark_;                // the last restart
  bool restartIsCurrency_ = false;  // it is a currency change, not a RAM reset
  CounterSums sinceRestart_;        // the sums since the last restart
  CounterSums sinceStart_;          // the sums since the memory's start or its last restart
  bool sinceStartIsRestart_ = false;
  bool anyDaily_ = false;  // a daily report with figures was followed
};

// ---- The rules of the daily reports' figures -----------------------------

bool IsNegative(const BcdAmount12& amount) { return BcdCompare12(amount) < 0; }

// The first figure of a daily report that is negative, as the notice
// names it ("liczbę faktur -23296"); empty when none is.
wxString NegativeFigure(const CheckedRecord& r) {
  const struct {
    int count;
    const char* name;
  } counts[] = {
      {r.receiptCount, u8"liczbę paragonów"},
      {r.cancelledCount, u8"liczbę anulowanych paragonów"},
      {r.invoiceCount, u8"liczbę faktur"},
      {r.valuationCount, u8"liczbę wycen"},
      {r.cancelledParkingCount, u8"liczbę anulowanych kwitów"},
  };
  for (const auto& c : counts)
    if (c.count < 0) return U8(c.name) + wxString::Format(" %d", c.count);
  if (IsNegative(r.cancelledAmount))
    return U8(u8"kwotę anulowanych paragonów ") + AmountText(r.cancelledAmount);
  if (IsNegative(r.feeAmount)) return U8(u8"opłatę ") + AmountText(r.feeAmount);
  for (int k = 0; k < 7; ++k)
    if (IsNegative(r.feeByRate[k]))
      return wxString::Format(U8(u8"opłatę w stawce PTU %c "), static_cast<char>('A' + k)) +
             AmountText(r.feeByRate[k]);
  return wxString();
}

// Which rules a daily report is checked against, by where it lies.
enum class Checks {
  kAll,      // inside a section: every rule
  kCarried,  // before the sections, its sales carried on in the running totals the report prints: the counter
  kNone,     // before the sections otherwise: only followed
};

// The rules that the figures of the daily reports obey among themselves
// (memorydamage.h), fed the records in memory order. State: the rates in
// force (after the last VAT-rate record that set them), the daily report
// before with a stored number, the count of the daily reports and the last
// break of their numbers before the sections, and the running counter.
class FigureRules {
 public:
  FigureRules(bool numbersConsecutive, Notes& notes) : consecutive_(numbersConsecutive), notes_(notes) {}

  // A RAM reset or a currency change `at`: the counter may start again
  // from zero there.
  void Restart(const Mark& at, bool currency) { counter_.Restart(at, currency); }

  // A record of a type the format does not have: perhaps a daily report,
  // whose number the count leaves out.
  void Unknown() { unknownSinceDaily_ = true; }

  void VatRates(const CheckedRecord& r) {
    if (!r.ratesRead) return;
    std::copy(r.rates, r.rates + 7, rates_);
    ratesKnown_ = true;
  }

  // Daily report `r` at `i`, checked as `checks` says. `before` is the daily
  // report before it, numbered or not; null for the first.
  void Daily(const CheckedRecord& r, int i, const Mark* before, Checks checks) {
    const Mark day = MarkOf(r, i);
    ++position_;
    if (r.numberStored) Number(day, checks);
    unknownSinceDaily_ = false;
    if (r.figures) {
      // Sums and counters that are no amounts give no base to the counter
      // rule until the next kept counter.
      const bool damaged = r.salesDamaged || r.counterDamaged || r.misplacedRecord != -1;
      const bool kept = !damaged && !BcdIsZero12(r.grossCounter);
      const CounterSums sums = CounterSums::Of(r);
      const CounterState::Answer answer =
          kept ? counter_.Check(r.grossCounter, sums) : CounterState::Answer();
      if (checks == Checks::kAll) {
        Erased(r, day);
        Letters(r, day);
        Negative(r, day);
        Cancelled(r, day);
        SalePeriod(r, day, before);
      }
      if (kept && checks != Checks::kNone) Counter(r, day, sums, answer.verdict, checks == Checks::kCarried);
      if (damaged)
        counter_.Damaged();
      else if (kept)
        counter_.Kept(day, r.grossCounter, answer.forms);
      else
        counter_.NotKept(sums);
    }
    if (r.numberStored) {
      numbered_ = day;
      anyNumbered_ = true;
    }
  }

 private:
  // Inside the sections each number follows the one before; before them
  // the last break of the sequence is kept, and the header's numbers of
  // the section (the count of the daily reports) are compared with the
  // number of its first daily report.
  void Number(const Mark& day, Checks checks) {
    if (checks != Checks::kAll) {
      if (!consecutive_) return;
      if (!anyNumbered_ ? day.number != 1 : int64_t{day.number} != int64_t{numbered_.number} + 1) {
        break_ = NumberBreak{day, numbered_, anyNumbered_, unknownSinceDaily_};
        anyBreak_ = true;
      }
      return;
    }
    if (!anyInside_) {
      anyInside_ = true;
      if (consecutive_ && day.number != position_ && anyBreak_ && !break_.unknownBetween) {
        const NumberBreak& b = break_;
        notes_.Add(Rule::kNumbersBefore, b.day.index, DailyName(b.day), [&] {
          if (!b.afterDaily)
            return wxString::Format(U8(kFirstNumberBeforeRange), b.day.number, b.day.DateText(), day.number,
                                    position_);
          return wxString::Format(U8(kNumbersBeforeRange), b.day.number, b.day.DateText(), b.before.number,
                                  b.before.DateText(), day.number, position_);
        });
      }
    }
    if (!anyNumbered_) return;
    // A record file's numbers may be any int: no sum may overflow.
    const bool follows =
        consecutive_ ? int64_t{day.number} == int64_t{numbered_.number} + 1 : day.number > numbered_.number;
    if (follows) return;
    notes_.Add(Rule::kNumbers, day.index, DailyName(day), [&] {
      return wxString::Format(U8(consecutive_ ? kNumbersNotConsecutive : kNumbersNotRising), day.number,
                              day.DateText(), numbered_.number, numbered_.DateText());
    });
  }

  void Erased(const CheckedRecord& r, const Mark& day) {
    if (!r.erased) return;
    notes_.Add(Rule::kErased, day.index, DailyName(day),
               [&] { return wxString::Format(U8(kErased), day.number, day.DateText()); });
  }

  void Letters(const CheckedRecord& r, const Mark& day) {
    if (!ratesKnown_) return;
    for (int k = 0; k < 7; ++k) {
      if ((r.lettersSold & (1u << k)) == 0 || rates_[k] != kVatRateUnused) continue;
      notes_.Add(Rule::kLetters, day.index, DailyName(day), [&] {
        return wxString::Format(U8(kUnratedLetter), day.number, day.DateText(), static_cast<char>('A' + k));
      });
      return;
    }
  }

  void Negative(const CheckedRecord& r, const Mark& day) {
    const wxString figure = NegativeFigure(r);
    if (figure.empty()) return;
    notes_.Add(Rule::kNegative, day.index, DailyName(day),
               [&] { return wxString::Format(U8(kNegativeFigure), day.number, day.DateText(), figure); });
  }

  // A negative count or amount is named by Negative alone.
  void Cancelled(const CheckedRecord& r, const Mark& day) {
    if (r.cancelledCount < 0 || IsNegative(r.cancelledAmount)) return;
    const bool amount = !BcdIsZero12(r.cancelledAmount);
    if (r.cancelledCount != 0 && !amount) {
      notes_.Add(Rule::kCancelledOfZero, day.index, DailyName(day), [&] {
        return wxString::Format(U8(kCancelledOfZero), day.number, day.DateText(),
                                CancelledReceipts(r.cancelledCount));
      });
    } else if (r.cancelledCount == 0 && amount) {
      notes_.Add(Rule::kCancelledWithout, day.index, DailyName(day), [&] {
        return wxString::Format(U8(kCancelledWithout), day.number, day.DateText(),
                                AmountText(r.cancelledAmount));
      });
    }
  }

  // The period lies after the daily report `before` (null: none), ends by
  // this one (by the end of its minute when its time has no seconds: a
  // device that keeps report times in minutes), and starts before it ends;
  // a bound of 0 is none.
  void SalePeriod(const CheckedRecord& r, const Mark& day, const Mark* before) {
    if (r.saleStart == 0 && r.saleEnd == 0) return;
    const uint32_t after = before != nullptr ? static_cast<uint32_t>(before->seconds) : 0;
    const uint32_t by = static_cast<uint32_t>(day.seconds);
    const uint64_t byMinute = by % 60 == 0 ? uint64_t{by} + 59 : by;
    bool inside = true;
    for (const uint32_t bound : {r.saleStart, r.saleEnd})
      inside = inside && (bound == 0 || (bound >= after && bound <= byMinute));
    const bool inverted = r.saleStart != 0 && r.saleEnd != 0 && r.saleStart > r.saleEnd;
    if (inside && !inverted) return;
    notes_.Add(Rule::kSalePeriod, day.index, DailyName(day), [&] {
      const auto when = [](uint32_t seconds) {
        return seconds == 0 ? wxString("-") : DateTimeText(DateRecord(seconds));
      };
      if (inside)
        return wxString::Format(U8(kSalePeriodInverted), day.number, day.DateText(), when(r.saleStart),
                                when(r.saleEnd));
      if (before == nullptr)
        return wxString::Format(U8(kSalePeriodFirst), day.number, day.DateText(), when(r.saleStart),
                                when(r.saleEnd), when(by));
      return wxString::Format(U8(kSalePeriodAfter), day.number, day.DateText(), when(r.saleStart),
                              when(r.saleEnd), before->number, when(after), when(by));
    });
  }

  // `before`: the daily report lies before the sections, and its sales go
  // into the running totals the report prints.
  void Counter(const CheckedRecord& r, const Mark& day, const CounterSums& sums,
               CounterState::Verdict verdict, bool before) {
    if (verdict == CounterState::Verdict::kFollows) return;
    const auto text = [&] {
      wxString notice;
      if (verdict == CounterState::Verdict::kFirstBelow) {
        const unsigned form = counter_.Smallest(sums);
        notice = wxString::Format(
            U8(counter_.StartIsRestart() ? kFirstCounterSinceRestart : kFirstCounterSinceStart), day.number,
            day.DateText(), AmountText(r.grossCounter), U8(kCounterForms[form]),
            AmountText(counter_.SinceStart(sums, form)));
      } else {
        notice = CounterNotice(r, day, sums);
      }
      if (before) notice << wxString::Format(U8(kCounterBeforeRange), day.number);
      return notice;
    };
    const Rule rule = before                                          ? Rule::kCounterBefore
                      : verdict == CounterState::Verdict::kFirstBelow ? Rule::kFirstCounter
                                                                      : Rule::kCounter;
    notes_.Add(rule, day.index, DailyName(day), text);
  }

  wxString CounterNotice(const CheckedRecord& r, const Mark& day, const CounterSums& sums) const {
    const unsigned form = counter_.NamedForm();
    const wxString what = U8(kCounterForms[form]);
    wxString text =
        wxString::Format(U8(kCounterBroken), day.number, day.DateText(), AmountText(r.grossCounter),
                         counter_.LastMark().number, AmountText(counter_.Last()), what,
                         AmountText(counter_.Pending(sums, form)), AmountText(counter_.Expected(sums, form)));
    if (counter_.Restarted())
      text << wxString::Format(U8(counter_.RestartIsCurrency() ? kCounterAfterCurrency : kCounterAfterReset),
                               counter_.RestartMark().DateText(), what,
                               AmountText(counter_.SinceRestart(sums, form)));
    return text + U8(kCounterOtherwise);
  }

  const bool consecutive_;
  Notes& notes_;
  uint16_t rates_[7] = {};
  bool ratesKnown_ = false;
  Mark numbered_;  // the last daily report before with a stored number, when anyNumbered_
  bool anyNumbered_ = false;
  int position_ = 0;  // of the daily report read last among the daily reports, from 1
  // A break of the numbers before the sections: `day` does not follow
  // `before` (when afterDaily) or, the first, is not 1.
  struct NumberBreak {
    Mark day;
    Mark before;
    bool afterDaily = false;
    bool unknownBetween = false;  // a record of an unknown type lies between them
  };
  NumberBreak break_;  // the last one, when anyBreak_
  bool anyBreak_ = false;
  bool anyInside_ = false;          // a daily report of the sections was read
  bool unknownSinceDaily_ = false;  // a record of an unknown type since the last daily report
  CounterState counter_;
};

// ---- Where damage stops a report -------------------------------------------

// The values a record may hold that are no values, by what the report
// builds from them.
enum class Value {
  kSales,     // a daily report's gross or invoice gross, its own or its linked report's
  kLink,      // a daily report's link to an earlier daily report
  kCounter,   // a daily report's running gross counter
  kOther,     // a daily report's other amounts (cancelled amount, fees)
  kRates,     // the VAT rates of a rate record
  kCurrency,  // the code of a currency change
};

// Where a report reads a value: printed or added up by every report, only
// by one that prints the running totals (detailed, with an electronic
// copy), or by none.
enum class Reach { kNever, kAlways, kRunningTotals };

// Which damaged value refuses a report, by where the report reads it:
// - inside: its record lies in a section of the report, or (rates,
//   currency) it is in force at a record of one, or (the counter) at a
//   daily report of one that keeps no counter of its own, or it is the one
//   kept at the currency change a start/stop section subtracts;
// - before: its record lies before the sections, and (sales, link) the
//   running totals add it up or (rates) a daily report before the sections
//   was added up at it.
struct Scope {
  Value value;
  Reach inside;
  Reach before;
};
constexpr Scope kScopes[] = {
    {Value::kSales, Reach::kAlways, Reach::kRunningTotals},
    {Value::kLink, Reach::kAlways, Reach::kRunningTotals},
    {Value::kCounter, Reach::kRunningTotals, Reach::kNever},
    {Value::kOther, Reach::kAlways, Reach::kNever},
    {Value::kRates, Reach::kAlways, Reach::kRunningTotals},
    {Value::kCurrency, Reach::kAlways, Reach::kNever},
};

}  // namespace

wxString DamagedUniqueNumberText(bool refused) { return Damage(U8(kDamagedUniqueNumber), refused); }

wxString ReadAgainAdvice() { return U8(kReadAgainTail); }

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
  return !text.empty() && text.length() <= 31 && std::all_of(text.begin(), text.end(), IsPlainCharacter);
}

bool IsCurrencyCodeText(const wxString& code) {
  return std::all_of(code.begin(), code.end(), IsPlainCharacter);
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
// followed without a notice but where it reaches what the report prints),
// inside one (checked in full), or just after the last (only its type, and
// its date for the clock notice). By dates the daily reports' dates are
// read once more, alone, for the range (DateRange).
class MemoryCheck::Walk {
 public:
  Walk(CheckedRecordReader read, MemoryFacts facts)
      : read_(std::move(read)), facts_(std::move(facts)), figures_(facts_.numbersConsecutive, notes_) {}

  wxString Section(int first, int last) {
    if (!uniqueChecked_) {
      uniqueChecked_ = true;
      if (!IsUniqueNumberText(facts_.uniqueNumber)) return DamagedUniqueNumberText(true);
    }
    ReadDates();
    sections_.emplace_back(first, last);
    for (; !ended_ && next_ <= last; ++next_) {
      CheckedRecord r;
      if (!read_(next_, r, true)) {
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
      if (!read_(next_, r, true)) {
        ended_ = true;
        break;
      }
      if (r.kind == CheckedRecord::Kind::kDaily) ++beyond;
      (void)Take(r, next_, Where::kAfter);
    }
    if (aheadIndex_ != -1)
      notes_.Add(Rule::kClock, aheadIndex_, wxString(), [this] { return ClockNotice(); });
    DateRange();
    return notes_.Text();
  }

  wxString NoDataNotice() {
    ReadDates();
    DateRange();
    return notes_.Text();
  }

 private:
  enum class Where { kBefore, kInside, kAfter };

  // How far a damaged `value` read `where` reaches (kScopes).
  static Reach ReachOf(Value value, Where where) {
    if (where == Where::kAfter) return Reach::kNever;
    const Scope* scope = std::find_if(std::begin(kScopes), std::end(kScopes),
                                      [value](const Scope& s) { return s.value == value; });
    return where == Where::kInside ? scope->inside : scope->before;
  }
  // Whether it refuses the report.
  bool Refused(Value value, Where where) const {
    const Reach reach = ReachOf(value, where);
    return reach == Reach::kAlways || (reach == Reach::kRunningTotals && facts_.runningTotalsPrinted);
  }
  // Whether the same report without the running totals could be made.
  static bool SummaryPossible(Value value, Where where) {
    return ReachOf(value, where) == Reach::kRunningTotals;
  }

  wxString Take(const CheckedRecord& r, int i, Where where) {
    if (where == Where::kInside && Refused(Value::kRates, where)) {
      if (damagedRates_) return Refusal(damagedRatesWhat_);
      // Only the running totals carry on the rates of an earlier day.
      if (carriedRates_) return Refusal(carriedRatesWhat_, true);
    }
    if (damagedCurrency_ && where == Where::kInside && Refused(Value::kCurrency, where))
      return Refusal(damagedCurrencyWhat_);
    // The rates in force at the range's start are printed with it.
    if (where == Where::kInside && erasedRates_) {
      ErasedRates(erasedRatesMark_);
      erasedRates_ = false;
    }
    if (r.unknownType) return Unknown(r, i, where);
    Clock(r, i, where);
    if (r.kind == CheckedRecord::Kind::kFiscalisation && !fiscalised_ && where != Where::kAfter) {
      const wxString date = MarkOf(r, i).DateText();
      if (r.misplacedRecord != -1)
        return Refusal(Misplaced(r, i, wxString::Format(U8("zapisu fiskalizacji z dnia %s"), date)));
      if (!r.textEnded) return Refusal(wxString::Format(U8(kFiscalTextNotEnded), date));
      if (!HasNoControlCharacters(r.text)) return Refusal(wxString::Format(U8(kFiscalTextControl), date));
      fiscalised_ = true;
    }
    if (r.kind == CheckedRecord::Kind::kDaily) return Daily(r, i, where);
    return Other(r, i, where);
  }

  wxString Unknown(const CheckedRecord& r, int i, Where where) {
    const Mark m = MarkOf(r, i);
    switch (where) {
      case Where::kInside:
        return Refusal(wxString::Format(U8(kUnknownInside), i + 1, m.DateText(), r.type));
      case Where::kBefore:
        figures_.Unknown();
        notes_.Add(Rule::kUnknownBefore, i, RecordName(m),
                   [&] { return wxString::Format(U8(kUnknownBefore), i + 1, m.DateText(), r.type); });
        break;
      case Where::kAfter:
        notes_.Add(Rule::kUnknownAfter, i, RecordName(m),
                   [&] { return wxString::Format(U8(kUnknownAfter), i + 1, m.DateText(), r.type); });
        break;
    }
    return wxString();
  }

  wxString Daily(const CheckedRecord& r, int i, Where where) {
    const bool inside = where == Where::kInside;
    const Mark day = MarkOf(r, i);
    if (inside) DailyDates(day);
    if (where == Where::kAfter) {
      Follow(day);
      return wxString();
    }
    // The RAM resets since the daily report before are printed in this
    // one's block.
    if (inside)
      for (const ResetBreach& b : pendingResets_) AddResetBreach(b);
    pendingResets_.clear();
    if (inside && !fiscalised_)
      return Refusal(wxString::Format(U8(kNoFiscalisation), r.number, day.DateText()));
    const bool before = where == Where::kBefore;
    // Its payload out of place: every figure of it is another's.
    if (r.misplacedRecord != -1 && Refused(Value::kSales, where)) {
      const wxString whose =
          wxString::Format(U8("raportu dobowego nr %d z dnia %s"), r.number, day.DateText());
      return Refusal(Misplaced(r, i, whose) + (before ? U8(kCarriedSales) : wxString()),
                     SummaryPossible(Value::kSales, where));
    }
    // The day's own values.
    if ((r.salesDamaged && Refused(Value::kSales, where)) ||
        (r.otherDamaged && Refused(Value::kOther, where)))
      return DamagedAmount(r, day, before, before && SummaryPossible(Value::kSales, where));
    if (r.counterDamaged && Refused(Value::kCounter, where))
      return DamagedAmount(r, day, false, SummaryPossible(Value::kCounter, where));
    if (r.linkBroken && Refused(Value::kLink, where)) {
      return Refusal(wxString::Format(U8(kBrokenLink), r.number, day.DateText(), r.link + 1) +
                         (before ? U8(kCarriedSales) : wxString()),
                     SummaryPossible(Value::kLink, where));
    }
    // The values in force that the day is added up at; the refusal of rates
    // waits for the first record of the sections, where they may be in
    // force still.
    if (before && damagedRates_ && !carriedRates_ && Refused(Value::kRates, where)) {
      carriedRates_ = true;
      carriedRatesWhat_ = damagedRatesWhat_;
    }
    const bool ownCounter = r.figures && !BcdIsZero12(r.grossCounter);
    if (inside && r.figures && Refused(Value::kCounter, where)) {
      if (!ownCounter && damagedCounter_) return DamagedCounter(damagedCounterMark_);
      if (damagedBase_) return DamagedCounter(damagedBaseMark_);
    }
    if (r.counterDamaged) {
      damagedCounter_ = true;
      damagedCounterMark_ = day;
    } else if (ownCounter) {
      damagedCounter_ = false;
    }
    const Checks checks = inside                        ? Checks::kAll
                          : facts_.runningTotalsPrinted ? Checks::kCarried
                                                        : Checks::kNone;
    figures_.Daily(r, i, anyDaily_ ? &previous_ : nullptr, checks);
    Follow(day);
    return wxString();
  }

  // The date rules of a daily report against the records before it.
  void DailyDates(const Mark& day) {
    if (anyDaily_ && day.seconds < previous_.seconds) {
      DateOrder(day, previous_, DailyName(day), [&] {
        return wxString::Format(U8(kDailyBeforeDaily), day.number, DateTimeText(day.Date()),
                                DateTimeText(previous_.Date()), previous_.number) +
               U8(kClockSetBack);
      });
    } else if (anySince_ && day.seconds < lastSince_.seconds) {
      DateOrder(day, lastSince_, DailyName(day), [&] {
        return wxString::Format(U8(kDailyBeforeRecord), day.number, DateTimeText(day.Date()),
                                DateTimeText(lastSince_.Date()), lastSince_.index + 1) +
               U8(kClockSetBack);
      });
    }
  }

  // A breach of the date order by `m`, dated before `earlier`, named `who`.
  // By dates a breach by the pair that ReadDates found (its later record,
  // or a record dated before its earlier one) is held back: DateRange tells
  // of the pair, with what it did to the range, or names the breach after
  // all.
  template <typename Text>
  void DateOrder(const Mark& m, const Mark& earlier, const wxString& who, Text&& text) {
    if (pair_ && (m.index == pairLater_.index || earlier.index == pairEarlier_.index)) {
      held_.push_back(Held{m.index, who, text()});
      return;
    }
    notes_.Add(Rule::kDateOrder, m.index, who, text);
  }
  void ReleaseHeld() {
    for (const Held& h : held_) notes_.Add(Rule::kDateOrder, h.index, h.who, [&] { return h.text; });
    held_.clear();
  }

  // By dates: the dates of the memory's records, and the first two records
  // one after the other whose dates go back across a bound of the range
  // (the earlier after the range's end and the later not, or the earlier in
  // or after the range and the later before it): the walk of a report by
  // dates, which takes the memory's order, may then leave out or take days
  // by their dates.
  void ReadDates() {
    if (!facts_.byDates || datesRead_) return;
    datesRead_ = true;
    for (int i = 0;; ++i) {
      CheckedRecord r;
      if (!read_(i, r, false)) break;
      const Mark m = MarkOf(r, i);
      if (!pair_ && !records_.empty()) {
        const Mark& before = records_.back();
        const bool acrossEnd = before.seconds > facts_.rangeEnd && m.seconds <= facts_.rangeEnd;
        const bool acrossStart = before.seconds >= facts_.rangeFrom && m.seconds < facts_.rangeFrom;
        if (acrossEnd || acrossStart) {
          pair_ = true;
          pairEarlier_ = before;
          pairLater_ = m;
        }
      }
      records_.push_back(m);
      if (m.daily) dailies_.push_back(m);
    }
  }

  bool Reported(const Mark& day) const {
    return std::any_of(sections_.begin(), sections_.end(), [&](const std::pair<int, int>& s) {
      return day.index >= s.first && day.index <= s.second;
    });
  }

  // By dates over records out of order: the daily reports the sections
  // leave out though dated in the range (entries 0 to 2 never start one),
  // those they take though dated outside it, and those next to a section in
  // the memory whose date, out of order with the record on their other side,
  // lies outside the range (their right date may lie in it).
  void DateRange() {
    if (!facts_.byDates) return;
    std::vector<int> leftOut;
    std::vector<int> taken;
    // Without a pair across a bound the dates are in order there, and the
    // walk leaves out or takes no day by them.
    for (const Mark& day : pair_ ? dailies_ : std::vector<Mark>()) {
      const bool inRange = day.seconds >= facts_.rangeFrom && day.seconds <= facts_.rangeEnd;
      const bool reported = Reported(day);
      if (inRange && !reported && day.index > 2) leftOut.push_back(day.number);
      if (!inRange && reported) taken.push_back(day.number);
    }
    const Edge after = EdgeAfter();
    const Edge before = EdgeBefore();
    if (leftOut.empty() && taken.empty()) {
      // The pair moved no day: its breach is told as any other, and an edge
      // day's pair is named instead.
      ReleaseHeld();
      if (!after.found && !before.found) return;
      const Edge& edge = after.found ? after : before;
      pairEarlier_ = edge.earlier;
      pairLater_ = edge.later;
    }
    notes_.Add(Rule::kDateRange, pairLater_.index, AnyName(pairLater_), [&] {
      wxString text = DatesOutOfOrder(pairLater_, pairEarlier_);
      if (!leftOut.empty()) text << wxString::Format(U8(kDatesLeftOut), NumberRanges(leftOut));
      if (!taken.empty()) text << wxString::Format(U8(kDatesTaken), NumberRanges(taken));
      if (after.found) text << wxString::Format(U8(kDatesEdgeAfter), after.day.number);
      if (before.found) text << wxString::Format(U8(kDatesEdgeBefore), before.day.number);
      return text + U8(kDatesByNumbers);
    });
  }

  // A daily report next to the sections whose date lies outside the range
  // and more than a clock correction (kDeviceClockLeadSeconds) after the
  // record that follows it, or before the one before it: `day`, and the
  // pair of records out of order.
  struct Edge {
    bool found = false;
    Mark day;
    Mark earlier;
    Mark later;
  };
  // The first daily report after the last section, dated after the range.
  Edge EdgeAfter() const {
    Edge edge;
    if (sections_.empty()) return edge;
    const int last = sections_.back().second;
    const auto day =
        std::find_if(dailies_.begin(), dailies_.end(), [&](const Mark& d) { return d.index > last; });
    if (day == dailies_.end() || day->seconds <= facts_.rangeEnd) return edge;
    const size_t next = static_cast<size_t>(day->index) + 1;
    if (next >= records_.size() || day->seconds <= records_[next].seconds + kDeviceClockLeadSeconds)
      return edge;
    return Edge{true, *day, *day, records_[next]};
  }
  // The last daily report before the first section, dated before the range.
  Edge EdgeBefore() const {
    Edge edge;
    if (sections_.empty()) return edge;
    const int first = sections_.front().first;
    const auto day =
        std::find_if(dailies_.rbegin(), dailies_.rend(), [&](const Mark& d) { return d.index < first; });
    if (day == dailies_.rend() || day->seconds >= facts_.rangeFrom || day->index == 0) return edge;
    const Mark& previous = records_[static_cast<size_t>(day->index) - 1];
    if (previous.seconds <= day->seconds + kDeviceClockLeadSeconds) return edge;
    return Edge{true, *day, previous, *day};
  }

  static wxString DatesOutOfOrder(const Mark& later, const Mark& earlier) {
    if (later.daily && earlier.daily)
      return wxString::Format(U8(kDatesOutOfOrder), later.number, DateTimeText(later.Date()), earlier.number,
                              DateTimeText(earlier.Date()));
    const wxString laterName = later.daily ? wxString::Format(U8("Raport dobowy nr %d"), later.number)
                                           : wxString::Format(U8(u8"Zapis nr %d pamięci"), later.index + 1);
    const wxString earlierName = earlier.daily
                                     ? wxString::Format(U8("raporcie dobowym nr %d"), earlier.number)
                                     : wxString::Format(U8(u8"zapisie nr %d pamięci"), earlier.index + 1);
    return wxString::Format(U8(kRecordDatesOutOfOrder), laterName, DateTimeText(later.Date()), earlierName,
                            DateTimeText(earlier.Date()));
  }

  // "3-25, 27" of numbers in the memory's order; after kRanges ranges,
  // " i dalsze".
  static wxString NumberRanges(const std::vector<int>& numbers) {
    constexpr size_t kRanges = 10;
    wxString text;
    size_t ranges = 0;
    for (size_t k = 0; k < numbers.size();) {
      size_t end = k;
      while (end + 1 < numbers.size() && int64_t{numbers[end + 1]} == int64_t{numbers[end]} + 1) ++end;
      if (ranges == kRanges) return text + U8(kAndFurther);
      if (ranges++ > 0) text << ", ";
      text << numbers[k];
      if (end > k) text << "-" << numbers[end];
      k = end + 1;
    }
    return text;
  }

  void Follow(const Mark& day) {
    previous_ = day;
    anyDaily_ = true;
    anySince_ = false;
  }

  wxString Other(const CheckedRecord& r, int i, Where where) {
    const Mark m = MarkOf(r, i);
    // A record after a daily report is not dated before it.
    if (where == Where::kInside && anyDaily_ && m.seconds < previous_.seconds) {
      DateOrder(m, previous_, RecordName(m), [&] {
        return wxString::Format(U8(kRecordBeforeDaily), i + 1, DateTimeText(m.Date()),
                                DateTimeText(previous_.Date()), previous_.number) +
               U8(kClockSetBack);
      });
    }
    if (!anySince_ || m.seconds > lastSince_.seconds) {
      lastSince_ = m;
      anySince_ = true;
    }
    if (where == Where::kAfter) return wxString();
    if (r.kind == CheckedRecord::Kind::kVatRates) {
      if (r.ratesDamaged || r.misplacedRecord != -1) {
        damagedRates_ = true;
        damagedRatesWhat_ =
            r.misplacedRecord != -1
                ? Misplaced(r, i, wxString::Format(U8("rekordu stawek VAT z dnia %s"), m.DateText()))
                : wxString::Format(U8(kDamagedRates), m.DateText());
        // A section prints its rate changes.
        if (Refused(Value::kRates, where) && where == Where::kInside) return Refusal(damagedRatesWhat_);
      } else if (r.ratesRead) {
        damagedRates_ = false;
      }
      // Rates that read as unwritten memory: told once they are printed.
      erasedRates_ = r.erased && where == Where::kBefore;
      erasedRatesMark_ = m;
      if (r.erased && where == Where::kInside) ErasedRates(m);
      figures_.VatRates(r);
    }
    if (r.currencyChange) {
      // The report prints the code from the next record on.
      damagedCurrency_ = r.codeDamaged || r.misplacedRecord != -1;
      if (damagedCurrency_)
        damagedCurrencyWhat_ =
            r.misplacedRecord != -1
                ? Misplaced(r, i, wxString::Format(U8("zapisu zmiany waluty z dnia %s"), m.DateText()))
                : wxString::Format(U8(kDamagedCurrency), m.DateText());
    }
    if (r.currencyChange && facts_.counterBaseAtCurrency) {
      damagedBase_ = damagedCounter_;
      damagedBaseMark_ = damagedCounterMark_;
    }
    if (r.restartsCounter) figures_.Restart(m, r.currencyChange);
    if (r.ramReset && r.numberStored) ResetNumber(m, where);
    return wxString();
  }

  // RAM resets are numbered from 1, each next by one (an image's) or above
  // the one before (the register's records, which leave out the ones it
  // answered as damaged). A detailed report prints the resets of its
  // sections, and those since the daily report before its first.
  struct ResetBreach {
    Mark reset;
    Mark before;
    bool afterReset = false;
  };
  void ResetNumber(const Mark& reset, Where where) {
    const bool consecutive = facts_.numbersConsecutive;
    const bool breaks = !anyReset_    ? consecutive && reset.number != 1
                        : consecutive ? int64_t{reset.number} != int64_t{lastReset_.number} + 1
                                      : reset.number <= lastReset_.number;
    if (breaks) {
      const ResetBreach breach{reset, lastReset_, anyReset_};
      if (where == Where::kInside)
        AddResetBreach(breach);
      else
        pendingResets_.push_back(breach);
    }
    lastReset_ = reset;
    anyReset_ = true;
  }
  void AddResetBreach(const ResetBreach& b) {
    if (!facts_.detailed) return;
    const wxString who =
        wxString::Format(U8("zerowanie RAM nr %d z dnia %s"), b.reset.number, b.reset.DateText());
    notes_.Add(Rule::kResetNumbers, b.reset.index, who, [&] {
      if (!b.afterReset) return wxString::Format(U8(kFirstResetNumber), b.reset.DateText(), b.reset.number);
      return wxString::Format(
          U8(facts_.numbersConsecutive ? kResetNumbersNotConsecutive : kResetNumbersNotRising),
          b.reset.number, b.reset.DateText(), b.before.number, b.before.DateText());
    });
  }

  // The latest-dated record of the sections more than
  // kDeviceClockLeadSeconds after now, and the first record after it that
  // goes back to a date not after now (the date ahead is the device's
  // fault).
  void Clock(const CheckedRecord& r, int i, Where where) {
    if (!facts_.now.IsSet()) return;
    const bool ahead = r.date.seconds > facts_.now.seconds + kDeviceClockLeadSeconds;
    if (!ahead) {
      if (aheadIndex_ != -1 && !wentBack_ && r.date.seconds < ahead_.seconds) {
        wentBack_ = true;
        back_ = MarkOf(r, i);
      }
      return;
    }
    if (where == Where::kAfter || (aheadIndex_ != -1 && r.date.seconds <= ahead_.seconds)) return;
    ahead_ = MarkOf(r, i);
    aheadDaily_ = r.kind == CheckedRecord::Kind::kDaily;
    aheadIndex_ = i;
    wentBack_ = false;
  }

  wxString ClockNotice() const {
    const DateRecord& now = facts_.now;
    const DateRecord date = ahead_.Date();
    if (wentBack_) {
      const DateRecord back = back_.Date();
      if (aheadDaily_)
        return wxString::Format(U8(kComputerClockDailyBack), ahead_.number, date.DateText(), date.TimeText(),
                                now.DateText(), now.TimeText(), back_.index + 1, back.DateText(),
                                back.TimeText(), ahead_.number);
      return wxString::Format(U8(kComputerClockRecordBack), aheadIndex_ + 1, date.DateText(), date.TimeText(),
                              now.DateText(), now.TimeText(), back_.index + 1, back.DateText(),
                              back.TimeText(), aheadIndex_ + 1);
    }
    if (aheadDaily_)
      return wxString::Format(U8(kComputerClockDaily), now.DateText(), now.TimeText(), ahead_.number,
                              date.DateText(), date.TimeText());
    return wxString::Format(U8(kComputerClockRecord), now.DateText(), now.TimeText(), aheadIndex_ + 1,
                            date.DateText(), date.TimeText());
  }

  // `carried`: the day lies before the sections, and the running totals
  // carry its sales on.
  static wxString DamagedAmount(const CheckedRecord& r, const Mark& day, bool carried, bool summaryPossible) {
    const wxString damage =
        r.amountText.empty()
            ? wxString::Format(U8(kDamagedAmount), r.number, day.DateText())
            : wxString::Format(U8(kDamagedAmountText), r.number, day.DateText(), r.amountText);
    return Refusal(damage + (carried ? U8(kCarriedSales) : wxString()), summaryPossible);
  }

  // Only the running totals carry a counter on.
  static wxString DamagedCounter(const Mark& m) {
    return Refusal(wxString::Format(U8(kDamagedCounter), m.number, m.DateText()), true);
  }

  // The damage of record i whose payload (or its linked report's) lies
  // out of place, named `whose` ("rekordu stawek VAT z dnia ...").
  static wxString Misplaced(const CheckedRecord& r, int i, const wxString& whose) {
    if (r.misplacedRecord != i && r.misplacedWith == r.misplacedRecord)
      return wxString::Format(U8(kLinkedBeyondMemory), whose, i + 1, r.misplacedRecord + 1);
    if (r.misplacedRecord != i)
      return wxString::Format(U8(kMisplacedLinked), whose, i + 1, r.misplacedRecord + 1, r.misplacedWith + 1);
    if (r.misplacedWith == i) return wxString::Format(U8(kPayloadBeyondMemory), whose, i + 1);
    return wxString::Format(U8(kMisplacedPayload), whose, i + 1, r.misplacedWith + 1);
  }

  void ErasedRates(const Mark& m) {
    notes_.Add(Rule::kErasedRates, m.index, RecordName(m),
               [&] { return wxString::Format(U8(kErasedRates), m.DateText()); });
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
  bool damagedRates_ = false;  // the rates in force are no rates (damagedRatesWhat_ says why)
  wxString damagedRatesWhat_;
  Mark lastReset_;  // the RAM reset before, when anyReset_
  bool anyReset_ = false;
  std::vector<ResetBreach> pendingResets_;  // read before the sections since their last daily report
  bool carriedRates_ = false;               // an earlier daily report was added up at rates that are no rates
  wxString carriedRatesWhat_;               // why
  // The rates in force before the range read as unwritten memory.
  bool erasedRates_ = false;
  Mark erasedRatesMark_;          // their record
  bool damagedCurrency_ = false;  // the currency code in force is no text (damagedCurrencyWhat_ says why)
  wxString damagedCurrencyWhat_;
  bool damagedCounter_ = false;  // the last kept counter is no amount (damagedCounterMark_)
  Mark damagedCounterMark_;
  bool damagedBase_ = false;  // so was the one at the last currency change (damagedBaseMark_)
  Mark damagedBaseMark_;
  Mark ahead_;  // the clock notice's record, when aheadIndex_ != -1
  bool aheadDaily_ = false;
  int aheadIndex_ = -1;
  bool wentBack_ = false;  // a record after it is dated before it, and not after now (back_)
  Mark back_;
  // By dates (ReadDates): every record's place and date (records_, by
  // place), the daily reports among them, the sections, and the first two
  // records out of order across a bound of the range (pairLater_ after
  // pairEarlier_, when pair_), whose date-order notices DateOrder holds
  // back.
  bool datesRead_ = false;
  std::vector<Mark> records_;
  std::vector<Mark> dailies_;
  std::vector<std::pair<int, int>> sections_;
  bool pair_ = false;
  Mark pairEarlier_;
  Mark pairLater_;
  struct Held {
    int index;
    wxString who;
    wxString text;
  };
  std::vector<Held> held_;
};

MemoryCheck::MemoryCheck(CheckedRecordReader read, MemoryFacts facts)
    : walk_(new Walk(std::move(read), std::move(facts))) {}

MemoryCheck::~MemoryCheck() = default;

wxString MemoryCheck::Section(int first, int last) { return walk_->Section(first, last); }

wxString MemoryCheck::Notices() { return walk_->Notices(); }

wxString MemoryCheck::NoDataNotice() { return walk_->NoDataNotice(); }
