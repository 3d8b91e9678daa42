// Document summaries: the written form, round trips of every summary record
// type, the tolerant JSON reader, the older comma-separated form and the
// malformed texts that must give 1010 and leave the record unchanged.
#include "documentsummary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Seven rates of 0xFFFF, the value of a rate slot not in use. The reader expects a record to end
// with exactly these when its text has no VA or an empty one.
const std::array<uint16_t, 7> kAllInactive = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// Keeps the six bytes in the order they are written, so Bytes(0, 0, 0, 0, 0x12, 0x34) is the
// amount the written-form test expects as "000000001234".
BcdAmount6 Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  return BcdAmount6{b0, b1, b2, b3, b4, b5};
}

// Gives each of the three totals groups values of its own. Total i is the bytes 00 00 00 seed i
// 99, so with seed 3 the first total is written as "000000030099".
void FillTotals(documentTotals& t, uint8_t seed) {
  for (int i = 0; i < 7; ++i) t.TO[i] = Bytes(0, 0, 0, seed, uint8_t(i), 0x99);
  t.CA = Bytes(0x95, 0, 0, 0, 0, seed);  // ten's complement: a negative amount
  // For seed 1 this is 0xFF01, written as the unsigned decimal 65281.
  t.CO = uint16_t(0xFF00 + seed);
  t.CC = seed;
}

// A daily-report summary with every field set to a value that shows its
// width and sign.
documentLine DailySummary() {
  documentLine l;
  // Record type 'E' (0x45). The round-trip and written-form tests expect it under the head JSON45
  // as "RT":69.
  l.type = kRecSummary;
  l.currency = "PLN";
  l.attribute = 3;
  // Stored negative and written signed, as "VS":-2.
  l.vatIndex = -2;
  // As a signed 32-bit value, 0xF0000001 is 4026531841 − 4294967296 = −268435455, the "TI" the
  // written-form test looks for.
  l.time = 0xF0000001u;  // beyond INT32_MAX: written as a negative number
  l.number = 123;
  l.closingValue = -7;
  // Mixes slots in use with 0xEEEE and two 0xFFFF, so the written VA must keep all seven slots,
  // the inactive ones included, in their order.
  l.rates = std::array<uint16_t, 7>{0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF};
  // The three totals pointers are dereferenced just below, so they must be allocated first. The
  // other builders skip this step, and the RAM reset's written form carries no FV, BI or PX.
  l.AllocTotals();
  FillTotals(*l.invoiceTotals, 1);
  FillTotals(*l.receiptTotals, 2);
  FillTotals(*l.thirdTotals, 3);
  l.FA = 1;
  l.FX = -1;
  // Stored as the int32 −16, yet QU is written unsigned as 4294967280.
  l.QU = int32_t(0xFFFFFFF0u);
  l.MO = 5;
  // Written as the twelve upper-case hex digits "0000001234AB".
  l.PA = Bytes(0x00, 0x00, 0x00, 0x12, 0x34, 0xAB);
  // INT32_MIN in storage. RC is written unsigned, so the text holds 2147483648.
  l.RC = int32_t(0x80000000u);
  l.TX = 11;
  l.TT = -12;
  l.TW = 13;
  return l;
}

// Carries only the type and the rates. Its last rate, 0x0001, differs from the daily report's, so
// a test that starts from it can tell whether the reader replaced the rates.
documentLine RateChange() {
  documentLine l;
  l.type = kRecRates;
  l.rates = std::array<uint16_t, 7>{0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0x0001};
  return l;
}

// Carries only the type and NU 4, with no rates, no totals and an empty currency. That makes it
// the untouched baseline the malformed-text test checks a record against.
documentLine RamReset() {
  documentLine l;
  l.type = kRecContinued;
  l.number = 4;
  return l;
}

// Compares two totals groups by value. Two absent groups count as equal; one absent group counts
// as a difference.
bool SameTotals(const documentTotals* a, const documentTotals* b) {
  if (!a || !b) return a == b;
  for (int i = 0; i < 7; ++i)
    if (a->TO[i] != b->TO[i]) return false;
  return a->CA == b->CA && a->CO == b->CO && a->CC == b->CC;
}

// Every field that a summary carries.
void ExpectSameSummary(const documentLine& a, const documentLine& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.currency, b.currency);
  EXPECT_EQ(a.attribute, b.attribute);
  EXPECT_EQ(a.vatIndex, b.vatIndex);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.number, b.number);
  EXPECT_EQ(a.closingValue, b.closingValue);
  EXPECT_EQ(a.rates, b.rates);
  // The totals are held by pointer, so SameTotals compares their contents rather than their
  // addresses.
  EXPECT_TRUE(SameTotals(a.invoiceTotals.get(), b.invoiceTotals.get()));
  EXPECT_TRUE(SameTotals(a.receiptTotals.get(), b.receiptTotals.get()));
  EXPECT_TRUE(SameTotals(a.thirdTotals.get(), b.thirdTotals.get()));
  EXPECT_EQ(a.FA, b.FA);
  EXPECT_EQ(a.FX, b.FX);
  EXPECT_EQ(a.QU, b.QU);
  EXPECT_EQ(a.PA, b.PA);
  EXPECT_EQ(a.MO, b.MO);
  EXPECT_EQ(a.RC, b.RC);
  EXPECT_EQ(a.TX, b.TX);
  EXPECT_EQ(a.TT, b.TT);
  EXPECT_EQ(a.TW, b.TW);
}

// Converts a toolkit string to UTF-8 bytes so gtest can search and print it.
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace

TEST(DocumentSummary, EveryRecordTypeRoundTrips) {
  documentLine polish = DailySummary();
  polish.currency = wxString::FromUTF8("ZŁ");  // a non-ASCII currency text
  // A RAM reset carries no rates; read back it has seven inactive ones.
  documentLine ramResetRead = RamReset();
  // The written RAM reset has no VA, and the reader then gives seven inactive rates. So the
  // expected record differs from the written one only here.
  ramResetRead.rates = kAllInactive;
  const struct {
    const char* name;
    documentLine line;
    const char* head;
    documentLine expected;
  } cases[] = {
      {"daily report", DailySummary(), "JSON45{", DailySummary()},
      {"daily report, Polish currency", polish, "JSON45{", polish},
      {"VAT-rate change", RateChange(), "JSON46{", RateChange()},
      {"RAM reset", RamReset(), "JSON47{", ramResetRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const wxString text = c.line.ToSummary();
    // rfind with a start of 0 can match only at position 0, so this checks that the text begins
    // with the head.
    EXPECT_EQ(Utf8(text).rfind(c.head, 0), 0u) << Utf8(text);
    // The output is compact: even the JSON layout adds no blank and no line break.
    EXPECT_EQ(text.Find(' '), wxNOT_FOUND) << "compact: no blank";
    EXPECT_EQ(text.Find('\n'), wxNOT_FOUND);
    documentLine back;
    // FromSummary returns 0 on success. The ASSERT ends this case before a half-read record is
    // compared.
    ASSERT_EQ(back.FromSummary(text), 0) << Utf8(text);
    ExpectSameSummary(back, c.expected);
  }
}

TEST(DocumentSummary, WithoutVaTheRecordGetsSevenInactiveRates) {
  // The periodic report from the archive folds every summary's rates; a
  // summary without "VA" (a RAM reset's, or one written by hand) must still
  // give a record with its seven rates, none of them in use.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a written RAM reset", Utf8(RamReset().ToSummary())},
      {"a daily report without VA", "JSON45{\"RT\":69,\"DT\":3,\"NU\":12}"},
      {"VA of no elements", "JSON45{\"RT\":69,\"DT\":3,\"VA\":[]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // RateChange's rates end in 0x0001, so they would show if the reader kept the old rates when
    // VA is absent, instead of resetting all seven.
    documentLine l = RateChange();  // rates that must not survive
    ASSERT_EQ(l.FromSummary(wxString::FromUTF8(c.text.c_str())), 0) << c.text;
    // The rates are checked as present before they are dereferenced.
    ASSERT_TRUE(l.rates);
    EXPECT_EQ(*l.rates, kAllInactive);
    // Written again, the record now carries them.
    EXPECT_NE(
        Utf8(l.ToSummary()).find("\"VA\":[\"FFFF\",\"FFFF\",\"FFFF\",\"FFFF\",\"FFFF\",\"FFFF\",\"FFFF\"]"),
        std::string::npos);
  }
}

TEST(DocumentSummary, WrittenFormHasTheMembersInTableOrder) {
  // A RAM reset: no rates, no totals, PA twelve zeros.
  EXPECT_EQ(Utf8(RamReset().ToSummary()),
            "JSON47{\"RT\":71,\"CU\":\"\",\"DT\":0,\"VS\":0,\"TI\":0,\"NU\":4,\"CH\":0,\"FA\":0,\"FX\":0,"
            "\"QU\":0,\"MO\":0,\"PA\":\"000000000000\",\"RC\":0,\"TX\":0,\"TT\":0,\"TW\":0}");

  // A daily report: twenty members; 32-bit fields signed, QU and RC unsigned;
  // the first total 12,34 as eight zeros and 1234.
  documentLine daily = DailySummary();
  // Sets the first invoice total to bytes ending 12 34, so its digits "000000001234" can be
  // checked. FillTotals alone would have given "000000010099".
  daily.invoiceTotals->TO[0] = Bytes(0, 0, 0, 0, 0x12, 0x34);
  const std::string text = Utf8(daily.ToSummary());
  // Each member is searched for from the position where the previous one was found, so the members
  // must appear in this order, though others may lie between them.
  const char* const order[] = {"\"RT\":69",
                               "\"CU\":\"PLN\"",
                               "\"DT\":3",
                               "\"VS\":-2",
                               "\"TI\":-268435455",
                               "\"NU\":123",
                               "\"CH\":-7",
                               "\"VA\":[\"2300\",\"0800\",\"0500\",\"0000\",\"EEEE\","
                               "\"FFFF\",\"FFFF\"]",
                               "\"FV\":{\"TO\":[\"000000001234\"",
                               "\"BI\":{",
                               "\"FA\":1",
                               "\"FX\":-1",
                               "\"QU\":4294967280",
                               "\"MO\":5",
                               "\"PA\":\"0000001234AB\"",
                               "\"RC\":2147483648",
                               "\"PX\":{\"TO\":[\"0000000300" /* seed 3, rate 0 */,
                               "\"TX\":11",
                               "\"TT\":-12",
                               "\"TW\":13}"};
  size_t at = 0;
  for (const char* member : order) {
    const size_t found = text.find(member, at);
    ASSERT_NE(found, std::string::npos) << member << " after position " << at << " in " << text;
    at = found;
  }
  // Checks the invoice group of seed 1: CA in ten's complement, CO 0xFF01 = 65281 and CC 1. It is
  // searched for anywhere, because the ordered list does not place it.
  EXPECT_NE(text.find("\"CA\":\"950000000001\",\"CO\":65281,\"CC\":1}"), std::string::npos) << text;
}

TEST(DocumentSummary, ReaderTakesAnyOrderAndSpacing) {
  // Mixes blanks, LF and CR LF, puts a blank between the head and the brace and blanks after the
  // end, and lists the members in reverse table order. It also uses lower-case hex and a
  // three-digit VA element; the reader must accept all of these.
  const wxString text = wxString::FromUTF8(
      "JSON45 {\n  \"TW\" : 13, \"PX\" : { \"CC\" : 3, \"CO\" : 4, \"CA\" : \"000000000003\",\n"
      "  \"TO\" : [ \"000000000001\", \"000000000002\", \"000000000003\", \"000000000004\", "
      "\"000000000005\",\n"
      "  \"000000000006\", \"000000000007\" ] },\r\n"
      "  \"BI\" : {\"TO\":[\"00000000000a\",\"000000000000\",\"000000000000\","
      "\"000000000000\",\"000000000000\",\"000000000000\",\"000000000000\"], \"CA\":\"000000000000\", "
      "\"CO\":1, \"CC\":2},\n"
      "  \"FV\" : {\"CC\":0,\"CO\":0,\"CA\":\"000000000000\",\"TO\":[\"000000000000\",\"000000000000\","
      "\"000000000000\",\"000000000000\",\"000000000000\",\"000000000000\",\"999999999999\"]},\n"
      "  \"VA\" : [\"2300\", \"800\", \"eeee\"],\n"
      "  \"PA\" : \"00000000ab12\", \"NU\" : 42, \"DT\" : 0, \"CU\" : \"EUR\", \"RT\" : 69, \"TI\" : "
      "4294967295\n"
      "}  ");
  documentLine l;
  ASSERT_EQ(l.FromSummary(text), 0);
  // RT 69 reads back as 'E' (0x45).
  EXPECT_EQ(l.type, 'E');
  EXPECT_EQ(l.currency, "EUR");
  EXPECT_EQ(l.number, 42);
  EXPECT_EQ(l.time, 0xFFFFFFFFu);  // the unsigned spelling of a 32-bit field is read too
  EXPECT_EQ(l.TW, 13);
  // The lower-case "ab12" reads as the bytes 0xAB 0x12.
  EXPECT_EQ(l.PA, Bytes(0, 0, 0, 0, 0xAB, 0x12));
  ASSERT_TRUE(l.rates);
  // A short VA: the missing rates read as inactive.
  EXPECT_EQ(*l.rates, (std::array<uint16_t, 7>{0x2300, 0x0800, 0xEEEE, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
  ASSERT_TRUE(l.HasTotals());
  // PX fills thirdTotals, BI fills receiptTotals and FV fills invoiceTotals. "000000000007" is the
  // last TO of PX.
  EXPECT_EQ(l.thirdTotals->TO[6], Bytes(0, 0, 0, 0, 0, 7));
  EXPECT_EQ(l.thirdTotals->CO, 4);
  EXPECT_EQ(l.receiptTotals->TO[0], Bytes(0, 0, 0, 0, 0, 0x0A));
  EXPECT_EQ(l.receiptTotals->CC, 2);
  // "999999999999" reads as six bytes of 0x99.
  EXPECT_EQ(l.invoiceTotals->TO[6], Bytes(0x99, 0x99, 0x99, 0x99, 0x99, 0x99));
  // Members that are absent keep the record's values.
  EXPECT_EQ(l.MO, 0);
  EXPECT_EQ(l.vatIndex, 0);
}

TEST(DocumentSummary, OlderCommaForm) {
  // One twelve-digit zero amount.
  const std::string zeros = "000000000000";
  std::string totals1, totals2, totals3;
  // The first group: TO[i] is "00000000000" followed by i+1, then CA 950000000000, CO ff01 and CC
  // 1. Each token ends in a comma.
  for (int i = 0; i < 7; ++i) totals1 += "00000000000" + std::to_string(i + 1) + ",";
  totals1 += "950000000000,ff01,1,";
  for (int i = 0; i < 7; ++i) totals2 += zeros + ",";
  // The second group: zero TO values, then CA 99, CO 2 and CC 3.
  totals2 += "000000000099,2,3,";
  // The third group: TO[i] ends in A0 to A6, then CA zero, CO A and CC B. It has no final comma,
  // because the caller adds the separator after it.
  for (int i = 0; i < 7; ++i) totals3 += "0000000000A" + std::to_string(i) + ",";
  totals3 += zeros + ",A,B";
  // type, currency "PLN", DT VS TI NU CH, seven rates
  const std::string head = "45,504C4E,3,FE,F0000001,7B,1,2300,800,500,0,EEEE,FFFF,ffff";

  {
    SCOPED_TRACE("every group, marker 1");
    documentLine l;
    // After the two groups, marker 1 leads to QU, PA, MO, RC and FX, then the third group, and FA
    // reads as 1. The trailing words are never read.
    ASSERT_EQ(l.FromSummary(head + "," + totals1 + totals2 + "1,10,0000001234AB,5,80000000,2A," + totals3 +
                            ",tokens,after,the,last,group"),
              0);
    EXPECT_EQ(l.type, 'E');
    EXPECT_EQ(l.currency, "PLN");
    EXPECT_EQ(l.attribute, 3);
    EXPECT_EQ(l.vatIndex, -2);
    EXPECT_EQ(l.time, 0xF0000001u);
    EXPECT_EQ(l.number, 123);
    EXPECT_EQ(l.closingValue, 1);
    EXPECT_EQ(*l.rates, (std::array<uint16_t, 7>{0x2300, 0x800, 0x500, 0, 0xEEEE, 0xFFFF, 0xFFFF}));
    ASSERT_TRUE(l.HasTotals());
    EXPECT_EQ(l.invoiceTotals->TO[6], Bytes(0, 0, 0, 0, 0, 7));
    // CA keeps its ten's-complement lead byte 0x95.
    EXPECT_EQ(l.invoiceTotals->CA, Bytes(0x95, 0, 0, 0, 0, 0));
    EXPECT_EQ(l.invoiceTotals->CO, 0xFF01);
    EXPECT_EQ(l.receiptTotals->CA, Bytes(0, 0, 0, 0, 0, 0x99));
    EXPECT_EQ(l.FA, 1);
    EXPECT_EQ(l.QU, 0x10);
    EXPECT_EQ(l.PA, Bytes(0, 0, 0, 0x12, 0x34, 0xAB));
    EXPECT_EQ(l.MO, 5);
    EXPECT_EQ(l.RC, int32_t(0x80000000u));
    EXPECT_EQ(l.FX, 0x2A);
    // "0000000000A3" is TO[3] of the third group, bytes ending in 0xA3.
    EXPECT_EQ(l.thirdTotals->TO[3], Bytes(0, 0, 0, 0, 0, 0xA3));
    EXPECT_EQ(l.thirdTotals->CC, 0xB);
  }
  {
    SCOPED_TRACE("marker 0 skips two tokens, then MO and RC");
    documentLine l;
    // With marker 0, the two tokens after it are skipped unchecked, though "zz" and "yy" are not
    // hex. MO and RC follow; FA, QU and FX keep 0, and no third group is needed.
    ASSERT_EQ(l.FromSummary(head + "," + totals1 + totals2 + "0,zz,yy,5,6"), 0);
    EXPECT_EQ(l.FA, 0);
    EXPECT_EQ(l.QU, 0);
    EXPECT_EQ(l.MO, 5);
    EXPECT_EQ(l.RC, 6);
    EXPECT_EQ(l.FX, 0);
  }
  {
    SCOPED_TRACE("a rate change ends after its rates");
    documentLine l;
    // Type 46 stops after the seven rates, so "ignored" is never read. The empty currency token
    // gives an empty currency.
    ASSERT_EQ(l.FromSummary("46,,0,0,0,0,0,2300,800,500,0,EEEE,FFFF,FFFF,ignored"), 0);
    EXPECT_EQ(l.type, 'F');
    EXPECT_EQ(l.currency, "");
    EXPECT_TRUE(l.rates);
    EXPECT_FALSE(l.HasTotals());
  }
  {
    SCOPED_TRACE("a terminating comma and an odd currency digit");
    documentLine l;
    // The currency has seven hex digits: the odd last digit is dropped and the other six still
    // read as PLN. The trailing comma leaves an empty token after the rates, yet no totals group
    // is read.
    ASSERT_EQ(l.FromSummary("45,504C4E3,0,0,0,1,0,1,2,3,4,5,6,7,"), 0);
    EXPECT_EQ(l.currency, "PLN");
    EXPECT_FALSE(l.HasTotals());
  }
}

TEST(DocumentSummary, MalformedTextGives1010AndChangesNothing) {
  const std::string daily = std::string(DailySummary().ToSummary().utf8_str());
  // Returns the daily text with the first occurrence of `from` replaced. If `from` is absent, the
  // EXPECT fails, flagging a case that would no longer change anything.
  const auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = daily;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  // Eight twelve-digit amounts (the seven TO and CA), then CO and CC: one complete older totals
  // group. The last two older cases therefore fail only on what follows the groups.
  std::string zeroTotals;  // one totals group of the older form
  for (int i = 0; i < 8; ++i) zeroTotals += "000000000000,";
  zeroTotals += "0,0,";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no DT, though RT was read", replace("\"DT\":3,", "")},
      {"no RT", replace("\"RT\":69,", "")},
      {"RT is a string", replace("\"RT\":69", "\"RT\":\"69\"")},
      {"DT is null", replace("\"DT\":3", "\"DT\":null")},
      {"NU is a fraction", replace("\"NU\":123", "\"NU\":1.5")},
      {"TI needs more than 32 bits", replace("\"TI\":-268435455", "\"TI\":4294967296")},
      {"VS is a string", replace("\"VS\":-2", "\"VS\":\"-2\"")},
      {"CU is a number", replace("\"CU\":\"PLN\"", "\"CU\":1")},
      // Read as the toolkit reads UTF-8, F4 A4 A4 A4 is a code point above
      // U+10FFFF, which has no UTF-8 form to parse (no toolkit assert).
      {"CU beyond Unicode", replace("\"CU\":\"PLN\"", "\"CU\":\"\xF4\xA4\xA4\xA4\"")},
      {"CU a lone surrogate", replace("\"CU\":\"PLN\"", "\"CU\":\"\\uD800\"")},
      {"VA is a string", replace("\"VA\":[", "\"VA\":\"x\",\"XX\":[")},
      {"VA element not hex", replace("\"2300\"", "\"23G0\"")},
      {"VA element a number", replace("\"2300\"", "2300")},
      {"VA element of five digits", replace("\"2300\"", "\"12300\"")},
      {"PA of eleven characters", replace("\"0000001234AB\"", "\"0000001234A\"")},
      {"PA not hex", replace("\"0000001234AB\"", "\"0000001234AX\"")},
      // Twelve bytes, but a letter beyond ASCII among them.
      {"PA with a letter beyond ASCII", replace("\"0000001234AB\"",
                                                "\"00000\xD4\x8F"
                                                "00000\"")},
      {"VA element with a letter beyond ASCII", replace("\"2300\"",
                                                        "\"2\xC3\xA9"
                                                        "0\"")},
      {"PA a number", replace("\"0000001234AB\"", "1234")},
      {"FV is an array", replace("\"FV\":{", "\"FV\":[],\"XX\":{")},
      {"FV without BI", replace("\"BI\":{", "\"XX\":{")},
      {"TO of six elements", replace("\"TO\":[\"000000010099\",", "\"TO\":[")},
      {"TO element a number", replace("\"000000010099\"", "10099")},
      {"CA missing", replace("\"CA\":\"950000000001\",", "")},
      {"CO a string", replace("\"CO\":65281", "\"CO\":\"65281\"")},
      {"PX not an object", replace("\"PX\":{", "\"PX\":7,\"XX\":{")},
      {"not JSON at all", "JSON45{RT:69}"},
      {"cut short", daily.substr(0, daily.size() / 2)},
      {"an array, not an object", "JSON45[1,2]"},
      {"nothing after the type", "JSON45"},
      {"nested deeper than any stack", "JSON45{\"RT\":" + std::string(200000, '[')},
      {"older: empty text", ""},
      {"older: a rate missing", "46,,0,0,0,0,0,2300,800,500,0,EEEE,FFFF"},
      {"older: a token not hex", "46,,0,0,0,0,0,2300,800,500,0,EEEE,FFFF,FFFG"},
      {"older: a negative token", "46,,0,-1,0,0,0,2300,800,500,0,EEEE,FFFF,FFFF"},
      {"older: currency not hex", "46,5X4C,0,0,0,0,0,2300,800,500,0,EEEE,FFFF,FFFF"},
      {"older: a total of eleven digits", "45,,0,0,0,0,0,1,2,3,4,5,6,7,00000000000"},
      {"older: totals cut short", "45,,0,0,0,0,0,1,2,3,4,5,6,7,000000000000,000000000000"},
      {"older: marker 1 without PA", "45,,0,0,0,0,0,1,2,3,4,5,6,7," + zeroTotals + zeroTotals + "1,10"},
      {"older: marker 0 without its two tokens",
       "45,,0,0,0,0,0,1,2,3,4,5,6,7," + zeroTotals + zeroTotals + "0,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the RAM reset with MO 99, so any member stored before the error shows. Most of
    // the fields checked below differ from what the case texts carry.
    documentLine l = RamReset();
    l.MO = 99;
    // kSummaryMalformed is the 1010 the header names.
    EXPECT_EQ(l.FromSummary(wxString::FromUTF8(c.text.c_str())), kSummaryMalformed) << c.text;
    // Nothing read before the error stays in the record.
    EXPECT_EQ(l.type, kRecContinued);
    EXPECT_EQ(l.number, 4);
    EXPECT_EQ(l.MO, 99);
    EXPECT_FALSE(l.rates);
    EXPECT_FALSE(l.HasTotals());
    EXPECT_EQ(l.currency, "");
  }
}

// GetSummaryRecordType takes the two hex digits that open the text, after "JSON" in the JSON form.
// A missing, short or non-hex pair gives 0, and lower case is accepted.
TEST(DocumentSummary, RecordTypeOfAStoredText) {
  const struct {
    const char* text;
    int type;
  } cases[] = {
      {"JSON46{\"RT\":70}", 0x46},
      {"JSON4f", 0x4F},
      {"45,504C4E,0", 0x45},
      {"45", 0x45},
      {"", 0},
      {"JSON", 0},
      {"JSON4", 0},
      {"JSONxy{}", 0},
      {"zz,1", 0},
      {",45", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetSummaryRecordType(c.text), c.type);
  }
}
