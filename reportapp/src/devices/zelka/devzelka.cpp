// DevZelka: the read through libdunmar.so (header, unique number, model
// code, then every record by index) and the questions after it.
#include "devzelka.h"

#include "cp1250.h"
#include "fmzelka.h"
#include "makerbinding.h"

#include <algorithm>
#include <cstring>

namespace {

// Text of a 1024-byte answer buffer, Windows-1250.
wxString BufferText(const char* buffer, size_t size) { return Cp1250ToString(buffer, strnlen(buffer, size)); }

void SortByIndex(std::vector<FMRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const FMRecord& a, const FMRecord& b) { return a.memIdx < b.memIdx; });
}

}  // namespace

bool operator==(const FMField& a, const FMField& b) {
  return a.type == b.type && a.ivalue == b.ivalue && a.svalue == b.svalue;
}

bool operator==(const FMRecord& a, const FMRecord& b) {
  return a.memIdx == b.memIdx && a.type == b.type && a.date.seconds == b.date.seconds && a.fields == b.fields;
}

DevZelka::DevZelka(const DeviceDesc& entry, int fileMode) : BaseDevice(entry) {
  BindMakerLibraryForDevice(MakerLibrary::Dunmar, fileMode);
}

int DevZelka::ReadWith(const DeviceDesc& entry, ReadMonitor& monitor) {
  (void)BaseDevice::ReadWith(entry, monitor);
  if (damagedCount > 0) {
    const wxString format = wxString::FromUTF8(
        u8"W trakcie odczytu danych napotkano %d uszkodzone/ych rekordów w pamięci fiskalnej. Czy "
        u8"kontynuować?");
    const wxString question = wxString::Format(format, damagedCount);
    if (!monitor.AskYesNo(question)) SetCancelled();
  }
  return errorCode;
}

wxThread::ExitCode DevZelka::Entry() {
  progress = 0;
  damagedCount = 0;
  RequestReader reader(*this, QelLibraryOf(g_dunmar), RequestReaderOptions());
  if (!reader.Open()) return nullptr;

  const bool ok =
      reader.Single([](QEL_DEVICE device) { return g_dunmar.CreateRequest(device, QEL_CMD_HEADER); },
                    [this](QEL_REQUEST r) { return TakeHeader(r); },
                    wxString::FromUTF8("Utrata komunikacji z urządzeniem lub błędny wybór urządzenia.")) &&
      reader.Single([](QEL_DEVICE device) { return g_dunmar.CreateRequest(device, QEL_CMD_UNIQUE_NUMBER); },
                    [this](QEL_REQUEST r) { return TakeUniqueNumber(r); },
                    wxString::FromUTF8("Utrata komunikacji z urządzeniem.")) &&
      reader.Single([](QEL_DEVICE device) { return g_dunmar.CreateRequest(device, QEL_CMD_MODEL); },
                    [this](QEL_REQUEST r) { return TakeModel(r); },
                    // Two blanks before "lub", as the program has always shown it.
                    wxString::FromUTF8("Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia."));
  if (ok) {
    std::vector<int64_t> keys;
    keys.reserve(kZelkaLastRecordIndex + 1);
    for (int i = 0; i <= kZelkaLastRecordIndex; ++i) keys.push_back(i);
    (void)reader.ReadBlocks(keys, *this);
  }
  reader.Close();
  SortByIndex(records);
  return nullptr;
}

// Request 18: B line count, then per line B attribute (not used) and S text.
bool DevZelka::TakeHeader(QEL_REQUEST request) {
  headerText.clear();
  uint8_t count = 0;
  if (g_dunmar.PopResponseValueByte(request, &count) != 0) return true;
  for (int i = 0; i < count; ++i) {
    uint8_t attribute = 0;
    (void)g_dunmar.PopResponseValueByte(request, &attribute);
    char buffer[1024] = {0};
    if (g_dunmar.PopResponseValueString(request, buffer, sizeof buffer) != 0) continue;
    wxString line = BufferText(buffer, sizeof buffer);
    line.Trim(true).Trim(false);
    if (i > 0) headerText += "\n";
    headerText += "&c" + line;
  }
  return true;
}

// Request 406: S unique number.
bool DevZelka::TakeUniqueNumber(QEL_REQUEST request) {
  char buffer[1024] = {0};
  if (g_dunmar.PopResponseValueString(request, buffer, sizeof buffer) == 0) {
    uniqueNumber = BufferText(buffer, sizeof buffer);
  }
  return true;
}

// Request 501: B model code; the read needs it to be there.
bool DevZelka::TakeModel(QEL_REQUEST request) {
  uint8_t code = 0;
  return g_dunmar.PopResponseValueByte(request, &code) == 0;
}

QEL_REQUEST DevZelka::CreateBlockRequest(QEL_DEVICE device, int64_t key) {
  QEL_REQUEST request = g_dunmar.CreateRequest(device, QEL_CMD_RECORD);
  if (request != nullptr) g_dunmar.PushRequestParamWord(request, static_cast<uint16_t>(key));
  return request;
}

// Request 405 answer: N values: V type, B day, B month (1..12), V year,
// B hour, B minute, then N - 6 typed values. An answer whose fixed part is
// missing or whose date is not a date from 2000 on is a damaged record.
bool DevZelka::StoreAnswer(QEL_REQUEST response, int64_t key) {
  const int count = g_dunmar.GetResponseValueCount(response);
  uint16_t type = 0, year = 0;
  uint8_t day = 0, month = 0, hour = 0, minute = 0;
  FMRecord record;
  const bool fixed = g_dunmar.PopResponseValueWord(response, &type) == 0 &&
                     g_dunmar.PopResponseValueByte(response, &day) == 0 &&
                     g_dunmar.PopResponseValueByte(response, &month) == 0 &&
                     g_dunmar.PopResponseValueWord(response, &year) == 0 &&
                     g_dunmar.PopResponseValueByte(response, &hour) == 0 &&
                     g_dunmar.PopResponseValueByte(response, &minute) == 0;
  if (!fixed || month < 1 || !record.date.SetFields(year, month - 1, day, hour, minute, 0)) {
    ++damagedCount;
    return true;
  }
  record.memIdx = static_cast<int>(key);
  record.type = type;
  for (int i = 6; i < count; ++i) {
    FMField field;
    field.type = g_dunmar.GetResponseValueType(response);
    bool taken = false;
    if (field.type == QEL_VALUE_BYTE) {
      uint8_t v = 0;
      taken = g_dunmar.PopResponseValueByte(response, &v) == 0;
      field.ivalue = v;
    } else if (field.type == QEL_VALUE_WORD) {
      uint16_t v = 0;
      taken = g_dunmar.PopResponseValueWord(response, &v) == 0;
      field.ivalue = v;
    } else if (field.type == QEL_VALUE_LONG) {
      uint32_t v = 0;
      taken = g_dunmar.PopResponseValueLong(response, &v) == 0;
      field.ivalue = static_cast<int32_t>(v);
    } else if (field.type == QEL_VALUE_STRING || field.type == QEL_VALUE_NUMERIC) {
      char buffer[1024] = {0};
      taken = (field.type == QEL_VALUE_STRING
                   ? g_dunmar.PopResponseValueString(response, buffer, sizeof buffer)
                   : g_dunmar.PopResponseValueNumeric(response, buffer, sizeof buffer)) == 0;
      field.svalue = BufferText(buffer, sizeof buffer);
    }
    // A value of another letter, or one that could not be taken, stays the
    // next value: nothing after it can be taken either.
    if (!taken) break;
    record.fields.push_back(field);
  }
  records.push_back(record);
  return true;
}

wxString DevZelka::UnusableAnswerText(int64_t /*key*/) const {
  return wxString::FromUTF8("Utrata komunikacji z urządzeniem lub błędny wybór urządzenia.");
}

BlockClient::StatusAction DevZelka::OnFailedStatus(int64_t key, int status) {
  if (status == QEL_STATUS_RECORD_DAMAGED) {
    ++damagedCount;
    return StatusAction::Drop;
  }
  if (status == QEL_STATUS_RECORD_SKIP1 || status == QEL_STATUS_RECORD_SKIP2) return StatusAction::Drop;
  return StatusAction::Retry;
}

int DevZelka::ProgressPercent(size_t left) const {
  const double done = (kZelkaLastRecordIndex - static_cast<double>(left)) / kZelkaLastRecordIndex * 100.0;
  return std::max(0, std::min(100, static_cast<int>(done)));
}

// The record view (FM_Zelka) over `records` answers the report count and the
// fiscalisation date and builds the report.
int DevZelka::GetReportCount() {
  const FM_Zelka view(&records, catalogEntry.flags, uniqueNumber);
  return view.valid ? view.GetReportCount() : 0;
}

DateRecord DevZelka::GetFiscalisationDate() {
  const FM_Zelka view(&records, catalogEntry.flags, uniqueNumber);
  if (!view.valid) return BaseDevice::GetFiscalisationDate();
  return view.GetFiscalisationDate();
}

wxString DevZelka::BuildReportLines(wxArrayString& lines, ReportRequest& request) {
  const FM_Zelka view(&records, catalogEntry.flags, uniqueNumber);
  return view.BuildReport(lines, request);
}
