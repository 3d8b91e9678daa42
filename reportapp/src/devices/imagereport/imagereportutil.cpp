// Shared pieces of the image periodic report (see imagereportutil.h).
#include "imagereportutil.h"

#include "cp1250.h"
#include "daterecord.h"
#include "devicedesc.h"

namespace imagereport {

wxString NoDataText() { return "Brak danych w podanym okresie."; }
wxString NoVatRecordText() { return wxString::FromUTF8("Błąd pamięci fiskalnej, brak rekordu stawek VAT"); }

wxString Amount(const BcdAmount12& amount) {
  char text[kBcdTextSize12];
  (void)BcdToText12(text, amount, 2);  // the buffer holds every amount
  return wxString::FromAscii(text);
}

wxString Amount(const BcdAmount6& amount) {
  char text[kBcdTextSize6];
  (void)BcdToText6(text, amount, 2);
  return wxString::FromAscii(text);
}

wxString Count(int64_t value) { return wxString::Format("%lld", static_cast<long long>(value)); }

wxChar LetterOf(int k) { return static_cast<wxChar>('A' + k); }

wxString Time5(const DateRecord& date) { return DateRecordTimeTextSeconds(date).Left(5); }

bool ReadDailyPayload(const FM_QuorinQT& image, int offset, DailyTotalsRecord& record) {
  // ReadDailyRecord zeroes the record first and fails either for an absent
  // payload (link index then 0) or for a link it cannot follow (the decoded
  // link index is kept, and is not 0).
  return image.ReadDailyRecord(offset, record) || record.linkIndex != 0;
}

void ReadRamReset(const FM_QuorinQT& image, int offset, int& code, int& second, wxString& status) {
  code = 0;
  second = 0;
  status.clear();
  if (!image.DecodeRamReset(offset, &code, &second, &status)) {
    code = 0;
    second = 0;
    status.clear();
  }
}

bool ReadCurrency(const FM_QuorinQT& image, int offset, wxString& code) {
  wxString text;
  if (!image.ReadCurrencyCode(offset, text)) return false;
  code = PolishUpper(text);
  return true;
}

bool IsPrintedDaily(const FM_QuorinQT& image, int storedType, int dataOffset) {
  if (storedType != image.StoredRecordType(FM_QuorinQT::kDailyReport)) return false;
  DailyTotalsRecord record;
  return image.DecodeDailyRecord(dataOffset, record);
}

}  // namespace imagereport

TotalsReplay::TotalsReplay(const FM_QuorinQT& image, bool freeIsZero)
    : image_(image), freeIsZero_(freeIsZero) {
  Restart();
}

void TotalsReplay::Restart() {
  totals_ = ReportTotals();
  totals_.SetExemptFlags(freeIsZero_);
  next_ = 0;
  ended_ = false;
}

const ReportTotals& TotalsReplay::UpTo(int last) {
  if (last + 1 < next_) Restart();
  const int daily = image_.StoredRecordType(FM_QuorinQT::kDailyReport);
  const int vat = image_.StoredRecordType(FM_QuorinQT::kVatRates);
  while (!ended_ && next_ <= last) {
    int dataOffset = -1;
    int type = -1;
    if (!image_.ReadIndexEntry(next_, nullptr, nullptr, &dataOffset, &type)) {
      ended_ = true;
      break;
    }
    if (type == daily) {
      DailyTotalsRecord record;
      if (imagereport::ReadDailyPayload(image_, dataOffset, record)) totals_.AddDailyTotals(record);
    } else if (type == vat) {
      uint16_t rates[7];
      if (image_.ReadVatRates(dataOffset, rates)) totals_.SetVatRates(rates);
    }
    ++next_;
  }
  return totals_;
}

int BuildImageDeviceReport(const FMBlob& image, uint32_t catalogFlags, const wxString& headerText,
                           wxArrayString& lines, ReportRequest& request, wxString& errorText) {
  request.deviceHeader = headerText;
  const FM_QuorinQT model(image, catalogFlags);
  wxArrayString report;
  const wxString error = model.BuildReport(report, request);
  if (!error.IsEmpty()) {
    errorText = error;
    return -9;
  }
  lines = report;
  return 0;
}
