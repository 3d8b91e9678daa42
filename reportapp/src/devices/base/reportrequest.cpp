// The report request helpers (see reportrequest.h).
#include "reportrequest.h"

namespace {

// wxDateTime counts months from zero (January is 0), so one is added to give 1 to 12; for 15
// March, GetMonth gives 2 and the day holds month 3.
CalendarDay DayOf(const wxDateTime& t) {
  return CalendarDay{t.GetYear(), static_cast<int>(t.GetMonth()) + 1, static_cast<int>(t.GetDay())};
}

}  // namespace

ReportRequest RequestByNumbers(int fromNumber, int toNumber, bool detailed) {
  ReportRequest request;
  request.kind = 0;
  request.detailed = detailed ? 1 : 0;
  request.fromNumber = fromNumber;
  request.toNumber = toNumber;
  return request;
}

bool RequestByDates(ReportRequest& request, const CalendarDay& from, const CalendarDay& to, bool detailed) {
  ReportRequest filled;
  filled.kind = 1;
  filled.detailed = detailed ? 1 : 0;
  // The month goes in one lower, the reverse of DayOf's step; the start gets 00:00:00 and the end
  // 23:59:59, so the whole of both days is covered.
  if (!filled.from.SetFields(from.year, from.month - 1, from.day, 0, 0, 0)) return false;
  if (!filled.to.SetFields(to.year, to.month - 1, to.day, 23, 59, 59)) return false;
  // The caller's request is written only after both dates have been accepted, so a failure leaves
  // it as it was.
  request = filled;
  return true;
}

bool RequestByDates(ReportRequest& request, const wxDateTime& from, const wxDateTime& to, bool detailed) {
  // Checked first, because DayOf reads the fields without checking them.
  if (!from.IsValid() || !to.IsValid()) return false;
  return RequestByDates(request, DayOf(from), DayOf(to), detailed);
}

void AddReportNotice(wxString& notices, const wxString& notice) {
  if (notice.empty()) return;
  // A blank line goes in only between notices, so the text never starts with a blank line.
  if (!notices.empty()) notices += "\n\n";
  notices += notice;
}
