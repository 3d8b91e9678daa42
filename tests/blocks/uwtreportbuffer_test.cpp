// The report program's fixed-width report text buffer: its lines at 40
// columns, its count of counted lines, and the joins in either order.
#include "uwtreportbuffer.h"

#include "uwtreporttext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using uwt::ReportTextBuffer;

// Reads only the lines; counts are checked through GetTotalCount.
Lines Dump(const ReportTextBuffer& buffer) {
  Lines out;
  for (const wxString& l : buffer.lines) out.push_back(std::string(l.utf8_str()));
  return out;
}

// The exact text AddSeparator writes; joins and the repeat check compare against it as a whole
// line.
const std::string kSeparator = "- - - - - - - - - - - - - - - - - - - - ";

std::string Spaces(size_t n) { return std::string(n, ' '); }

// A buffer holding `lines`, each added as counted, with `count` as its count.
ReportTextBuffer Make(const Lines& lines, int32_t count) {
  ReportTextBuffer b;
  for (const std::string& l : lines) b.AddLine(wxString::FromUTF8(l.c_str()), false);
  // Set directly after adding uncounted lines, so a buffer can carry a count unrelated to its
  // lines and the joins show they carry counts rather than recount.
  b.totalCount = count;
  return b;
}

}  // namespace

TEST(UwtReportBuffer, CentredLines) {
  struct Case {
    const char* story;
    std::string text;
    std::string line;
  };
  // Lines of 40 or more columns stay as given, 41 not cut; shorter ones get (40 - length) / 2
  // leading blanks and no trailing ones: 39 gets none, 10 gets 15, empty gets 20, the 22 Polish
  // characters get 9.
  const Case cases[] = {
      {"40 characters", std::string(40, 'x'), std::string(40, 'x')},
      {"41 characters", std::string(41, 'x'), std::string(41, 'x')},
      {"39 characters", std::string(39, 'x'), std::string(39, 'x')},
      {"10 characters", "0123456789", Spaces(15) + "0123456789"},
      {"empty", "", Spaces(20)},
      {"Polish letters count as one column", u8"ŁĄCZNY RAPORT OKRESOWY",
       Spaces(9) + u8"ŁĄCZNY RAPORT OKRESOWY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportTextBuffer b;
    b.AddCentred(wxString::FromUTF8(c.text.c_str()), 40);
    EXPECT_EQ(Dump(b), Lines{c.line});
    // A centred line always counts once.
    EXPECT_EQ(b.GetTotalCount(), 1);
  }
}

TEST(UwtReportBuffer, LabelValuePairsCountOnce) {
  struct Case {
    const char* story;
    std::string label, value;
    Lines lines;
  };
  // A label and value that fit with at least one blank share a 40-column line, value
  // right-aligned: 14 + 12 + 14. At 12 + 28 there is no room for a blank, so the label is padded
  // to 40 and the value right-aligned below; a 40-column value gets one blank in front, 41
  // columns. Either way the pair counts once.
  const Case cases[] = {
      {"fits", "Od: 2017-03-01", "Do: 2017-03-31", {"Od: 2017-03-01" + Spaces(12) + "Do: 2017-03-31"}},
      {"empty label right-aligns", "", "12:30", {Spaces(35) + "12:30"}},
      {"12 + 27: one blank between",
       std::string(12, 'L'),
       std::string(27, 'V'),
       {std::string(12, 'L') + " " + std::string(27, 'V')}},
      {"12 + 28: two lines",
       std::string(12, 'L'),
       std::string(28, 'V'),
       {std::string(12, 'L') + Spaces(28), Spaces(12) + std::string(28, 'V')}},
      {"value of 40: label, then blank and value",
       "L",
       std::string(40, 'V'),
       {"L" + Spaces(39), " " + std::string(40, 'V')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ReportTextBuffer b;
    b.AddLabelValue(wxString::FromUTF8(c.label.c_str()), wxString::FromUTF8(c.value.c_str()), 40);
    EXPECT_EQ(Dump(b), c.lines);
    EXPECT_EQ(b.GetTotalCount(), 1);
  }
}

TEST(UwtReportBuffer, PlainLinesAndSeparators) {
  ReportTextBuffer b;
  // An unforced separator is skipped when the last line already is the separator; a forced one is
  // added anyway.
  b.AddSeparator(false);  // empty buffer: added
  b.AddSeparator(false);  // repeat: not added
  EXPECT_EQ(Dump(b), (Lines{kSeparator}));
  b.AddSeparator(true);  // forced
  b.AddLine("counted  ", true);
  b.AddLine("", false);
  b.AddSeparator(false);
  // Trailing blanks are kept as given.
  EXPECT_EQ(Dump(b), (Lines{kSeparator, kSeparator, "counted  ", "", kSeparator}));
  // Only the line added with true counts; separators and the uncounted empty line do not.
  EXPECT_EQ(b.GetTotalCount(), 1);

  // A line that merely holds the separator text is not "the separator".
  ReportTextBuffer c;
  c.AddLine(wxString(kSeparator) + "x", true);
  c.AddSeparator(false);
  EXPECT_EQ(Dump(c), (Lines{kSeparator + "x", kSeparator}));
}

TEST(UwtReportBuffer, Joins) {
  struct Case {
    const char* story;
    Lines self, other;
    Lines appended;   // self.Append(other)
    Lines prepended;  // self.Prepend(other)
  };
  // A separator ending the first part and one starting the second merge into one. Append puts
  // other after self, Prepend before it; with true the counts add, 2 + 3.
  const Case cases[] = {
      {"separator at the seam",
       {"a", kSeparator},
       {kSeparator, "b"},
       {"a", kSeparator, "b"},
       {kSeparator, "b", "a", kSeparator}},
      {"prepend seam",
       {kSeparator, "a"},
       {"b", kSeparator},
       {kSeparator, "a", "b", kSeparator},
       {"b", kSeparator, "a"}},
      {"no separators", {"a"}, {"b"}, {"a", "b"}, {"b", "a"}},
      {"other empty", {"a", kSeparator}, {}, {"a", kSeparator}, {"a", kSeparator}},
      {"self empty",
       {},
       {kSeparator, "b", kSeparator},
       {kSeparator, "b", kSeparator},
       {kSeparator, "b", kSeparator}},
      // Only an exact separator is merged.
      {"near separator",
       {"a", kSeparator + " "},
       {kSeparator + " ", "b"},
       {"a", kSeparator + " ", kSeparator + " ", "b"},
       {kSeparator + " ", "b", "a", kSeparator + " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const ReportTextBuffer other = Make(c.other, 3);
    ReportTextBuffer a = Make(c.self, 2);
    a.Append(other, true);
    EXPECT_EQ(Dump(a), c.appended);
    EXPECT_EQ(a.GetTotalCount(), 5);  // a dropped separator changes no count
    ReportTextBuffer p = Make(c.self, 2);
    p.Prepend(other, true);
    EXPECT_EQ(Dump(p), c.prepended);
    EXPECT_EQ(p.GetTotalCount(), 5);
    // Both joins leave other unchanged.
    EXPECT_EQ(Dump(other), c.other);  // only read

    ReportTextBuffer noCount = Make(c.self, 2);
    // Lines still join with false; only the count stays at 2.
    noCount.Append(other, false);
    noCount.Prepend(other, false);
    EXPECT_EQ(noCount.GetTotalCount(), 2);
  }
}

TEST(UwtReportBuffer, AppendToItself) {
  ReportTextBuffer b = Make({kSeparator, "a", kSeparator}, 4);
  // Joining a buffer to itself uses its lines as they stood before the call: three plus three with
  // the seam separator merged makes five, and the count doubles from 4 to 8.
  b.Append(b, true);
  EXPECT_EQ(Dump(b), (Lines{kSeparator, "a", kSeparator, "a", kSeparator}));
  EXPECT_EQ(b.GetTotalCount(), 8);
}

TEST(UwtReportBuffer, CountsAndCopy) {
  ReportTextBuffer b = Make({"a", "b"}, 7);
  const ReportTextBuffer other = Make({"x"}, 5);
  // AddCounts adds only the other count, 7 + 5, and no lines; ResetCounts zeroes the count and
  // keeps the lines.
  b.AddCounts(other);
  EXPECT_EQ(b.GetTotalCount(), 12);
  EXPECT_EQ(Dump(b), (Lines{"a", "b"}));
  b.ResetCounts();
  EXPECT_EQ(b.GetTotalCount(), 0);
  EXPECT_EQ(Dump(b), (Lines{"a", "b"}));

  wxArrayString target;
  target.Add("first");
  // CopyLines appends after what target already holds and returns that same array, so target ends
  // "first", "a", "b".
  wxArrayString& result = b.CopyLines(target);
  EXPECT_EQ(&result, &target);
  ASSERT_EQ(target.GetCount(), 3u);
  EXPECT_EQ(target[2], "b");

  // The count wraps instead of overflowing (the sanitizer build checks it).
  ReportTextBuffer big = Make({}, INT32_MAX);
  big.AddLine("x", true);
  // INT32_MAX + 1 wraps to INT32_MIN, and INT32_MIN + INT32_MAX is -1.
  EXPECT_EQ(big.GetTotalCount(), INT32_MIN);
  big.AddCounts(Make({}, INT32_MAX));
  EXPECT_EQ(big.GetTotalCount(), -1);
}
