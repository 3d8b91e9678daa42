// A fresh report request: the report builders rely on -1 in every number
// and working field and on cleared dates to tell "not given" from a value.
// The helpers fill requests as the main dialog does: by dates the whole of
// both days, from 00:00:00 to 23:59:59.
#include "reportrequest.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportRequest, FreshRequestHoldsNoRangeAndNoTotals) {
  ReportRequest r;
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.detailed, 0);
  EXPECT_FALSE(r.from.IsSet());
  EXPECT_FALSE(r.to.IsSet());
  for (int field : {r.fromNumber, r.toNumber, r.vatRecordIndex, r.sectionFirst, r.sectionLast, r.resumeIndex,
                    r.hasData}) {
    EXPECT_EQ(field, -1);
  }
  EXPECT_TRUE(r.currencyText.empty() && r.deviceHeader.empty() && r.title.empty());
  EXPECT_EQ(r.totals, nullptr);
}

TEST(ReportRequest, ByNumbersStartsFresh) {
  const ReportRequest r = RequestByNumbers(3, 120, true);
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.detailed, 1);
  EXPECT_EQ(r.fromNumber, 3);
  EXPECT_EQ(r.toNumber, 120);
  EXPECT_FALSE(r.from.IsSet());
  EXPECT_EQ(r.vatRecordIndex, -1);
  EXPECT_EQ(RequestByNumbers(1, 1, false).detailed, 0);
}

TEST(ReportRequest, ByDatesCoversBothWholeDays) {
  ReportRequest r;
  r.sectionFirst = 7;  // a used request: the helper starts afresh
  ASSERT_TRUE(RequestByDates(r, CalendarDay{2017, 3, 1}, CalendarDay{2017, 3, 1}, false));
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.detailed, 0);
  EXPECT_EQ(r.sectionFirst, -1);
  EXPECT_EQ(r.fromNumber, -1);
  EXPECT_EQ(r.from.DateText(), "2017-03-01");
  EXPECT_EQ(r.from.TimeTextSeconds(), "00:00:00");
  EXPECT_EQ(r.to.DateText(), "2017-03-01");
  EXPECT_EQ(r.to.TimeTextSeconds(), "23:59:59");
  EXPECT_EQ(r.to.seconds - r.from.seconds, 86399u);

  // The days of two date-times, whatever their time of day.
  ReportRequest p;
  ASSERT_TRUE(RequestByDates(p, wxDateTime(29, wxDateTime::Feb, 2024, 15, 30),
                             wxDateTime(1, wxDateTime::Mar, 2024), true));
  EXPECT_EQ(p.from.DateText() + " " + p.from.TimeTextSeconds(), "2024-02-29 00:00:00");
  EXPECT_EQ(p.to.DateText() + " " + p.to.TimeTextSeconds(), "2024-03-01 23:59:59");
  EXPECT_EQ(p.detailed, 1);
}

TEST(ReportRequest, ByDatesRefusesDaysTheRecordsCannotHold) {
  const struct {
    const char* story;
    CalendarDay from, to;
  } cases[] = {
      {"month 13", {2017, 13, 1}, {2017, 13, 2}},
      {"30 February", {2017, 2, 1}, {2017, 2, 30}},
      {"before 2000", {1999, 12, 31}, {2000, 1, 1}},
      {"day 0", {2017, 1, 0}, {2017, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    ReportRequest r = RequestByNumbers(1, 2, false);
    EXPECT_FALSE(RequestByDates(r, c.from, c.to, true));
    EXPECT_EQ(r.kind, 0);  // unchanged
    EXPECT_EQ(r.toNumber, 2);
  }
  ReportRequest r;
  EXPECT_FALSE(RequestByDates(r, wxDateTime(), wxDateTime::Now(), false));
}

}  // namespace
