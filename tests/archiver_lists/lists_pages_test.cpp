// The list pages on the generated main window over an archive imported from
// generated media: every filter of pages "Dokumenty", "Raporty" and
// "Sprzedaż" lists exactly the manifests' rows, the range check's questions
// and completeness flag over the registered volumes, the Polish name search
// in either letter case, the report text, the sale-line view, the question
// before loading more than 100000 rows, and the frame's busy state while the
// rows are fetched. The lists are virtual: what they show is read through
// the control, which draws it from the pages' records.
#include "gui_support.h"
#include "import_fixture.h"
#include "lists_fixture.h"
#include "lists_frame.h"
#include "listrows.h"
#include "nkestorage.h"

#include "cp1250.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <filesystem>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using liststest::Doc;
using liststest::Item;
using liststest::TheArchive;

namespace {

// The notice the documents page gives when the filter runs with no register selected; notices are
// matched by exact text, so this must equal the page's wording letter for letter.
const char* const kNoRegister = u8"Wskaż kasę poprzez wybór nośnika";

// A selection carrying only nodekind 0 and the register's uniqnum; the tests expect it to list
// every volume of the register, with the medium choice left on "<dowolny>".
NKEStorageVolDesc RegisterNode(const char* uniqnum) {
  NKEStorageVolDesc node;
  node.nodekind = 0;
  node.uniqnum = uniqnum;
  return node;
}

// A selection of one volume: nodekind keeps its default and volumeid is set, so activating it
// switches the medium choice to that volume's number.
NKEStorageVolDesc VolumeNode(const char* uniqnum, int volume) {
  NKEStorageVolDesc node;
  node.uniqnum = uniqnum;
  node.volumeid = volume;
  return node;
}

// Parses "YYYY-MM-DD"; a bad text fails the current test, but the invalid date is still returned
// and the caller goes on.
wxDateTime Day(const char* text) {
  wxDateTime date;
  date.ParseISODate(text);
  EXPECT_TRUE(date.IsValid()) << text;
  return date;
}

// Reads every cell through GetItemText, so for a virtual list it gets the text the control draws
// from the records; cells are joined with '|', so cells a, b and c give "a|b|c".
std::vector<std::string> Rows(wxListCtrl* list) {
  std::vector<std::string> rows;
  for (long i = 0; i < list->GetItemCount(); ++i) {
    std::string row;
    for (int c = 0; c < list->GetColumnCount(); ++c)
      row += (c ? "|" : "") + list->GetItemText(i, c).utf8_string();
    rows.push_back(row);
  }
  return rows;
}

// The list draws the page's records and holds no copy: it is virtual, and
// item i being row i, it shows exactly as many rows as there are records.
void ExpectListShowsTheRecords(wxListCtrl* list, size_t records) {
  // A virtual list keeps no items of its own, so its item count is the only thing that can agree
  // with the record count.
  EXPECT_TRUE(list->HasFlag(wxLC_VIRTUAL));
  EXPECT_EQ(static_cast<size_t>(list->GetItemCount()), records);
}

// Cuts a manifest time to minutes, the precision the lists show: "2024-03-02 10:15:30" becomes
// "2024-03-02 10:15".
std::string Minutes(const std::string& time) { return time.substr(0, 16); }

// Maps Doc::type 0 to 3 to the names the document list prints; type must lie in that range.
const char* TypeName(int type) {
  static const char* const names[] = {"Dok. administracyjny", "Paragon fiskalny", "Faktura VAT",
                                      "Raport dobowy"};
  return names[type];
}

// Orders by the time text, which as ISO text sorts chronologically; stable_sort keeps manifest
// order among equal times, the order the lists are expected to show.
std::vector<const Doc*> Sorted(std::vector<const Doc*> docs) {
  std::stable_sort(docs.begin(), docs.end(), [](const Doc* a, const Doc* b) { return a->time < b->time; });
  return docs;
}

// Each test gets a new frame over the one shared archive; the cache directory is a process-wide
// setting, so it is pointed at the archive in SetUp and reset in TearDown.
class ListPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    // The archive is built once per run; a non-empty error stops every test of the fixture before
    // a frame exists.
    ASSERT_EQ(TheArchive().error, "");
    NKEStorage::SetCacheDir(wxString::FromUTF8(TheArchive().CacheDir()));
    // The frame holds the fixture's prompt by reference; prompt_ outlives it because TearDown
    // destroys the frame first.
    frame_ = new ListsFrame(prompt_);
  }
  void TearDown() override {
    // Destroy defers the deletion of a top-level window; the Flush below runs the pending events
    // so the frame is gone before the next test builds its own.
    if (frame_) frame_->Destroy();
    guitest::Flush();
    NKEStorage::SetCacheDir("cache");
  }
  // Sends a click to the button with this id, so the frame's handler runs as it would for a user.
  void Click(int id) { guitest::Click(frame_->Control<wxButton>(id)); }

  RecordingPrompt prompt_;
  ListsFrame* frame_ = nullptr;
};

// ---- Page "Dokumenty" ----

struct DocumentFilter {
  const char* story;
  const char* kind;    // choice 1030
  const char* medium;  // choice 1031
  const char* from;    // null: no dates
  const char* to;
  // Which manifest documents the filter must list; applied to register LST1234567's documents
  // only.
  std::function<bool(const Doc&)> keep;
};

TEST_F(ListPagesTest, DocumentFiltersListTheManifestsDocuments) {
  // The registered ranges end with volume 2 on 2024-03-04 alone, so no document lies after the
  // upper date and the "two days of receipts" keep tests only the lower one.
  const std::vector<DocumentFilter> filters = {
      {"everything", "<dowolny>", "<dowolny>", nullptr, nullptr, [](const Doc&) { return true; }},
      {"receipts", "Paragon fiskalny", "<dowolny>", nullptr, nullptr,
       [](const Doc& d) { return d.type == 1; }},
      {"invoices", "Faktura VAT", "<dowolny>", nullptr, nullptr, [](const Doc& d) { return d.type == 2; }},
      {"administrative", "Dok. administracyjny", "<dowolny>", nullptr, nullptr,
       [](const Doc& d) { return d.type == 0; }},
      {"volume 2", "<dowolny>", "2", nullptr, nullptr, [](const Doc& d) { return d.volume == 2; }},
      {"daily reports of volume 1", "Raport dobowy", "1", nullptr, nullptr,
       [](const Doc& d) { return d.volume == 1 && d.type == 3; }},
      {"one day", "<dowolny>", "<dowolny>", "2024-03-02", "2024-03-02",
       [](const Doc& d) { return d.time.compare(0, 10, "2024-03-02") == 0; }},
      {"two days of receipts", "Paragon fiskalny", "<dowolny>", "2024-03-02", "2024-03-04",
       [](const Doc& d) { return d.type == 1 && d.time >= "2024-03-02"; }},
  };
  // The selection is set before the page is shown: showing page 1 refreshes the medium choice from
  // it, which yields "<dowolny>" and the two volumes.
  frame_->selected = RegisterNode("LST1234567");
  frame_->ShowPage(1);
  wxChoice* medium = frame_->Control<wxChoice>(ID_DOCUMENT_MEDIUM);
  ASSERT_EQ(medium->GetCount(), 3u);
  EXPECT_EQ(medium->GetString(1), "1");
  EXPECT_EQ(medium->GetString(2), "2");
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST);
  for (const DocumentFilter& f : filters) {
    SCOPED_TRACE(f.story);
    // ASSERT stops the case when a label is missing, instead of filtering with the previous case's
    // choice.
    ASSERT_TRUE(frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetStringSelection(f.kind));
    ASSERT_TRUE(medium->SetStringSelection(f.medium));
    // SetValue sends no event, so the pickers' enabled state is not updated; the filter reads the
    // box's value itself.
    frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->SetValue(f.from != nullptr);
    // Without dates the pickers keep the previous case's values; the cleared box makes the filter
    // ignore them.
    if (f.from) {
      frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->SetValue(Day(f.from));
      frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_TO)->SetValue(Day(f.to));
    }
    Click(ID_FILTER_DOCUMENTS);

    std::vector<const Doc*> expected;
    for (const Doc& d : TheArchive().docs)
      if (d.uniqnum == "LST1234567" && f.keep(d)) expected.push_back(&d);
    expected = Sorted(expected);
    std::vector<std::string> rows;
    // The expected rows in the list's four columns: time to minutes, type name, number, volume.
    for (const Doc* d : expected)
      rows.push_back(Minutes(d->time) + "|" + TypeName(d->type) + "|" + std::to_string(d->number) + "|" +
                     std::to_string(d->volume));
    // Each case must match at least one document, or two empty lists would pass without testing
    // the filter.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Rows(list), rows);
    ExpectListShowsTheRecords(list, frame_->documentList.rows.size());
    ASSERT_EQ(frame_->documentList.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // The cancelled receipt is drawn on its own background; no other row is.
      const wxColour background = list->GetItemBackgroundColour(static_cast<long>(i));
      // Row i is drawn from record i, so the manifest's order gives the expected colour and number
      // of each row.
      if (expected[i]->cancelled)
        EXPECT_EQ(background, wxColour(255, 196, 196));
      else
        EXPECT_NE(background, wxColour(255, 196, 196));
      EXPECT_EQ(frame_->documentList.rows[i].docnumber, expected[i]->number);
    }
    EXPECT_EQ(frame_->documentList.uniqnum, "LST1234567");
    // None of these ranges reaches outside the loaded volumes, so the flag is true after each
    // case.
    EXPECT_TRUE(frame_->documentList.complete);
  }
}

// The documents filter refuses to run without a register or with reversed dates, and a refusal
// leaves the previous list as it was.
TEST_F(ListPagesTest, DocumentsNeedARegisterAndDatesInOrder) {
  frame_->ShowPage(1);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST);
  // With nothing selected the notice is an information box and no rows are listed.
  prompt_.ExpectNotice(kNoRegister);
  Click(ID_FILTER_DOCUMENTS);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(prompt_.Asked().back().caption, "Informacja");

  // A register alone lists every document; this count is the list every later refusal must leave.
  frame_->selected = RegisterNode("LST1234567");
  Click(ID_FILTER_DOCUMENTS);
  const int all = list->GetItemCount();
  EXPECT_GT(all, 0);
  // Dates in the wrong order: nothing is queried, the list stays.
  frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->SetValue(true);
  frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->SetValue(Day("2024-03-04"));
  frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_TO)->SetValue(Day("2024-03-01"));
  prompt_.ExpectNotice(u8"Błędna kolejność daty początkowej i końcowej");
  Click(ID_FILTER_DOCUMENTS);
  EXPECT_EQ(list->GetItemCount(), all);
  // Clearing the selection after a listing: the notice comes again, and both the control and the
  // state keep the old rows.
  frame_->selected = NKEStorageVolDesc();
  prompt_.ExpectNotice(kNoRegister);
  Click(ID_FILTER_DOCUMENTS);
  EXPECT_EQ(list->GetItemCount(), all);
  EXPECT_EQ(frame_->documentList.rows.size(), static_cast<size_t>(all));
}

// ---- The range check over the registered volumes ----

struct RangeCase {
  const char* story;
  const char* uniqnum;
  const char* from;
  const char* to;
  std::vector<std::pair<const char*, bool>> questions;  // text, answer
  bool listed;                                          // the query ran
  bool complete;                                        // the state's flag afterwards
  // The picker dates expected after the check: moved to a volume's bound when a question is
  // answered yes, otherwise as typed.
  const char* pickerFrom;
  const char* pickerTo;
};

// The three questions of the range check, matched by exact text; their spelling must stay as the
// page words it.
const char* const kIncomplete =
    u8"Wskazany zakres dat zawiera conajmniej jeden niekompletny nośnik danych. Czy kontynuować?";
const char* const kEarly =
    u8"Zakres dat ma początek wcześniejszy niż dostępne nośniki danych. Czy zmodyfikować datę początku?";
const char* const kLate =
    u8"Zakres dat ma koniec późniejszy niż dostępne nośniki danych. Czy zmodyfikować datę końcową?";

// Worked case: LST1234567 from 2024-02-20 to 2024-03-02 starts before volume 1's 2024-03-01, so
// kEarly is asked; yes moves the from picker to 2024-03-01 and the flag is true, no keeps
// 2024-02-20, still lists and clears the flag. For INC7654321, 2024-02-01 to 2024-03-01 overlaps
// the unloaded volume 1, so kIncomplete is asked; 2024-03-01 alone touches only the loaded volume
// 2 and asks nothing.
TEST_F(ListPagesTest, RangeCheckAgainstRegisteredVolumesSetsTheCompletenessFlag) {
  // Registered: LST1234567 volume 1 2024-03-01..2024-03-02 and volume 2
  // 2024-03-04..2024-03-04, both loaded; INC7654321 volume 1
  // 2024-01-02..2024-02-28 not loaded and volume 2 2024-03-01..2024-03-01.
  const std::vector<RangeCase> cases = {
      {"inside the media",
       "LST1234567",
       "2024-03-01",
       "2024-03-04",
       {},
       true,
       true,
       "2024-03-01",
       "2024-03-04"},
      {"start moved to the first volume",
       "LST1234567",
       "2024-02-20",
       "2024-03-02",
       {{kEarly, true}},
       true,
       true,
       "2024-03-01",
       "2024-03-02"},
      {"start kept",
       "LST1234567",
       "2024-02-20",
       "2024-03-02",
       {{kEarly, false}},
       true,
       false,
       "2024-02-20",
       "2024-03-02"},
      {"end moved to the last volume",
       "LST1234567",
       "2024-03-02",
       "2024-03-20",
       {{kLate, true}},
       true,
       true,
       "2024-03-02",
       "2024-03-04"},
      {"end kept",
       "LST1234567",
       "2024-03-02",
       "2024-03-20",
       {{kLate, false}},
       true,
       false,
       "2024-03-02",
       "2024-03-20"},
      {"a volume not loaded, accepted",
       "INC7654321",
       "2024-02-01",
       "2024-03-01",
       {{kIncomplete, true}},
       true,
       false,
       "2024-02-01",
       "2024-03-01"},
      {"a volume not loaded, refused",
       "INC7654321",
       "2024-02-01",
       "2024-03-01",
       {{kIncomplete, false}},
       false,
       true,
       "2024-02-01",
       "2024-03-01"},
      {"only the loaded volume",
       "INC7654321",
       "2024-03-01",
       "2024-03-01",
       {},
       true,
       true,
       "2024-03-01",
       "2024-03-01"},
  };
  // Every case reads the documents page, so it is shown once before the loop.
  frame_->ShowPage(1);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.story);
    frame_->selected = RegisterNode(c.uniqnum);
    // A list from an earlier query, and a flag the check must set again.
    frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->SetValue(false);
    // The list from an undated query is the baseline a refused check must leave untouched.
    Click(ID_FILTER_DOCUMENTS);
    const std::vector<std::string> before = Rows(list);
    // The flag is set to the opposite of the expected value, so a check that did not write it
    // would fail.
    frame_->documentList.complete = !c.complete;

    frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->SetValue(true);
    frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->SetValue(Day(c.from));
    frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_TO)->SetValue(Day(c.to));
    // Questions are queued in the order they must come, each with the answer the prompt will give.
    for (const auto& q : c.questions) prompt_.ExpectQuestion(q.second, q.first);
    Click(ID_FILTER_DOCUMENTS);
    // Fails if any queued question went unasked.
    prompt_.ExpectAllAsked();
    EXPECT_EQ(frame_->documentList.complete, c.complete);
    EXPECT_EQ(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->GetValue().FormatISODate(),
              c.pickerFrom);
    EXPECT_EQ(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_TO)->GetValue().FormatISODate(), c.pickerTo);
    if (!c.listed) {
      // A refused question means no query: the rows are those of the baseline.
      EXPECT_EQ(Rows(list), before);
      continue;
    }
    size_t expected = 0;
    // Counted over the state's dates, the range actually queried: in "start moved to the first
    // volume" that is 2024-03-01 to 2024-03-02, not the typed 2024-02-20.
    const std::string from = frame_->documentList.dateFrom.FormatISODate().utf8_string();
    const std::string to = frame_->documentList.dateTo.FormatISODate().utf8_string();
    for (const Doc& d : TheArchive().docs)
      if (d.uniqnum == c.uniqnum && d.time.substr(0, 10) >= from && d.time.substr(0, 10) <= to) ++expected;
    EXPECT_EQ(static_cast<size_t>(list->GetItemCount()), expected);
  }
}

// ---- Page "Raporty" ----

struct ReportFilter {
  const char* story;
  const char* kind;  // choice 1040
  // 0 lists every date and number, 1 uses the date pickers, 2 the number spinners; the test checks
  // that the state's useDates and useNumbers follow it.
  int rangeKind;     // radio 1041
  const char* from;
  const char* to;
  // Report numbers, set on the spinners only when rangeKind is 2.
  int numberFrom;
  int numberTo;
  const char* medium;
  // Applied after IsReport, to LST1234567's documents only.
  std::function<bool(const Doc&)> keep;
};

// The four manifest kinds the reports page lists; documents of any other kind are left out of
// every expected report list.
bool IsReport(const Doc& d) {
  return d.kind == "daily_report" || d.kind == "vat_change" || d.kind == "ram_reset" ||
         d.kind == "currency_change";
}

TEST_F(ListPagesTest, ReportFiltersListTheManifestsReports) {
  const std::vector<ReportFilter> filters = {
      {"every report", "<dowolny>", 0, nullptr, nullptr, 0, 0, "<dowolny>", [](const Doc&) { return true; }},
      {"daily reports 2 to 3", "Raport dobowy", 2, nullptr, nullptr, 2, 3, "<dowolny>",
       [](const Doc& d) { return d.type == 3 && d.number >= 2 && d.number <= 3; }},
      {"rate changes", "Zmiana stawek", 0, nullptr, nullptr, 0, 0, "<dowolny>",
       [](const Doc& d) { return d.kind == "vat_change"; }},
      {"RAM resets", "Zerowanie RAM", 0, nullptr, nullptr, 0, 0, "<dowolny>",
       [](const Doc& d) { return d.kind == "ram_reset"; }},
      {"currency changes", "Zmiana waluty ewidencyjnej", 0, nullptr, nullptr, 0, 0, "<dowolny>",
       [](const Doc& d) { return d.kind == "currency_change"; }},
      {"by dates", "<dowolny>", 1, "2024-03-02", "2024-03-04", 0, 0, "<dowolny>",
       [](const Doc& d) { return d.time >= "2024-03-02"; }},
      {"volume 1", "<dowolny>", 0, nullptr, nullptr, 0, 0, "1", [](const Doc& d) { return d.volume == 1; }},
  };
  frame_->selected = RegisterNode("LST1234567");
  frame_->ShowPage(2);
  // Manifest kind to the name the list's second column prints.
  const std::map<std::string, std::string> kinds = {{"daily_report", "Raport dobowy"},
                                                    {"vat_change", "Zmiana stawek"},
                                                    {"ram_reset", "Zerowanie RAM"},
                                                    {"currency_change", "Zmiana waluty ewidencyjnej"}};
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_REPORTS_LIST);
  for (const ReportFilter& f : filters) {
    SCOPED_TRACE(f.story);
    ASSERT_TRUE(frame_->Control<wxChoice>(ID_REPORT_KIND)->SetStringSelection(wxString::FromUTF8(f.kind)));
    ASSERT_TRUE(frame_->Control<wxChoice>(ID_REPORT_MEDIUM)->SetStringSelection(f.medium));
    // SetSelection sends no radio event, so only the filter reads the range kind; the enabled
    // states are left as they were.
    frame_->Control<wxRadioBox>(ID_RANGE_KIND)->SetSelection(f.rangeKind);
    // Cases without dates leave the pickers at earlier values, which range kind 0 ignores.
    if (f.from) {
      frame_->Control<wxDatePickerCtrl>(ID_REPORT_DATE_FROM)->SetValue(Day(f.from));
      frame_->Control<wxDatePickerCtrl>(ID_REPORT_DATE_TO)->SetValue(Day(f.to));
    }
    if (f.rangeKind == 2) {
      frame_->Control<wxSpinCtrl>(ID_NUMBER_FROM)->SetValue(f.numberFrom);
      frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->SetValue(f.numberTo);
    }
    Click(ID_FILTER_REPORTS);
    std::vector<const Doc*> expected;
    for (const Doc& d : TheArchive().docs)
      if (d.uniqnum == "LST1234567" && IsReport(d) && f.keep(d)) expected.push_back(&d);
    expected = Sorted(expected);
    std::vector<std::string> rows;
    // The fifth column is the currency, printed for daily reports (type 3) only and empty for the
    // other kinds.
    for (const Doc* d : expected)
      rows.push_back(Minutes(d->time) + "|" + kinds.at(d->kind) + "|" + std::to_string(d->number) + "|" +
                     std::to_string(d->volume) + "|" + (d->type == 3 ? d->currency : ""));
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> shown = Rows(list);
    EXPECT_EQ(shown, rows);
    ExpectListShowsTheRecords(list, frame_->reportList.rows.size());
    // The state records which range applied: numbers only for kind 2, dates only for kind 1.
    EXPECT_EQ(frame_->reportList.useNumbers, f.rangeKind == 2);
    EXPECT_EQ(frame_->reportList.useDates, f.rangeKind == 1);
  }
  // The currency change shows in the later daily report.
  EXPECT_NE(std::find_if(TheArchive().docs.begin(), TheArchive().docs.end(),
                         [](const Doc& d) { return d.type == 3 && d.currency == "EUR"; }),
            TheArchive().docs.end());
}

// Numbers 3 to 2 are refused with a notice; the list was never filled in this test, so it stays
// empty.
TEST_F(ListPagesTest, ReportNumbersInOrderAndCheckedOnlyForDailyReports) {
  frame_->selected = RegisterNode("LST1234567");
  frame_->ShowPage(2);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_REPORTS_LIST);
  frame_->Control<wxRadioBox>(ID_RANGE_KIND)->SetSelection(2);
  frame_->Control<wxSpinCtrl>(ID_NUMBER_FROM)->SetValue(3);
  frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->SetValue(2);
  prompt_.ExpectNotice(u8"Błędna kolejność numerów początkowego i końcowego");
  Click(ID_FILTER_REPORTS);
  EXPECT_EQ(list->GetItemCount(), 0);

  // Daily reports beyond the media: the number questions; moved to 1..3.
  frame_->Control<wxChoice>(ID_REPORT_KIND)->SetStringSelection("Raport dobowy");
  // With daily reports and numbers 1 to 9 the end passes the last daily report; answering yes
  // moves the end to 3, the three daily reports of register LST1234567.
  frame_->Control<wxSpinCtrl>(ID_NUMBER_FROM)->SetValue(1);
  frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->SetValue(9);
  prompt_.ExpectQuestion(true,
                         u8"Zakres numerów raportów ma koniec późniejszy niż dostępne nośniki danych. Czy "
                         u8"zmodyfikować numer końcowy?");
  Click(ID_FILTER_REPORTS);
  EXPECT_EQ(frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->GetValue(), 3);
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_TRUE(frame_->reportList.complete);

  // Any kind: no check against the volumes, but the numbers still filter.
  frame_->Control<wxChoice>(ID_REPORT_KIND)->SetSelection(0);
  frame_->Control<wxSpinCtrl>(ID_NUMBER_FROM)->SetValue(2);
  frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->SetValue(9);
  Click(ID_FILTER_REPORTS);
  for (const std::string& row : Rows(list)) {
    // A row starts with the 16 characters "YYYY-MM-DD HH:MM" and a '|' at index 16; searching from
    // 17 finds the '|' after the kind name, and the number follows it.
    const int number = std::stoi(row.substr(row.find('|', 17) + 1));
    EXPECT_GE(number, 2) << row;
    EXPECT_LE(number, 9) << row;
  }
  // The end spinner keeps 9: without the daily-report kind nothing is moved.
  EXPECT_EQ(frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->GetValue(), 9);
}

// A single selected report fills the text control from its printout; two selected reports, or
// none, empty it.
TEST_F(ListPagesTest, SelectedReportShowsItsPrintedText) {
  frame_->selected = RegisterNode("LST1234567");
  frame_->ShowPage(2);
  frame_->Control<wxChoice>(ID_REPORT_KIND)->SetStringSelection("Raport dobowy");
  Click(ID_FILTER_REPORTS);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_REPORTS_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  wxRichTextCtrl* text = frame_->Control<wxRichTextCtrl>(ID_REPORT_TEXT);
  wxNotebook* details = frame_->Control<wxNotebook>(ID_DETAIL_NOTEBOOK);
  EXPECT_EQ(text->GetValue(), "");
  EXPECT_EQ(details->GetSelection(), 3);  // "Wybierz"
  // With no report selected the first three detail pages are disabled.
  for (size_t page = 0; page < 3; ++page) EXPECT_FALSE(details->GetPage(page)->IsEnabled()) << page;

  // The last daily report's printout: "RAPORT", ESC W "TEXT", "plain".
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Flush();
  // The wide text comes out with a space after each letter, each printed line ending in a newline.
  EXPECT_EQ(text->GetValue(), "RAPORT\nT E X T \nplain\n");
  wxRichTextAttr attr;
  // The style is read one character into each run: bold for the wide text, not bold for the plain
  // line.
  ASSERT_TRUE(text->GetStyle(text->GetValue().Find("T E X T") + 1, attr));
  EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
  ASSERT_TRUE(text->GetStyle(text->GetValue().Find("plain") + 1, attr));
  EXPECT_NE(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
  // Position 1 lies in "RAPORT": the printout is set at font size 10.
  ASSERT_TRUE(text->GetStyle(1, attr));
  EXPECT_EQ(attr.GetFontSize(), 10);

  // Two selected: empty; none: empty and page "Wybierz".
  list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Flush();
  EXPECT_EQ(text->GetValue(), "");
  // Deselecting row 1 leaves row 2 alone selected, so its printout comes back.
  list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
  guitest::Flush();
  EXPECT_NE(text->GetValue().Find("RAPORT"), wxNOT_FOUND);
  list->SetItemState(2, 0, wxLIST_STATE_SELECTED);
  guitest::Flush();
  EXPECT_EQ(text->GetValue(), "");
  EXPECT_EQ(details->GetSelection(), 3);
}

// The details must follow the selection as it stands after the focus event, not the one the event
// reported.
TEST_F(ListPagesTest, ReportDetailsFollowARangeSelectedAfterTheFocusEvent) {
  frame_->selected = RegisterNode("LST1234567");
  frame_->ShowPage(2);
  frame_->Control<wxChoice>(ID_REPORT_KIND)->SetStringSelection("Raport dobowy");
  Click(ID_FILTER_REPORTS);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_REPORTS_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  wxRichTextCtrl* text = frame_->Control<wxRichTextCtrl>(ID_REPORT_TEXT);
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Flush();
  ASSERT_NE(text->GetValue().Find("RAPORT"), wxNOT_FOUND);

  // A shift-click on row 0: the list sends the focus event first, then
  // selects rows 0 to 2 and sends no event for them.
  wxListEvent focused(wxEVT_LIST_ITEM_FOCUSED, ID_REPORTS_LIST);
  // The event is built by hand and processed by the list's own handler, as the control would send
  // it.
  focused.SetEventObject(list);
  focused.m_itemIndex = 0;
  list->GetEventHandler()->ProcessEvent(focused);
  // Item -1 applies the state to every row, here rows 0 to 2.
  list->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Flush();
  // The page counts three selected rows, and with more than one the text is empty.
  EXPECT_EQ(frame_->documents.SelectedReportRows().size(), 3u);
  EXPECT_EQ(text->GetValue(), "");
}

// ---- Medium choices, enabled states and the tree ----

TEST_F(ListPagesTest, MediumChoicesFollowThePageAndTheRegister) {
  // A volume node: the choice still lists every volume of its register, with "<dowolny>" selected.
  frame_->selected = VolumeNode("LST1234567", 2);
  wxChoice* documents = frame_->Control<wxChoice>(ID_DOCUMENT_MEDIUM);
  wxChoice* reports = frame_->Control<wxChoice>(ID_REPORT_MEDIUM);
  frame_->documents.RefreshMediumChoices();  // on the sales page: nothing
  EXPECT_EQ(documents->GetCount(), 0u);
  frame_->ShowPage(2);
  // Showing page 2 fills only the reports choice; the documents choice stays empty until its own
  // page is shown.
  ASSERT_EQ(reports->GetCount(), 3u);
  EXPECT_EQ(reports->GetStringSelection(), "<dowolny>");
  EXPECT_EQ(documents->GetCount(), 0u);

  frame_->selected = NKEStorageVolDesc();  // nothing selected: "<dowolny>" only
  frame_->documents.RefreshMediumChoices();
  EXPECT_EQ(reports->GetCount(), 1u);

  // The volumes cannot be read.
  testsupport::TempDir missing;
  // A cache directory that does not exist: the volume list cannot be read, the notice reports code
  // 1002 and the choice falls back to "<dowolny>" alone.
  NKEStorage::SetCacheDir(wxString::FromUTF8(missing / "none"));
  frame_->selected = RegisterNode("LST1234567");
  prompt_.ExpectNotice(u8"Nie można pobrać listy nośników - kod: 1002");
  frame_->documents.RefreshMediumChoices();
  EXPECT_EQ(reports->GetCount(), 1u);
  EXPECT_EQ(reports->GetStringSelection(), "<dowolny>");
}

// Fire sends the event that SetValue and SetSelection do not, so the page's update handlers run as
// after a user's click.
TEST_F(ListPagesTest, FilterControlsEnabledByTheirSwitches) {
  wxCheckBox* useDates = frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES);
  EXPECT_FALSE(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->IsEnabled());
  useDates->SetValue(true);
  guitest::Fire(useDates, wxEVT_CHECKBOX);
  EXPECT_TRUE(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->IsEnabled());
  EXPECT_TRUE(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_TO)->IsEnabled());

  wxRadioBox* range = frame_->Control<wxRadioBox>(ID_RANGE_KIND);
  // Range kind 1 enables only the date pickers and kind 2 only the number spinners; kind 0 leaves
  // all four disabled.
  for (int kind = 0; kind < 3; ++kind) {
    range->SetSelection(kind);
    guitest::Fire(range, wxEVT_RADIOBOX);
    EXPECT_EQ(frame_->Control<wxDatePickerCtrl>(ID_REPORT_DATE_FROM)->IsEnabled(), kind == 1) << kind;
    EXPECT_EQ(frame_->Control<wxDatePickerCtrl>(ID_REPORT_DATE_TO)->IsEnabled(), kind == 1) << kind;
    EXPECT_EQ(frame_->Control<wxSpinCtrl>(ID_NUMBER_FROM)->IsEnabled(), kind == 2) << kind;
    EXPECT_EQ(frame_->Control<wxSpinCtrl>(ID_NUMBER_TO)->IsEnabled(), kind == 2) << kind;
  }

  wxRadioBox* search = frame_->Control<wxRadioBox>(ID_SEARCH_KIND);
  wxCheckBox* salesDates = frame_->Control<wxCheckBox>(ID_SALES_USE_DATES);
  EXPECT_TRUE(frame_->Control<wxChoice>(ID_VAT_RATE)->IsEnabled());
  EXPECT_FALSE(frame_->Control<wxDatePickerCtrl>(ID_SALES_DATE_FROM)->IsEnabled());
  // Search kind 1 is by name: the rate choice is disabled and the name filter enabled.
  search->SetSelection(1);
  guitest::Fire(search, wxEVT_RADIOBOX);
  EXPECT_FALSE(frame_->Control<wxChoice>(ID_VAT_RATE)->IsEnabled());
  EXPECT_TRUE(frame_->Control<wxTextCtrl>(ID_GOODS_FILTER)->IsEnabled());
  salesDates->SetValue(true);
  guitest::Fire(salesDates, wxEVT_CHECKBOX);
  EXPECT_TRUE(frame_->Control<wxDatePickerCtrl>(ID_SALES_DATE_FROM)->IsEnabled());
  EXPECT_TRUE(frame_->Control<wxDatePickerCtrl>(ID_SALES_DATE_TO)->IsEnabled());
}

// The checkbox and the kind choice are set first so the test can see activation reset them.
TEST_F(ListPagesTest, ActivatingAVolumeListsItsDocuments) {
  frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->SetValue(true);
  frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetSelection(2);
  frame_->selected = VolumeNode("LST1234567", 2);
  // Fire sends the tree activation, which the frame forwards to ActivateNode with the test's
  // selection.
  guitest::Fire(frame_->Control<wxWindow>(ID_MEDIA_TREE), wxEVT_TREE_ITEM_ACTIVATED);
  wxAuiNotebook* notebook = frame_->Control<wxAuiNotebook>(ID_NOTEBOOK);
  EXPECT_EQ(notebook->GetSelection(), 1);
  EXPECT_EQ(frame_->Control<wxChoice>(ID_DOCUMENT_MEDIUM)->GetStringSelection(), "2");
  // Activation clears the date box, disables its pickers and sets the kind choice back to index 0.
  EXPECT_FALSE(frame_->Control<wxCheckBox>(ID_DOCUMENT_USE_DATES)->GetValue());
  EXPECT_FALSE(frame_->Control<wxDatePickerCtrl>(ID_DOCUMENT_DATE_FROM)->IsEnabled());
  EXPECT_EQ(frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->GetSelection(), 0);
  size_t volume2 = 0;
  for (const Doc& d : TheArchive().docs)
    if (d.uniqnum == "LST1234567" && d.volume == 2) ++volume2;
  // Only volume 2's documents: the manifests' count for that volume.
  EXPECT_EQ(static_cast<size_t>(frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST)->GetItemCount()), volume2);
  // The reports list follows with its own controls (any volume).
  EXPECT_GT(frame_->Control<wxListCtrl>(ID_REPORTS_LIST)->GetItemCount(), 0);

  // A register node: the choice stays on "<dowolny>", every document.
  frame_->selected = RegisterNode("LST1234567");
  // Started from page 0 this time: activation fills the documents list whatever page is shown.
  frame_->ShowPage(0);
  guitest::Fire(frame_->Control<wxWindow>(ID_MEDIA_TREE), wxEVT_TREE_ITEM_ACTIVATED);
  EXPECT_EQ(frame_->Control<wxChoice>(ID_DOCUMENT_MEDIUM)->GetStringSelection(), "<dowolny>");
  size_t all = 0;
  for (const Doc& d : TheArchive().docs)
    if (d.uniqnum == "LST1234567") ++all;
  EXPECT_EQ(static_cast<size_t>(frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST)->GetItemCount()), all);
}

// ---- Page "Sprzedaż" ----

struct GoodsQuery {
  const char* story;
  // 0 searches by rate, 1 by name pattern across every rate.
  int searchKind;
  // Index into the rate choice: 0 is A, 1 B, 2 C, 3 D.
  int rate;
  const char* filter;  // UTF-8
  // When false, items of cancelled documents are left out of the expected counts.
  bool includeCancelled;
  const char* from;  // null: no dates
  const char* to;
  // Which items of LST1234567 must be counted, before the cancelled and date checks.
  std::function<bool(const Item&)> keep;
};

// Upper-cases with PolishUpper, so Polish letters fold too: "łosoś" gives "ŁOSOŚ".
std::string Upper(const std::string& utf8) { return PolishUpper(wxString::FromUTF8(utf8)).utf8_string(); }

// True when the upper-cased name contains the fragment, which must already be in upper case.
bool NameHas(const Item& item, const char* upperUtf8) {
  return Upper(item.name).find(upperUtf8) != std::string::npos;
}

// The goods summary the manifests give: (name, rate) groups with their
// counts, by name then rate.
std::vector<std::string> ExpectedGoods(const GoodsQuery& q) {
  // Counts per (upper-cased name, rate); names differing only in letter case join one group.
  std::map<std::pair<std::string, int>, int> groups;
  for (const Item& item : TheArchive().items) {
    if (item.uniqnum != "LST1234567" || (item.cancelled && !q.includeCancelled) || !q.keep(item)) continue;
    // Dates compared as text on the "YYYY-MM-DD" part, both bounds inclusive.
    if (q.from && (item.time.substr(0, 10) < q.from || item.time.substr(0, 10) > q.to)) continue;
    ++groups[{Upper(item.name), item.vat}];
  }
  // Re-sorted as wxString names, then rates; the map has already merged equal keys.
  std::vector<std::pair<std::pair<wxString, int>, int>> sorted;
  for (const auto& g : groups)
    sorted.push_back({{wxString::FromUTF8(g.first.first), g.first.second}, g.second});
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> rows;
  for (const auto& g : sorted)
    rows.push_back(g.first.first.utf8_string() + "|" + std::string(1, char('A' + g.first.second)) + "|" +
                   std::to_string(g.second));
  return rows;
}

// Each query is run through the controls and its rows compared with the groups the manifests give.
TEST_F(ListPagesTest, GoodsSummaryByRateAndByNameInEitherLetterCase) {
  const std::vector<GoodsQuery> queries = {
      {"rate A, no filter", 0, 0, "", false, nullptr, nullptr, [](const Item& i) { return i.vat == 0; }},
      {"rate C, a name pattern", 0, 2, "CHLEB%", false, nullptr, nullptr,
       [](const Item& i) { return i.vat == 2 && NameHas(i, "CHLEB"); }},
      {"rate B without cancelled documents", 0, 1, "", false, nullptr, nullptr,
       [](const Item& i) { return i.vat == 1; }},
      {"rate B with cancelled documents", 0, 1, "", true, nullptr, nullptr,
       [](const Item& i) { return i.vat == 1; }},
      {"name in lower case", 1, 0, u8"%łosoś%", false, nullptr, nullptr,
       [](const Item& i) { return NameHas(i, u8"ŁOSOŚ"); }},
      {"name in upper case", 1, 0, u8"%ŁOSOŚ%", false, nullptr, nullptr,
       [](const Item& i) { return NameHas(i, u8"ŁOSOŚ"); }},
      {"name in mixed case", 1, 0, u8"%Żurek Śl%", true, nullptr, nullptr,
       [](const Item& i) { return NameHas(i, u8"ŻUREK ŚL"); }},
      {"a Polish letter over every rate", 1, 0, u8"%ż%", false, nullptr, nullptr,
       [](const Item& i) { return NameHas(i, u8"Ż"); }},
      // SQL LIKE folds the case of ASCII letters only, and the rate search
      // passes the pattern as typed.
      {"rate search with lower-case Polish letters", 0, 0, u8"%łosoś%", false, nullptr, nullptr,
       [](const Item&) { return false; }},
      {"rate search with ASCII letters in lower case", 0, 2, "chleb%", false, nullptr, nullptr,
       [](const Item& i) { return i.vat == 2 && NameHas(i, "CHLEB"); }},
      {"rate A on one day", 0, 0, "", false, "2024-03-04", "2024-03-04",
       [](const Item& i) { return i.vat == 0; }},
  };
  frame_->selected = RegisterNode("LST1234567");
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  for (const GoodsQuery& q : queries) {
    SCOPED_TRACE(q.story);
    frame_->Control<wxRadioBox>(ID_SEARCH_KIND)->SetSelection(q.searchKind);
    frame_->Control<wxChoice>(ID_VAT_RATE)->SetSelection(q.rate);
    frame_->Control<wxTextCtrl>(ID_GOODS_FILTER)->SetValue(wxString::FromUTF8(q.filter));
    frame_->Control<wxCheckBox>(ID_INCLUDE_CANCELLED)->SetValue(q.includeCancelled);
    frame_->Control<wxCheckBox>(ID_SALES_USE_DATES)->SetValue(q.from != nullptr);
    if (q.from) {
      frame_->Control<wxDatePickerCtrl>(ID_SALES_DATE_FROM)->SetValue(Day(q.from));
      frame_->Control<wxDatePickerCtrl>(ID_SALES_DATE_TO)->SetValue(Day(q.to));
    }
    Click(ID_REFRESH_GOODS);
    EXPECT_EQ(Rows(goods), ExpectedGoods(q));
    ExpectListShowsTheRecords(goods, frame_->salesQuery.goods.size());
    // The state keeps the filter exactly as typed, the letter case included.
    EXPECT_EQ(frame_->salesQuery.nameFilter.utf8_string(), q.filter);
    EXPECT_EQ(frame_->salesQuery.searchKind, q.searchKind);
    // salesUseDates is an int: 1 when the date box is ticked, 0 otherwise.
    EXPECT_EQ(frame_->salesUseDates, q.from ? 1 : 0);
  }
  // The filters above found something in both letter cases.
  EXPECT_EQ(ExpectedGoods(queries[4]), ExpectedGoods(queries[5]));
  // An empty pair would make the case comparison above pass without finding anything.
  EXPECT_FALSE(ExpectedGoods(queries[4]).empty());
}

// Refused goods queries leave the previous summary and the stored query as they were.
TEST_F(ListPagesTest, GoodsQueryRefusals) {
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  prompt_.ExpectNotice(u8"Musisz wskazać kasę poprzez wybór nośnika z listy z lewej strony.");
  Click(ID_REFRESH_GOODS);

  // A volume node is enough to name the register for the goods query.
  frame_->selected = VolumeNode("LST1234567", 1);
  Click(ID_REFRESH_GOODS);  // rate A
  const std::vector<std::string> before = Rows(goods);
  ASSERT_FALSE(before.empty());
  frame_->Control<wxRadioBox>(ID_SEARCH_KIND)->SetSelection(1);
  // Empty, blanks with wildcards only, and wildcards only all count as no name filter and are
  // refused.
  for (const char* filter : {"", " % _ ", "%%"}) {
    frame_->Control<wxTextCtrl>(ID_GOODS_FILTER)->SetValue(filter);
    prompt_.ExpectNotice(u8"Musisz podać filtr nazwy towaru!");
    Click(ID_REFRESH_GOODS);
    EXPECT_EQ(Rows(goods), before) << filter;
  }
  // The refused name searches did not store their search kind; the stored query is still the rate
  // search.
  EXPECT_EQ(frame_->salesQuery.searchKind, 0);
}

TEST_F(ListPagesTest, GoodsSortedByTheClickedColumn) {
  frame_->selected = RegisterNode("LST1234567");
  frame_->Control<wxRadioBox>(ID_SEARCH_KIND)->SetSelection(1);
  // "%I%" matches the two names containing an I, cancelled documents included; CHLEB ŻYTNI has
  // three items, ŻUREK ŚLĄSKI two.
  frame_->Control<wxTextCtrl>(ID_GOODS_FILTER)->SetValue("%I%");
  frame_->Control<wxCheckBox>(ID_INCLUDE_CANCELLED)->SetValue(true);
  Click(ID_REFRESH_GOODS);
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  ASSERT_EQ(Rows(goods), (std::vector<std::string>{u8"CHLEB ŻYTNI|C|3", u8"ŻUREK ŚLĄSKI|B|2"}));
  // The sale lines of the selected, focused first row.
  goods->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  // The three sale lines of CHLEB ŻYTNI, from the selected first row.
  Click(ID_REFRESH_SALE_LINES);
  wxListCtrl* lines = frame_->Control<wxListCtrl>(ID_SALE_LINES_LIST);
  const std::vector<std::string> saleLines = Rows(lines);
  ASSERT_EQ(saleLines.size(), 3u);
  wxListEvent click(wxEVT_LIST_COL_CLICK, ID_GOODS_LIST);
  click.SetEventObject(goods);
  click.m_col = 1;
  // Column 1 is the rate: B sorts before C, so ŻUREK moves to the top.
  goods->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Rows(goods), (std::vector<std::string>{u8"ŻUREK ŚLĄSKI|B|2", u8"CHLEB ŻYTNI|C|3"}));
  // Refilled, the goods have no selection and no focus (a selection kept
  // would now stand on another name); the sale lines stay.
  EXPECT_TRUE(frame_->sales.SelectedGoodsRows().empty());
  EXPECT_EQ(goods->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
  EXPECT_EQ(Rows(lines), saleLines);
  // stawka 1 is rate B: the records themselves were reordered, not only the shown rows.
  EXPECT_EQ(frame_->salesQuery.goods[0].stawka, 1);
  ExpectListShowsTheRecords(goods, frame_->salesQuery.goods.size());
  click.m_col = 0;
  // Column 0 sorts by name: Ż sorts after C, so ŻUREK is last.
  goods->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Rows(goods).back(), u8"ŻUREK ŚLĄSKI|B|2");
  click.m_col = 2;
  // Column 2 sorts by count: 2 before 3.
  goods->GetEventHandler()->ProcessEvent(click);
  goods->GetEventHandler()->ProcessEvent(click);  // a second click keeps the order
  EXPECT_EQ(Rows(goods).back(), u8"CHLEB ŻYTNI|C|3");
  click.m_col = -1;  // not on a column
  goods->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Rows(goods).back(), u8"CHLEB ŻYTNI|C|3");
}

TEST_F(ListPagesTest, SaleLinesOfTheSelectedGoods) {
  frame_->selected = RegisterNode("LST1234567");
  frame_->Control<wxRadioBox>(ID_SEARCH_KIND)->SetSelection(1);
  frame_->Control<wxTextCtrl>(ID_GOODS_FILTER)->SetValue("%I%");
  frame_->Control<wxCheckBox>(ID_INCLUDE_CANCELLED)->SetValue(true);
  Click(ID_REFRESH_GOODS);
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  ASSERT_EQ(goods->GetItemCount(), 2);
  wxListCtrl* lines = frame_->Control<wxListCtrl>(ID_SALE_LINES_LIST);

  // Asking for sale lines with no goods row selected only gives this notice.
  prompt_.ExpectNotice(
      u8"Wybierz pozycje z zestawienia towarów w stawkach, dla których chcesz objerzeć pozycje "
      u8"sprzedaży!");
  Click(ID_REFRESH_SALE_LINES);
  EXPECT_EQ(lines->GetItemCount(), 0);

  // Rows 1 (ŻUREK) and 0 (CHLEB): the lines follow the goods rows top to
  // bottom, each name's lines by date.
  goods->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  goods->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Click(ID_REFRESH_SALE_LINES);
  // Expected: CHLEB's items by time, then ŻUREK's, matched by upper-cased name across cancelled
  // and uncancelled documents.
  std::vector<const Item*> expected;
  for (const char* name : {u8"CHLEB ŻYTNI", u8"ŻUREK ŚLĄSKI"}) {
    std::vector<const Item*> named;
    for (const Item& item : TheArchive().items)
      if (item.uniqnum == "LST1234567" && Upper(item.name) == name) named.push_back(&item);
    std::stable_sort(named.begin(), named.end(),
                     [](const Item* a, const Item* b) { return a->time < b->time; });
    expected.insert(expected.end(), named.begin(), named.end());
  }
  // Three lines of CHLEB and two of ŻUREK.
  ASSERT_EQ(expected.size(), 5u);
  std::vector<std::string> rows;
  // Columns: time to minutes, receipt number with "F " before an invoice's, rate letter, the line
  // as SaleLineText gives it, volume, upper-cased name, and the full stored text.
  for (const Item* item : expected)
    rows.push_back(Minutes(item->time) + "|" + (item->invoice ? "F " : "") + std::to_string(item->receipt) +
                   "|" + std::string(1, char('A' + item->vat)) + "|" +
                   SaleLineText(wxString::FromUTF8(item->text)).utf8_string() + "|" +
                   std::to_string(item->volume) + "|" + Upper(item->name) + "|" + item->text);
  EXPECT_EQ(Rows(lines), rows);
  ExpectListShowsTheRecords(lines, frame_->salesQuery.saleLines.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const wxColour background = lines->GetItemBackgroundColour(static_cast<long>(i));
    // Only lines of cancelled documents are drawn pink.
    EXPECT_EQ(background == wxColour(255, 196, 196), expected[i]->cancelled) << i;
  }
  // Column 6, the full text, has width 0, so it is kept for reading but not seen.
  EXPECT_EQ(lines->GetColumnWidth(6), 0);

  // Activating a line shows its full text; the sale-line view gets it whole.
  std::vector<wxString> shown;
  // The viewer is replaced so the activation can be observed without a modal dialog; it must get
  // the frame as parent.
  frame_->sales.SetLineViewer([&](wxWindow* parent, const wxString& text) {
    EXPECT_EQ(parent, frame_);
    shown.push_back(text);
  });
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_SALE_LINES_LIST);
  activate.SetEventObject(lines);
  activate.m_itemIndex = 1;
  // Item 1 is activated; the viewer must receive the second expected line's whole stored text.
  lines->GetEventHandler()->ProcessEvent(activate);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].utf8_string(), expected[1]->text);

  // A new goods query empties the sale lines.
  Click(ID_REFRESH_GOODS);
  EXPECT_EQ(lines->GetItemCount(), 0);
  EXPECT_TRUE(frame_->salesQuery.saleLines.empty());
}

TEST_F(ListPagesTest, SaleLineViewShowsTheLineInTheDialog) {
  frame_->selected = RegisterNode("LST1234567");
  // Rate C alone gives a single goods row, so the sale lines are that row's.
  frame_->Control<wxChoice>(ID_VAT_RATE)->SetSelection(2);
  Click(ID_REFRESH_GOODS);
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  ASSERT_EQ(goods->GetItemCount(), 1);
  goods->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Click(ID_REFRESH_SALE_LINES);
  wxListCtrl* lines = frame_->Control<wxListCtrl>(ID_SALE_LINES_LIST);
  ASSERT_GT(lines->GetItemCount(), 0);

  // The real dialog: read its text and close it from inside its modal loop.
  wxString seen;
  wxString title;
  wxTimer closer;
  // The timer fires inside the dialog's modal loop; it finds the modal dialog among the top-level
  // windows, copies its title and text, and ends it.
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      wxDialog* dialog = wxDynamicCast(window, wxDialog);
      if (!dialog || !dialog->IsModal()) continue;
      title = dialog->GetTitle();
      if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(ID_SALE_LINE_TEXT, dialog)))
        seen = text->GetValue();
      dialog->EndModal(wxID_CANCEL);
      // Stopped so later ticks find nothing more to close.
      closer.Stop();
    }
  });
  // Started before the call, since SaleLineActivated does not return while the dialog is modal.
  closer.Start(50);
  frame_->sales.SaleLineActivated(0);
  closer.Stop();
  EXPECT_EQ(title, "Pozycja");
  // The dialog shows the full text, that of the hidden column 6.
  EXPECT_EQ(seen, lines->GetItemText(0, 6));
  EXPECT_FALSE(seen.empty());
}

// ---- More than 100000 rows ----

// The recording prompt that also notes, at each question, whether the busy
// cursor was on.
class WatchingPrompt : public RecordingPrompt {
 public:
  using RecordingPrompt::AskYesNo;
  // Notes wxIsBusy first, then answers as the recording prompt does.
  bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, PromptIcon icon,
                PromptDefault defaultButton) override {
    busyAtQuestion.push_back(wxIsBusy());
    return RecordingPrompt::AskYesNo(parent, message, caption, icon, defaultButton);
  }
  // One entry per yes/no question, in the order asked.
  std::vector<bool> busyAtQuestion;
};

// Every paint, while it lives, of the status bar, of the row area of a
// list and of the media tree (which only a repaint of the whole frame
// paints during a query): what was painted, the status text, whether the
// busy cursor was on, the list's rows and how many questions had been asked.
class FramePaints : public wxEventFilter {
 public:
  enum class Painted { kStatusBar, kList, kTree };
  struct Paint {
    Painted what;
    wxString text;
    bool busy;
    int rows;
    size_t questions;
  };
  FramePaints(wxFrame* frame, wxListCtrl* list, const RecordingPrompt& prompt)
      : bar_(frame->GetStatusBar()),
        list_(list),
        tree_(FindFrameControl<wxWindow>(frame, ID_MEDIA_TREE)),
        prompt_(prompt) {
    // A global filter sees every event of the application before any handler; the destructor
    // removes it, so the watch lasts as long as the object.
    wxEvtHandler::AddFilter(this);
  }
  ~FramePaints() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    // Event_Skip lets each event go on to its handlers unchanged; the filter only observes.
    if (event.GetEventType() != wxEVT_PAINT || !window) return Event_Skip;
    Painted what;
    // A paint of a child of the list counts as the list: the rows are painted in that child
    // window.
    if (window == bar_)
      what = Painted::kStatusBar;
    else if (window->GetParent() == list_)
      what = Painted::kList;
    else if (window == tree_)
      what = Painted::kTree;
    else
      return Event_Skip;
    // Snapshot at paint time: the status text, the busy cursor, the list's item count and the
    // questions asked so far.
    paints.push_back(
        {what, bar_->GetStatusText(), wxIsBusy(), list_->GetItemCount(), prompt_.Asked().size()});
    return Event_Skip;
  }
  // A paint of `what` while the status bar showed the busy text, the busy
  // cursor on and the list empty, after `questions` questions.
  bool BusyAfter(Painted what, size_t questions) const {
    return std::any_of(paints.begin(), paints.end(), [&](const Paint& p) {
      return p.what == what && p.text == ListBusyText() && p.busy && p.rows == 0 && p.questions == questions;
    });
  }
  std::vector<Paint> paints;

 private:
  wxStatusBar* bar_;
  wxListCtrl* list_;
  wxWindow* tree_;
  const RecordingPrompt& prompt_;
};

// Each test gets its own cache with only LST1234567's volume 1, so rows can be added without
// touching the shared archive.
class LargeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_EQ(TheArchive().error, "");
    // A register of its own: volume 1 imported, then rows added beside it.
    std::filesystem::create_directory(dir_ / "cache");
    NKEStorage::SetCacheDir(wxString::FromUTF8(dir_ / "cache"));
    ASSERT_EQ(importtest::Add(TheArchive().MediumDir("lst1")).result, 0);
    frame_ = new ListsFrame(prompt_);
    frame_->selected = RegisterNode("LST1234567");
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    guitest::Flush();
    NKEStorage::SetCacheDir("cache");
  }
  // The register's databases: "cache/LST1234567" plus ".sq1" or ".sq2".
  std::string Db(const char* ext) const { return dir_ / (std::string("cache/LST1234567") + ext); }
  int Present(const char* ext) const {
    // The sqlite3 tool prints the count as text; stoi reads its leading digits.
    return std::stoi(liststest::RunSql(Db(ext), "SELECT count(*) FROM cache;"));
  }
  // Adds `count` rows to the register's documents (.sq1) or sale lines
  // (.sq2); the sale lines are all "MASOWY" at rate D.
  void AddRows(const char* ext, int count) {
    const int before = Present(ext);
    // The documents are receipts of volume 1 numbered 1000+i; the sale lines have stawka 3, that
    // is rate D, and receipt number i.
    const std::string insert =
        std::string(ext) == ".sq1"
            ? "INSERT INTO cache(volumeid,doctype,docnumber,data,filename,offset,length,cancelled) "
              "SELECT 1,1,1000+i,'2024-03-01 12:00:00','LST1234567\\0001.day',0,10,0 FROM n;"
            : "INSERT INTO cache(volumeid,towar,stawka,data,parnumber,parline,filename,isfv,cancelled) "
              "SELECT 1,'MASOWY',3,'2024-03-01 12:00:00',i,'MASOWY 1 x1,00','LST1234567\\0001.day',0,0 FROM n;";
    // A recursive CTE yields i from 1 to count, one inserted row per value: count 3 gives i = 1,
    // 2, 3.
    liststest::RunSql(Db(ext), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < " +
                                   std::to_string(count) + ") " + insert);
    ASSERT_EQ(Present(ext), before + count);
  }

  testsupport::TempDir dir_;
  WatchingPrompt prompt_;
  ListsFrame* frame_ = nullptr;
};

// 100001 - Present tops the documents up to 100001, one more than loads without a question.
TEST_F(LargeListTest, MoreThan100000DocumentsAskFirst) {
  AddRows(".sq1", 100001 - Present(".sq1"));
  frame_->ShowPage(1);
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST);
  // The daily reports alone need no question; the list shows them.
  frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetStringSelection("Raport dobowy");
  guitest::Click(frame_->Control<wxButton>(ID_FILTER_DOCUMENTS));
  ASSERT_TRUE(prompt_.Asked().empty());
  ASSERT_GT(list->GetItemCount(), 0);
  // Every document: the question; "Nie" leaves the list empty.
  frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetSelection(0);
  // Answering no loads nothing, and the question came before the busy cursor was turned on.
  prompt_.ExpectQuestion(false, LargeListQuestion(100001));
  guitest::Click(frame_->Control<wxButton>(ID_FILTER_DOCUMENTS));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].caption.utf8_string(), u8"Ostrzeżenie/Pytanie");
  EXPECT_EQ(prompt_.Asked()[0].icon, PromptIcon::kQuestion);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_TRUE(frame_->documentList.rows.empty());
  EXPECT_EQ(prompt_.busyAtQuestion, std::vector<bool>{false});
}

TEST_F(LargeListTest, TheFrameShowsItIsBusyWhileTheRowsAreFetched) {
  AddRows(".sq1", 100001 - Present(".sq1"));
  // Shown, so real paints happen; the baseline status text must come back once the query ends.
  frame_->Show();
  frame_->ShowPage(1);
  ASSERT_TRUE(guitest::WaitShown(frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST)));
  wxStatusBar* bar = frame_->GetStatusBar();
  bar->SetStatusText("gotowe");
  guitest::Flush();
  wxListCtrl* list = frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST);
  // Rows shown before: the daily reports.
  frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetStringSelection("Raport dobowy");
  guitest::Click(frame_->Control<wxButton>(ID_FILTER_DOCUMENTS));
  guitest::Flush();
  ASSERT_GT(list->GetItemCount(), 0);
  frame_->Control<wxChoice>(ID_DOCUMENT_KIND)->SetSelection(0);
  {
    // The watch records only the paints of this click, from the count through the question to the
    // fetch.
    FramePaints watch(frame_, list, prompt_);
    prompt_.ExpectQuestion(true, LargeListQuestion(100001));
    guitest::Click(frame_->Control<wxButton>(ID_FILTER_DOCUMENTS));
    prompt_.ExpectAllAsked();
    // The question came without the busy cursor. While the rows were
    // counted, the status bar and the emptied list (no old row left on the
    // screen) were painted busy; once the question was answered, and before
    // the rows were fetched, the whole frame was (where the box stood, the
    // window shows itself again).
    using Painted = FramePaints::Painted;
    EXPECT_EQ(prompt_.busyAtQuestion, std::vector<bool>{false});
    EXPECT_TRUE(watch.BusyAfter(Painted::kStatusBar, 0));
    EXPECT_TRUE(watch.BusyAfter(Painted::kList, 0));
    EXPECT_FALSE(watch.BusyAfter(Painted::kTree, 0));  // no box before: the list alone
    EXPECT_TRUE(watch.BusyAfter(Painted::kStatusBar, 1));
    EXPECT_TRUE(watch.BusyAfter(Painted::kTree, 1));
  }
  // Done: the cursor and the status text as they were, every row shown.
  EXPECT_FALSE(wxIsBusy());
  EXPECT_EQ(bar->GetStatusText(), "gotowe");
  // All 100001 rows are shown, one more than the limit, since the question was answered yes.
  ASSERT_EQ(list->GetItemCount(), 100001);
  ASSERT_EQ(frame_->documentList.rows.size(), 100001u);
  const NKEStorageDocDesc& last = frame_->documentList.rows.back();
  // The last row's cells are drawn from the last record: its number in column 2 and its date in
  // column 0.
  EXPECT_EQ(list->GetItemText(100000, 2), wxString::Format("%d", last.docnumber));
  EXPECT_EQ(list->GetItemText(100000, 0), RowDateText(last.data));
}

// The count that triggers the question is of the sale lines of the selected goods, here one group
// of 100001.
TEST_F(LargeListTest, SaleLinesAddingUpToMoreThan100000AskFirst) {
  AddRows(".sq2", 100001);
  // Index 3 is rate D, where the added lines are.
  frame_->Control<wxChoice>(ID_VAT_RATE)->SetSelection(3);
  guitest::Click(frame_->Control<wxButton>(ID_REFRESH_GOODS));
  wxListCtrl* goods = frame_->Control<wxListCtrl>(ID_GOODS_LIST);
  ASSERT_EQ(Rows(goods), std::vector<std::string>{"MASOWY|D|100001"});
  goods->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  prompt_.ExpectQuestion(false, LargeListQuestion(100001));
  guitest::Click(frame_->Control<wxButton>(ID_REFRESH_SALE_LINES));
  EXPECT_EQ(frame_->Control<wxListCtrl>(ID_SALE_LINES_LIST)->GetItemCount(), 0);
  EXPECT_TRUE(frame_->salesQuery.saleLines.empty());
  // Refusing keeps the goods summary.
  EXPECT_EQ(Rows(goods).size(), 1u);
}

// The limit is exclusive: exactly 100000 documents load without asking.
TEST_F(LargeListTest, Exactly100000DocumentsLoadWithoutAQuestion) {
  AddRows(".sq1", 100000 - Present(".sq1"));
  frame_->ShowPage(1);
  guitest::Click(frame_->Control<wxButton>(ID_FILTER_DOCUMENTS));
  EXPECT_TRUE(prompt_.Asked().empty());
  EXPECT_EQ(frame_->Control<wxListCtrl>(ID_DOCUMENTS_LIST)->GetItemCount(), 100000);
  EXPECT_EQ(frame_->documentList.rows.size(), 100000u);
}

}  // namespace
