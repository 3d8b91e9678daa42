// The program's "Wczytaj dane z pliku" without its window: a saved data
// file (a dump, a plain image or a record file) loaded into a fresh device
// object and judged as the main dialog judges it, with every text the
// dialog shows. The main dialog, merak_report_runner and
// merak_mutation_sweep all load through LoadSavedData, so that what the
// tools count is what the program does.
//
// A load is usable when the device loads the file, the data give a unique
// number, and the memory's work mode fits the catalogue entry. Only a
// usable load may replace the data the caller holds: a refused one leaves
// them as they were (the caller shows the refusal and nothing else).
#pragma once

#include "basedevice.h"
#include "devicedesc.h"

#include <wx/string.h>

// Display names of the work modes: 1 "Apteczny", 2 "Wolnocłowy", 3 and 8
// "Biletowy", every other value "Standardowy".
wxString WorkModeName(int mode);
// Equal, both ticket modes (3, 8) or both standard modes (0, 5).
bool WorkModesCompatible(int a, int b);
// Whether data of an entry need no work-mode check: the entry lacks
// FLAG_MULTIMODE or requires no mode (reqMode -1).
bool WorkModeNotChecked(const DeviceDesc& entry);
// The error shown when the memory's mode `read` does not fit the entry's
// `required` one, in sentences from its start: "Wybrany rodzaj urządzenia
// jest nieprawidłowy (niezgodny tryb pracy). Oczekiwany tryb pracy
// urządzenia: Apteczny, odczytany tryb: Standardowy." Then a closing
// sentence that sends the user to the saved file
// only when `dataSaved` (the data just read were written to the working
// directory); otherwise it asks to read or load the data again. A sentence
// follows that says both modes in plain words and which model to choose.
wxString WorkModeMismatchText(int required, int read, bool dataSaved);

// "Brak odpowiedniego pliku nagłówka dla wybranego modułu - nagłówek
// zostanie pusty."
wxString MissingHeaderFileText();
// "Błąd odczytu danych fiskalnych - błąd zawartości odczytanych danych."
wxString DataContentErrorText();
// "Odczytana pamięć fiskalna jest w trybie niefiskalnym. Wykonanie raportów
// nie jest możliwe."
wxString NonFiscalMemoryText();

// What a load gave, in the order the main dialog shows it.
struct SavedDataLoad {
  bool usable = false;
  // Not usable: the error ("Błąd odczytu danych fiskalnych (kod: N).", the
  // content error, or the work-mode mismatch), followed by what the device
  // found wrong with the file when it says.
  wxString refusal;
  // Usable, in this order: the information that no header file lies beside
  // the data file (empty when one does); the warning that a header file was
  // left out (GetLoadWarning; empty when none); "Dane odczytane, numer
  // unikatowy: X."; the report count; and, for a memory without daily
  // reports, NonFiscalMemoryText() (empty otherwise).
  wxString missingHeader;
  wxString warning;
  wxString loaded;
  wxString uniqueNumber;
  int reportCount = 0;
  wxString nonFiscal;
};

// Loads `dataPath` (the chosen file with the extension "fm", as the dialog
// gives it) into `device`, a fresh object of `entry`'s device class made
// for loading files; the header file is `dataPath` with the extension "hdr".
// A plain image makes the device save an encrypted copy beside the file
// (ImageDevice::Load).
[[nodiscard]] SavedDataLoad LoadSavedData(BaseDevice& device, const DeviceDesc& entry,
                                          const wxString& dataPath);
