// What the image periodic report says of its memory beyond the figures it
// prints: the notices of the rules on how a device counts and keeps its
// clock, in the words the user reads, in the report's order of days.
#include "image_memories.h"
#include "memory_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace imagetest;  // NOLINT: the memories and runs of these tests
using memorytexts::kCompare;
using memorytexts::kDamaged;
using memorytexts::kReadAgain;
using memorytexts::kRefused;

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

// A rule broken by seven days is told in full for the first, the next five
// are named, the rest counted.
TEST(ImageReportNotices, FurtherBreachesAreNamedUpToFiveAndCounted) {
  std::vector<std::string> days;
  for (int k = 1; k <= 7; ++k) {
    char date[32];
    std::snprintf(date, sizeof date, "2017-01-%02d 20:00:00", k + 1);
    days.push_back(Daily(date, k, 100, 100 * k, R"("cancelledCount": 1, "cancelledAmount": 0)"));
  }
  EXPECT_EQ(
      NoticeOf(ImageWithDigests(kNoFlags, Start(days)), Numbers(1, 7, false)),
      u8"Raport dobowy nr 1 z dnia 2017-01-02 podaje 1 anulowany paragon o kwocie 0,00. Tak urządzenie "
      u8"zapisuje paragon anulowany przed pierwszą pozycją albo po usunięciu wszystkich pozycji, ale liczba "
      u8"albo kwota może też być uszkodzona. Tak samo: raport dobowy nr 2 z dnia 2017-01-03, raport dobowy nr "
      u8"3 z dnia 2017-01-04, raport dobowy nr 4 z dnia 2017-01-05, raport dobowy nr 5 z dnia 2017-01-06, "
      u8"raport dobowy nr 6 z dnia 2017-01-07 i jeszcze 1." +
          kCompare);
}

// RAM resets are numbered from 1, each next by one: a detailed report, which
// prints their numbers, names one that breaks it, also one printed in the
// block of its first daily report; a summary prints no numbers.
TEST(ImageReportNotices, RamResetNumbersFollowOneAnother) {
  const std::string memory = ImageWithDigests(
      kNoFlags, Start({Daily(kD1, 1, 100, 100), Reset("2017-01-03 07:00:00", 1), Daily(kD2, 2, 100, 200),
                       Reset("2017-01-04 07:00:00", 26881), Daily(kD3, 3, 100, 300)}));
  const std::string notice =
      u8"Zerowanie RAM nr 26881 z dnia 2017-01-04 następuje w pamięci po zerowaniu RAM nr 1 z dnia 2017-01-03: "
      u8"numery zerowań RAM nie idą po kolei. Raport drukuje numer zapisany w pamięci; numer może być "
      u8"uszkodzony." +
      kCompare;
  EXPECT_EQ(NoticeOf(memory, Numbers(1, 3, true)), notice);
  EXPECT_EQ(NoticeOf(memory, Numbers(3, 3, true)), notice);  // in the block of daily report 3
  EXPECT_EQ(NoticeOf(memory, Numbers(1, 3, false)), "");
  EXPECT_EQ(NoticeOf(memory, Numbers(2, 2, true)), "");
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
      const bool shown = std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& line) {
        return line.size() > printed.size() &&
               line.compare(line.size() - printed.size(), printed.size(), printed) == 0;
      });
      if (detailed) {
        EXPECT_TRUE(shown) << c.printed;
      }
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

// A sale under a letter without a rate is in the day's "ŁĄCZNA NALEŻNOŚĆ"
// and in the period's, in both layouts, as the notice says.
TEST(ImageReportNotices, ASaleWithoutARateIsInTheDaysAndThePeriodsTotal) {
  for (const char* flags : {kNoFlags, kStartStop}) {
    SCOPED_TRACE(flags);
    const std::string memory = ImageWithDigests(
        flags,
        Start({Daily(kD1, 1, 100, 100), Rec("daily", kD2, 2,
                                            R"("receiptCount": 1, "grossByRate": [100,0,0,0,0,250,0], )"
                                            R"("grossCounter": 450)")}));
    for (const bool detailed : {true, false}) {
      const Report r = Build(memory, Numbers(1, 2, detailed));
      ASSERT_EQ(r.result, "");
      const std::vector<std::string> totals = ValuesOf(r.lines, u8"ŁĄCZNA NALEŻNOŚĆ");
      ASSERT_FALSE(totals.empty());
      EXPECT_EQ(totals.back(), "4,50");  // the period's
      if (detailed) {
        EXPECT_NE(std::find(totals.begin(), totals.end(), "3,50"), totals.end());  // day 2's
      }
      EXPECT_NE(std::string(r.request.damageNotice.utf8_str()).find(u8"wlicza w łączną należność"),
                std::string::npos);
    }
  }
}

// A range by dates from `from` to `to` ("YYYY-MM-DD"), whole days.
ReportRequest Range(const std::string& from, const std::string& to, bool detailed) {
  ReportRequest r;
  r.kind = 1;
  r.detailed = detailed ? 1 : 0;
  const auto set = [](DateRecord& date, const std::string& day, int hour, int minute, int second) {
    EXPECT_TRUE(date.SetFields(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)) - 1,
                               std::stoi(day.substr(8, 2)), hour, minute, second));
  };
  set(r.from, from, 0, 0, 0);
  set(r.to, to, 23, 59, 59);
  return r;
}

// Daily report 3 dated a year ahead (2023-05-04 instead of 2022), report 4
// back on 2022-05-05, and the computer's clock at 2022-06-10: by dates the
// walk over the memory's order leaves days of May and June 2022 out and
// takes days of 2022 into May 2023, as it is specified; the report says so
// and that a report by numbers is exact, and that the date ahead is the
// device's, not the computer's clock.
TEST(ImageReportNotices, ReportsByDatesWhenOneDateIsAYearAhead) {
  const std::string memory = ImageWithDigests(
      kNoFlags,
      Start({Daily("2022-05-02 20:00:00", 1, 100, 100), Daily("2022-05-03 20:00:00", 2, 100, 200),
             Daily("2023-05-04 20:00:00", 3, 100, 300), Daily("2022-05-05 20:00:00", 4, 100, 400),
             Daily("2022-06-01 20:00:00", 5, 100, 500), Daily("2022-06-02 20:00:00", 6, 100, 600)}));
  const std::string outOfOrder =
      u8"Raport dobowy nr 4 z dnia 2022-05-05 20:00:00 następuje w pamięci po raporcie dobowym nr 3 z dnia "
      u8"2023-05-04 20:00:00: daty raportów dobowych nie idą po kolei (zegar urządzenia był przestawiony albo data "
      u8"jest uszkodzona). Raport według dat bierze raporty dobowe w kolejności pamięci, od pierwszego z datą w "
      u8"podanym okresie do pierwszego z datą po nim, więc może pominąć dni tego okresu albo wziąć dni innego "
      u8"roku.";
  const std::string exact = u8" Raport według numerów raportów dobowych jest dokładny.";
  const struct {
    const char* story;
    ReportRequest request;
    std::string result;
    std::string notice;
  } cases[] = {
      {"May 2022 holds reports 1 and 2 only", Range("2022-05-01", "2022-05-31", false), "",
       outOfOrder +
           u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr 4. Raport dobowy nr 3 leży w "
           u8"pamięci zaraz po dniach tego raportu, ale ma datę spoza podanego okresu, więc raport go nie "
           u8"obejmuje; jeśli jego data jest uszkodzona, może on należeć do tego okresu." +
           exact},
      {"June 2022 has no data though the memory holds its days", Range("2022-06-01", "2022-06-30", true),
       u8"Brak danych w podanym okresie.\n\n" + outOfOrder +
           u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr 5-6." + exact,
       ""},
      {"May 2023 holds a month of 2022", Range("2023-05-01", "2023-05-31", true), "",
       u8"Raport dobowy nr 3 w pamięci fiskalnej ma datę 2023-05-04 20:00, późniejszą niż zegar komputera "
       u8"(2022-06-10 12:00), a zapis nr 7 pamięci po nim wraca do daty 2022-05-05 20:00: błędna jest data "
       u8"raportu dobowego nr 3 (zegar urządzenia był wtedy źle ustawiony albo data jest uszkodzona), nie zegar "
       u8"komputera. Raport drukuje ją tak, jak jest zapisana; porównaj ją z raportem dobowym wydrukowanym przez "
       u8"urządzenie.\n\n" +
           outOfOrder + u8" Ten raport obejmuje raporty dobowe z datami spoza podanego okresu: nr 4-6." +
           exact},
  };
  Generated g;
  ASSERT_TRUE(fmtest::Generate(memory, g)) << g.error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    ClockSetFixed(wxDateTime(10, wxDateTime::Jun, 2022, 12, 0, 0));
    FM_QuorinQT model(g.blob, FlagsOf(g));
    wxArrayString lines;
    ReportRequest request = c.request;
    const wxString result = model.BuildReport(lines, request);
    ClockReset();
    EXPECT_EQ(std::string(result.utf8_str()), c.result);
    EXPECT_EQ(std::string(request.damageNotice.utf8_str()), c.notice);
  }
}

// A record of any type dated out of order moves the days a report by dates
// holds as a daily report does: a RAM reset or the record after it dated
// ahead ends the range early, one before the range dated into it opens the
// range early; the report names the two records and the days it leaves out
// or takes. A daily report next to the range dated far outside it, out of
// order with the record after it, may belong to the range. Records 1 to 3
// are the fiscalisation, the rates and the currency; daily report k is
// record 3 + k, but for the reset (record 6) and the record after it
// (record 7) between daily reports 2 and 3.
TEST(ImageReportNotices, AnyRecordOutOfOrderThatMovesTheDaysOfARangeIsNamed) {
  const auto memory = [](const std::string& reset, const std::string& afterReset, const std::string& day4) {
    return ImageWithDigests(
        kNoFlags, Start({Daily(kD1, 1, 100, 100), Daily(kD2, 2, 100, 200), Reset(reset, 1),
                         Rec("afterreset", afterReset, 1), Daily(kD3, 3, 100, 100), Daily(day4, 4, 100, 200),
                         Daily("2017-01-06 20:00:00", 5, 100, 300)}));
  };
  const std::string inOrder = "2017-01-04 07:00:00", afterInOrder = "2017-01-04 07:01:00";
  const std::string records =
      u8": daty zapisów pamięci nie idą po kolei (zegar urządzenia był przestawiony albo data jest uszkodzona). "
      u8"Raport według dat bierze zapisy w kolejności pamięci, od pierwszego z datą w podanym okresie do "
      u8"pierwszego z datą po nim, więc może pominąć dni tego okresu albo wziąć dni spoza niego.";
  const std::string exact = u8" Raport według numerów raportów dobowych jest dokładny.";
  const struct {
    const char* story;
    std::string memory;
    ReportRequest request;
    std::string to;  // "Do raportu:" of the report
    std::string notice;
  } cases[] = {
      {"a RAM reset dated ahead ends the range at daily report 2",
       memory("2017-02-15 07:00:00", afterInOrder, kD4), Dates(3, 6, true), "2",
       u8"Zapis nr 7 pamięci z dnia 2017-01-04 07:01:00 następuje w pamięci po zapisie nr 6 pamięci z dnia "
       u8"2017-02-15 07:00:00" +
           records + u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr 3-5." + exact},
      {"the same in a summary, whose header counts the days",
       memory("2017-02-15 07:00:00", afterInOrder, kD4), Dates(3, 6, false), "2",
       u8"Zapis nr 7 pamięci z dnia 2017-01-04 07:01:00 następuje w pamięci po zapisie nr 6 pamięci z dnia "
       u8"2017-02-15 07:00:00" +
           records + u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr 3-5." + exact},
      {"the record after a RAM reset dated ahead", memory(inOrder, "2018-01-04 07:01:00", kD4),
       Dates(3, 6, true), "2",
       u8"Raport dobowy nr 3 z dnia 2017-01-04 20:00:00 następuje w pamięci po zapisie nr 7 pamięci z dnia "
       u8"2018-01-04 07:01:00" +
           records + u8" Ten raport pomija raporty dobowe z datami w podanym okresie: nr 3-5." + exact},
      {"a RAM reset before the range dated into it opens the range early",
       memory("2017-01-05 07:00:00", afterInOrder, kD4), Dates(5, 6, true), "5",
       u8"Zapis nr 7 pamięci z dnia 2017-01-04 07:01:00 następuje w pamięci po zapisie nr 6 pamięci z dnia "
       u8"2017-01-05 07:00:00" +
           records + u8" Ten raport obejmuje raporty dobowe z datami spoza podanego okresu: nr 3." + exact},
      {"a daily report just after the range dated far ahead may belong to it",
       memory(inOrder, afterInOrder, "2019-01-05 20:00:00"), Dates(2, 5, true), "3",
       u8"Raport dobowy nr 5 z dnia 2017-01-06 20:00:00 następuje w pamięci po raporcie dobowym nr 4 z dnia "
       u8"2019-01-05 20:00:00: daty raportów dobowych nie idą po kolei (zegar urządzenia był przestawiony albo data "
       u8"jest uszkodzona). Raport według dat bierze raporty dobowe w kolejności pamięci, od pierwszego z datą w "
       u8"podanym okresie do pierwszego z datą po nim, więc może pominąć dni tego okresu albo wziąć dni innego "
       u8"roku. Raport dobowy nr 4 leży w pamięci zaraz po dniach tego raportu, ale ma datę spoza podanego okresu, "
       u8"więc raport go nie obejmuje; jeśli jego data jest uszkodzona, może on należeć do tego okresu." +
           exact},
      {"records in order", memory(inOrder, afterInOrder, kD4), Dates(3, 6, true), "5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const Report r = Build(c.memory, c.request);
    ASSERT_EQ(r.result, "");
    EXPECT_EQ(ValueOf(r.lines, "Do raportu:"), c.to);
    EXPECT_EQ(std::string(r.request.damageNotice.utf8_str()), c.notice);
  }
}

// The report of `poke`d `description` (images are kept by description).
Report BuildPoked(std::map<std::string, fmtest::Generated>& images, const std::string& description,
                  const Poke& poke, ReportRequest request) {
  FMBlob blob = Poked(images, description, poke);
  Fixed clock;
  FM_QuorinQT model(blob, FlagsOf(images[description]));
  wxArrayString lines;
  Report out;
  out.result = model.BuildReport(lines, request);
  for (const wxString& l : lines) out.lines.push_back(std::string(l.utf8_str()));
  out.request = request;
  return out;
}

// An earlier day whose figures reach what a report of a later period prints
// is named there: its sales in the running totals of a detailed report, its
// place in the count of daily reports that the header prints, the currency
// in force. A summary is not told of the running totals it does not print.
TEST(ImageReportNotices, EarlierDaysThatReachALaterReportAreNamed) {
  const std::string d5 = "2017-01-06 20:00:00";
  const std::string five = ImageWithDigests(
      kNoFlags, Start({Daily(kD1, 1, 100, 100), Daily(kD2, 2, 100, 200), Daily(kD3, 3, 100, 300),
                       Daily(kD4, 4, 100, 400), Daily(d5, 5, 100, 500)}));
  // Daily report k is index entry 2 + k; its type byte lies at image offset
  // 768 + 10 (2 + k) + 8. Gross A of its payload (stored inverted) at 4-11.
  const int type2 = 768 + 10 * 4 + 8;
  const std::string counterOf2 =
      u8"Raport dobowy nr 2 z dnia 2017-01-03 podaje łączną należność (licznik narastający brutto) 2,00, a licznik "
      u8"raportu dobowego nr 1 (1,00) powiększony o sprzedaż brutto paragonów i faktur od tamtego raportu "
      u8"(810001,00) daje 810002,00. Niektóre urządzenia liczą w liczniku także paragony anulowane albo faktury, "
      u8"których raport dobowy nie zapisuje, a przy zmianie waluty przeliczają licznik; jedna z tych kwot może też "
      u8"być uszkodzona. Raport dobowy nr 2 leży przed okresem raportu, ale jego sprzedaż wchodzi w narastające "
      u8"totalizery, które raport szczegółowy drukuje przy każdym dniu: jeśli uszkodzona jest jego sprzedaż, "
      u8"totalizery w raporcie są błędne. Ten sam raport bez opcji \"Raport szczegółowy\" ich nie drukuje." +
      kCompare;
  const std::string counted =
      u8"Raport dobowy nr 3 z dnia 2017-01-04, przed okresem raportu, następuje w pamięci po raporcie dobowym nr 1 "
      u8"z dnia 2017-01-02: numery raportów dobowych nie idą po kolei. Raport liczy raporty dobowe w kolejności "
      u8"pamięci, więc w nagłówku (\"Od raportu\", \"Do raportu\") podaje pierwszy raport dobowy okresu, nr 4, "
      u8"jako 3. Numer albo rodzaj zapisu w spisie pamięci może być uszkodzony." +
      kCompare;
  const std::string currency =
      kDamaged +
      u8"zapis zmiany waluty z dnia 2017-01-03 podaje jako kod waluty ewidencyjnej znaki, których kod waluty nie "
      u8"może zawierać." +
      kRefused;
  const struct {
    const char* story;
    Poke poke;
    ReportRequest request;
    std::string result;  // empty: the report is made
    std::string notice;
  } cases[] = {
      {"a gross digit of day 2 in the running totals of days 3 to 5",
       {4, 8, "7E"},
       Numbers(3, 5, true),
       "",
       counterOf2},
      {"the same by dates", {4, 8, "7E"}, Dates(4, 6, true), "", counterOf2},
      {"a summary prints no running totals", {4, 8, "7E"}, Numbers(3, 5, false), "", ""},
      {"day 2 a RAM reset: the header counts day 4 as 3",
       {-2, type2, "03"},
       Numbers(3, 4, false),
       "",
       counted},
      {"in a detailed report by dates also the counter of day 3, which holds day 2's sales",
       {-2, type2, "03"},
       Dates(5, 6, true),
       "",
       counted + "\n\n" +
           u8"Raport dobowy nr 3 z dnia 2017-01-04 podaje łączną należność (licznik narastający brutto) 3,00, a "
           u8"licznik raportu dobowego nr 1 (1,00) powiększony o sprzedaż brutto paragonów i faktur od tamtego "
           u8"raportu (1,00) daje 2,00. Po zerowaniu RAM z dnia 2017-01-03 licznik mógł zacząć liczyć od zera, ale "
           u8"sprzedaż brutto paragonów i faktur od tego zerowania daje 1,00. Niektóre urządzenia liczą w liczniku "
           u8"także paragony anulowane albo faktury, których raport dobowy nie zapisuje, a przy zmianie waluty "
           u8"przeliczają licznik; jedna z tych kwot może też być uszkodzona. Raport dobowy nr 3 leży przed okresem "
           u8"raportu, ale jego sprzedaż wchodzi w narastające totalizery, które raport szczegółowy drukuje przy "
           u8"każdym dniu: jeśli uszkodzona jest jego sprzedaż, totalizery w raporcie są błędne. Ten sam raport bez "
           u8"opcji \"Raport szczegółowy\" ich nie drukuje." +
           kCompare},
      {"day 2 of an unknown type: that record is named alone",
       {-2, type2, "9C"},
       Numbers(3, 4, false),
       "",
       u8"Zapis nr 5 pamięci z dnia 2017-01-03, przed okresem raportu, jest nieznanego rodzaju (156): raport go "
       u8"pomija. Jeśli był to raport dobowy, jego sprzedaży brak w narastających totalizerach, a raporty dobowe po "
       u8"nim są liczone bez niego." +
           kReadAgain},
      {"day 2 a currency change: its code is the currency of every later report",
       {-2, type2, "08"},
       Numbers(2, 3, false),
       currency,
       ""},
      {"the same in a detailed report by dates", {-2, type2, "08"}, Dates(5, 6, true), currency, ""},
  };
  std::map<std::string, fmtest::Generated> images;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const Report r = BuildPoked(images, five, c.poke, c.request);
    EXPECT_EQ(std::string(r.result.utf8_str()), c.result);
    if (c.result.empty()) {
      EXPECT_EQ(std::string(r.request.damageNotice.utf8_str()), c.notice);
    }
  }
}

}  // namespace
