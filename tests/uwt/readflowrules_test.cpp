// What the read, load and report flows decide without a window: the chosen
// entry, the connection text, the work-mode check and its message, and the
// report range from the number fields and the date pickers.
#include "readflowrules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts through UTF-8 so that expectations written as u8 literals with Polish letters compare
// byte for byte with the wxString results.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Fills only the three fields the lookup test reads; the name goes through FromUTF8 because it may
// hold non-ASCII letters, while the connection and class name here are plain ASCII.
DeviceDesc Entry(const char* name, const char* connection, const char* className) {
  DeviceDesc d;
  d.devName = wxString::FromUTF8(name);
  d.connection = connection;
  d.className = className;
  return d;
}

}  // namespace

// The test requires ChosenCatalogueEntry to match the device name and the connection exactly, case
// included, and to take the first of several entries that match both.
TEST(ReadFlowRules, ChosenEntryMatchesNameAndConnectionExactly) {
  // Two entries share a name and connection to show that order decides, and the lower-case "murva"
  // lets the row with "Murva" prove that names compare with case.
  const std::vector<DeviceDesc> list = {
      Entry(u8"Żelka", "TCP/IP", "Z_TCP"),
      Entry(u8"Żelka", "RS232", "Z_FIRST"),
      Entry(u8"Żelka", "RS232", "Z_SECOND"),  // the first match wins
      Entry("murva", "RS232", "M_LOWER"),
  };
  // Each row is a name and connection to look up, with the class name the chosen entry must carry.
  struct Case {
    const char* name;
    const char* connection;
    const char* className;  // nullptr: no entry
  } cases[] = {
      {u8"Żelka", "RS232", "Z_FIRST"}, {u8"Żelka", "TCP/IP", "Z_TCP"}, {u8"Żelka", "rs232", nullptr},
      {"Murva", "RS232", nullptr},     {"murva", "RS232", "M_LOWER"},  {"", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.connection);
    // The output starts as a marked entry, so a failed lookup can be shown to leave it as it was
    // rather than clearing it.
    DeviceDesc entry = Entry("untouched", "", "UNTOUCHED");
    const bool found = ChosenCatalogueEntry(list, wxString::FromUTF8(c.name), c.connection, entry);
    // Found exactly when a class name is expected; for example "rs232" differs from "RS232" only
    // in case, so that row must report false and keep "UNTOUCHED".
    EXPECT_EQ(found, c.className != nullptr);
    EXPECT_EQ(Utf8(entry.className), c.className != nullptr ? c.className : "UNTOUCHED");
  }
}

// The serial text is port, speed, data bits, a parity letter, stop bits and a flow-control letter,
// each followed by a comma, so it always ends in one.
TEST(ReadFlowRules, ConnectionTexts) {
  // The last two numbers of each settings row are the parity and flow-control choices; by the
  // rows, 0, 1 and 2 give N, E and O for parity and H, N and S for flow control, and -1 gives N
  // and H, the same as 0.
  struct Case {
    const char* story;
    SerialLineSettings settings;
    const char* expected;
  } cases[] = {
      {"even parity, no flow control", {"COM3", "9600", "8", "1", 1, 1}, "COM3,9600,8,E,1,N,"},
      {"odd parity, XON/XOFF", {"/dev/ttyS0", "115200", "7", "2", 2, 2}, "/dev/ttyS0,115200,7,O,2,S,"},
      {"no parity, RTS/CTS", {"COM1", "4800", "8", "1", 0, 0}, "COM1,4800,8,N,1,H,"},
      {"nothing selected", {"", "", "", "", -1, -1}, ",,,N,,H,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(Utf8(SerialConnectionText(c.settings)), c.expected);
  }
  // The TCP text is the address and port joined by a colon, with no trailing comma.
  EXPECT_EQ(Utf8(TcpConnectionText("192.168.1.20", 6001)), "192.168.1.20:6001");
}

// Codes 0 to 3 have their own names, 8 shares the name of 3, and other values such as 5 and -1
// fall back to the name of 0.
TEST(ReadFlowRules, WorkModes) {
  EXPECT_EQ(Utf8(WorkModeName(0)), "Standardowy");
  EXPECT_EQ(Utf8(WorkModeName(1)), "Apteczny");
  EXPECT_EQ(Utf8(WorkModeName(2)), u8"Wolnocłowy");
  EXPECT_EQ(Utf8(WorkModeName(3)), "Biletowy");
  EXPECT_EQ(Utf8(WorkModeName(8)), "Biletowy");
  EXPECT_EQ(Utf8(WorkModeName(5)), "Standardowy");
  EXPECT_EQ(Utf8(WorkModeName(-1)), "Standardowy");

  // By these rows, equal codes match, 8 and 3 match in either order and 0 matches 5, but -1 does
  // not match 0 although both get the name of 0, so the check does not simply compare names.
  struct Case {
    int a, b;
    bool compatible;
  } cases[] = {{8, 3, true},  {3, 8, true},  {0, 5, true},   {1, 1, true}, {1, 0, false},
               {0, 3, false}, {2, 5, false}, {-1, 0, false}, {9, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    EXPECT_EQ(WorkModesCompatible(c.a, c.b), c.compatible);
  }

  // These three steps show that the mode goes unchecked unless the entry has FLAG_MULTIMODE and a
  // required mode other than -1.
  DeviceDesc entry;
  entry.reqMode = 1;
  EXPECT_TRUE(WorkModeNotChecked(entry));  // no FLAG_MULTIMODE
  entry.flags = FLAG_MULTIMODE;
  EXPECT_FALSE(WorkModeNotChecked(entry));
  entry.reqMode = -1;
  EXPECT_TRUE(WorkModeNotChecked(entry));

  // The arguments are the expected mode, the mode read and a flag. By these two cases, the flag
  // decides only the sentence after the mode names: with true it says the data were saved and asks
  // for a load from file, and with false it asks for a new read.
  EXPECT_EQ(
      Utf8(WorkModeMismatchText(0, 1, true)),
      u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy urządzenia: Standardowy, odczytany tryb: Apteczny. Dane zostały zapisane, proszę wybrać poprawne urządzenie i wczytać dane fiskalne z pliku. "
      u8"Dane pochodzą z urządzenia pracującego w trybie aptecznym, a wybrany rodzaj urządzenia pracuje w "
      u8"trybie standardowym - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie aptecznym.");
  EXPECT_EQ(
      Utf8(WorkModeMismatchText(3, 2, false)),
      u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy urządzenia: Biletowy, odczytany tryb: Wolnocłowy. Proszę wybrać poprawne urządzenie i wczytać dane ponownie. "
      u8"Dane pochodzą z urządzenia pracującego w trybie wolnocłowym, a wybrany rodzaj urządzenia pracuje w "
      u8"trybie biletowym - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie wolnocłowym.");
}

// CheckNumberRange parses the start and end fields against the report count given as its third
// argument (120 here) and returns an error text, both numbers and whether the end came from the
// count.
TEST(ReadFlowRules, NumberRange) {
  const char* const kNotWhole = u8"Niepoprawny numer początkowy raportu - musi być całkowity i dodatni";
  const char* const kBelowOne = u8"Niepoprawny numer początkowy raportu - musi być większy lub równy 1";
  const char* const kBadTo =
      u8"Niepoprawny numer końcowy raportu - musi być całkowity dodatni lub pole puste";
  const char* const kReversed = u8"Numer końcowy raportu niższy niż numer początkowy";
  const char* const kAbove120 = u8"Przekroczony numer końcowy raportu - maksymalny to 120";
  // The rows require a whole start of at least 1. A blank end, or one of blanks only, becomes the
  // count with toFromCount set, blanks after a number are dropped, and an end too large for an int
  // counts as above the maximum, not as an invalid number.
  struct Case {
    const char* story;
    const char* from;
    const char* to;
    const char* error;  // "" when accepted
    int expectFrom, expectTo;
    bool toFromCount;
  } cases[] = {
      {"a plain range", "5", "20", "", 5, 20, false},
      {"the whole memory", "1", "120", "", 1, 120, false},
      {"one report", "7", "7", "", 7, 7, false},
      {"empty to: the report count", "3", "", "", 3, 120, true},
      {"blanks after to are dropped", "3", "12  ", "", 3, 12, false},
      {"to of blanks: the count", "3", "   ", "", 3, 120, true},
      {"from not a number", "x", "5", kNotWhole, 0, 0, false},
      {"from empty", "", "5", kNotWhole, 0, 0, false},
      {"from with a fraction", "1.5", "5", kNotWhole, 0, 0, false},
      {"from zero", "0", "5", kBelowOne, 0, 0, false},
      {"from negative", "-3", "5", kBelowOne, 0, 0, false},
      {"to not a number", "1", "abc", kBadTo, 0, 0, false},
      {"5 to 3", "5", "3", kReversed, 0, 0, false},
      {"5 to 130 of 120", "5", "130", kAbove120, 0, 0, false},
      {"from above the count, to empty", "130", "", kReversed, 0, 120, true},
      {"from above the count", "121", "121", kAbove120, 0, 0, false},
      {"beyond any int", "1", "99999999999", kAbove120, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const NumberRange range = CheckNumberRange(wxString::FromUTF8(c.from), wxString::FromUTF8(c.to), 120);
    EXPECT_EQ(Utf8(range.error), c.error);
    EXPECT_EQ(range.toFromCount, c.toFromCount);
    // The end is checked even on error when it came from the count. For example, start 130 with an
    // empty end gives end 120, which is below 130 and so yields kReversed. The start is only
    // checked when the range is accepted.
    if (range.error.empty() || c.toFromCount) {
      EXPECT_EQ(range.to, c.expectTo);
    }
    if (range.error.empty()) {
      EXPECT_EQ(range.from, c.expectFrom);
    }
  }
  // A memory without daily reports refuses every range.
  EXPECT_EQ(Utf8(CheckNumberRange("1", "", 0).error), kReversed);
  // An explicit end of 0 with a count of 0 also gets the reversal text rather than kBadTo.
  EXPECT_EQ(Utf8(CheckNumberRange("1", "0", 0).error), kReversed);
}

// FillRequestByDates turns the two picked days into whole days: the start at 00:00:00 of its day
// and the end at 23:59:59 of its day, whatever times of day were picked.
TEST(ReadFlowRules, DateRange) {
  const char* const kReversed = u8"Data końcowa raportu wcześniejsza niż data początkowa";
  const char* const kBeforeFiscal = u8"Data końcowa raportu wcześniejsza niż data fiskalizacji";
  // SetFields takes the month counted from zero, so 8 is September.
  DateRecord fiscalisation;
  ASSERT_TRUE(fiscalisation.SetFields(2026, 8, 1, 8, 0, 0));  // 2026-09-01 08:00
  // A default record stands for data without a fiscalisation date, and its row shows that no lower
  // limit then applies.
  DateRecord none;
  struct Case {
    const char* story;
    wxDateTime from, to;
    const DateRecord* fiscal;
    const char* error;
    const char* fromText;  // the request's dates when accepted
    const char* toText;
  } cases[] = {
      {"same day, any time of day: the whole day", wxDateTime(5, wxDateTime::Oct, 2026, 17, 3),
       wxDateTime(5, wxDateTime::Oct, 2026, 6, 0), &fiscalisation, "", "2026-10-05 00:00:00",
       "2026-10-05 23:59:59"},
      {"a range", wxDateTime(1, wxDateTime::Sep, 2026), wxDateTime(30, wxDateTime::Nov, 2026), &fiscalisation,
       "", "2026-09-01 00:00:00", "2026-11-30 23:59:59"},
      {"last day before the first", wxDateTime(2, wxDateTime::Oct, 2026),
       wxDateTime(1, wxDateTime::Oct, 2026), &fiscalisation, kReversed, nullptr, nullptr},
      {"ends the day before the fiscalisation", wxDateTime(1, wxDateTime::Aug, 2026),
       wxDateTime(31, wxDateTime::Aug, 2026), &fiscalisation, kBeforeFiscal, nullptr, nullptr},
      {"ends on the fiscalisation day: its end lies after it", wxDateTime(1, wxDateTime::Aug, 2026),
       wxDateTime(1, wxDateTime::Sep, 2026), &fiscalisation, "", "2026-08-01 00:00:00",
       "2026-09-01 23:59:59"},
      {"no fiscalisation in the data", wxDateTime(1, wxDateTime::Jan, 2001),
       wxDateTime(1, wxDateTime::Jan, 2001), &none, "", "2001-01-01 00:00:00", "2001-01-01 23:59:59"},
      {"a first day before 2000 counts from 2000-01-01", wxDateTime(3, wxDateTime::Mar, 1999),
       wxDateTime(2, wxDateTime::Sep, 2026), &fiscalisation, "", "2000-01-01 00:00:00",
       "2026-09-02 23:59:59"},
      {"a last day before 2000 lies before the fiscalisation", wxDateTime(3, wxDateTime::Mar, 1998),
       wxDateTime(3, wxDateTime::Mar, 1999), &fiscalisation, kBeforeFiscal, nullptr, nullptr},
  };
  // The fiscalisation check compares the end of the last day with the fiscalisation moment.
  // 2026-09-01 23:59:59 lies after 08:00 that day, so it passes, and 2026-08-31 23:59:59 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportRequest request;
    const wxString error = FillRequestByDates(request, c.from, c.to, true, *c.fiscal);
    EXPECT_EQ(Utf8(error), c.error);
    if (c.fromText == nullptr) {
      EXPECT_EQ(request.kind, 0) << "a refused range leaves the request as it was";
      continue;
    }
    // An accepted range sets kind and detailed to 1 and leaves fromNumber at -1, so no report
    // number limits the request.
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.detailed, 1);
    EXPECT_EQ(Utf8(request.from.DateText() + " " + request.from.TimeTextSeconds()), c.fromText);
    EXPECT_EQ(Utf8(request.to.DateText() + " " + request.to.TimeTextSeconds()), c.toText);
    EXPECT_EQ(request.fromNumber, -1);
  }
}

// A failed read says what the user can check: the device and its link for
// a library's error or a lost connection, the printer's own state when it
// answered with it.
TEST(ReadFlowRules, ReadFailureSaysWhatToCheck) {
  // Advice for a serial link. Like the network advice below, it starts with a blank so it can
  // follow the full stop of the error directly.
  const std::string serial =
      u8" Sprawdź, czy urządzenie jest włączone i zasilane, czy kabel łączy je z wybranym portem komputera, czy "
      u8"szybkość, bity, parzystość i kontrola przepływu są takie jak w urządzeniu oraz czy wybrano właściwy "
      u8"rodzaj urządzenia, i odczytaj dane ponownie.";
  const std::string network =
      u8" Sprawdź, czy urządzenie jest włączone i zasilane, czy jest podłączone do sieci, czy adres IP i port są "
      u8"takie jak w urządzeniu oraz czy wybrano właściwy rodzaj urządzenia, i odczytaj dane ponownie.";
  const struct {
    int code;
    const char* text;
    const char* connection;
    std::string message;
  } cases[] = {
      {0x430001, u8"Błąd urządzenia 0x430001", "RS232",
       u8"Błąd odczytu danych fiskalnych: Błąd urządzenia 0x430001." + serial},
      // The device's text ends with a full stop: the message adds none.
      {kReadLostConnection, u8"Utrata komunikacji z urządzeniem.", "TCP/IP",
       u8"Błąd odczytu danych fiskalnych: Utrata komunikacji z urządzeniem." + network},
      // The cash registers' model-code text has two blanks before "lub".
      {kReadLostConnection, u8"Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia.", "RS232",
       u8"Błąd odczytu danych fiskalnych: Utrata komunikacji z urządzeniem lub błędny wybór urządzenia." +
           serial},
      {kReadNoDevice, u8"Nie można utworzyć urządzenia", "RS232",
       u8"Błąd odczytu danych fiskalnych: Nie można utworzyć urządzenia." + serial},
      {kReadDeviceStatus, u8"Błąd urządzenia: 1  - drukarka w menu", "RS232",
       u8"Błąd odczytu danych fiskalnych: Błąd urządzenia: 1 - drukarka w menu. Urządzenie odpowiada, ale nie "
       u8"przyjmuje poleceń: sprawdź komunikat na jego wyświetlaczu (menu, papier, pokrywa), zakończ czynność, "
       u8"na którą czeka, i odczytaj dane ponownie."},
  };
  // ReadFailureText puts the read-error prefix before the device text, turns double blanks into
  // one and adds a full stop only when the text lacks one. It then appends the serial or network
  // advice by connection, except for kReadDeviceStatus, which gets advice about the device's
  // display in place of the link advice.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(std::string(ReadFailureText(c.code, wxString::FromUTF8(c.text), c.connection).utf8_str()),
              c.message);
  }
}

// Data read replace the saved data of the device only after a question that
// tells when the new data are less, with No the default then.
TEST(ReadFlowRules, OverwriteQuestion) {
  // The question is always the plain text, preceded by an optional sentence about fewer records
  // and another about damaged ones, in that order.
  const std::string plain = u8"Dane dla tego urządzenia są już zapisane, czy nadpisać?";
  const std::string fewer =
      u8"Odczytane dane zawierają mniej rekordów (82) niż dane tego urządzenia zapisane wcześniej (84). ";
  const std::string damaged = u8"W trakcie odczytu pominięto 2 uszkodzone rekordy pamięci fiskalnej. ";
  // A saved count of -1 means the saved data could not be read, so no fewer-records sentence is
  // built. defaultNo is set exactly when at least one extra sentence appears, for example 82
  // against 84, or any damaged record.
  struct Case {
    const char* story;
    int newRecords, savedRecords, damaged;
    std::string text;
    bool defaultNo;
  } cases[] = {
      {"as many records as saved", 84, 84, 0, plain, false},
      {"more records than saved", 90, 84, 0, plain, false},
      {"fewer records than saved", 82, 84, 0, fewer + plain, true},
      {"damaged records left out, the saved data unreadable", 84, -1, 2, damaged + plain, true},
      {"fewer records, damaged ones left out", 82, 84, 2, fewer + damaged + plain, true},
      // The words agree with the count.
      {"one damaged record", 84, 84, 1,
       u8"W trakcie odczytu pominięto 1 uszkodzony rekord pamięci fiskalnej. " + plain, true},
      {"twelve damaged records", 84, 84, 12,
       u8"W trakcie odczytu pominięto 12 uszkodzonych rekordów pamięci fiskalnej. " + plain, true},
  };
  // The damaged-record sentence changes its noun form with the count: 1, 2 and 12 each take a
  // different form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const OverwriteQuestion q = OverwriteQuestionFor(c.newRecords, c.savedRecords, c.damaged);
    EXPECT_EQ(std::string(q.text.utf8_str()), c.text);
    EXPECT_EQ(q.defaultNo, c.defaultNo);
  }
}
