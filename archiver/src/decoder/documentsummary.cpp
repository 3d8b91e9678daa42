// Writing and reading document summaries (layouts in documentsummary.h).
//
// The JSON reader checks the type of every member before it reads it: a
// member of the wrong type makes the text malformed (1010), never an abort.
// FromSummary reads into a copy of the record and keeps the copy only when the
// whole text was read, so a malformed text changes nothing.
#include "documentsummary.h"

#include "utf8text.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>

namespace {

using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

int HexDigit(wxUniChar c) {
  const wxUniChar::value_type v = c.GetValue();
  if (v >= '0' && v <= '9') return int(v - '0');
  if (v >= 'A' && v <= 'F') return int(v - 'A' + 10);
  if (v >= 'a' && v <= 'f') return int(v - 'a' + 10);
  return -1;
}

// 1 to 8 hexadecimal digits, nothing else.
bool ParseHex32(const wxString& text, uint32_t& value) {
  if (text.empty() || text.length() > 8) return false;
  uint32_t v = 0;
  for (wxUniChar c : text) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | uint32_t(d);
  }
  value = v;
  return true;
}

// The same for `length` bytes of a JSON string.
bool ParseHex32(const char* text, size_t length, uint32_t& value) {
  if (length == 0 || length > 8) return false;
  uint32_t v = 0;
  for (size_t i = 0; i < length; ++i) {
    // A byte is no digit unless it is ASCII (a wxUniChar made of a byte
    // above 0x7F would be converted through the locale).
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const int d = byte < 0x80 ? HexDigit(wxUniChar(static_cast<wxUint32>(byte))) : -1;
    if (d < 0) return false;
    v = (v << 4) | uint32_t(d);
  }
  value = v;
  return true;
}

// Exactly twelve hexadecimal digits: six bytes, two digits each, in order.
bool ParseBytes6(const wxString& text, BcdAmount6& bytes) {
  if (text.length() != 12) return false;
  BcdAmount6 out{};
  for (size_t i = 0; i < 6; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = uint8_t(hi << 4 | lo);
  }
  bytes = out;
  return true;
}

std::string BytesHex(const BcdAmount6& bytes) {
  char text[13];
  for (size_t i = 0; i < 6; ++i) std::snprintf(text + 2 * i, 3, "%02X", bytes[i]);
  return std::string(text, 12);
}

rapidjson::Value JsonString(const std::string& text, JsonAllocator& allocator) {
  rapidjson::Value v;
  v.SetString(text.data(), rapidjson::SizeType(text.size()), allocator);
  return v;
}

// A 32-bit integer member (signed or unsigned range); false when the member
// is not an integer that fits 32 bits.
bool JsonInt32(const rapidjson::Value& v, uint32_t& out) {
  if (v.IsInt()) {
    out = uint32_t(v.GetInt());
    return true;
  }
  if (v.IsUint()) {
    out = v.GetUint();
    return true;
  }
  return false;
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* key) {
  const auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

bool JsonBytes6(const rapidjson::Value& v, BcdAmount6& bytes) {
  if (!v.IsString() || v.GetStringLength() != 12) return false;
  BcdAmount6 out{};
  for (size_t i = 0; i < 6; ++i) {
    uint32_t pair = 0;
    if (!ParseHex32(v.GetString() + 2 * i, 2, pair)) return false;
    out[i] = uint8_t(pair);
  }
  bytes = out;
  return true;
}

int FromSummaryJson(documentLine& line, const wxString& text) {
  // After "JSON" and the two type digits. A stored text is read from the
  // archive's UTF-8, which a damaged archive may hold garbled: a character
  // that is no Unicode scalar value has no UTF-8 form, so the text is
  // malformed (the toolkit's own conversion would assert on it).
  std::string utf8;
  if (!ToUtf8(text.Mid(6), utf8)) return kSummaryMalformed;
  // The iterative parser keeps its nesting on the heap: a text nested
  // deeper than the thread's stack is malformed, not a crash. Its strings
  // must be well-formed UTF-8 as well (an escape can name a lone surrogate).
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(utf8.data(), utf8.size());
  if (doc.HasParseError() || !doc.IsObject()) return kSummaryMalformed;

  uint32_t v = 0;
  const rapidjson::Value* m = Member(doc, "RT");
  if (!m || !JsonInt32(*m, v)) return kSummaryMalformed;
  line.type = uint8_t(v);

  if ((m = Member(doc, "CU"))) {
    if (!m->IsString() || !Utf8ToText(m->GetString(), m->GetStringLength(), line.currency))
      return kSummaryMalformed;
  }

  m = Member(doc, "DT");
  if (!m || !JsonInt32(*m, v)) return kSummaryMalformed;
  line.attribute = uint8_t(v);

  struct IntField {
    const char* key;
    void (*set)(documentLine&, uint32_t);
  };
  static const IntField kFields[] = {
      {"VS", [](documentLine& l, uint32_t x) { l.vatIndex = int8_t(uint8_t(x)); }},
      {"TI", [](documentLine& l, uint32_t x) { l.time = x; }},
      {"NU", [](documentLine& l, uint32_t x) { l.number = int32_t(x); }},
      {"CH", [](documentLine& l, uint32_t x) { l.closingValue = int32_t(x); }},
      {"FA", [](documentLine& l, uint32_t x) { l.FA = int32_t(x); }},
      {"FX", [](documentLine& l, uint32_t x) { l.FX = int32_t(x); }},
      {"QU", [](documentLine& l, uint32_t x) { l.QU = int32_t(x); }},
      {"MO", [](documentLine& l, uint32_t x) { l.MO = int32_t(x); }},
      {"RC", [](documentLine& l, uint32_t x) { l.RC = int32_t(x); }},
      {"TX", [](documentLine& l, uint32_t x) { l.TX = int32_t(x); }},
      {"TT", [](documentLine& l, uint32_t x) { l.TT = int32_t(x); }},
      {"TW", [](documentLine& l, uint32_t x) { l.TW = int32_t(x); }},
  };
  for (const IntField& f : kFields) {
    if (!(m = Member(doc, f.key))) continue;
    if (!JsonInt32(*m, v)) return kSummaryMalformed;
    f.set(line, v);
  }

  // The record always gets seven rates: without VA (a RAM reset's summary)
  // all are inactive (0xFFFF), and so are the missing elements of a short
  // VA. Each element is 1 to 4 hexadecimal digits.
  std::array<uint16_t, 7> rates;
  rates.fill(0xFFFF);
  line.rates = rates;
  if ((m = Member(doc, "VA"))) {
    if (!m->IsArray()) return kSummaryMalformed;
    for (rapidjson::SizeType i = 0; i < m->Size() && i < 7; ++i) {
      const rapidjson::Value& e = (*m)[i];
      if (!e.IsString() || e.GetStringLength() > 4) return kSummaryMalformed;
      if (!ParseHex32(e.GetString(), e.GetStringLength(), v)) return kSummaryMalformed;
      rates[i] = uint16_t(v);
    }
    line.rates = rates;
  }

  if ((m = Member(doc, "PA"))) {
    if (!JsonBytes6(*m, line.PA)) return kSummaryMalformed;
  }

  if ((m = Member(doc, "FV"))) {
    line.AllocTotals();
    if (line.invoiceTotals->FromJson(*m) != 0) return kSummaryMalformed;
    const rapidjson::Value* bi = Member(doc, "BI");
    if (!bi || line.receiptTotals->FromJson(*bi) != 0) return kSummaryMalformed;
    const rapidjson::Value* px = Member(doc, "PX");
    if (px && line.thirdTotals->FromJson(*px) != 0) return kSummaryMalformed;
  }
  return 0;
}

int FromSummaryTokens(documentLine& line, const wxString& text) {
  summaryTokenReader tokens(text);
  uint32_t v = 0;
  if (!tokens.NextNumber(v)) return kSummaryMalformed;
  line.type = uint8_t(v);

  // Currency: two hex digits per character code; an odd last digit is ignored.
  wxString cu;
  if (!tokens.NextRaw(cu)) return kSummaryMalformed;
  wxString currency;
  for (size_t i = 0; i + 1 < cu.length(); i += 2) {
    const int hi = HexDigit(cu[i]);
    const int lo = HexDigit(cu[i + 1]);
    if (hi < 0 || lo < 0) return kSummaryMalformed;
    currency += wxUniChar(unsigned(hi << 4 | lo));
  }
  line.currency = currency;

  uint32_t dt, vs, ti, nu, ch;
  if (!tokens.NextNumber(dt) || !tokens.NextNumber(vs) || !tokens.NextNumber(ti) || !tokens.NextNumber(nu) ||
      !tokens.NextNumber(ch))
    return kSummaryMalformed;
  line.attribute = uint8_t(dt);
  line.vatIndex = int8_t(uint8_t(vs));
  line.time = ti;
  line.number = int32_t(nu);
  line.closingValue = int32_t(ch);

  std::array<uint16_t, 7> rates;
  for (uint16_t& rate : rates) {
    if (!tokens.NextNumber(v)) return kSummaryMalformed;
    rate = uint16_t(v);
  }
  line.rates = rates;
  if (line.type == kRecRates) return 0;

  if (!tokens.AtEnd()) {
    line.AllocTotals();
    if (line.invoiceTotals->FromTokens(tokens) != 0) return kSummaryMalformed;
    if (line.receiptTotals->FromTokens(tokens) != 0) return kSummaryMalformed;
  }
  if (!tokens.AtEnd()) {
    uint32_t marker = 0;
    if (!tokens.NextNumber(marker)) return kSummaryMalformed;
    if (marker == 1) {
      line.FA = 1;
      if (!tokens.NextNumber(v)) return kSummaryMalformed;
      line.QU = int32_t(v);
      if (!tokens.NextBytes6(line.PA)) return kSummaryMalformed;
    } else {
      wxString skipped;
      if (!tokens.NextRaw(skipped) || !tokens.NextRaw(skipped)) return kSummaryMalformed;
    }
  }
  if (!tokens.AtEnd()) {
    uint32_t mo, rc;
    if (!tokens.NextNumber(mo) || !tokens.NextNumber(rc)) return kSummaryMalformed;
    line.MO = int32_t(mo);
    line.RC = int32_t(rc);
  }
  if (!tokens.AtEnd()) {
    if (!tokens.NextNumber(v)) return kSummaryMalformed;
    line.FX = int32_t(v);
    if (!line.HasTotals()) line.AllocTotals();
    if (line.thirdTotals->FromTokens(tokens) != 0) return kSummaryMalformed;
  }
  return 0;
}

}  // namespace

summaryTokenReader::summaryTokenReader(const wxString& text) {
  tokens_ = wxSplit(text, ',', '\0');
  if (!tokens_.empty() && tokens_.Last().empty()) tokens_.RemoveAt(tokens_.size() - 1);
}

bool summaryTokenReader::NextRaw(wxString& token) {
  if (AtEnd()) return false;
  token = tokens_[next_++];
  return true;
}

bool summaryTokenReader::NextNumber(uint32_t& value) {
  wxString token;
  return NextRaw(token) && ParseHex32(token, value);
}

bool summaryTokenReader::NextBytes6(BcdAmount6& bytes) {
  wxString token;
  return NextRaw(token) && ParseBytes6(token, bytes);
}

void documentTotals::ToJson(rapidjson::Value& object, JsonAllocator& allocator) const {
  object.SetObject();
  rapidjson::Value to(rapidjson::kArrayType);
  for (const BcdAmount6& total : TO) to.PushBack(JsonString(BytesHex(total), allocator), allocator);
  object.AddMember("TO", to, allocator);
  object.AddMember("CA", JsonString(BytesHex(CA), allocator), allocator);
  object.AddMember("CO", int(CO), allocator);
  object.AddMember("CC", int(CC), allocator);
}

int documentTotals::FromJson(const rapidjson::Value& object) {
  if (!object.IsObject()) return kSummaryMalformed;
  documentTotals read{};
  const rapidjson::Value* to = Member(object, "TO");
  if (!to || !to->IsArray() || to->Size() < 7) return kSummaryMalformed;
  for (rapidjson::SizeType i = 0; i < 7; ++i)
    if (!JsonBytes6((*to)[i], read.TO[i])) return kSummaryMalformed;
  const rapidjson::Value* ca = Member(object, "CA");
  if (!ca || !JsonBytes6(*ca, read.CA)) return kSummaryMalformed;
  uint32_t v = 0;
  const rapidjson::Value* co = Member(object, "CO");
  if (!co || !JsonInt32(*co, v)) return kSummaryMalformed;
  read.CO = uint16_t(v);
  const rapidjson::Value* cc = Member(object, "CC");
  if (!cc || !JsonInt32(*cc, v)) return kSummaryMalformed;
  read.CC = uint16_t(v);
  *this = read;
  return 0;
}

int documentTotals::FromTokens(summaryTokenReader& tokens) {
  documentTotals read{};
  for (BcdAmount6& total : read.TO)
    if (!tokens.NextBytes6(total)) return kSummaryMalformed;
  if (!tokens.NextBytes6(read.CA)) return kSummaryMalformed;
  uint32_t v = 0;
  if (!tokens.NextNumber(v)) return kSummaryMalformed;
  read.CO = uint16_t(v);
  if (!tokens.NextNumber(v)) return kSummaryMalformed;
  read.CC = uint16_t(v);
  *this = read;
  return 0;
}

wxString documentLine::ToSummary() const {
  rapidjson::Document doc(rapidjson::kObjectType);
  JsonAllocator& a = doc.GetAllocator();
  doc.AddMember("RT", int(type), a);
  const wxScopedCharBuffer cu = currency.utf8_str();
  doc.AddMember("CU", JsonString(std::string(cu.data(), cu.length()), a), a);
  doc.AddMember("DT", int(attribute), a);
  doc.AddMember("VS", int(vatIndex), a);
  doc.AddMember("TI", int32_t(time), a);
  doc.AddMember("NU", number, a);
  doc.AddMember("CH", closingValue, a);
  if (rates) {
    rapidjson::Value va(rapidjson::kArrayType);
    for (uint16_t rate : *rates) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "%04X", unsigned(rate));
      va.PushBack(JsonString(hex, a), a);
    }
    doc.AddMember("VA", va, a);
  }
  if (HasTotals()) {
    rapidjson::Value fv, bi;
    invoiceTotals->ToJson(fv, a);
    receiptTotals->ToJson(bi, a);
    doc.AddMember("FV", fv, a);
    doc.AddMember("BI", bi, a);
  }
  doc.AddMember("FA", FA, a);
  doc.AddMember("FX", FX, a);
  doc.AddMember("QU", uint32_t(QU), a);
  doc.AddMember("MO", MO, a);
  doc.AddMember("PA", JsonString(BytesHex(PA), a), a);
  doc.AddMember("RC", uint32_t(RC), a);
  if (HasTotals()) {
    rapidjson::Value px;
    thirdTotals->ToJson(px, a);
    doc.AddMember("PX", px, a);
  }
  doc.AddMember("TX", TX, a);
  doc.AddMember("TT", TT, a);
  doc.AddMember("TW", TW, a);

  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  char head[8];
  std::snprintf(head, sizeof head, "JSON%02X", unsigned(type));
  return wxString(head) + wxString::FromUTF8(buffer.GetString(), buffer.GetSize());
}

int documentLine::FromSummary(const wxString& text) {
  documentLine read(*this);
  const int rc = text.StartsWith("JSON") ? FromSummaryJson(read, text) : FromSummaryTokens(read, text);
  if (rc != 0) return rc;
  *this = std::move(read);
  return 0;
}

int GetSummaryRecordType(const wxString& text) {
  uint32_t v = 0;
  if (text.StartsWith("JSON")) {
    if (text.length() < 6 || !ParseHex32(text.Mid(4, 2), v)) return 0;
    return int(v & 0xFF);
  }
  summaryTokenReader tokens(text);
  if (!tokens.NextNumber(v)) return 0;
  return int(v & 0xFF);
}
