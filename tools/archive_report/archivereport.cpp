// merak_archive_report (see archivereport.h).
//
// A run: parse every option (usage errors come first and touch nothing),
// find the archive (<install>/cache with its registry; never created here),
// check the register against the archive's registers, build the report as
// the window's command builds it, then write it. The archive is opened
// read-only (NKEStorage::SetReadOnly): no run writes into it, and an output
// file inside its directory is refused. Nothing here asks: where
// the window would ask "use every visible row?", the tool's answer is Yes
// when no --select was given, and the question is reported like the other
// boxes.
#include "archivereport.h"

#include "clock.h"
#include "documentsreport.h"
#include "nkestorage.h"
#include "nkestorage_db.h"
#include "periodiccopy.h"
#include "reportblocks.h"
#include "reportfiles.h"
#include "salesreports.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// A failure that ends the run with `code` and `message` on standard error.
struct Failure {
  int code;
  std::string message;
};

// The options of one run, as given.
struct Options {
  bool help = false;
  bool verbose = false;
  std::string install = ".";
  std::string out;                            // empty: standard output
  std::map<std::string, std::string> values;  // --dates, --numbers, --select, ... by name
  std::vector<std::string> positional;        // command, register
};

// Options that take a value (as "--name value" or "--name=value"); which
// command accepts which is checked after parsing.
const std::set<std::string> kValueOptions = {"--install", "--out",    "--now",  "--dates",  "--numbers",
                                             "--subtype", "--volume", "--type", "--select", "--list",
                                             "--rate",    "--name",   "--goods"};

bool Parse(const std::vector<std::string>& args, Options& options, Failure& failure) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (arg == "--cancelled") {
      options.values[arg] = "1";
      continue;
    }
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::string name = arg;
      std::string value;
      bool hasValue = false;
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        hasValue = true;
      }
      if (kValueOptions.count(name) == 0) {
        failure = {kUsageError, "unknown option " + name};
        return false;
      }
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          failure = {kUsageError, "option " + name + " needs a value"};
          return false;
        }
        value = args[++i];
      }
      if (name == "--install")
        options.install = value;
      else if (name == "--out")
        options.out = value;
      else
        options.values[name] = value;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      failure = {kUsageError, "unknown option " + arg};
      return false;
    }
    options.positional.push_back(arg);
  }
  return true;
}

// A whole decimal number from `min` to INT_MAX.
bool ParseInt(const std::string& text, int min, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || number < min || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// "YYYY-MM-DD", a real calendar day, as local midnight.
bool ParseDay(const std::string& text, wxDateTime& day) {
  int year = 0, month = 0, dayOfMonth = 0;
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &dayOfMonth, &tail) != 3)
    return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  if (year < 2000 || month < 1 || month > 12 || dayOfMonth < 1 ||
      dayOfMonth > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year))
    return false;
  day = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dayOfMonth),
                   static_cast<wxDateTime::Month>(month - 1), year);
  return day.IsValid();
}

// "YYYY-MM-DD HH:MM[:SS]" as local time.
bool ParseNow(const std::string& text, wxDateTime& now) {
  if (text.size() < 16 || text[10] != ' ' || !ParseDay(text.substr(0, 10), now)) return false;
  int hour = 0, minute = 0, second = 0;
  char tail = 0;
  const std::string time = text.substr(11);
  const int fields = std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &tail);
  const bool shape = (time.size() == 5 && fields == 2) || (time.size() == 8 && fields == 3);
  if (!shape || time[2] != ':' || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
      second < 0)
    return false;
  for (size_t i = 0; i < time.size(); ++i)
    if (i != 2 && i != 5 && (time[i] < '0' || time[i] > '9')) return false;
  now.SetHour(static_cast<wxDateTime::wxDateTime_t>(hour));
  now.SetMinute(static_cast<wxDateTime::wxDateTime_t>(minute));
  now.SetSecond(static_cast<wxDateTime::wxDateTime_t>(second));
  return now.IsValid();
}

// "FROM:TO" of two pieces that `piece` accepts, FROM not after TO.
template <class T, class ParsePiece, class Less>
bool ParseRange(const std::string& text, T& from, T& to, ParsePiece piece, Less less) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
  if (!piece(text.substr(0, colon), from) || !piece(text.substr(colon + 1), to)) return false;
  return !less(to, from);
}

// "all", or list rows from 0 separated by commas, for the option `name`.
bool ParseRows(const char* name, const std::string& text, bool& all, std::vector<int>& rows,
               Failure& failure) {
  all = text == "all";
  if (all) return true;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    int row = 0;
    if (!ParseInt(text.substr(start, comma - start), 0, row)) {
      failure = {kUsageError, std::string(name) + ": '" + text +
                                  "' is not \"all\" or list rows from 0, separated by commas"};
      return false;
    }
    rows.push_back(row);
    start = comma + 1;
  }
  return true;
}

// The list of the window's page, as its filters choose it.
struct ListRequest {
  bool useDates = false;
  wxDateTime dateFrom, dateTo;
  bool useNumbers = false;
  int numberFrom = 0, numberTo = 0;
  int kind = -1;  // report subtype or document type; -1 any
  int volume = -1;
  bool allRows = true;        // no --select, or "all"
  std::vector<int> selected;  // list rows, top to bottom
};

bool ReadListRequest(const Options& options, bool numbersAllowed, const char* kindOption,
                     ListRequest& request, Failure& failure) {
  auto value = [&](const char* name, std::string& out) {
    const auto it = options.values.find(name);
    if (it == options.values.end()) return false;
    out = it->second;
    return true;
  };
  std::string text;
  if (value("--dates", text)) {
    if (!ParseRange(text, request.dateFrom, request.dateTo, ParseDay,
                    [](const wxDateTime& a, const wxDateTime& b) { return a.IsEarlierThan(b); })) {
      failure = {kUsageError,
                 "--dates: '" + text + "' is not FROM:TO of two dates YYYY-MM-DD, FROM not after TO"};
      return false;
    }
    request.useDates = true;
  }
  if (value("--numbers", text)) {
    if (!numbersAllowed) {
      failure = {kUsageError, "--numbers: only a reports list is chosen by report numbers"};
      return false;
    }
    auto number = [](const std::string& piece, int& n) { return ParseInt(piece, 0, n); };
    if (!ParseRange(text, request.numberFrom, request.numberTo, number, [](int a, int b) { return a < b; })) {
      failure = {kUsageError,
                 "--numbers: '" + text + "' is not FROM:TO of two report numbers, FROM not above TO"};
      return false;
    }
    request.useNumbers = true;
  }
  if (value(kindOption, text) && !ParseInt(text, -1, request.kind)) {
    failure = {kUsageError, std::string(kindOption) + ": '" + text + "' is not a number"};
    return false;
  }
  if (value("--volume", text) && !ParseInt(text, -1, request.volume)) {
    failure = {kUsageError, "--volume: '" + text + "' is not a volume number"};
    return false;
  }
  if (value("--select", text) && text != "all") {
    request.allRows = false;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t comma = std::min(text.find(',', start), text.size());
      int row = 0;
      if (!ParseInt(text.substr(start, comma - start), 0, row)) {
        failure = {kUsageError,
                   "--select: '" + text + "' is not \"all\" or list rows from 0, separated by commas"};
        return false;
      }
      request.selected.push_back(row);
      start = comma + 1;
    }
  }
  return true;
}

// The selected rows must be rows of the list.
bool CheckSelection(const ListRequest& request, size_t rows, Failure& failure) {
  for (int row : request.selected) {
    if (static_cast<size_t>(row) >= rows) {
      failure = {kUsageError, "--select: row " + std::to_string(row) + " is not in the list (" +
                                  std::to_string(rows) + " rows, from 0)"};
      return false;
    }
  }
  return true;
}

// True when `path` names `dir` or an entry below it, however it is written
// (relative, with "..", through symbolic links to the parts that exist).
bool InsideDirectory(const std::string& path, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(fs::absolute(dir, error), error);
  if (error) return false;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) return false;
  auto f = file.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++f) {
    if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
    if (f == file.end() || *f != *b) return false;
  }
  return true;
}

// ": <cause>" of a failure code whose cause a tool that only reads can
// tell, else nothing. Opened read-only, a database that SQLite would have to
// write before it can be read (NKE_ARCHIVE_READ_ONLY) holds the journal of
// an add or a deletion that ended midway: only the archiver, started by a
// user who may write the archive, plays it back.
std::string CauseNote(int code) {
  if (code != NKE_ARCHIVE_READ_ONLY) return std::string();
  const wxString interrupted = NKEStorage::InterruptedWriteText();
  return interrupted.empty() ? std::string() : ": " + Utf8(interrupted);
}

// The tool's word on the cause of a failed query whose window message
// names only its code.
void AddCauseNote(int code, ArchiveReportRun& run) {
  const std::string cause = CauseNote(code);
  if (!cause.empty())
    run.err +=
        "merak_archive_report: the archive cannot be read" + cause + " (code " + std::to_string(code) + ")\n";
}

// The archive of the installation directory, opened for reading: its
// cache directory and registry must exist (the storage would create an
// empty registry), and the registry must answer.
bool OpenArchive(const Options& options, wxArrayString& registers, Failure& failure) {
  const wxString cacheDir = FromUtf8(options.install) + wxFILE_SEP_PATH + "cache";
  if (!wxFileName::DirExists(cacheDir)) {
    failure = {kArchiveUnreadable, "no archive: " + Utf8(cacheDir) + " is not a directory"};
    return false;
  }
  NKEStorage::SetCacheDir(cacheDir);
  if (!wxFileName::FileExists(NKEStorage::RegistryPath())) {
    failure = {kArchiveUnreadable, "no archive: " + Utf8(NKEStorage::RegistryPath()) + " does not exist"};
    return false;
  }
  const int result = NKEStorage::EnumCashregs(&registers);
  if (result != NKE_OK) {
    std::string what = " cannot be read" + CauseNote(result);
    if (result == NKE_ARCHIVE_DAMAGED)
      what = nkedb::RegistryDamaged() ? " is empty while registers' databases hold data" : " is damaged";
    failure = {kArchiveUnreadable, "the archive's registry " + Utf8(NKEStorage::RegistryPath()) + what +
                                       " (code " + std::to_string(result) + ")"};
    return false;
  }
  return true;
}

// " (code N)" of a failed read of the register `uniqnum`'s databases; for
// damage, the database the storage refused (NKEStorage::DamagedFile), told
// lost while the archive holds data in it (missing or empty) or damaged.
std::string DamageNote(int code, const wxString& uniqnum) {
  std::string what;
  if (code == NKE_ARCHIVE_DAMAGED) {
    const wxString file = NKEStorage::DamagedFile();
    const auto lost = [](const wxString& path) {
      return !wxFileName::FileExists(path) || wxFileName::GetSize(path) == 0;
    };
    if (!file.empty()) {
      what = ": the register's database " + Utf8(file) +
             (lost(file) ? " is missing or empty while the archive holds its data" : " is damaged");
    } else {
      bool anyLost = false;
      for (const char* extension : {".sq1", ".sq2", ".sq3"})
        anyLost = anyLost || lost(NKEStorage::CacheFilePath(uniqnum, extension));
      what = anyLost ? ": a database of the register is missing or empty while the archive holds its data"
                     : ": a database of the register is damaged";
    }
  }
  return what + CauseNote(code) + " (code " + std::to_string(code) + ")";
}

bool CheckRegister(const wxArrayString& registers, const std::string& uniqnum, Failure& failure) {
  if (registers.Index(FromUtf8(uniqnum), true) == wxNOT_FOUND) {
    failure = {kRegisterMissing,
               "the cash register '" + uniqnum + "' is not in the archive" +
                   (registers.empty() ? std::string(" (it holds none)") : " (try: registers)")};
    return false;
  }
  return true;
}

// The tool's own error as standard error shows it.
int Report(const Failure& failure, ArchiveReportRun& run) {
  run.err += "merak_archive_report: " + failure.message + "\n";
  if (failure.code == kUsageError) run.err += "(see merak_archive_report --help)\n";
  return failure.code;
}

void AddMessage(std::string& err, const wxString& caption, const wxString& text) {
  err += Utf8(caption) + ": " + Utf8(text) + "\n";
}

// Writes the lines to standard output, or to the file --out names (PDF when
// its extension is "pdf" in any case, else text).
int WriteLines(const Options& options, const wxArrayString& lines, const wxString& title, bool wide,
               bool pdfAllowed, ArchiveReportRun& run) {
  if (options.out.empty()) {
    for (const wxString& line : lines) run.out += Utf8(line) + "\n";
    return kReportWritten;
  }
  const wxString path = FromUtf8(options.out);
  const bool pdf = wxFileName(path).GetExt().Lower() == "pdf";
  if (pdf && !pdfAllowed)
    return Report({kUsageError, "this report is written as text only: " + options.out}, run);
  wxString fontPath;
  if (pdf && (!wxGetEnv("WXPDF_FONTPATH", &fontPath) || fontPath.empty()))
    wxSetEnv("WXPDF_FONTPATH", FromUtf8(options.install) + wxFILE_SEP_PATH + "fonts");
  const ReportFileResult result =
      pdf ? WriteReportPdf(lines, path, title, wide) : WriteReportText(lines, path);
  if (!result.ok()) return Report({kOutputFailed, options.out + ": " + Utf8(ReportFileMessage(result))}, run);
  return kReportWritten;
}

// The register's media block, or the window's error when its volumes
// cannot be read (the report goes on without it).
void AddMediaBlockOrMessage(const wxString& uniqnum, wxArrayString& lines, ArchiveReportRun& run) {
  const int result = AddMediaBlock(uniqnum, lines, ArchiveVolumeSource());
  if (result != 0) AddMessage(run.err, wxString::FromUTF8("Błąd"), NKEStorage::CacheReadErrorText(result));
}

int RunRegisters(const wxArrayString& registers, ArchiveReportRun& run) {
  for (const wxString& uniqnum : registers) run.out += Utf8(uniqnum) + "\n";
  return kReportWritten;
}

int RunPeriodic(const Options& options, const ListRequest& list, const wxString& uniqnum,
                ArchiveReportRun& run) {
  std::vector<NKEStorageDocDesc> rows;
  int count = 0;
  const int listed = NKEStorage::GetDocumentReportsList(uniqnum, list.dateFrom, list.dateTo, list.useDates,
                                                        list.numberFrom, list.numberTo, list.useNumbers,
                                                        list.kind, list.volume, false, &rows, &count);
  if (listed != NKE_OK)
    return Report({kArchiveUnreadable, "the register's reports cannot be read" + DamageNote(listed, uniqnum)},
                  run);
  Failure failure;
  if (!CheckSelection(list, rows.size(), failure)) return Report(failure, run);
  const CopyReportQuestion yes = [&run](const wxString& caption, const wxString& text) {
    AddMessage(run.err, caption, text);
    return true;
  };
  const CopyReportVolumeSource volumes = StorageVolumeSource();
  const PeriodicCopyResult result = BuildPeriodicCopyReport(
      rows, list.selected, uniqnum, RegisterDeviceCode(uniqnum, volumes), yes, volumes);
  for (const CopyReportMessage& message : result.messages) AddMessage(run.err, message.caption, message.text);
  if (!result.built) return kReportNotBuilt;
  return WriteLines(options, result.lines, result.title, result.wide, true, run);
}

int RunDocuments(const Options& options, const ListRequest& list, bool reportsList, const wxString& uniqnum,
                 ArchiveReportRun& run) {
  DocumentsReportRequest request;
  request.uniqnum = uniqnum;
  int count = 0;
  const int listed =
      reportsList ? NKEStorage::GetDocumentReportsList(uniqnum, list.dateFrom, list.dateTo, list.useDates,
                                                       list.numberFrom, list.numberTo, list.useNumbers,
                                                       list.kind, list.volume, false, &request.rows, &count)
                  : NKEStorage::GetDocumentList(uniqnum, list.dateFrom, list.dateTo, list.useDates, list.kind,
                                                list.volume, false, &request.rows, &count);
  if (listed != NKE_OK)
    return Report({kArchiveUnreadable, "the register's list cannot be read" + DamageNote(listed, uniqnum)},
                  run);
  Failure failure;
  if (!CheckSelection(list, request.rows.size(), failure)) return Report(failure, run);
  if (list.allRows) {
    for (size_t i = 0; i < request.rows.size(); ++i) request.selected.push_back(static_cast<int>(i));
  } else {
    request.selected = list.selected;
  }
  if (request.selected.empty()) {
    AddMessage(run.err, wxString::FromUTF8("Ostrzeżenie"), DocumentsReportNothingSelectedText());
    return kReportNotBuilt;
  }
  // The head as the window makes it: the register's media block (the
  // report goes on without it when the volumes cannot be read). The tool
  // checks no range against the media, so no incomplete-data banner.
  AddMediaBlockOrMessage(uniqnum, request.headerLines, run);
  // The media stay where the archive last saw them: a medium that is not
  // there ends the run (the window would ask for its new place).
  const DocumentsReportLocate locate = [&run](const wxString& register_, int volumeid, wxString& mediumPath) {
    mediumPath = NKEStorage::GetVolumePath(register_, volumeid);
    if (!mediumPath.empty() && wxFileName::DirExists(mediumPath)) return true;
    Report({kReportNotBuilt,
            "the medium of volume " + std::to_string(volumeid) + " is not at '" + Utf8(mediumPath) + "'"},
           run);
    return false;
  };
  const DocumentsReportResult result = BuildDocumentsReport(request, locate);
  if (result.outcome == DocumentsReportResult::kGaveUp) return kReportNotBuilt;
  if (result.outcome == DocumentsReportResult::kReadError) {
    AddMessage(run.err, wxString::FromUTF8("Błąd"), result.message);
    return kReportNotBuilt;
  }
  return WriteLines(options, ReportDocumentTextLines(result.report), result.title, false, false, run);
}

// The storage's log while the run does not show it: its warnings go to the
// active target directly, so a wxLogNull would not hold them back.
class DiscardLog : public wxLog {
 protected:
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

// Puts `target` in place of the active log target for its lifetime.
class LogTargetSwap {
 public:
  explicit LogTargetSwap(wxLog* target) : target_(target), old_(wxLog::SetActiveTarget(target)) {}
  ~LogTargetSwap() {
    wxLog::SetActiveTarget(old_);
    delete target_;
  }

 private:
  wxLog* target_;
  wxLog* old_;
};

// The sales search of the "Sprzedaż" page: by VAT rate (--rate, narrowed
// by --name when given) or by name over every rate (--name alone).
bool ReadSalesQuery(const Options& options, const ListRequest& list, const wxString& uniqnum,
                    SalesReportQuery& query, Failure& failure) {
  query.uniqnum = uniqnum;
  query.useDates = list.useDates;
  query.dateFrom = list.dateFrom;
  query.dateTo = list.dateTo;
  query.includeCancelled = options.values.count("--cancelled") != 0;
  const auto rate = options.values.find("--rate");
  const auto name = options.values.find("--name");
  if (name != options.values.end()) query.nameFilter = FromUtf8(name->second);
  if (rate != options.values.end()) {
    const std::string& letter = rate->second;
    if (letter.size() != 1 || std::toupper(static_cast<unsigned char>(letter[0])) < 'A' ||
        std::toupper(static_cast<unsigned char>(letter[0])) > 'G') {
      failure = {kUsageError, "--rate: '" + letter + "' is not a VAT rate letter A to G"};
      return false;
    }
    query.searchKind = 0;
    query.rate = std::toupper(static_cast<unsigned char>(letter[0])) - 'A';
    return true;
  }
  if (name == options.values.end()) {
    failure = {kUsageError, "the sales search needs --rate LETTER or --name PATTERN"};
    return false;
  }
  // A name search needs a filter with more than wildcards and blanks.
  wxString bare = query.nameFilter;
  bare.Trim(true).Trim(false);
  bare.Replace("%", "");
  bare.Replace("_", "");
  bare.Trim(true).Trim(false);
  if (bare.empty()) {
    failure = {kUsageError, "--name: " + Utf8(wxString::FromUTF8("Musisz podać filtr nazwy towaru!"))};
    return false;
  }
  query.searchKind = 1;
  return true;
}

// A failed query of the sales page: the window's box, then the tool's own
// line with the cause: the damaged database, named, or AddCauseNote's.
int SalesQueryFailed(int result, const wxString& uniqnum, ArchiveReportRun& run) {
  AddMessage(run.err, wxString::FromUTF8("Błąd"),
             wxString::Format(wxString::FromUTF8("Błąd pobierania danych - kod: %d. "), result));
  if (result != NKE_ARCHIVE_DAMAGED) {
    AddCauseNote(result, run);
    return kArchiveUnreadable;
  }
  return Report(
      {kArchiveUnreadable, "the register's sale lines cannot be read" + DamageNote(result, uniqnum)}, run);
}

// The goods summary of the search (the page's upper list).
int QueryGoods(const SalesReportQuery& query, std::vector<NKEStoragePairDesc>& goods, ArchiveReportRun& run) {
  const int result =
      NKEStorage::GetPairList(query.uniqnum, query.dateFrom, query.dateTo, query.nameFilter, query.rate,
                              query.searchKind, query.includeCancelled, &goods, query.useDates);
  if (result == NKE_OK) return kReportWritten;
  return SalesQueryFailed(result, query.uniqnum, run);
}

// The rows of a list report: the chosen ones, or every row after the
// window's question (answered Yes here).
bool ChooseRows(const ListRequest& list, size_t count, std::vector<int>& chosen, bool& allRows,
                ArchiveReportRun& run) {
  if (list.allRows) AddMessage(run.err, wxString::FromUTF8("Pytanie"), PrintAllRowsQuestion());
  chosen = ChosenReportRows(list.allRows ? std::vector<int>() : list.selected, count, &allRows);
  if (!chosen.empty()) return true;
  AddMessage(run.err, wxString::FromUTF8("Informacja"), NoRowsToPrintText());
  return false;
}

int WriteSalesReport(const Options& options, const SalesReport& report, ArchiveReportRun& run) {
  // A PDF file of these reports is always in three columns.
  return WriteLines(options, report.lines, report.title, false, true, run);
}

int RunGoods(const Options& options, const ListRequest& list, const SalesReportQuery& query,
             ArchiveReportRun& run) {
  std::vector<NKEStoragePairDesc> goods;
  if (const int code = QueryGoods(query, goods, run)) return code;
  Failure failure;
  if (!CheckSelection(list, goods.size(), failure)) return Report(failure, run);
  std::vector<int> chosen;
  bool allRows = false;
  if (!ChooseRows(list, goods.size(), chosen, allRows, run)) return kReportNotBuilt;
  wxArrayString media;
  AddMediaBlockOrMessage(query.uniqnum, media, run);
  const int deviceCode = RegisterDeviceCode(query.uniqnum, StorageVolumeSource());
  return WriteSalesReport(options, BuildGoodsSummaryReport(query, goods, chosen, allRows, deviceCode, media),
                          run);
}

// The sale lines of the chosen goods rows (--goods, default every row), in
// that order, as the page's lower list shows them; then their report.
int RunSales(const Options& options, const ListRequest& list, const SalesReportQuery& query,
             ArchiveReportRun& run) {
  std::vector<NKEStoragePairDesc> goods;
  if (const int code = QueryGoods(query, goods, run)) return code;
  bool allGoods = true;
  std::vector<int> goodsRows;
  Failure failure;
  const auto option = options.values.find("--goods");
  if (option != options.values.end() && !ParseRows("--goods", option->second, allGoods, goodsRows, failure))
    return Report(failure, run);
  if (allGoods)
    for (size_t i = 0; i < goods.size(); ++i) goodsRows.push_back(static_cast<int>(i));
  std::vector<NKEStorageItemDesc> saleLines;
  for (int row : goodsRows) {
    if (static_cast<size_t>(row) >= goods.size())
      return Report({kUsageError, "--goods: row " + std::to_string(row) + " is not in the goods summary (" +
                                      std::to_string(goods.size()) + " rows, from 0)"},
                    run);
    const int result =
        NKEStorage::GetItemsList(query.uniqnum, query.dateFrom, query.dateTo, goods[row].towar,
                                 goods[row].stawka, query.includeCancelled, &saleLines, query.useDates);
    if (result != NKE_OK) return SalesQueryFailed(result, query.uniqnum, run);
  }
  if (!CheckSelection(list, saleLines.size(), failure)) return Report(failure, run);
  std::vector<int> chosen;
  bool allRows = false;
  if (!ChooseRows(list, saleLines.size(), chosen, allRows, run)) return kReportNotBuilt;
  wxArrayString media;
  AddMediaBlockOrMessage(query.uniqnum, media, run);
  const int deviceCode = RegisterDeviceCode(query.uniqnum, StorageVolumeSource());
  return WriteSalesReport(options, BuildSaleLinesReport(query, saleLines, chosen, allRows, deviceCode, media),
                          run);
}

// The rows of the documents or reports list, one a line, so that a user
// can choose --select: "<row>\t<date time>\t<kind>\t<number>\t<volume>",
// the kind by its Polish name (on the reports list: the report kind).
int RunRows(const ListRequest& list, bool reportsList, const wxString& uniqnum, ArchiveReportRun& run) {
  std::vector<NKEStorageDocDesc> rows;
  int count = 0;
  const int listed =
      reportsList ? NKEStorage::GetDocumentReportsList(uniqnum, list.dateFrom, list.dateTo, list.useDates,
                                                       list.numberFrom, list.numberTo, list.useNumbers,
                                                       list.kind, list.volume, false, &rows, &count)
                  : NKEStorage::GetDocumentList(uniqnum, list.dateFrom, list.dateTo, list.useDates, list.kind,
                                                list.volume, false, &rows, &count);
  if (listed != NKE_OK)
    return Report({kArchiveUnreadable, "the register's list cannot be read" + DamageNote(listed, uniqnum)},
                  run);
  const NKEDocTypes kinds;
  for (size_t i = 0; i < rows.size(); ++i) {
    const NKEStorageDocDesc& row = rows[i];
    const wxString when = row.data.IsValid() ? row.data.Format("%Y-%m-%d %H:%M:%S") : wxString();
    const wxString kind = reportsList ? kinds.GetSubtypeName(row.subdoctype) : kinds.GetTypeName(row.doctype);
    run.out += std::to_string(i) + "\t" + Utf8(when) + "\t" + Utf8(kind) + "\t" +
               std::to_string(row.docnumber) + "\t" + std::to_string(row.volumeid) + "\n";
  }
  return kReportWritten;
}

// Clears the fixed clock when the run ends, however it ends.
struct ClockGuard {
  bool set = false;
  ~ClockGuard() {
    if (set) ClockReset();
  }
};

// The storage reads the archive read-only for the run.
struct ReadOnlyGuard {
  ReadOnlyGuard() { NKEStorage::SetReadOnly(true); }
  ~ReadOnlyGuard() { NKEStorage::SetReadOnly(false); }
  ReadOnlyGuard(const ReadOnlyGuard&) = delete;
  ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;
};

}  // namespace

std::string ArchiveReportUsage() {
  return "usage: merak_archive_report [--install DIR] [--out FILE] [--now TIME] [--verbose] COMMAND ...\n"
         "\n"
         "Builds one of the archiver's reports from the archive of an installation\n"
         "directory, with the same code as the archiver's windows, and writes its\n"
         "lines to standard output (UTF-8, one line per report line) or to FILE.\n"
         "\n"
         "Commands:\n"
         "  registers\n"
         "      the cash registers in the archive, one unique number a line\n"
         "  rows REGISTER [--list documents|reports] [--dates FROM:TO]\n"
         "                [--numbers FROM:TO] [--type N] [--volume N]\n"
         "      the rows of the register's documents list (default) or reports\n"
         "      list, to choose --select from: row, date and time, kind, number,\n"
         "      volume, separated by tabs\n"
         "  periodic REGISTER [--dates FROM:TO | --numbers FROM:TO] [--subtype N]\n"
         "                    [--volume N] [--select all|ROWS]\n"
         "      the periodic report from the electronic copy over the register's\n"
         "      reports list, laid out by the register's device code\n"
         "  documents REGISTER [--list documents|reports] [--dates FROM:TO]\n"
         "                     [--numbers FROM:TO] [--type N] [--volume N]\n"
         "                     [--select all|ROWS]\n"
         "      the documents report (text form) of the chosen rows of the\n"
         "      register's documents list (default) or reports list; every\n"
         "      medium must be where the archive last saw it\n"
         "  goods REGISTER (--rate A..G [--name PATTERN] | --name PATTERN)\n"
         "                 [--dates FROM:TO] [--cancelled] [--select ROWS]\n"
         "      the goods summary report of a sales search: by VAT rate, or by\n"
         "      name over every rate (PATTERN as SQL LIKE: % any run, _ one\n"
         "      character)\n"
         "  sales REGISTER (--rate A..G [--name PATTERN] | --name PATTERN)\n"
         "                 [--dates FROM:TO] [--cancelled] [--goods ROWS] [--select ROWS]\n"
         "      the sale-line report of the sale lines of the chosen goods rows\n"
         "      (--goods, default every row of the goods summary)"
         "\n"
         "Options:\n"
         "  --install DIR      the installation directory (default: .); its archive\n"
         "                     is DIR/cache, which is only read\n"
         "  --out FILE         write FILE instead of standard output: a PDF file when\n"
         "                     its extension is .pdf, else a text file (CR LF); a file\n"
         "                     inside DIR/cache is refused\n"
         "  --now TIME         the time the report prints as now:\n"
         "                     \"YYYY-MM-DD HH:MM[:SS]\" (default: the clock)\n"
         "  --dates FROM:TO    list only rows dated FROM to TO (YYYY-MM-DD, inclusive)\n"
         "  --numbers FROM:TO  reports list: only report numbers FROM to TO\n"
         "  --subtype N        reports list: only report subtype N (0 daily report,\n"
         "                     1 VAT-rate change, 2 RAM reset, 3 currency change)\n"
         "  --type N           documents list: only document type N (0 administrative,\n"
         "                     1 receipt, 2 invoice, 3 daily report); reports list:\n"
         "                     as --subtype\n"
         "  --volume N         only rows of medium volume N\n"
         "  --cancelled        sales search: with lines of cancelled documents\n"
         "  --select ROWS      the chosen list rows, from 0, separated by commas; \"all\"\n"
         "                     or no --select takes every row (the answer Yes to the\n"
         "                     window's question, which is reported)\n"
         "  --verbose          the storage's log on standard error\n"
         "  --help             this text\n"
         "\n"
         "The report's messages go to standard error as \"<caption>: <text>\".\n"
         "Exit status: 0 report written; 1 the report ended with its message and no\n"
         "report; 2 usage (unknown option, malformed date, range, number or row, an\n"
         "output file inside the archive);\n"
         "3 the register is not in the archive; 4 no archive or it cannot be read;\n"
         "5 the output file could not be written.\n";
}

ArchiveReportRun RunArchiveReport(const std::vector<std::string>& args) {
  ArchiveReportRun run;
  auto fail = [&run](const Failure& failure) {
    run.exitCode = Report(failure, run);
    return run;
  };

  Options options;
  Failure failure;
  if (!Parse(args, options, failure)) return fail(failure);
  if (options.help) {
    run.out = ArchiveReportUsage();
    return run;
  }
  if (options.positional.empty()) return fail({kUsageError, "no command"});
  const std::string command = options.positional[0];
  const bool sales = command == "goods" || command == "sales";
  const bool needsRegister = command == "periodic" || command == "documents" || command == "rows" || sales;
  if (command != "registers" && !needsRegister)
    return fail({kUsageError, "unknown command '" + command + "'"});
  const size_t wanted = needsRegister ? 2 : 1;
  if (options.positional.size() < wanted) return fail({kUsageError, command + " needs a REGISTER"});
  if (options.positional.size() > wanted)
    return fail({kUsageError, "unexpected argument '" + options.positional[wanted] + "'"});

  // Options that this command does not take are refused rather than ignored.
  std::set<std::string> accepted;
  if (command == "periodic")
    accepted = {"--now", "--dates", "--numbers", "--subtype", "--volume", "--select"};
  if (command == "documents") accepted = {"--list", "--dates", "--numbers", "--type", "--volume", "--select"};
  if (command == "rows") accepted = {"--list", "--dates", "--numbers", "--type", "--volume"};
  if (command == "goods") accepted = {"--rate", "--name", "--dates", "--cancelled", "--select"};
  if (command == "sales") accepted = {"--rate", "--name", "--dates", "--cancelled", "--goods", "--select"};
  for (const auto& [name, value] : options.values)
    if (accepted.count(name) == 0) return fail({kUsageError, name + " is not an option of " + command});
  if ((command == "registers" || command == "rows") && !options.out.empty())
    return fail({kUsageError, "--out is not an option of " + command});

  bool reportsList = command == "periodic";
  if (command == "documents" || command == "rows") {
    const auto it = options.values.find("--list");
    if (it != options.values.end()) {
      if (it->second != "documents" && it->second != "reports")
        return fail({kUsageError, "--list: '" + it->second + "' is neither documents nor reports"});
      reportsList = it->second == "reports";
    }
  }
  ListRequest list;
  if (needsRegister &&
      !ReadListRequest(options, reportsList, command == "periodic" ? "--subtype" : "--type", list, failure))
    return fail(failure);

  SalesReportQuery query;
  if (sales && !ReadSalesQuery(options, list, FromUtf8(options.positional[1]), query, failure))
    return fail(failure);

  ClockGuard clock;
  const auto now = options.values.find("--now");
  if (now != options.values.end()) {
    wxDateTime when;
    if (!ParseNow(now->second, when))
      return fail({kUsageError, "--now: '" + now->second + "' is not \"YYYY-MM-DD HH:MM[:SS]\""});
    ClockSetFixed(when);
    clock.set = true;
  }

  const std::string cacheDir = options.install + "/cache";
  if (!options.out.empty() && InsideDirectory(options.out, cacheDir))
    return fail({kUsageError, "--out: " + options.out + " lies inside the archive's directory " + cacheDir +
                                  ", which is only read"});

  std::unique_ptr<LogTargetSwap> quiet;
  if (!options.verbose) quiet = std::make_unique<LogTargetSwap>(new DiscardLog);

  const ReadOnlyGuard readOnly;
  wxArrayString registers;
  if (!OpenArchive(options, registers, failure)) return fail(failure);
  if (command == "registers") {
    run.exitCode = RunRegisters(registers, run);
    return run;
  }
  const std::string uniqnum = options.positional[1];
  if (!CheckRegister(registers, uniqnum, failure)) return fail(failure);
  // The register's volumes are read first, as the window's range check
  // reads them before any list: a registry whose rows of the register are
  // damaged ends the run, rather than a report without its media block or
  // with a medium path that the damage made.
  std::vector<NKEStorageVolDesc> volumes;
  const int volumesRead = NKEStorage::EnumVolumes(FromUtf8(uniqnum), &volumes);
  if (volumesRead == NKE_ARCHIVE_DAMAGED)
    return fail({kArchiveUnreadable, "the archive's registry " + Utf8(NKEStorage::RegistryPath()) +
                                         " is damaged (code " + std::to_string(volumesRead) + ")"});
  if (volumesRead != NKE_OK)
    return fail({kArchiveUnreadable, "the register's volumes cannot be read" + CauseNote(volumesRead) +
                                         " (code " + std::to_string(volumesRead) + ")"});
  if (sales) {
    run.exitCode =
        command == "goods" ? RunGoods(options, list, query, run) : RunSales(options, list, query, run);
    return run;
  }
  if (command == "rows") {
    run.exitCode = RunRows(list, reportsList, FromUtf8(uniqnum), run);
    return run;
  }
  run.exitCode = command == "periodic" ? RunPeriodic(options, list, FromUtf8(uniqnum), run)
                                       : RunDocuments(options, list, reportsList, FromUtf8(uniqnum), run);
  return run;
}
