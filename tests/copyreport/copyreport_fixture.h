// Report rows for the tests of the periodic report from the electronic copy,
// written by hand in the archive's stored form: the summary as the
// documented "JSON" + type + object text (not through the program's own
// writer) and the printed text as lines joined by "\n".
#pragma once

#include "nkestorage_records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace copytest {

constexpr char kEscChar = '\x1b';

// The layouts' separator lines, 40 and 56 characters wide.
inline const std::string kSep40 = "- - - - - - - - - - - - - - - - - - - - ";
inline const std::string kSep56 = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - ";

// Seconds since 2000-01-01 00:00 of "YYYY-MM-DD HH:MM[:SS]", by calendar
// arithmetic.
uint32_t DeviceSeconds(const std::string& when);

// One daily report's summary values; amounts in grosze.
struct Day {
  int number = 1;
  std::string time = "2024-03-01 21:00";
  std::string currency = "PLN";
  // Rate codes as hex texts, letters A to G; empty: no "VA" member.
  std::vector<std::string> rates = {"2300", "800", "500", "0", "EEEE", "FFFF", "FFFF"};
  bool totals = true;  // the BI, FV and PX blocks
  std::array<int64_t, 7> bi{};
  std::array<int64_t, 7> fv{};
  std::array<int64_t, 7> px{};
  int biCO = 0;
  int biCC = 0;
  int64_t biCA = 0;
  int fvCO = 0;
  int CH = 0, FA = 0, FX = 0, QU = 0, MO = 0, RC = 0, TX = 0, TT = 0, TW = 0;
  int64_t PA = 0;
};

// The stored summary of a daily report ('E') and of a VAT-rate change ('F').
std::string DailySummary(const Day& day);
std::string RateChangeSummary(const std::vector<std::string>& rates, const std::string& time);

// Lines as the stored printed text: each followed by "\n".
wxString Printed(const std::vector<std::string>& lines);

// A reports-list row of a daily report (doctype 3, subtype 0) with its
// summary and printed text; of a VAT-rate change (doctype 0, subtype 1);
// of a RAM reset (doctype 0, subtype 2, no summary needed here).
NKEStorageDocDesc DailyRow(const Day& day, const std::vector<std::string>& printed = {});
NKEStorageDocDesc RateChangeRow(int number, const std::string& time, const std::vector<std::string>& rates);
NKEStorageDocDesc RamResetRow(int number, const std::string& time);

// A volume row of the registry.
NKEStorageVolDesc Volume(int id, int numfrom, int numto, int deviceCode, int isclosed = 1,
                         const std::string& datefrom = "2024-01-02 08:00");

std::vector<std::string> Utf8(const wxArrayString& lines);

}  // namespace copytest
