// The periodic report from the electronic copy (see periodiccopy.h).
#include "periodiccopy.h"

#include "dailylines.h"
#include "daterecord.h"
#include "documentsummary.h"
#include "linepattern.h"
#include "nkestorage.h"
#include "reporttextbuffer.h"
#include "reportutils.h"

#include <algorithm>

namespace {

// The doctype of a daily report. Every walk in this file passes over rows of any other type.
constexpr int kDailyReport = 3;

bool IsDaily(const NKEStorageDocDesc& row) { return row.doctype == kDailyReport; }

CopyReportMessage Notice(const char* textUtf8) {
  CopyReportMessage message;
  message.kind = CopyReportMessage::kInformation;
  message.caption = "Informacja";
  message.text = wxString::FromUTF8(textUtf8);
  return message;
}

CopyReportMessage Error(const wxString& text) {
  CopyReportMessage message;
  message.kind = CopyReportMessage::kError;
  message.caption = wxString::FromUTF8(u8"Błąd");
  message.text = text;
  return message;
}

// `number` is the report's docnumber, printed into the message.
CopyReportMessage DecodeError(int number) {
  return Error(
      wxString::Format(wxString::FromUTF8(u8"Błąd dekodowania danych raportu dobowego nr %d."), number));
}

// What the printed texts of the list's daily reports give the whole report.
struct PrintedTextFacts {
  wxString nip;          // the first "NIP" line, trimmed
  // Rows without a reset line leave it at 0.
  int lastRamReset = 0;  // the highest number after a "ZEROWANIE RAM" line
};

// The lines are read as stored, printer control pairs included; only empty
// pieces of the split are passed over. So a line that holds nothing but a
// control pair is the line after "ZEROWANIE RAM" (its number is 0), and a
// double-width "NIP" line (ESC '!' first) is no NIP line.
PrintedTextFacts ScanPrintedTexts(const CopyReportRows& rows) {
  // Static, so each pattern is compiled once and reused by every later call.
  static const LinePattern ramReset("^ZEROWANIE RAM.*");
  static const LinePattern nipLine("^[ ]*NIP.*");
  PrintedTextFacts facts;
  for (const NKEStorageDocDesc& row : rows) {
    if (!IsDaily(row)) continue;
    bool afterReset = false;
    // Taken by value, because Trim below changes the line in place.
    for (wxString line : SplitPrintedText(row.rectxt)) {
      // A line after a reset line that starts with no digit reads 0, and the max keeps it from
      // lowering a number found earlier.
      if (afterReset) facts.lastRamReset = std::max(facts.lastRamReset, LeadingWordNumber(line));
      // This is recomputed on every line, so only the line right after a reset line is read. With
      // two reset lines in a row, the second one's own number is taken and the flag stays set.
      afterReset = ramReset.Matches(line);
      // Only the first match counts, over every daily row in list order.
      if (facts.nip.empty() && nipLine.Matches(line)) facts.nip = line.Trim(true).Trim(false);
    }
  }
  return facts;
}

// One section under construction.
struct Section {
  // An iterator into the chosen rows, not into the list, where the section's first daily report
  // sits.
  CopyReportRow firstDaily;
  // Invalid means no summary has been read for this section yet. The run uses this to know where
  // the start date and number go.
  wxDateTime firstDate = wxDefaultDateTime;
  wxDateTime lastDate = wxDefaultDateTime;
  int firstNumber = 0;
  int lastNumber = 0;
  wxString currency;
};

// What every section of one run shares.
struct ReportContext {
  wxString uniqnum;
  wxString nip;
  int lastRamReset = 0;
  // 1 or 0, copied into every section's footer.
  int complete = 1;
  int layoutCode = 0;
  wxDateTime fiscalisationDate;
};

// The first layout builds the totals first. The header is then built at the body's width and put
// in front, so it follows the body if that went to 56 columns. The short layout appends header,
// totals and footer straight to `lines`, in that order.
void WriteSection(PeriodicCopyLayouts& layouts, const ReportContext& report, const Section& s,
                  CopyReportRow sectionEnd, wxArrayString& lines) {
  if (UsesFirstPeriodicLayout(report.layoutCode)) {
    ReportTextBuffer body;
    layouts.BuildPeriodicTotals(body, s.firstDaily, sectionEnd, s.firstDate, s.lastDate, s.firstNumber,
                                s.lastNumber, s.currency, report.uniqnum);
    ReportTextBuffer head;
    head.SetWidth(body.GetWidth());
    layouts.AddPeriodicHeader(head, report.nip, s.firstDate, s.lastDate, s.firstNumber, s.lastNumber);
    body.Prepend(head);
    layouts.AddPeriodicFooter(body, report.uniqnum, report.complete);
    body.CopyLines(lines);
  } else {
    layouts.AddPeriodicHeaderShort(lines, report.nip, report.fiscalisationDate, s.firstDate, s.lastDate,
                                   s.firstNumber, s.lastNumber);
    layouts.BuildPeriodicTotalsShort(lines, s.firstDaily, sectionEnd, s.firstDate, s.lastDate, s.firstNumber,
                                     s.lastNumber, report.lastRamReset, s.currency);
    layouts.AddPeriodicFooterShort(lines, report.uniqnum, report.complete);
  }
}

}  // namespace

CopyReportVolumeSource StorageVolumeSource() {
  return [](const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out) {
    return NKEStorage::EnumVolumes(uniqnum, out, -1);
  };
}

int RegisterDeviceCode(const wxString& uniqnum, const CopyReportVolumeSource& volumes) {
  std::vector<NKEStorageVolDesc> rows;
  // A missing source, a nonzero storage result and an empty list all give 0.
  if (!volumes || volumes(uniqnum, &rows) != 0 || rows.empty()) return 0;
  return rows.front().flags;
}

wxString NothingSelectedQuestion() {
  return wxString::FromUTF8(u8"Nie wybrano zakresu raportów. Czy wykorzystać wszystkie widoczne pozycje?");
}

NKEStorageDocDesc FindFirstDailyReport(const CopyReportRow& position, const CopyReportRows& rows) {
  const CopyReportRow next = FindNextDailyReport(position, rows);
  return next == rows.end() ? NKEStorageDocDesc() : *next;
}

CopyReportRow FindNextDailyReport(const CopyReportRow& position, const CopyReportRows& rows) {
  // Guarded because `position + 1` past the end would be undefined.
  if (position == rows.end()) return rows.end();
  return std::find_if(position + 1, rows.end(), IsDaily);
}

PeriodicCopyResult BuildPeriodicCopyReport(const CopyReportRows& rows, const std::vector<int>& selected,
                                           const wxString& uniqnum, int deviceCode,
                                           const CopyReportQuestion& ask,
                                           const CopyReportVolumeSource& volumes) {
  PeriodicCopyResult result;

  // 1. The chosen list rows.
  std::vector<size_t> chosenIndexes;
  if (selected.empty()) {
    // Without a callback, or on No, the result comes back with built false and no messages.
    if (!ask || !ask("Pytanie", NothingSelectedQuestion())) return result;
    for (size_t i = 0; i < rows.size(); ++i) chosenIndexes.push_back(i);
  } else {
    for (int index : selected)
      if (index >= 0 && static_cast<size_t>(index) < rows.size())
        chosenIndexes.push_back(static_cast<size_t>(index));
  }

  // 2. The title.
  result.title = "RAPORT OKRESOWY Z KOPII ELEKTR. / " + UniqnumDisplayText(uniqnum, deviceCode);

  // 3. Any daily report?
  if (std::none_of(chosenIndexes.begin(), chosenIndexes.end(),
                   [&rows](size_t i) { return IsDaily(rows[i]); })) {
    result.messages.push_back(Notice(u8"We wskazanym zestawie danych brak raportów dobowych."));
    return result;
  }

  // 4. The chosen rows, in list order.
  CopyReportRows chosen;
  chosen.reserve(chosenIndexes.size());
  for (size_t i : chosenIndexes) chosen.push_back(rows[i]);

  // 5. The last row.
  if (!IsDaily(chosen.back())) {
    // Only a notice: the run goes on, and the loop in step 9 passes over the trailing non-daily
    // rows.
    result.messages.push_back(
        Notice(u8"Ostatnim dokumentem w wybranym zakresie nie jest raport dobowy. Raport okresowy będzie "
               u8"wykonany do ostatniego raportu dobowego poprzedzającego wybrany rekord końcowy."));
  }

  // 6. Numbering.
  ReportContext report;
  report.uniqnum = uniqnum;
  const NKEStorageDocDesc* previous = nullptr;
  for (const NKEStorageDocDesc& row : chosen) {
    if (!IsDaily(row)) continue;
    // Widened to 64 bits so that `docnumber + 1` cannot overflow. For example, 41 followed by 43
    // breaks here. The break means only the first gap gives a notice.
    if (previous && static_cast<int64_t>(row.docnumber) != static_cast<int64_t>(previous->docnumber) + 1) {
      result.messages.push_back(Notice(
          u8"We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport okresowy "
          u8"będzie niekompletny."));
      report.complete = 0;
      break;
    }
    previous = &row;
  }
  result.complete = report.complete;

  // 7. Printed texts of the whole list.
  const PrintedTextFacts facts = ScanPrintedTexts(rows);
  report.nip = facts.nip;
  report.lastRamReset = facts.lastRamReset;

  // 8. Volumes.
  std::vector<NKEStorageVolDesc> volumeRows;
  // A missing source counts as a failing read.
  const int volumeResult = volumes ? volumes(uniqnum, &volumeRows) : 1;
  if (volumeResult != 0) {
    result.messages.push_back(Error("Brak danych o dacie fiskalizacji [0]."));
    return result;
  }
  if (volumeRows.empty()) {
    result.messages.push_back(Error("Brak danych o dacie fiskalizacji [1]."));
    return result;
  }
  // The front row is the first volume, since the source gives the volumes in ascending order.
  report.fiscalisationDate = volumeRows.front().datefrom;
  report.layoutCode = volumeRows.front().flags;

  // 9. Sections.
  PeriodicCopyLayouts layouts(deviceCode, volumeRows, result.messages);
  wxArrayString lines;
  Section section;
  bool open = false;
  for (CopyReportRow r = chosen.begin(); r != chosen.end(); ++r) {
    if (!IsDaily(*r)) continue;
    // A section opens at the first daily report after the previous section closed.
    if (!open) {
      section = Section();
      section.firstDaily = r;
      open = true;
    }
    documentLine summary;
    if (summary.FromSummary(r->recdata) != 0) {
      result.messages.push_back(DecodeError(r->docnumber));
      // Ends with built false; lines from sections already written are dropped with the local
      // `lines`.
      return result;
    }
    if (!section.firstDate.IsValid()) {
      section.firstDate = VolumeDateTime(summary.time);
      section.firstNumber = summary.number;
    }
    section.lastDate = VolumeDateTime(summary.time);
    section.lastNumber = summary.number;
    // The currency is taken from the first summary in the section that has a non-empty one.
    if (section.currency.empty()) section.currency = summary.currency;

    const CopyReportRow next = FindNextDailyReport(r, chosen);
    bool ends = next == chosen.end();
    if (!ends) {
      documentLine nextSummary;
      // This is the same row as `next`, copied, so that its summary can be decoded.
      const NKEStorageDocDesc nextRow = FindFirstDailyReport(r, chosen);
      if (nextSummary.FromSummary(nextRow.recdata) != 0) {
        result.messages.push_back(DecodeError(nextRow.docnumber));
        return result;
      }
      // A currency change closes the section. For example, daily reports in PLN, PLN, EUR give one
      // section of the first two and one of the third.
      ends = nextSummary.currency != section.currency;
    }
    if (ends) {
      // `next` is passed as the section's end: the next section's first daily report, or the end
      // of `chosen`.
      WriteSection(layouts, report, section, next, lines);
      open = false;
    }
  }

  result.lines = lines;
  // Wide when any line is longer than 40 characters, so a single 56-column section makes the whole
  // report wide.
  result.wide =
      std::any_of(lines.begin(), lines.end(), [](const wxString& line) { return line.length() > 40; });
  result.built = true;
  return result;
}
