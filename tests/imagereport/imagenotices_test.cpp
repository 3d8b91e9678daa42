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
      u8"mniejszą niż sprzedaż brutto paragonów od początku pamięci fiskalnej (72000000000025,11), "
      u8"którą licznik obejmuje: jedna z tych kwot może być uszkodzona." +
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

// A device's running counter adds up the receipts, and the invoices, the
// fees, both or neither: the days whose records tell them apart decide
// which, and a counter that agrees with the device's form is no breach. A
// changed fee, sale or counter breaks it; after a RAM reset the notice says
// what a counter started again from zero would hold.
TEST(ImageReportNotices, TheCounterAddsUpWhatTheDevicesCounterDoes) {
  const std::string pharmacy = R"(["FLAG_APTEKA", "FLAG_APTEKA_EXT"])";
  const auto fee = [](int cents) { return R"("feeByRate": [0,0,)" + std::to_string(cents) + ",0,0,0,0]"; };
  const auto invoice = [](int cents) {
    return R"("invoiceGrossByRate": [0,)" + std::to_string(cents) + R"(,0,0,0,0,0], "invoiceCount": 1)";
  };
  const std::string otherwise =
      u8" Niektóre urządzenia liczą w liczniku także paragony anulowane albo faktury, których raport dobowy nie "
      u8"zapisuje, a przy zmianie waluty przeliczają licznik; jedna z tych kwot może też być uszkodzona.";
  const struct {
    const char* story;
    std::string memory;
    std::string notice;  // of daily reports 1 to 4
  } cases[] = {
      {"a pharmacy counter with the day's fees (104,80 + 88,41 + 18,70 = 211,91)",
       ImageWithDigests(pharmacy, Start({Daily(kD1, 1, 10480, 10480), Daily(kD2, 2, 8841, 21191, fee(1870)),
                                         Daily(kD3, 3, 1000, 22691, fee(500)), Daily(kD4, 4, 1000, 23691)})),
       ""},
      {"a changed fee breaks both sums",
       ImageWithDigests(pharmacy, Start({Daily(kD1, 1, 10480, 10480), Daily(kD2, 2, 8841, 21191, fee(1870)),
                                         Daily(kD3, 3, 1000, 22691, fee(600)), Daily(kD4, 4, 1000, 23691)})),
       u8"Raport dobowy nr 3 z dnia 2017-01-04 podaje łączną należność (licznik narastający brutto) 226,91, a "
       u8"licznik raportu dobowego nr 2 (211,91) powiększony o sprzedaż brutto paragonów i opłaty od tamtego "
       u8"raportu (16,00) daje 227,91." +
           otherwise + kCompare},
      {"a receipts-only counter, told by the days with invoices",
       ImageWithDigests(kNoFlags,
                        Start({Daily(kD1, 1, 10000, 10000), Daily(kD2, 2, 1000, 11000, invoice(500)),
                               Daily(kD3, 3, 1000, 12000), Daily(kD4, 4, 1000, 13000, invoice(300))})),
       ""},
      {"a changed sale of a receipts-only counter",
       ImageWithDigests(kNoFlags,
                        Start({Daily(kD1, 1, 10000, 10000), Daily(kD2, 2, 1000, 11000, invoice(500)),
                               Daily(kD3, 3, 1100, 12000), Daily(kD4, 4, 1000, 13000, invoice(300))})),
       u8"Raport dobowy nr 3 z dnia 2017-01-04 podaje łączną należność (licznik narastający brutto) 120,00, a "
       u8"licznik raportu dobowego nr 2 (110,00) powiększony o sprzedaż brutto paragonów od tamtego raportu "
       u8"(11,00) daje 121,00." +
           otherwise + kCompare},
      {"a counter that neither runs on nor starts again after a RAM reset",
       ImageWithDigests(kNoFlags, Start({Daily(kD1, 1, 100, 100), Reset("2017-01-03 07:00:00", 1),
                                         Daily(kD2, 2, 100, 250), Daily(kD3, 3, 100, 350)})),
       u8"Raport dobowy nr 2 z dnia 2017-01-03 podaje łączną należność (licznik narastający brutto) 2,50, a "
       u8"licznik raportu dobowego nr 1 (1,00) powiększony o sprzedaż brutto paragonów i faktur od tamtego "
       u8"raportu (1,00) daje 2,00. Po zerowaniu RAM z dnia 2017-01-03 licznik mógł zacząć liczyć od zera, ale "
       u8"sprzedaż brutto paragonów i faktur od tego zerowania daje 1,00." +
           otherwise + kCompare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    for (const bool detailed : {true, false}) {
      const Report r = Build(c.memory, Numbers(1, 4, detailed));
      ASSERT_EQ(r.result, "");
      EXPECT_EQ(std::string(r.request.damageNotice.utf8_str()), c.notice);
    }
  }
}

}  // namespace
