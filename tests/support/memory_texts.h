// The fixed parts of what a periodic report says of its memory
// (reportapp/src/devices/reportcore/memorydamage.h), as the report tests of
// both memory kinds compare them: a refusal ends with what to do, a notice
// with what to compare.
#pragma once

#include <string>

namespace memorytexts {

inline const std::string kDamaged = u8"Uszkodzona pamięć fiskalna: ";
inline const std::string kRefused =
    u8" Raport nie może zostać wykonany. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik mógł "
    u8"zostać uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia.";
// The closing of a refusal of damage that only the running totals carry on.
inline const std::string kRefusedDetailed =
    u8" Raport nie może zostać wykonany. Ten sam raport bez opcji \"Raport szczegółowy\" można wykonać: nie "
    u8"drukuje on narastających totalizerów. Odczytaj pamięć fiskalną z urządzenia jeszcze raz (zapisany plik "
    u8"mógł zostać uszkodzony); jeśli błąd się powtórzy, skontaktuj się z serwisem urządzenia.";
// After the damage of an earlier day whose sales the running totals carry.
inline const std::string kCarried =
    u8" Jego sprzedaż wchodzi w narastające totalizery raportu szczegółowego.";
inline const std::string kCompare =
    u8" Porównaj te dane z raportem dobowym wydrukowanym przez urządzenie; jeśli się różnią, skontaktuj się z "
    u8"serwisem urządzenia.";
inline const std::string kReadAgain =
    u8" Odczytaj pamięć fiskalną z urządzenia jeszcze raz; jeśli zapis się nie zmieni, skontaktuj się z "
    u8"serwisem urządzenia.";
// After a date that the order of time contradicts.
inline const std::string kClockSetBack =
    u8" Tak bywa po cofnięciu zegara urządzenia po raporcie dobowym (także przy zmianie czasu na zimowy), ale "
    u8"data jednego z nich może też być uszkodzona.";

}  // namespace memorytexts
