// The program's load of saved data (see dataload.h).
#include "dataload.h"

#include "fmquorinqt.h"

#include <wx/filename.h>

namespace {

// A work mode's display name, and the form it takes after "w trybie".
struct WorkModeWords {
  const char* name;
  const char* afterInMode;
};

// Modes 3 and 8 share the ticket words. Any value not listed, negative ones included, falls to the
// standard pair, so every int gets a name.
WorkModeWords WordsOf(int mode) {
  switch (mode) {
    case 1:
      return {u8"Apteczny", u8"aptecznym"};
    case 2:
      return {u8"Wolnocłowy", u8"wolnocłowym"};
    case 3:
    case 8:
      return {u8"Biletowy", u8"biletowym"};
    default:
      return {u8"Standardowy", u8"standardowym"};
  }
}

// Only the mismatch text uses the form that follows "w trybie", so this stays local to the file.
wxString WorkModeAfterInMode(int mode) { return wxString::FromUTF8(WordsOf(mode).afterInMode); }

}  // namespace

wxString WorkModeName(int mode) { return wxString::FromUTF8(WordsOf(mode).name); }

// Equality covers any single mode. Otherwise both must fall in the same family as IsTicketWorkMode
// or IsStandardWorkMode judges it, so a differing pair outside both families is incompatible.
bool WorkModesCompatible(int a, int b) {
  return a == b || (IsTicketWorkMode(a) && IsTicketWorkMode(b)) ||
         (IsStandardWorkMode(a) && IsStandardWorkMode(b));
}

bool WorkModeNotChecked(const DeviceDesc& entry) {
  // A check happens only when both conditions fail. An entry with FLAG_MULTIMODE but reqMode -1,
  // or with a required mode but no flag, is loaded without looking at the memory's mode.
  return (entry.flags & FLAG_MULTIMODE) == 0 || entry.reqMode == -1;
}

// `read` is named three times (as the read mode, the data's mode and the mode to pick) and
// `required` twice. Only the middle sentence depends on dataSaved.
wxString WorkModeMismatchText(int required, int read, bool dataSaved) {
  return wxString::FromUTF8(
             u8"Wybrany rodzaj urządzenia jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy urządzenia: ") +
         WorkModeName(required) + wxString::FromUTF8(", odczytany tryb: ") + WorkModeName(read) + ". " +
         (dataSaved
              ? wxString::FromUTF8(
                    u8"Dane zostały zapisane, proszę wybrać poprawne urządzenie i wczytać dane fiskalne z pliku.")
              : wxString::FromUTF8("Proszę wybrać poprawne urządzenie i wczytać dane ponownie.")) +
         wxString::FromUTF8(u8" Dane pochodzą z urządzenia pracującego w trybie ") +
         WorkModeAfterInMode(read) + wxString::FromUTF8(u8", a wybrany rodzaj urządzenia pracuje w trybie ") +
         WorkModeAfterInMode(required) +
         wxString::FromUTF8(u8" - wybierz w polu „Rodzaj urządzenia” model pracujący w trybie ") +
         WorkModeAfterInMode(read) + ".";
}

wxString MissingHeaderFileText() {
  return wxString::FromUTF8(
      u8"Brak odpowiedniego pliku nagłówka dla wybranego modułu - nagłówek zostanie pusty.");
}

wxString DataContentErrorText() {
  return wxString::FromUTF8("Błąd odczytu danych fiskalnych - błąd zawartości odczytanych danych.");
}

wxString NonFiscalMemoryText() {
  return wxString::FromUTF8(
      u8"Odczytana pamięć fiskalna jest w trybie niefiskalnym. Wykonanie raportów nie jest możliwe.");
}

SavedDataLoad LoadSavedData(BaseDevice& device, const DeviceDesc& entry, const wxString& dataPath) {
  SavedDataLoad load;
  // What the device found wrong with the file follows the message.
  const auto withReason = [&device](const wxString& message) {
    const wxString reason = device.GetErrorText();
    return reason.empty() ? message : message + " " + reason;
  };
  // Checks run in a fixed order and each refusal returns at once, so a load error hides a missing
  // unique number, and that in turn hides a mode mismatch. Example: Load returning 3 gives the
  // message with "(kod: 3)." followed by the device's reason.
  const int loaded = device.Load(dataPath);
  if (loaded != 0) {
    load.refusal =
        withReason(wxString::Format(wxString::FromUTF8("Błąd odczytu danych fiskalnych (kod: %d)."), loaded));
    return load;
  }
  load.uniqueNumber = device.GetUniqueNumber();
  // A load that returns 0 but yields no unique number counts as a content error, not as a usable
  // load.
  if (load.uniqueNumber.empty()) {
    load.refusal = withReason(DataContentErrorText());
    return load;
  }
  // The mismatch refusal is built without withReason, so no device reason follows it. dataSaved is
  // false because nothing was written here.
  if (!WorkModeNotChecked(entry)) {
    const int mode = device.GetWorkMode();
    if (!WorkModesCompatible(mode, entry.reqMode)) {
      load.refusal = WorkModeMismatchText(entry.reqMode, mode, false);
      return load;
    }
  }
  // Everything below is informational: a missing header file or zero reports does not make the
  // load unusable.
  load.usable = true;
  // Only the extension changes, so "ABC.fm" is checked as "ABC.hdr" in the same directory.
  wxFileName header(dataPath);
  header.SetExt("hdr");
  if (!header.FileExists()) load.missingHeader = MissingHeaderFileText();
  load.warning = device.GetLoadWarning();
  load.loaded = wxString::FromUTF8("Dane odczytane, numer unikatowy: ") + load.uniqueNumber + ".";
  load.reportCount = device.GetReportCount();
  // Zero reports marks the memory as non-fiscal. The load still stays usable, and the caller
  // decides what to do with the text.
  if (load.reportCount == 0) load.nonFiscal = NonFiscalMemoryText();
  return load;
}
