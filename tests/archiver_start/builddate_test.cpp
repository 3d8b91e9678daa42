// FormatBuildDate: the compiler's date text as year-month-day.
#include "builddate.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatBuildDate, TurnsTheCompilerDateIntoYearMonthDay) {
  struct Case {
    wxString text;
    const char* expected;
  } cases[] = {
      {"Nov 12 2017", "2017-11-12"},
      {"Mar  5 2018", "2018-03-05"},  // one-digit day padded with a second blank
      {"Jan 31 2020", "2020-01-31"},
      {"Dec  1 1999", "1999-12-01"},
      {"sep 09 2021", "2021-09-09"},  // upper-cased before comparing
      {"STY 2 2022", "2022-01-02"},   // Polish abbreviations
      {wxString::FromUTF8("pa\xC5\xBA 15 2023"), "2023-10-15"},
      {"Kwi 30 2024", "2024-04-30"},
      {"Foo 12 2017", "2017-00-12"},  // unknown month
      {"", "0000-00-00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.utf8_str().data());
    EXPECT_EQ(FormatBuildDateText(c.text), c.expected);
  }
}

TEST(FormatBuildDate, ThisBuildsDateIsWellFormed) {
  const wxString date = FormatBuildDate();
  ASSERT_EQ(date.length(), 10u);
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[7], '-');
  EXPECT_NE(date.Mid(5, 2), "00") << "the compiler's month was not recognised";
}

}  // namespace
