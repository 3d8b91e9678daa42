// The parameters and working state of one periodic report. The main dialog
// fills a fresh request for every run (kind, detailed, the dates or the
// numbers) and hands it to BaseDevice::BuildReport; the device copies its
// header text in; the report builders work on a copy, keep their position in
// the working fields and set the title and the damage notice, which the
// dialog reads back after a successful run.
#pragma once

#include "daterecord.h"

#include <wx/datetime.h>
#include <wx/string.h>

struct ReportTotals;

struct ReportRequest {
  int kind = 0;         // 0: range of daily-report numbers, 1: range of dates
  int detailed = 0;     // bit 0: the detailed fiscal report
  DateRecord from;      // kind 1: first day at 00:00:00; cleared for kind 0
  DateRecord to;        // kind 1: last day at 23:59:59; cleared for kind 0
  int fromNumber = -1;  // kind 0: 1 <= fromNumber <= toNumber <= report count
  int toNumber = -1;
  // Working fields of the report builders.
  int vatRecordIndex = -1;
  int sectionFirst = -1;
  int sectionLast = -1;
  int resumeIndex = -1;
  int hasData = -1;
  wxString currencyText;
  ReportTotals* totals = nullptr;  // not owned: the builders create and free it
  wxString deviceHeader;           // the device header lines joined with "\n"
  wxString title;                  // set by the report builders
  // Set by the report builders when the report was built around damage it
  // prints as such (an empty line for a digest that fails its check), around
  // a memory dated after the computer's clock, or around days that break a
  // rule on how a device counts or keeps its clock (memorydamage.h): the
  // texts that name them, each its own paragraph (AddReportNotice); empty
  // otherwise.
  wxString damageNotice;

  ReportRequest() {
    DateRecordClear(from);
    DateRecordClear(to);
  }
};

// Appends `notice` to `notices` as a paragraph of its own (after a blank
// line when `notices` holds one already); an empty notice adds nothing.
void AddReportNotice(wxString& notices, const wxString& notice);

// A calendar day: year (e.g. 2017), month 1 to 12, day 1 to 31.
struct CalendarDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The requests as the main dialog fills them. Each starts from a fresh
// request (every working field reset) and sets kind, detailed (1 when
// `detailed`) and the range.
// By numbers (kind 0): fromNumber and toNumber as given (checked by the
// caller).
ReportRequest RequestByNumbers(int fromNumber, int toNumber, bool detailed);
// By dates (kind 1): from = day `from` at 00:00:00, to = day `to` at
// 23:59:59. false, `request` unchanged, when either day is no date the
// records can hold (before 2000, month or day out of range).
[[nodiscard]] bool RequestByDates(ReportRequest& request, const CalendarDay& from, const CalendarDay& to,
                                  bool detailed);
// The same for the days of two date-times (as the date pickers give them);
// false for an invalid date-time.
[[nodiscard]] bool RequestByDates(ReportRequest& request, const wxDateTime& from, const wxDateTime& to,
                                  bool detailed);
