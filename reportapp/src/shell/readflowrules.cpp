// The read, load and report flows' rules (see readflowrules.h).
#include "readflowrules.h"

#include "polishcount.h"

#include <climits>

bool ChosenCatalogueEntry(const std::vector<DeviceDesc>& deviceList, const wxString& deviceName,
                          const wxString& connection, DeviceDesc& entry) {
  // The first match wins, so a duplicate entry later in the list is never chosen.
  for (const DeviceDesc& candidate : deviceList) {
    if (candidate.devName == deviceName && candidate.connection == connection) {
      entry = candidate;
      return true;
    }
  }
  return false;
}

wxString SerialConnectionText(const SerialLineSettings& settings) {
  // The tables are indexed by the choices' selections. Parity 1 and flow 2 give E and S, while -1
  // or any value past 2 falls back to N and H.
  static const char* const kParity[] = {"N", "E", "O"};
  static const char* const kFlow[] = {"H", "N", "S"};
  const wxString parity = settings.parity >= 0 && settings.parity <= 2 ? kParity[settings.parity] : "N";
  const wxString flow = settings.flow >= 0 && settings.flow <= 2 ? kFlow[settings.flow] : "H";
  return settings.port + "," + settings.speed + "," + settings.dataBits + "," + parity + "," +
         settings.stopBits + "," + flow + ",";
}

// For example, host "printer" and port 1000 give "printer:1000".
wxString TcpConnectionText(const wxString& host, int port) { return host + wxString::Format(":%d", port); }

namespace {

// `text` as a sentence inside a message: runs of blanks made one, ended by
// one full stop (the devices' and libraries' texts come with and without
// one, and some with two blanks between words).
wxString AsSentence(const wxString& text) {
  wxString sentence;
  // A blank is dropped when the text built so far already ends in one, so "x  y " becomes "x y "
  // and then, trimmed and stopped, "x y.".
  for (const wxUniChar c : text) {
    if (c == ' ' && !sentence.empty() && sentence.Last() == ' ') continue;
    sentence << c;
  }
  sentence.Trim(true);
  if (!sentence.EndsWith(".")) sentence << '.';
  return sentence;
}

}  // namespace

wxString ReadFailureText(int code, const wxString& deviceText, const wxString& connection) {
  const wxString failure = wxString::FromUTF8(u8"Błąd odczytu danych fiskalnych: ") + AsSentence(deviceText);
  // Only the status code gets the advice about the device's own state; every other code gets the
  // connection advice below.
  if (code == kReadDeviceStatus)
    return failure +
           wxString::FromUTF8(
               u8" Urządzenie odpowiada, ale nie przyjmuje poleceń: sprawdź komunikat na jego "
               u8"wyświetlaczu (menu, papier, pokrywa), zakończ czynność, na którą czeka, i odczytaj dane "
               u8"ponownie.");
  // Any connection text other than exactly "TCP/IP" gets the serial-line advice.
  const wxString link =
      connection == "TCP/IP"
          ? wxString::FromUTF8(
                u8"czy jest podłączone do sieci, czy adres IP i port są takie jak w urządzeniu")
          : wxString::FromUTF8(
                u8"czy kabel łączy je z wybranym portem komputera, czy szybkość, bity, parzystość i kontrola "
                u8"przepływu są takie jak w urządzeniu");
  return failure + wxString::FromUTF8(u8" Sprawdź, czy urządzenie jest włączone i zasilane, ") + link +
         wxString::FromUTF8(u8" oraz czy wybrano właściwy rodzaj urządzenia, i odczytaj dane ponownie.");
}

OverwriteQuestion OverwriteQuestionFor(int newRecords, int savedRecords, int damaged) {
  OverwriteQuestion question;
  // A saved count of -1 skips this comparison. With 80 new records against 120 saved, the note
  // reads (80) and (120).
  if (savedRecords >= 0 && newRecords < savedRecords) {
    question.text << wxString::Format(
        wxString::FromUTF8(u8"Odczytane dane zawierają mniej rekordów (%d) niż dane tego urządzenia zapisane "
                           u8"wcześniej (%d). "),
        newRecords, savedRecords);
  }
  if (damaged > 0) {
    question.text << wxString::FromUTF8(u8"W trakcie odczytu pominięto ") +
                         PolishCount(damaged, wxString::FromUTF8(u8"uszkodzony rekord"),
                                     wxString::FromUTF8(u8"uszkodzone rekordy"),
                                     wxString::FromUTF8(u8"uszkodzonych rekordów")) +
                         wxString::FromUTF8(u8" pamięci fiskalnej. ");
  }
  // Taken before the question itself is appended, so defaultNo is true exactly when at least one
  // warning was written.
  question.defaultNo = !question.text.empty();
  question.text << wxString::FromUTF8("Dane dla tego urządzenia są już zapisane, czy nadpisać?");
  return question;
}

NumberRange CheckNumberRange(const wxString& fromText, const wxString& toText, int reportCount) {
  NumberRange range;
  long from = 0;
  if (!fromText.ToLong(&from, 10)) {
    range.error = wxString::FromUTF8("Niepoprawny numer początkowy raportu - musi być całkowity i dodatni");
    return range;
  }
  if (from < 1) {
    range.error = wxString::FromUTF8("Niepoprawny numer początkowy raportu - musi być większy lub równy 1");
    return range;
  }
  long to = 0;
  wxString toTrimmed = toText;
  toTrimmed.Trim(true);
  // Set before the later checks, so toFromCount stays true even when the range is then refused.
  // For example, with 0 reports, "from" 1 and an empty "to", `to` becomes 0 and fails the to >=
  // from check.
  if (toTrimmed.empty()) {
    to = reportCount;
    range.toFromCount = true;
    range.to = reportCount;
  } else if (!toTrimmed.ToLong(&to, 10)) {
    range.error =
        wxString::FromUTF8("Niepoprawny numer końcowy raportu - musi być całkowity dodatni lub pole puste");
    return range;
  }
  if (to < from) {
    range.error = wxString::FromUTF8("Numer końcowy raportu niższy niż numer początkowy");
    return range;
  }
  // With 30 reports, "from" 5 and "to" 40, this refuses the range and names 30 as the maximum.
  if (reportCount < from || reportCount < to) {
    range.error = wxString::Format(
        wxString::FromUTF8("Przekroczony numer końcowy raportu - maksymalny to %d"), reportCount);
    return range;
  }
  // Both lie within 1 .. reportCount now, so they fit an int.
  range.from = static_cast<int>(from);
  range.to = static_cast<int>(to);
  return range;
}

namespace {

// The day of `t` as a calendar day the device dates can hold.
CalendarDay DeviceDay(const wxDateTime& t) {
  // wxDateTime months count from 0, hence the +1.
  CalendarDay day{t.GetYear(), static_cast<int>(t.GetMonth()) + 1, static_cast<int>(t.GetDay())};
  // Days are clamped to 2000-01-01 through 2136-02-06, so a picker value outside that span still
  // gives a day RequestByDates can encode.
  if (day.year < 2000) return CalendarDay{2000, 1, 1};
  if (day.year > 2136 || (day.year == 2136 && (day.month > 2 || (day.month == 2 && day.day > 6))))
    return CalendarDay{2136, 2, 6};
  return day;
}

}  // namespace

wxString FillRequestByDates(ReportRequest& request, const wxDateTime& from, const wxDateTime& to,
                            bool detailed, const DateRecord& fiscalisation) {
  const CalendarDay first = DeviceDay(from);
  const CalendarDay last = DeviceDay(to);
  // Both ends are rebuilt at midnight from their unclamped day parts, so the times of day on the
  // pickers cannot reverse the order of the same or adjacent days.
  const wxDateTime firstDay(static_cast<wxDateTime::wxDateTime_t>(from.GetDay()), from.GetMonth(),
                            from.GetYear());
  const wxDateTime lastDay(static_cast<wxDateTime::wxDateTime_t>(to.GetDay()), to.GetMonth(), to.GetYear());
  if (firstDay.IsLaterThan(lastDay))
    return wxString::FromUTF8("Data końcowa raportu wcześniejsza niż data początkowa");
  ReportRequest filled;
  // The request is filled into a local copy, so `request` is left untouched whenever an error text
  // is returned.
  if (!RequestByDates(filled, first, last, detailed)) {
    // Every day DeviceDay gives encodes.
    return wxString::FromUTF8("Data końcowa raportu wcześniejsza niż data początkowa");
  }
  // The fiscalisation is compared with the end of the last day, so a range ending on the
  // fiscalisation day itself passes.
  if (fiscalisation.IsSet() && filled.to.seconds < fiscalisation.seconds)
    return wxString::FromUTF8("Data końcowa raportu wcześniejsza niż data fiskalizacji");
  request = filled;
  return wxString();
}
