// Record builders and the report run of the record-report tests.
#include "zelka_fixture.h"

#include "clock.h"
#include "reportutils.h"

#include <cassert>
#include <cstdio>

namespace zelkatest {

const char* const kSeparator = "- - - - - - - - - - - - - - - - - - - - ";

// Makes a field of type 'V' that carries an integer in ivalue.
FMField V(int value) {
  FMField f;
  f.type = 'V';
  f.ivalue = value;
  return f;
}

// Makes a type 'N' field that keeps the amount as its digit text in svalue, so "12300" stays a
// string.
FMField N(const std::string& digits) {
  FMField f;
  f.type = 'N';
  f.svalue = wxString::FromUTF8(digits.c_str());
  return f;
}

FMField S(const std::string& utf8) {
  FMField f;
  f.type = 'S';
  f.svalue = wxString::FromUTF8(utf8.c_str());
  return f;
}

// Parses "YYYY-MM-DD HH:MM" with optional ":SS". sscanf returns how many fields it read, and at
// least five must be present. With five, the seconds are taken as 0.
DateRecord Date(const std::string& date) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const int n = std::sscanf(date.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  assert(n >= 5);
  DateRecord out;
  // The month is passed zero-based, so "2026-03-02 20:00" calls SetFields(2026, 2, 2, 20, 0, 0).
  const bool ok = out.SetFields(y, mo - 1, d, h, mi, n == 6 ? s : 0);
  assert(ok);
  (void)ok;
  return out;
}

FMRecord Rec(int type, const std::string& date, std::vector<FMField> fields) {
  FMRecord r;
  r.type = type;
  r.date = Date(date);
  r.fields = std::move(fields);
  return r;
}

FMRecord Daily(const std::string& date, int number, int receipts, std::array<const char*, 7> gross,
               int cancelled, const char* cancelledAmount, int goods) {
  // Field order is number, receipts, cancelled count, gross A to G (indices 3 to 9), cancelled
  // amount, then goods changes: 12 fields in all.
  std::vector<FMField> f{V(number), V(receipts), V(cancelled)};
  for (const char* g : gross) f.push_back(N(g));
  f.push_back(N(cancelledAmount));
  f.push_back(V(goods));
  return Rec(kZelkaDaily, date, f);
}

FMRecord Vat(const std::string& date, int number, std::array<int, 7> rates) {
  // The report number comes first, then the seven rate codes, giving eight fields.
  std::vector<FMField> f{V(number)};
  for (int r : rates) f.push_back(V(r));
  return Rec(kZelkaVatRates, date, f);
}

FMRecord Reset(const std::string& date, int number, int code, int second) {
  return Rec(kZelkaRamReset, date, {V(number), V(code), V(second)});
}

FMRecord Currency(const std::string& date, const std::string& name) {
  // A zero integer field precedes the currency name.
  return Rec(kZelkaCurrency, date, {V(0), S(name)});
}

FMRecord Fiscal(const std::string& date, const std::string& text) {
  return Rec(kZelkaFiscalisation, date, {S(text)});
}

ReportRequest ByNumbers(int from, int to, bool detailed) {
  ReportRequest r;
  // kind 0 selects daily report numbers; kind 1 selects the from/to dates.
  r.kind = 0;
  r.detailed = detailed ? 1 : 0;
  r.fromNumber = from;
  r.toNumber = to;
  return r;
}

ReportRequest ByDates(const std::string& from, const std::string& to, bool detailed) {
  ReportRequest r;
  r.kind = 1;
  r.detailed = detailed ? 1 : 0;
  r.from = Date(from);
  r.to = Date(to);
  return r;
}

std::string Utf8(const wxString& text) {
  const wxScopedCharBuffer b = text.utf8_str();
  return std::string(b.data(), b.length());
}

Built Build(const std::vector<FMRecord>& records, ReportRequest request, uint32_t flags,
            const wxString& uniq) {
  // The clock is fixed so that the report's date and time lines are deterministic, and it is reset
  // afterwards so that later tests see the real clock.
  ClockSetFixed(wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45));
  const FM_Zelka view(&records, flags, uniq);
  wxArrayString lines;
  Built out;
  out.result = view.BuildReport(lines, request);
  ClockReset();
  for (const wxString& l : lines) out.lines.push_back(Utf8(l));
  // BuildReport fills the title and damageNotice into the request it is given. Because the request
  // here is a by-value copy, the caller's request stays unchanged.
  out.title = request.title;
  out.notice = Utf8(request.damageNotice);
  return out;
}

int FindLine(const std::vector<std::string>& lines, const std::string& prefix, int from) {
  // A negative from starts the search at 0. compare() clamps to the line's length, so a line
  // shorter than the prefix never matches.
  for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < lines.size(); ++i) {
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  }
  return -1;
}

int CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

std::string Pair(const std::string& label, const std::string& value) {
  return Utf8(LabelValueLine(wxString::FromUTF8(label.c_str()), wxString::FromUTF8(value.c_str()), 40));
}

}  // namespace zelkatest
