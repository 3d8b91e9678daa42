// Memories of the image report tests, written as descriptions for
// tools/fmimage_gen, and a report run over them with "now" fixed at
// 2020-05-06 07:08:09: records, ranges by numbers and by dates of January
// 2017, the lines of a report as UTF-8, and byte changes of a generated
// image.
#pragma once

#include "clock.h"
#include "fmimage_fixture.h"
#include "fmquorinqt.h"
#include "reportrequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace imagetest {

using fmtest::Generate;
using fmtest::Generated;

using Lines = std::vector<std::string>;

inline const std::string kSep = "- - - - - - - - - - - - - - - - - - - - ";

struct Fixed {
  Fixed() { ClockSetFixed(wxDateTime(6, wxDateTime::May, 2020, 7, 8, 9)); }
  ~Fixed() { ClockReset(); }
};

inline std::string Rec(const std::string& type, const std::string& date, int number,
                       const std::string& more = "") {
  return R"({"type": ")" + type + R"(", "date": ")" + date + R"(", "number": )" + std::to_string(number) +
         (more.empty() ? "" : ", " + more) + "}";
}
inline std::string Vat(
    const std::string& date,
    const std::string& rates = R"("0x2300","0x0800","0x0500","0x0000","0xEEEE","0xFFFF","0xFFFF")") {
  return Rec("vat", date, 1, R"("rates": [)" + rates + "]");
}
// A daily report with gross A (cents), a receipt count and a gross counter.
inline std::string Daily(const std::string& date, int number, int grossA, int counter,
                         const std::string& more = "") {
  return Rec("daily", date, number,
             R"("receiptCount": 1, "grossByRate": [)" + std::to_string(grossA) +
                 R"(,0,0,0,0,0,0], "grossCounter": )" + std::to_string(counter) +
                 (more.empty() ? "" : ", " + more));
}
inline std::string Currency(const std::string& date, const std::string& code) {
  return Rec("currency", date, 1, R"("code": ")" + code + R"(")");
}
inline std::string Reset(const std::string& date, int number,
                         const std::string& more = R"("code": "0x0800", "second": 0)") {
  return Rec("ramreset", date, number, more);
}

inline std::string Image(const std::string& flags, const std::vector<std::string>& records,
                         const std::string& more = "") {
  std::string list;
  for (const std::string& r : records) list += (list.empty() ? "" : ", ") + r;
  return R"({"memory": "512K", "uniqueSlots": ["ABXYZ 1234567"], "flags": )" + flags + R"(, "records": [)" +
         list + "]" + (more.empty() ? "" : ", " + more) + "}";
}

// Image with a good daily digest for daily reports 1 to 9, so that a
// detailed report names no failed digest.
inline std::string ImageWithDigests(const std::string& flags, const std::vector<std::string>& records) {
  std::string digests;
  for (int n = 1; n <= 9; ++n)
    digests += std::string(digests.empty() ? "" : ", ") + R"({"report": )" + std::to_string(n) +
               R"(, "digest": "00112233445566778899AABBCCDDEEFF0123456)" + std::to_string(n) + R"("})";
  return Image(flags, records, R"("sha1": [)" + digests + "]");
}

// The fiscalisation, the starting rates and currency, then `rest`.
inline std::vector<std::string> Start(std::vector<std::string> rest) {
  std::vector<std::string> records{Rec("fiscal", "2017-01-02 08:00:00", 1, R"("text": "NIP 1")"),
                                   Vat("2017-01-02 08:01:00"), Currency("2017-01-02 08:02:00", "pln")};
  records.insert(records.end(), rest.begin(), rest.end());
  return records;
}

inline ReportRequest Numbers(int from, int to, bool detailed) {
  ReportRequest r;
  r.kind = 0;
  r.detailed = detailed ? 1 : 0;
  r.fromNumber = from;
  r.toNumber = to;
  return r;
}
inline ReportRequest Dates(int fromDay, int toDay, bool detailed) {  // days of January 2017
  ReportRequest r;
  r.kind = 1;
  r.detailed = detailed ? 1 : 0;
  EXPECT_TRUE(r.from.SetFields(2017, 0, fromDay, 12, 0, 0));
  EXPECT_TRUE(r.to.SetFields(2017, 0, toDay, 12, 0, 0));
  return r;
}

struct Report {
  wxString result;
  Lines lines;
  ReportRequest request;
};

inline uint32_t FlagsOf(const Generated& g) { return g.manifest["flags"].GetUint(); }

// The report of the memory `description`; the memory generated last is kept
// for the next call, which most often asks for another report of it.
inline Report Build(const std::string& description, ReportRequest request, uint32_t extraFlags = 0) {
  Fixed clock;
  static std::string last;
  static Generated g;
  Report out;
  if (description != last || g.blob.data == nullptr) {
    last = description;
    g.blob.Resize(0);
    EXPECT_TRUE(Generate(description, g)) << g.error;
  }
  FM_QuorinQT model(g.blob, FlagsOf(g) | extraFlags);
  wxArrayString lines;
  out.result = model.BuildReport(lines, request);
  for (const wxString& l : lines) out.lines.push_back(std::string(l.utf8_str()));
  out.request = request;
  return out;
}

// The value at the right of the first line that starts with `label` at or
// after line `from`; "<none>" when there is none.
inline std::string ValueOf(const Lines& lines, const std::string& label, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].compare(0, label.size(), label) != 0) continue;
    const size_t at = lines[i].find_last_of(' ');
    return at == std::string::npos ? std::string() : lines[i].substr(at + 1);
  }
  return "<none>";
}
inline std::vector<std::string> ValuesOf(const Lines& lines, const std::string& label) {
  std::vector<std::string> values;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, label.size(), label) == 0) values.push_back(ValueOf(lines, label, i));
  return values;
}
inline size_t CountStarting(const Lines& lines, const std::string& prefix) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
}
inline size_t IndexOf(const Lines& lines, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
  return lines.size();
}

inline const char* const kNoFlags = "[]";
inline const char* const kStartStop = R"(["FLAG_DATA_STARTSTOP"])";

// A change of image bytes: at a payload byte of index entry `entry`, or at
// an image offset (entry -2); entry -1 changes nothing.
struct Poke {
  int entry;
  int byte;
  const char* hex;  // the bytes written, in hex
};
inline const Poke kNoPoke{-1, 0, ""};

// The image of `description` with `poke` applied; the generated images are
// kept by description.
inline FMBlob Poked(std::map<std::string, Generated>& images, const std::string& description,
                    const Poke& poke) {
  Generated& g = images[description];
  if (g.blob.data == nullptr) {
    EXPECT_TRUE(Generate(description, g)) << g.error;
  }
  FMBlob blob;
  blob.Resize(g.blob.size);
  std::memcpy(blob.data, g.blob.data, static_cast<size_t>(blob.size));
  if (poke.entry != -1) {
    int offset = poke.byte;
    if (poke.entry >= 0) offset += fmtest::ManifestEntry(g, poke.entry)["dataOffset"].GetInt();
    const std::string hex = poke.hex;
    for (size_t k = 0; k + 1 < hex.size(); k += 2)
      blob.data[offset + static_cast<int>(k / 2)] =
          static_cast<uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16));
  }
  return blob;
}

}  // namespace imagetest
