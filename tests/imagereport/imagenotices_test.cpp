// What the image periodic report says of its memory beyond the figures it
// prints: the notices of the rules on how a device counts and keeps its
// clock, in the words the user reads, in the report's order of days.
#include "image_memories.h"
#include "memory_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace imagetest;  // NOLINT: the memories and runs of these tests
using memorytexts::kCompare;

const char* const kD1 = "2017-01-02 20:00:00";
const char* const kD2 = "2017-01-03 20:00:00";
const char* const kD3 = "2017-01-04 20:00:00";
const char* const kD4 = "2017-01-05 20:00:00";

std::string NoticeOf(const std::string& description, ReportRequest request) {
  const Report r = Build(description, request);
  EXPECT_EQ(std::string(r.result.utf8_str()), "");
  return std::string(r.request.damageNotice.utf8_str());
}

// The paragraphs follow the days that break their rules, whichever rule it
// is: the counter of day 2 before the cancelled receipts of day 3.
TEST(ImageReportNotices, ParagraphsFollowTheOrderOfDays) {
  const std::string memory = ImageWithDigests(
      kNoFlags, Start({Daily(kD1, 1, 100, 100), Daily(kD2, 2, 100, 150),
                       Daily(kD3, 3, 100, 250, R"("cancelledCount": 2, "cancelledAmount": 0)")}));
  const std::string notice = NoticeOf(memory, Numbers(1, 3, true));
  const size_t counter = notice.find(u8"Raport dobowy nr 2 z dnia 2017-01-03 podaje łączną należność");
  const size_t cancelled = notice.find(u8"Raport dobowy nr 3 z dnia 2017-01-04 podaje 2 anulowane paragony");
  ASSERT_NE(counter, std::string::npos) << notice;
  ASSERT_NE(cancelled, std::string::npos) << notice;
  EXPECT_LT(counter, cancelled);
}

// An amount of 16 digits whose top digit is 5 to 9 is read as the report
// prints it, positive, by every check: the first kept counter below it is
// named.
TEST(ImageReportNotices, AStoredAmountIsReadAsTheReportPrintsIt) {
  const std::string memory = ImageWithDigests(
      kNoFlags, Start({Rec("daily", kD1, 1,
                           R"("receiptCount": 1, "grossByRate": [0,0,0,0,7200000000002511,0,0], )"
                           R"("grossCounter": 78082)"),
                       Daily(kD2, 2, 100, 78182)}));
  const Report r = Build(memory, Numbers(1, 2, true));
  ASSERT_EQ(r.result, "");
  EXPECT_EQ(ValueOf(r.lines, u8"SPRZEDAŻ ZWOLN. E"), "72000000000025,11");
  EXPECT_EQ(
      std::string(r.request.damageNotice.utf8_str()),
      u8"Raport dobowy nr 1 z dnia 2017-01-02 podaje łączną należność (licznik narastający brutto) 780,82, "
      u8"mniejszą niż sprzedaż brutto paragonów i faktur od początku pamięci fiskalnej (72000000000025,11), "
      u8"którą licznik obejmuje: jedna z tych kwot jest prawdopodobnie uszkodzona." +
          kCompare);
}

// A count, fee or cancelled amount that the format types as signed prints
// as it reads, negative, with a notice naming the day and the figure; the
// cancelled-receipt rules leave it to that notice.
TEST(ImageReportNotices, NegativeFiguresAreNamed) {
  const struct {
    const char* story;
    const char* flags;
    const char* more;     // of daily report 2
    const char* printed;  // a line of its block, as printed
    std::string figure;   // as the notice names it
  } cases[] = {
      {"invoices", "[]", R"("invoiceCount": -23296)", "-23296", u8"liczbę faktur -23296"},
      {"valuations", R"(["FLAG_APTEKA"])", R"("valuationCount": -12541)", "-12541", u8"liczbę wycen -12541"},
      {"a fee of a letter", R"(["FLAG_APTEKA", "FLAG_APTEKA_EXT"])",
       R"("feeByRate": [0,0,0,-319999999837,0,0,0])", "-3199999998,37",
       u8"opłatę w stawce PTU D -3199999998,37"},
      {"the fee", R"(["FLAG_APTEKA"])", R"("feeAmount": -150)", "-1,50", u8"opłatę -1,50"},
      {"a cancelled amount", "[]", R"("cancelledCount": 1, "cancelledAmount": -149999998838)",
       "-1499999988,38", u8"kwotę anulowanych paragonów -1499999988,38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string memory =
        ImageWithDigests(c.flags, Start({Daily(kD1, 1, 100, 100), Daily(kD2, 2, 100, 200, c.more)}));
    for (const bool detailed : {true, false}) {
      const Report r = Build(memory, Numbers(1, 2, detailed));
      ASSERT_EQ(r.result, "");
      const std::string printed = std::string(" ") + c.printed;
      if (detailed)
        EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& line) {
          return line.size() > printed.size() &&
                 line.compare(line.size() - printed.size(), printed.size(), printed) == 0;
        })) << c.printed;
      EXPECT_EQ(
          std::string(r.request.damageNotice.utf8_str()),
          u8"Raport dobowy nr 2 z dnia 2017-01-03 podaje " + c.figure +
              u8": ujemną wartość, jakiej urządzenie nie zapisuje. Raport drukuje ją tak, jak jest zapisana, "
              u8"i wlicza w sumy okresu; wartość jest prawdopodobnie uszkodzona." +
              kCompare);
    }
    // A later period neither prints nor adds the day's figures.
    EXPECT_EQ(std::string(Build(memory, Numbers(3, 3, true)).request.damageNotice.utf8_str()), "");
  }
}

}  // namespace
