// The sales page's reports and the shared report blocks, without a window:
// each report written through the engine's text writer and compared byte
// for byte with a file written by hand from the layout (expected/, one line
// per report line; the file on disk carries CR LF), the media block's
// failure and empty cases, the choice of rows, and the file-name rule.
#include "nkestorage.h"
#include "report_rows.h"
#include "reportblocks.h"
#include "reportfiles.h"
#include "salesreports.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

using reportrows::Day;
using reportrows::Group;
using reportrows::Volume;
using testsupport::ReadFileBytes;
using testsupport::SourceDir;

std::vector<NKEStorageVolDesc> TwoVolumes() {
  // The second one's long names make 44 characters: it takes the short forms.
  return {Volume(1, 1, 1, Day(2026, 1, 2), Day(2026, 2, 27), 1, 58),
          Volume(2, 2, 2, Day(2026, 2, 28), Day(2026, 3, 31), 59, 90)};
}

wxArrayString MediaBlock(const std::vector<NKEStorageVolDesc>& volumes) {
  wxArrayString lines;
  AddMediaBlockLines(volumes, lines);
  return lines;
}

NKEStorageItemDesc Sale(const wxDateTime& when, int volume, int receipt, int rate, bool invoice,
                        bool cancelled, const char* utf8Text) {
  NKEStorageItemDesc d;
  d.data = when;
  d.volumeid = volume;
  d.parnumber = receipt;
  d.stawka = rate;
  d.isfv = invoice ? 1 : 0;
  d.cancelled = cancelled ? 1 : 0;
  d.parline = wxString::FromUTF8(utf8Text);
  return d;
}

// The expected file as the bytes of a report text file: CR LF after every
// line.
std::string ExpectedFileBytes(const std::string& name) {
  const std::vector<uint8_t> raw = ReadFileBytes(SourceDir() + "/tests/archiver_output/expected/" + name);
  std::string bytes;
  for (uint8_t b : raw) {
    if (b == '\n') bytes += '\r';
    bytes += static_cast<char>(b);
  }
  return bytes;
}

std::string WrittenBytes(const wxArrayString& lines) {
  const wxString path = wxFileName::CreateTempFileName("listreport");
  EXPECT_TRUE(WriteReportText(lines, path).ok());
  const std::vector<uint8_t> raw = ReadFileBytes(path.ToStdString());
  wxRemoveFile(path);
  return std::string(raw.begin(), raw.end());
}

TEST(ListReports, TextFilesMatchTheHandWrittenLayouts) {
  const std::vector<NKEStoragePairDesc> goods = {Group("MLEKO 2%", 2, 12),
                                                 Group(u8"MLEKO ZAGĘSZCZONE SŁODKIE", 0, 3),  // 25 characters
                                                 Group(u8"MLEKO ZAGĘSZCZONE SŁODZONE", 6, 1234567)};  // 26
  const std::vector<NKEStorageItemDesc> sales = {
      // An invoice in a cancelled document; its printed text has an empty
      // line between two lines.
      Sale(Day(2026, 3, 5, 14, 7, 9), 2, 1234, 0, true, true,
           "MLEKO 2%        1 x 3,49   3,49 A\n\nRABAT -0,50\n"),
      Sale(Day(2026, 3, 6, 9, 0, 0), 12345, 7, 0, false, false, "CHLEB             4,20 A")};

  // A search at one rate finds groups at that rate only.
  std::vector<NKEStoragePairDesc> goodsAtC = goods;
  for (NKEStoragePairDesc& g : goodsAtC) g.stawka = 2;

  SalesReportQuery byRate;
  byRate.uniqnum = "ABC1234567";
  byRate.searchKind = 0;
  byRate.rate = 2;
  byRate.nameFilter = "MLE";
  byRate.useDates = true;
  byRate.dateFrom = Day(2026, 3, 1);
  byRate.dateTo = Day(2026, 3, 31);
  byRate.includeCancelled = true;
  byRate.complete = false;

  SalesReportQuery byName;
  byName.uniqnum = "ABC1234567";
  byName.searchKind = 1;
  byName.rate = 4;  // not printed for this kind

  SalesReportQuery saleQuery;
  saleQuery.uniqnum = "ABC1234567";
  saleQuery.searchKind = 0;
  saleQuery.rate = 0;
  saleQuery.includeCancelled = true;

  struct Case {
    const char* story;
    SalesReport report;
    const char* file;
    const char* title;
  };
  const Case cases[] = {
      {"goods at one rate: selected rows in list order, filter, dates, cancelled, media, banner",
       BuildGoodsSummaryReport(byRate, goodsAtC, {2, 0}, false, 0, MediaBlock(TwoVolumes())),
       "goods_rate_selected.txt", u8"Raport sprzedaży w stawce VAT: 'C'. Nr.Unik. ABC1234567"},
      {"goods by name: all rows, no media block (storage failed), complete",
       BuildGoodsSummaryReport(byName, goods, {0, 1, 2}, true, 0, wxArrayString()), "goods_names_all.txt",
       u8"Raport stawek VAT dla towarów. Nr.Unik. ABC1234567"},
      {"sale lines: selected, invoice and cancellation marks, printed text without empty lines",
       BuildSaleLinesReport(saleQuery, sales, {1, 0}, false, 0,
                            MediaBlock({Volume(1, 0, 0, Day(2026, 1, 2), Day(2026, 2, 27), 1, 58)})),
       "salelines_selected.txt", u8"Raport sprzedaży w stawce VAT: 'A'. Nr.Unik. ABC1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(WrittenBytes(c.report.lines), ExpectedFileBytes(c.file));
    EXPECT_EQ(c.report.title.utf8_string(), c.title);
  }
}

TEST(ListReports, RowsOutsideTheVectorsArePassedOver) {
  // Item data of a list row that no longer matches the rows (a stale
  // selection) must not read past the vectors.
  SalesReportQuery q;
  q.uniqnum = "X";
  const SalesReport goods = BuildGoodsSummaryReport(q, {Group("A", 0, 1)}, {-1, 5, 0}, false, 0, {});
  const SalesReport sales = BuildSaleLinesReport(q, {}, {0, 3}, false, 0, {});
  EXPECT_EQ(goods.lines.Last(), "A" + wxString(' ', 25) + "A            1");
  EXPECT_EQ(sales.lines.Last(), wxString('-', 40));
}

TEST(ListReports, ChosenRowsAreTheSelectionOrAllAfterTheQuestion) {
  bool all = true;
  EXPECT_EQ(ChosenReportRows({3, 1}, 5, &all), (std::vector<int>{3, 1}));
  EXPECT_FALSE(all);
  EXPECT_EQ(ChosenReportRows({}, 3, &all), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(all);
  EXPECT_TRUE(ChosenReportRows({}, 0, &all).empty());  // then "Brak pozycji do wydrukowania"
}

TEST(ReportBlocks, MediaBlockFromTheStorage) {
  struct Case {
    const char* story;
    int rc;
    std::vector<NKEStorageVolDesc> volumes;
    std::vector<std::string> lines;
  };
  const std::string title = u8"        DOSTĘPNE NOŚNIKI DANYCH";
  const std::string dashes(40, '-');
  const Case cases[] = {
      {"a register without volumes: title and closing line only", 0, {}, {title, dashes}},
      {"the storage fails: its code, nothing appended", 3, TwoVolumes(), {}},
      {"a volume with invalid dates prints them empty",
       0,
       {Volume(7, 0, 9, wxDateTime(), wxDateTime(), 0, 0)},
       {title, u8"Nośnik: 7 (Otwarty) ()", "  - , 0 - 0", dashes}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    wxArrayString lines;
    lines.Add("before");
    const int rc =
        AddMediaBlock("ABC1234567", lines, [&](const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out) {
          EXPECT_EQ(uniqnum, "ABC1234567");
          *out = c.volumes;
          return c.rc;
        });
    EXPECT_EQ(rc, c.rc);
    ASSERT_EQ(lines.size(), c.lines.size() + 1);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i + 1].utf8_string(), c.lines[i]);
  }
  EXPECT_EQ(NKEStorage::CacheReadErrorText(3).utf8_string(),
            u8"Błąd pamięci cache - kod: 3. Nie można odczytać z archiwum (katalog cache) listy kas i ich "
            u8"nośników.");
}

TEST(ReportBlocks, BannerOnlyForIncompleteData) {
  wxArrayString lines;
  AddIncompleteDataBanner(true, lines);
  EXPECT_TRUE(lines.empty());
  AddIncompleteDataBanner(false, lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "   D A N E   N I E K O M P L E T N E ");
  EXPECT_EQ(lines[1].length(), 37u);
}

TEST(ReportBlocks, PdfOrTextByTheFileName) {
  const struct {
    const char* path;
    bool pdf;
  } cases[] = {
      {"/tmp/raport.pdf", true},      {"/tmp/RAPORT.PDF", true},   {"/tmp/r.Pdf", true},
      {"/tmp/raport.pdf.txt", false}, {"/tmp/raport", false},      {"/tmp/raport.txt", false},
      {"/tmp/pdf.d/raport", false},   {"/tmp/raport.pdfx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsPdfFileName(c.path), c.pdf);
  }
}

// A name without an extension gets the chosen filter's; one with an
// extension, or a filter that gives none, leaves it as it is.
TEST(ReportBlocks, NameWithoutExtensionTakesTheChosenFiltersExtension) {
  const wxString textFirst = TextFirstReportFilter();
  const struct {
    const char* path;
    wxString wildcard;
    int filter;
    const char* expected;
  } cases[] = {
      {"/tmp/raport", textFirst, 1, "/tmp/raport.pdf"},
      {"/tmp/raport", textFirst, 0, "/tmp/raport.txt"},
      {"/tmp/raport", PdfFirstReportFilter(), 0, "/tmp/raport.pdf"},
      {"/tmp/raport.txt", textFirst, 1, "/tmp/raport.txt"},  // the name decides
      {"/tmp/raport.PDF", textFirst, 0, "/tmp/raport.PDF"},
      {"/tmp/pdf.d/raport", textFirst, 1, "/tmp/pdf.d/raport.pdf"},  // a dot of the directory
      {"/tmp/raport.", textFirst, 1, "/tmp/raport."},                // an empty extension is one
      {"/tmp/raport", textFirst, 2, "/tmp/raport"},                  // no such filter
      {"/tmp/raport", textFirst, -1, "/tmp/raport"},
      {"/tmp/raport", "Wszystkie pliki (*)|*", 0, "/tmp/raport"},
      {"/tmp/raport", "Wszystkie pliki (*.*)|*.*", 0, "/tmp/raport"},
      {"/tmp/raport", "Raporty (*.txt;*.lst)|*.txt;*.lst", 0, "/tmp/raport.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.filter) + " " + c.wildcard.utf8_string());
    EXPECT_EQ(WithFilterExtension(c.path, c.wildcard, c.filter), c.expected);
  }
}

}  // namespace
