// The report request of the periodic reports' fuzz targets, from two bytes
// of their input.
#pragma once

#include "reportrequest.h"

#include <cstdint>

namespace fuzzsupport {

// A request by numbers from `from` to `to`, or by dates from `from` to `to`
// steps of 16 days after 2016-12-31 (from 00:00:00 to 23:59:59); detailed or
// a summary.
inline ReportRequest ReportRequestOf(bool byDates, bool detailed, int from, int to) {
  ReportRequest r;
  r.kind = byDates ? 1 : 0;
  r.detailed = detailed ? 1 : 0;
  if (byDates) {
    (void)r.from.SetFields(2016, 11, 31, 0, 0, 0);
    r.from.seconds += static_cast<uint64_t>(from) * 16 * 86400;
    r.from.Decode();
    (void)r.to.SetFields(2016, 11, 31, 23, 59, 59);
    r.to.seconds += static_cast<uint64_t>(to) * 16 * 86400;
    r.to.Decode();
  } else {
    r.fromNumber = from;
    r.toNumber = to;
  }
  return r;
}

}  // namespace fuzzsupport
