// The parameters and working state of one periodic report. The main dialog
// fills a fresh request for every run (kind, detailed, the dates or the
// numbers) and hands it to BaseDevice::BuildReport; the device copies its
// header text in; the report builders work on a copy, keep their position in
// the working fields and set the title, which the dialog reads back after a
// successful run.
#pragma once

#include "daterecord.h"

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

  ReportRequest() {
    DateRecordClear(from);
    DateRecordClear(to);
  }
};
