// Small builders of fiscal-memory records for the record-report tests, and
// a report run with the clock fixed. Dates are "YYYY-MM-DD HH:MM".
#pragma once

#include "fmzelka.h"

#include <array>
#include <string>
#include <vector>

namespace zelkatest {

FMField V(int value);
FMField N(const std::string& digits);
FMField S(const std::string& utf8);

FMRecord Rec(int type, const std::string& date, std::vector<FMField> fields = {});
// A daily report: number, receipts, gross A-G in hundredths (digits),
// cancelled receipts and their amount, goods changes.
FMRecord Daily(const std::string& date, int number, int receipts, std::array<const char*, 7> gross,
               int cancelled = 0, const char* cancelledAmount = "0", int goods = 0);
FMRecord Vat(const std::string& date, int number, std::array<int, 7> rates);
FMRecord Reset(const std::string& date, int number, int code = 1, int second = 0);
FMRecord Currency(const std::string& date, const std::string& name);
FMRecord Fiscal(const std::string& date, const std::string& text);

// Rates A 23, B 8, C 5, D 0, E exempt, F and G unused.
constexpr std::array<int, 7> kRates{0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF};
constexpr std::array<const char*, 7> kNoSales{"0", "0", "0", "0", "0", "0", "0"};

ReportRequest ByNumbers(int from, int to, bool detailed);
ReportRequest ByDates(const std::string& from, const std::string& to, bool detailed);
DateRecord Date(const std::string& date);

struct Built {
  wxString result;
  std::vector<std::string> lines;  // UTF-8
  wxString title;
  std::string notice;  // the request's damageNotice, UTF-8
};

// FM_Zelka::BuildReport with "now" fixed at 2026-12-14 10:30:45.
Built Build(const std::vector<FMRecord>& records, ReportRequest request, uint32_t flags = 0,
            const wxString& uniq = "ABC 12345678");

// Index of the first line at or after `from` that starts with `prefix`; -1
// when none.
int FindLine(const std::vector<std::string>& lines, const std::string& prefix, int from = 0);
int CountLines(const std::vector<std::string>& lines, const std::string& prefix);
// The 40-column label-and-value line.
std::string Pair(const std::string& label, const std::string& value);
std::string Utf8(const wxString& text);
extern const char* const kSeparator;

}  // namespace zelkatest
