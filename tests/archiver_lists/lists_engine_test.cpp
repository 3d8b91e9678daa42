// The engine half of the main window's lists: the texts of the list rows,
// the ordering of the goods summary, the name filter rule, the printed text
// of a stored report, and the range check against the volumes with its
// completeness flag (answered by a recording prompt).
#include "listrows.h"
#include "nkestorage.h"
#include "rangecheck.h"
#include "recording_prompt.h"
#include "test_support.h"

#include "documentrecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// At parses "YYYY-MM-DD HH:MM" for the cases. A text that does not parse fails the current test
// and shows the text, but a date is still returned, so the test keeps running.
wxDateTime At(const char* text) {
  wxDateTime date;
  const wxString whole(text);
  wxString::const_iterator end;
  // Checking end against whole.end() rejects trailing characters. For example, "2024-03-01
  // 08:05:30" would stop at the seconds and fail here.
  EXPECT_TRUE(date.ParseFormat(whole, "%Y-%m-%d %H:%M", &end) && end == whole.end()) << text;
  return date;
}

// RowDateText prints to the minute as "YYYY-MM-DD HH:MM". An invalid wxDateTime gives an empty
// text instead.
TEST(ListRowTexts, DateReceiptAndVolumeTexts) {
  EXPECT_EQ(RowDateText(At("2017-11-12 14:05")), "2017-11-12 14:05");
  EXPECT_EQ(RowDateText(At("2024-03-01 08:05")), "2024-03-01 08:05");
  // A stored date that did not parse shows nothing (and raises no assert).
  EXPECT_EQ(RowDateText(wxDateTime()), "");

  // ReceiptNumberText prints parnumber alone, or with an "F " prefix when isfv is non-zero. For
  // example, 12 gives "12", and 12 with isfv 1 gives "F 12".
  NKEStorageItemDesc line;
  line.parnumber = 12;
  EXPECT_EQ(ReceiptNumberText(line), "12");
  line.isfv = 1;
  EXPECT_EQ(ReceiptNumberText(line), "F 12");

  // RateLetter counts rate indexes from A, so 0 is "A" and 6 is "G".
  EXPECT_EQ(RateLetter(0), "A");
  EXPECT_EQ(RateLetter(6), "G");

  // VolumeFromChoiceText accepts only all-digit texts as a volume. The "<dowolny>" choice, a digit
  // text with a trailing letter, and the empty text all give -1.
  const struct {
    const char* text;
    int volume;
  } choices[] = {{"<dowolny>", -1}, {"3", 3}, {"12", 12}, {"12a", -1}, {"", -1}};
  for (const auto& c : choices) EXPECT_EQ(VolumeFromChoiceText(c.text), c.volume) << c.text;
}

// SaleLineText splits on newlines, skips lines that are empty as stored, and drops characters
// below 32 from the rest. Leading spaces stay, as the second case shows. A separator comes only
// once something has been written, so a stripped first line leaves no trace.
TEST(ListRowTexts, SaleLineColumnJoinsPrintedLines) {
  const struct {
    const char* story;
    const char* parline;
    const char* shown;
  } cases[] = {
      {"one line", "Chleb 1 x4,20 4,20 C", "Chleb 1 x4,20 4,20 C"},
      {"a long name and its amount line", "Ser zolty\n  1 x6,49 6,49 C", "Ser zolty |   1 x6,49 6,49 C"},
      {"empty lines are skipped", "\n\nA\n\nB\n", "A | B"},
      {"characters below 32 go", "\x1b!PIWO\tJASNE", "!PIWOJASNE"},
      // The line is not empty before its control characters go, so it keeps
      // its place between separators.
      {"a line of control characters only", "A\n\x1b\nB", "A |  | B"},
      {"a first line of control characters adds no separator", "\x01\nB", "B"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SaleLineText(c.parline), c.shown) << c.story;
}

// ReportKindText picks the kind name from NKEDocTypes by the pair doctype and subdoctype. Here
// doctype 0 with subtype 1 or 2, and doctype 3 with subtype 0, are three different kinds.
TEST(ListRowTexts, ReportKindAndCurrency) {
  const NKEDocTypes types;
  NKEStorageDocDesc row;
  row.doctype = 0;
  row.subdoctype = 1;
  EXPECT_EQ(ReportKindText(types, row), "Zmiana stawek");
  row.subdoctype = 2;
  EXPECT_EQ(ReportKindText(types, row), "Zerowanie RAM");
  row.doctype = 3;
  row.subdoctype = 0;
  EXPECT_EQ(ReportKindText(types, row), "Raport dobowy");

  // A type 'E' line is turned into summary text and stored as recdata. ReportCurrencyText reads
  // the currency back from it. A summary that fails to parse gives an empty text and does not
  // fail.
  documentLine summary;
  summary.type = 'E';
  summary.currency = "EUR";
  row.recdata = summary.ToSummary();
  EXPECT_EQ(ReportCurrencyText(row), "EUR");
  row.recdata = "JSON45{not json";
  EXPECT_EQ(ReportCurrencyText(row), "");
  // Only daily reports show a currency.
  row.recdata = summary.ToSummary();
  row.doctype = 0;
  EXPECT_EQ(ReportCurrencyText(row), "");
}

// LargeListQuestion appends the actual count after the fixed warning. FetchErrorText keeps a
// trailing ". " after the code.
TEST(ListRowTexts, LargeListQuestionAndFetchError) {
  EXPECT_EQ(
      LargeListQuestion(100001).utf8_string(),
      u8"UWAGA: Całkowita ilość pozycji do pokazania przekracza 100000. Czy na pewno wykonać tę operację "
      u8"(może trwać bardzo długo)! Jeśli chcesz tylko wykonać raport użyj klawisza Raportuj bez "
      u8"wcześniejszego podglądu. Ilość pozycji: 100001");
  EXPECT_EQ(LargeListCaption().utf8_string(), u8"Ostrzeżenie/Pytanie");
  EXPECT_EQ(FetchErrorText(1002).utf8_string(), u8"Błąd pobierania danych - kod: 1002. ");
}

// Goods turns a brace list into a vector, so the sort cases can be written inline.
std::vector<NKEStoragePairDesc> Goods(std::initializer_list<NKEStoragePairDesc> rows) { return rows; }

// Names joins the towar names in their current order with commas. This is the order the sort
// checks compare.
std::string Names(const std::vector<NKEStoragePairDesc>& goods) {
  std::string out;
  for (const NKEStoragePairDesc& g : goods) out += (out.empty() ? "" : ",") + g.towar.utf8_string();
  return out;
}

// Column 0 sorts by name, 1 by the first number (the rate) and 2 by the second (the count). For
// rates, ZUPA 0, ABC 1, ŁOSOŚ 1, ŻUREK 2 and AB 3 give the second expected order. The rate-1 tie
// between ABC and ŁOSOŚ comes out in name order.
TEST(GoodsSort, ByNameRateAndCountAscending) {
  std::vector<NKEStoragePairDesc> goods = Goods({{U(u8"ŻUREK"), 2, 5},
                                                 {U(u8"ZUPA"), 0, 7},
                                                 {U(u8"ABC"), 1, 1},
                                                 {U(u8"AB"), 3, 9},
                                                 {U(u8"ŁOSOŚ"), 1, 3}});
  // Character codes, no collation: letters with diacritics after Z; a name
  // before the longer names it starts.
  SortGoods(goods, 0);
  // By code point, Ł (U+0141) and Ż (U+017B) both come after Z (U+005A), and Ł comes before Ż.
  EXPECT_EQ(Names(goods), u8"AB,ABC,ZUPA,ŁOSOŚ,ŻUREK");
  SortGoods(goods, 1);
  EXPECT_EQ(Names(goods), u8"ZUPA,ABC,ŁOSOŚ,ŻUREK,AB");
  SortGoods(goods, 2);
  EXPECT_EQ(Names(goods), u8"ABC,ŁOSOŚ,ŻUREK,ZUPA,AB");
  // A second click keeps the ascending order; another column changes nothing.
  SortGoods(goods, 2);
  EXPECT_EQ(Names(goods), u8"ABC,ŁOSOŚ,ŻUREK,ZUPA,AB");
  // Columns 3 and -1 are not sortable, so both calls leave the order from column 2 in place.
  SortGoods(goods, 3);
  SortGoods(goods, -1);
  EXPECT_EQ(Names(goods), u8"ABC,ŁOSOŚ,ŻUREK,ZUPA,AB");
}

// NameFilterHasText is true only if something other than spaces, % and _ remains. So "% x _"
// counts because of the x, and a non-ASCII letter such as ż counts as well.
TEST(GoodsSort, NameFilterMustNameSomething) {
  const struct {
    const char* filter;
    bool hasText;
  } cases[] = {{"", false},   {"   ", false},    {"%", false},    {" % _ %% ", false}, {"_", false},
               {"%a%", true}, {" CHLEB ", true}, {u8"%ż%", true}, {"% x _", true}};
  for (const auto& c : cases) EXPECT_EQ(NameFilterHasText(U(c.filter)), c.hasText) << c.filter;
}

// ReportTextLines skips empty lines. ESC W, ESC B and ESC E are removed, the line becomes bold,
// and each character from the code's column on gets a trailing space. For example, "AB" ESC B "CD"
// gives "AB" plus "C D ". ESC E removes every occurrence but spaces from the first one's column,
// so "X" ESC E "Y" ESC E "Z" gives "XY Z ".
TEST(ReportText, ControlCodesBecomeBoldSpacedLines) {
  const struct {
    const char* story;
    const char* rectxt;
    std::vector<std::pair<const char*, bool>> lines;
  } cases[] = {
      {"plain lines, empty ones skipped", "A\n\n\nB\n", {{"A", false}, {"B", false}}},
      {"ESC W before a word", "\x1bWTEXT\nplain", {{"T E X T ", true}, {"plain", false}}},
      {"the code in the middle of a line",
       "AB\x1b"
       "BCD",
       {{"ABC D ", true}}},
      {"ESC E, every occurrence removed",
       "X\x1b"
       "EY\x1b"
       "EZ",
       {{"XY Z ", true}}},
      // W is taken first, then B: B's column replaces W's.
      {"a later code's column replaces an earlier one",
       "A\x1b"
       "BB\x1bWC",
       {{"AB C ", true}}},
      {"other control pairs are dropped, not bold", "\x1b!RAPORT\x1b", {{"RAPORT", false}}},
      {"ESC ESC is a pair of its own", "\x1b\x1bWX", {{"WX", false}}},
  };
  // SCOPED_TRACE tags every failure with the case story. The ASSERT on size stops a case before
  // the loop indexes past the shorter vector.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::vector<ReportTextLine> shown = ReportTextLines(c.rectxt);
    ASSERT_EQ(shown.size(), c.lines.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.lines[i].first);
      EXPECT_EQ(shown[i].bold, c.lines[i].second);
    }
  }
}

// ---- Range check ----

const char* const kNoDates = u8"Brak nośników danych zawierających podany zakres dat.";
// These are the exact prompt texts expected from the check. The date pass and the number pass each
// have their own set: none found, incomplete, early start and late end.
const char* const kIncompleteDates =
    u8"Wskazany zakres dat zawiera conajmniej jeden niekompletny nośnik danych. Czy kontynuować?";
const char* const kEarlyDates =
    u8"Zakres dat ma początek wcześniejszy niż dostępne nośniki danych. Czy zmodyfikować datę początku?";
const char* const kLateDates =
    u8"Zakres dat ma koniec późniejszy niż dostępne nośniki danych. Czy zmodyfikować datę końcową?";
const char* const kNoNumbers = u8"Brak nośników danych zawierających podany zakres numerów raportów.";
const char* const kIncompleteNumbers =
    u8"Wskazany zakres numerów raportów zawiera conajmniej jeden niekompletny nośnik danych. Czy kontynuować?";
const char* const kEarlyNumbers =
    u8"Zakres numerów raportów ma początek wcześniejszy niż dostępne nośniki danych. Czy zmodyfikować numer "
    u8"początkowy?";
const char* const kLateNumbers =
    u8"Zakres numerów raportów ma koniec późniejszy niż dostępne nośniki danych. Czy zmodyfikować numer końcowy?";

// Volume builds one volume of the same unique number. In these cases iscached 1 marks a volume
// loaded completely and 2 marks one loaded partly.
NKEStorageVolDesc Volume(int id, int numfrom, int numto, const char* from, const char* to, int iscached) {
  NKEStorageVolDesc v;
  v.uniqnum = "ABC1234567";
  v.volumeid = id;
  v.numfrom = numfrom;
  v.numto = numto;
  v.datefrom = At(from);
  v.dateto = At(to);
  v.iscached = iscached;
  return v;
}

// Three volumes: two loaded completely, the last one partly.
std::vector<NKEStorageVolDesc> ThreeVolumes() {
  // Report numbers run 1 to 45 without gaps. The dates leave gaps between volumes, for example
  // from 2024-02-29 21:00 to 2024-03-01 08:00.
  return {Volume(1, 1, 40, "2023-01-02 08:00", "2024-02-29 21:00", 1),
          Volume(2, 41, 43, "2024-03-01 08:00", "2024-03-04 21:00", 1),
          Volume(3, 44, 45, "2024-03-05 08:00", "2024-03-06 21:00", 2)};
}

// One prompt of a script: a Yes/No question with its answer, or an error box.
struct Step {
  const char* text;
  bool yes;
  bool error;
};
Step Yes(const char* text) { return {text, true, false}; }
Step No(const char* text) { return {text, false, false}; }
Step Error(const char* text) { return {text, false, true}; }

// go is the expected return value and complete the expected flag. The moved fields are the
// expected range after any answers have been applied.
struct RangeCase {
  const char* story;
  bool useDates;
  const char* from;
  const char* to;
  bool useNumbers;
  int numberFrom;
  int numberTo;
  std::vector<Step> script;
  bool go;
  bool complete;
  const char* movedFrom;  // the range after the check
  const char* movedTo;
  int movedNumberFrom;
  int movedNumberTo;
};

TEST(RangeCheck, CompletenessFollowsTheVolumes) {
  // In each pass, the incomplete question comes before the early one, and the early one before the
  // late one. Yes on early or late moves that end to the edge of the volumes. The flag is false
  // when a partly loaded volume is in range, or when an end stays beyond the volumes. With no
  // range in use, the flag stays true even though volume 3 is partial. A no-volumes error returns
  // false, skips the number pass and keeps the flag true.
  const std::vector<RangeCase> cases = {
      {"no range in use: only the volumes are read",
       false,
       "2020-01-01 00:00",
       "2020-01-02 00:00",
       false,
       0,
       0,
       {},
       true,
       true,
       "2020-01-01 00:00",
       "2020-01-02 00:00",
       0,
       0},
      {"dates inside a complete volume",
       true,
       "2024-03-02 00:00",
       "2024-03-03 00:00",
       false,
       0,
       0,
       {},
       true,
       true,
       "2024-03-02 00:00",
       "2024-03-03 00:00",
       0,
       0},
      {"start on the first day but before its first record, moved",
       true,
       "2023-01-02 00:00",
       "2024-03-02 00:00",
       false,
       0,
       0,
       {Yes(kEarlyDates)},
       true,
       true,
       "2023-01-02 08:00",
       "2024-03-02 00:00",
       0,
       0},
      {"start before the media, kept",
       true,
       "2022-12-01 00:00",
       "2024-03-02 00:00",
       false,
       0,
       0,
       {No(kEarlyDates)},
       true,
       false,
       "2022-12-01 00:00",
       "2024-03-02 00:00",
       0,
       0},
      {"a partial volume accepted, end moved to the last record",
       true,
       "2024-03-02 00:00",
       "2024-04-01 00:00",
       false,
       0,
       0,
       {Yes(kIncompleteDates), Yes(kLateDates)},
       true,
       false,
       "2024-03-02 00:00",
       "2024-03-06 21:00",
       0,
       0},
      {"a partial volume refused stops the query",
       true,
       "2024-03-05 00:00",
       "2024-03-06 00:00",
       false,
       0,
       0,
       {No(kIncompleteDates)},
       false,
       true,
       "2024-03-05 00:00",
       "2024-03-06 00:00",
       0,
       0},
      {"dates across two complete volumes",
       true,
       "2023-06-01 00:00",
       "2024-03-03 00:00",
       false,
       0,
       0,
       {},
       true,
       true,
       "2023-06-01 00:00",
       "2024-03-03 00:00",
       0,
       0},
      {"both ends beyond the media",
       true,
       "2020-01-01 00:00",
       "2025-01-01 00:00",
       false,
       0,
       0,
       {Yes(kIncompleteDates), No(kEarlyDates), Yes(kLateDates)},
       true,
       false,
       "2020-01-01 00:00",
       "2024-03-06 21:00",
       0,
       0},
      {"dates after every volume",
       true,
       "2025-01-01 00:00",
       "2025-02-01 00:00",
       false,
       0,
       0,
       {Error(kNoDates)},
       false,
       true,
       "2025-01-01 00:00",
       "2025-02-01 00:00",
       0,
       0},
      {"dates before every volume",
       true,
       "2020-01-01 00:00",
       "2022-01-01 00:00",
       false,
       0,
       0,
       {Error(kNoDates)},
       false,
       true,
       "2020-01-01 00:00",
       "2022-01-01 00:00",
       0,
       0},
      {"numbers inside complete volumes",
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       true,
       10,
       42,
       {},
       true,
       true,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       10,
       42},
      {"numbers on both bounds of the media",
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       true,
       1,
       43,
       {},
       true,
       true,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       1,
       43},
      {"numbers beyond both ends, moved",
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       true,
       0,
       50,
       {Yes(kIncompleteNumbers), Yes(kEarlyNumbers), Yes(kLateNumbers)},
       true,
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       1,
       45},
      {"numbers after every volume",
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       true,
       46,
       50,
       {Error(kNoNumbers)},
       false,
       true,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       46,
       50},
      {"numbers across two volumes, the last on the first of a volume",
       false,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       true,
       30,
       41,
       {},
       true,
       true,
       "2020-01-01 00:00",
       "2020-01-01 00:00",
       30,
       41},
      {"the date pass stops before the number pass",
       true,
       "2025-01-01 00:00",
       "2025-02-01 00:00",
       true,
       0,
       50,
       {Error(kNoDates)},
       false,
       true,
       "2025-01-01 00:00",
       "2025-02-01 00:00",
       0,
       50},
      {"both passes, each with its questions",
       true,
       "2024-03-02 00:00",
       "2024-03-03 00:00",
       true,
       44,
       60,
       {Yes(kIncompleteNumbers), No(kLateNumbers)},
       true,
       false,
       "2024-03-02 00:00",
       "2024-03-03 00:00",
       44,
       60},
  };
  // Each case gets a fresh prompt and a fresh range, so answers from one case cannot carry into
  // the next.
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.story);
    // RecordingPrompt is loaded with the script in order: notices for error steps, questions with
    // their answers for the others.
    RecordingPrompt prompt;
    for (const Step& step : c.script) {
      if (step.error)
        prompt.ExpectNotice(step.text);
      else
        prompt.ExpectQuestion(step.yes, step.text);
    }
    RangeCheck range;
    range.dateFrom = At(c.from);
    range.dateTo = At(c.to);
    range.numberFrom = c.numberFrom;
    range.numberTo = c.numberTo;
    range.useDates = c.useDates;
    range.useNumbers = c.useNumbers;
    // The flag starts false, so the true results in the cases show that the check itself sets it.
    bool complete = false;  // the check sets it first
    EXPECT_EQ(CheckRangeAgainstVolumeList(ThreeVolumes(), range, complete, prompt, nullptr), c.go);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(range.dateFrom.Format("%Y-%m-%d %H:%M"), c.movedFrom);
    EXPECT_EQ(range.dateTo.Format("%Y-%m-%d %H:%M"), c.movedTo);
    EXPECT_EQ(range.numberFrom, c.movedNumberFrom);
    EXPECT_EQ(range.numberTo, c.movedNumberTo);
    // ExpectAllAsked fails the case if any scripted step was never shown.
    prompt.ExpectAllAsked();
    // The loop stops at the shorter list, so a prompt count that differs from the script cannot
    // index past either one. Error steps must show the error caption and icon, and questions the
    // question ones.
    for (size_t i = 0; i < prompt.Asked().size() && i < c.script.size(); ++i) {
      EXPECT_EQ(prompt.Asked()[i].caption.utf8_string(), c.script[i].error ? u8"Błąd" : "Pytanie");
      EXPECT_EQ(prompt.Asked()[i].icon, c.script[i].error ? PromptIcon::kError : PromptIcon::kQuestion);
    }
  }
}

// Volume 1 loses its start date, so the date pass sees volume 2 as the first. The range start,
// 2023-06-01, then lies before 2024-03-01 08:00, and Yes moves it there. The flag stays true
// because the moved range covers only complete volumes.
TEST(RangeCheck, VolumesWithoutReadableDatesTakeNoPartInTheDatePass) {
  std::vector<NKEStorageVolDesc> volumes = ThreeVolumes();
  volumes[0].datefrom = wxDateTime();  // a registry date text that did not parse
  RecordingPrompt prompt;
  RangeCheck range;
  range.dateFrom = At("2023-06-01 00:00");
  range.dateTo = At("2024-03-03 00:00");
  range.useDates = true;
  // Volume 1 is left out, so the range starts before volume 2, the first.
  prompt.ExpectQuestion(true, kEarlyDates);
  bool complete = false;
  EXPECT_TRUE(CheckRangeAgainstVolumeList(volumes, range, complete, prompt, nullptr));
  EXPECT_TRUE(complete);
  EXPECT_EQ(range.dateFrom.Format("%Y-%m-%d %H:%M"), "2024-03-01 08:00");

  // With an empty volume list, the date pass finds nothing and shows the no-dates notice.
  RecordingPrompt none;
  none.ExpectNotice(kNoDates);
  EXPECT_FALSE(CheckRangeAgainstVolumeList({}, range, complete, none, nullptr));
}

// The cache directory points at a path that does not exist, so reading the volumes of this unique
// number fails. The check shows the read error text for code 1002, returns false and leaves the
// flag false.
TEST(RangeCheck, UnreadableVolumesStopTheQueryAndKeepTheFlag) {
  testsupport::TempDir dir;
  NKEStorage::SetCacheDir(wxString::FromUTF8(dir / "missing"));  // every open fails
  RecordingPrompt prompt;
  prompt.ExpectNotice(NKEStorage::CacheReadErrorText(1002));
  RangeCheck range;
  bool complete = false;
  EXPECT_FALSE(CheckRangeAgainstVolumes("ABC1234567", range, complete, prompt, nullptr));
  EXPECT_FALSE(complete);
  // Setting the cache directory back to "cache" keeps later tests in this process from using the
  // missing path.
  NKEStorage::SetCacheDir("cache");
}

// Equal start and end dates pass without any prompt. A start after the end gives one error notice
// with the error caption.
TEST(RangeCheck, DateOrder) {
  RecordingPrompt prompt;
  EXPECT_TRUE(CheckDateOrder(At("2024-03-01 00:00"), At("2024-03-01 00:00"), prompt, nullptr));
  prompt.ExpectNotice(u8"Błędna kolejność daty początkowej i końcowej");
  EXPECT_FALSE(CheckDateOrder(At("2024-03-02 00:00"), At("2024-03-01 00:00"), prompt, nullptr));
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].caption.utf8_string(), u8"Błąd");
}

}  // namespace
