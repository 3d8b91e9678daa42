// decode_dump: prints what the archiver's record stream decoder makes of a
// daily-report file, or of a byte range of it: the documents with their byte
// ranges, and every record (text lines, items, time stamps, summaries with
// their totals, rates, graphics and codes). A tool for debugging and for
// checking the decoder from outside; it uses the program's own decoder.
//
// Usage: decode_dump [--device-code N] [--offset N] [--length N] [--stop-after-graphic]
//                    [--no-text] FILE
// Output is UTF-8. Exit status: 0 decoded, 1 the decoder returned an error
// (the documents completed before it are printed, then "result N"), 2 usage.
#include "bcd.h"
#include "daterecord.h"
#include "filedecoder.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const wxString& s) {
  const wxScopedCharBuffer b = s.utf8_str();
  return std::string(b.data(), b.length());
}

// A text in double quotes with control characters escaped (ESC as \e).
std::string Quoted(const wxString& text) {
  // Builds the quoted form one character at a time: a newline becomes \n, ESC becomes \e, a quote
  // or backslash gets a backslash in front, any other code below 32 becomes \xNN, and everything
  // else is written as its own UTF-8.
  std::string out = "\"";
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    const unsigned v = c.GetValue();
    if (v == '\n') {
      out += "\\n";
    } else if (v == 0x1B) {
      out += "\\e";
    } else if (v == '"' || v == '\\') {
      out += '\\';
      out += static_cast<char>(v);
    } else if (v < 32) {
      // A tab (9) comes out as "\x09"; the buffer of 8 bytes is enough for the five characters and
      // the terminator.
      char buf[8];
      snprintf(buf, sizeof buf, "\\x%02x", v);
      out += buf;
    } else {
      out += Utf8(wxString(c));
    }
  }
  return out + "\"";
}

// Shows the decoded date, the time with seconds, and then the raw value in parentheses, so a bad
// stamp can still be traced.
std::string TimeText(uint32_t t) {
  const DateRecord d(t);
  return Utf8(d.DateText()) + " " + Utf8(d.TimeTextSeconds()) + " (" + std::to_string(t) + ")";
}

std::string Amount(const BcdAmount6& a) {
  char buf[kBcdTextSize6];
  // The buffer is sized by kBcdTextSize6, and the decimal separator is the comma that main sets
  // before any decoding.
  BcdToText6(buf, a, 2);
  return buf;
}

std::string Rate(uint16_t r) {
  // These two values are shown as they are, not as digits. Any other value is the high byte in
  // hex, a comma, and the low byte as two hex digits: 0x0805 gives "8,05".
  if (r == 0xFFFF) return "-";
  if (r == 0xEEEE) return "zw";
  char buf[16];
  snprintf(buf, sizeof buf, "%x,%02x", r >> 8, r & 0xFF);
  return buf;
}

std::string Rates(const std::array<uint16_t, 7>& rates) {
  std::string out;
  // The seven entries are labelled A to G in order and separated by single spaces.
  for (int i = 0; i < 7; ++i)
    out += std::string(i ? " " : "") + static_cast<char>('A' + i) + "=" + Rate(rates[i]);
  return out;
}

void PrintTotals(const char* name, const documentTotals* t) {
  // A summary can lack any of its three total sets, and a missing set prints no line.
  if (!t) return;
  std::printf("      %s TO", name);
  for (const BcdAmount6& to : t->TO) std::printf(" %s", Amount(to).c_str());
  std::printf("  CO %u  CC %u  CA %s\n", t->CO, t->CC, Amount(t->CA).c_str());
}

const char* KindName(int type) {
  switch (type) {
    case 0:
      return "administrative";
    case 1:
      return "receipt";
    case 2:
      return "invoice";
    case 3:
      return "daily report";
    default:
      return "?";
  }
}

void PrintRecord(const documentLine& l) {
  // Each record starts with its byte offset, so its output can be matched against the file.
  std::printf("  @%lld ", static_cast<long long>(l.offset));
  switch (l.type) {
    case kRecText:
      std::printf("text %s\n", Quoted(l.text).c_str());
      break;
    case kRecItem:
      // vatIndex is printed as a letter counted from 'A', the same lettering that Rates uses.
      std::printf("item vat %c label %s text %s\n", 'A' + l.vatIndex, Quoted(l.label).c_str(),
                  Quoted(l.text).c_str());
      break;
    case kRecTime:
      std::printf("time %s\n", TimeText(l.time).c_str());
      break;
    case kRecCancel:
      std::printf("cancel %s\n", TimeText(l.time).c_str());
      break;
    case kRecDocument:
      std::printf("start kind %u number %d time %s\n", l.attribute, l.number, TimeText(l.time).c_str());
      break;
    case kRecContinued:
      std::printf("start continued number %d\n", l.number);
      break;
    case kRecReceiptNumber:
      std::printf("receipt number %d\n", l.number);
      break;
    case kRecRates:
      // The rates pointer can be null; then nothing follows the word.
      std::printf("rates %s\n", l.rates ? Rates(*l.rates).c_str() : "");
      break;
    case kRecSummary:
      std::printf("summary number %d time %s currency %s CH %d\n", l.number, TimeText(l.time).c_str(),
                  Quoted(l.currency).c_str(), l.closingValue);
      if (l.rates) std::printf("      rates %s\n", Rates(*l.rates).c_str());
      PrintTotals("BI", l.receiptTotals.get());
      PrintTotals("FV", l.invoiceTotals.get());
      PrintTotals("PX", l.thirdTotals.get());
      std::printf("      FA %d FX %d QU %d PA %s MO %d RC %d TX %d TT %d TW %d extra %d %d\n", l.FA, l.FX,
                  l.QU, Amount(l.PA).c_str(), l.MO, l.RC, l.TX, l.TT, l.TW, l.extraValue1, l.extraValue2);
      break;
    case kRecBitmap:
      std::printf("bitmap %s %ux%u, %zu bytes\n", Quoted(l.graphicName).c_str(), l.bitmapWidth,
                  l.bitmapHeight, l.bitmapBytes.size());
      // The preview is cut to 64 rows and 120 columns so a large graphic stays readable; '#' marks
      // a pixel that BitmapPixel reports as set.
      for (uint32_t y = 0; y < l.bitmapHeight && y < 64; ++y) {
        std::printf("      ");
        for (uint32_t x = 0; x < l.bitmapWidth && x < 120; ++x) std::putchar(l.BitmapPixel(x, y) ? '#' : '.');
        std::putchar('\n');
      }
      break;
    case kRecBitmapRef:
      std::printf("bitmap reference %s values %d %d offset %u\n", Quoted(l.graphicName).c_str(), l.refValue1,
                  l.refValue2, l.refOffset);
      break;
    case kRecCode:
      std::printf(
          "code %s kind %d module %d level %d columns %d row height %d rotation %d data %s\n",
          Quoted(l.graphicName).c_str(), l.codeKind, l.moduleSize, l.eccLevel, l.columns, l.rowHeight,
          l.rotation,
          Quoted(wxString::From8BitData(reinterpret_cast<const char*>(l.codeData.data()), l.codeData.size()))
              .c_str());
      break;
    default:
      // Record types with no case of their own are still listed, by their number in hex.
      std::printf("record 0x%02x\n", l.type);
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: decode_dump [--device-code N] [--offset N] [--length N] [--stop-after-graphic] "
               "[--no-text] FILE\n");
  return 2;
}

bool Number(const char* text, long long& out) {
  char* end = nullptr;
  errno = 0;
  // Base 0 takes decimal, 0x hex and leading-0 octal: "0x10" gives 16 and "010" gives 8. An empty
  // text, trailing characters ("12k") or an out-of-range value (errno set) makes it fail.
  out = std::strtoll(text, &end, 0);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  // Log messages go to stderr so stdout holds only the dump; the target this replaces is deleted.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  BcdSetDecimalSeparator(',');

  // A value stays -1 when its option is absent and is passed to DecodeFile as it is.
  long long deviceCode = -1, offset = -1, length = -1;
  bool stop = false, text = true;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long* target = a == "--device-code" ? &deviceCode
                        : a == "--offset"    ? &offset
                        : a == "--length"    ? &length
                                             : nullptr;
    if (target) {
      // An option with no value after it, or a value that is not a number, ends with the usage
      // exit 2.
      if (++i >= argc || !Number(argv[i], *target)) return Usage();
    } else if (a == "--stop-after-graphic") {
      stop = true;
    } else if (a == "--no-text") {
      text = false;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (file) {
      return Usage();
    } else {
      file = argv[i];
    }
  }
  // The device code is later cast to int, so values outside the int32 range are refused here; the
  // default of -1 passes.
  if (!file || deviceCode < INT32_MIN || deviceCode > INT32_MAX) return Usage();

  documentFileDecoder decoder;
  // This has to be set before DecodeFile; --no-text clears it.
  decoder.keepTextLines = text;
  const int rc =
      decoder.DecodeFile(wxString::FromUTF8(file), offset, length, static_cast<int>(deviceCode), stop);
  // The documents are printed even when rc is an error, so the ones completed before the failure
  // still show.
  std::printf("file %s: %zu documents\n", file, decoder.documents.size());
  for (size_t i = 0; i < decoder.documents.size(); ++i) {
    const decodedDocument& d = decoder.documents[i];
    std::printf("document %zu: %s (type %d) number %d start %lld length %lld time %s%s%s\n", i,
                KindName(d.type), d.type, d.number, static_cast<long long>(d.start),
                static_cast<long long>(d.length), TimeText(d.time).c_str(), d.cancelled ? " cancelled" : "",
                d.HasWideText() ? " wide" : "");
    for (const documentLine& l : d.lines) PrintRecord(l);
  }
  std::printf("result %d\n", rc);
  return rc == 0 ? 0 : 1;
}
