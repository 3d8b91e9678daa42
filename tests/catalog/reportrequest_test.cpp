// A fresh report request: the report builders rely on -1 in every number
// and working field and on cleared dates to tell "not given" from a value.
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

}  // namespace
