// Image model over generated images: every layout variant of the daily
// report decodes to the values the generator stored, and the index, the
// typed payloads and the fixed tables read back as described.
#include "fmimage_fixture.h"
#include "fmquorinqt.h"
#include "devicedesc.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using fmtest::Amount12;
using fmtest::Amount6;
using fmtest::ArrayOr0;
using fmtest::Generate;
using fmtest::Generated;
using fmtest::HexOf;
using fmtest::IntOr0;

namespace {

// Every field of a daily report set to a distinct value, so that a field
// read from the wrong place or left out shows. The fee amounts hold a
// negative value (6-byte amounts are widened with their sign).
const char kDailyA[] = R"(
  "receiptCount": 123, "cancelledCount": 4,
  "grossByRate": [12300, 10800, 10500, 5000, 2500, 700, 1],
  "cancelledAmount": 999, "goodsChanges": 3,
  "invoiceGrossByRate": [24600, 21600, 21000, 10000, 5000, 1400, 2],
  "invoiceCount": 7, "valuationCount": 9,
  "feeByRate": [100, -200, 300, 400, 500, 600, 700],
  "feeAmount": 4321, "grossCounter": 123456789012,
  "spareWord": 16909060,
  "saleStart": "2017-01-02 07:00:00", "saleEnd": "2017-01-02 19:59:00",
  "foreignTicketCount": 11, "ticketCount": 22, "cancelledParkingCount": 33)";

// The second daily report holds edge values so that a wrong width or sign shows: 65535 counts, a
// 16-digit gross amount and counter, a 12-digit cancelled amount, the full unsigned 32-bit
// goods-change count, a spare word of -1 and a sale end of 0.
const char kDailyB[] = R"(
  "receiptCount": 65535, "cancelledCount": 0,
  "grossByRate": [9999999999999999, 1, 2, 3, 4, 5, 6],
  "cancelledAmount": 499999999999, "goodsChanges": 4294967295,
  "invoiceGrossByRate": [7, 6, 5, 4, 3, 2, 1],
  "invoiceCount": 32767, "valuationCount": 1,
  "feeByRate": [-1, 1, -1, 1, -1, 1, -1],
  "feeAmount": 1, "grossCounter": 9999999999999999,
  "spareWord": -1,
  "saleStart": "2017-01-03 00:00:01", "saleEnd": 0,
  "foreignTicketCount": 65535, "ticketCount": 1, "cancelledParkingCount": 65535)";

// Builds the JSON description with the memory size and flag list spliced in as given. The seven
// records always come in this order. The test relies on that order: seven index entries, two daily
// reports, and a read-only record last. The unique slot is expected to read back without its first
// two characters ("XYZ1234567"), and the work-mode pair [5, 0] is expected to give mode 0.
std::string VariantDescription(const std::string& memory, const std::string& flags) {
  return R"({"memory": ")" + memory + R"(", "flags": )" + flags + R"(,
    "uniqueSlots": ["ABXYZ1234567"], "workModes": [5, 0],
    "records": [
      {"type": "fiscal", "date": "2017-01-02 08:00:00", "number": 1, "text": "NIP 525-000-00-00"},
      {"type": "vat", "date": "2017-01-02 08:05:00", "number": 1,
       "rates": ["0x2300", "0x0800", "0x0500", "0x0000", "0xEEEE", "0xFFFF", "0x1234"]},
      {"type": "daily", "date": "2017-01-02 20:00:00", "number": 1, )" +
         kDailyA + R"(},
      {"type": "ramreset", "date": "2017-01-03 09:00:00", "number": 1, "code": "0x0801", "second": 2, "extra": 7},
      {"type": "currency", "date": "2017-01-03 09:30:00", "number": 1, "code": "EUR"},
      {"type": "daily", "date": "2017-01-03 21:00:00", "number": 2, )" +
         kDailyB + R"(},
      {"type": "readonly", "date": "2017-01-04 10:00:00", "number": 1}
    ]})";
}

// The decoded record against the fields the generator stored: a field the
// variant does not store must be zero.
void ExpectDailyEquals(const DailyTotalsRecord& r, const rapidjson::Value& stored) {
  // IntOr0 and ArrayOr0 return 0 for a field missing from the manifest's "stored" object, so a
  // field the layout drops must decode as zero. Amounts are compared as hex of the BCD bytes built
  // by the fixture's own encoder, so every byte must match.
  EXPECT_EQ(r.receiptCount, IntOr0(stored, "receiptCount"));
  EXPECT_EQ(r.cancelledCount, IntOr0(stored, "cancelledCount"));
  // Seven rate letters, k = 0 to 6, traced as 'A' to 'G'.
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("letter " + std::string(1, static_cast<char>('A' + k)));
    EXPECT_EQ(HexOf(r.grossByRate[k]), HexOf(Amount12(ArrayOr0(stored, "grossByRate", k))));
    EXPECT_EQ(HexOf(r.invoiceGrossByRate[k]), HexOf(Amount12(ArrayOr0(stored, "invoiceGrossByRate", k))));
    EXPECT_EQ(HexOf(r.feeByRate[k]), HexOf(Amount12(ArrayOr0(stored, "feeByRate", k))));
  }
  EXPECT_EQ(HexOf(r.grossCounter), HexOf(Amount12(IntOr0(stored, "grossCounter"))));
  EXPECT_EQ(HexOf(r.cancelledAmount), HexOf(Amount6(IntOr0(stored, "cancelledAmount"))));
  // The casts give the stored value the record field's width: kDailyB's 4294967295 compares as
  // uint32_t, 32767 fits int16_t, and a spareWord of -1 compares as int32_t -1.
  EXPECT_EQ(r.goodsChanges, static_cast<uint32_t>(IntOr0(stored, "goodsChanges")));
  EXPECT_EQ(r.invoiceCount, static_cast<int16_t>(IntOr0(stored, "invoiceCount")));
  // Neither daily description sets linkIndex, so the manifest's value decides; it is 0 when
  // absent.
  EXPECT_EQ(r.linkIndex, IntOr0(stored, "linkIndex"));
  EXPECT_EQ(r.cancelledParkingCount, IntOr0(stored, "cancelledParkingCount"));
  EXPECT_EQ(HexOf(r.feeAmount), HexOf(Amount6(IntOr0(stored, "feeAmount"))));
  EXPECT_EQ(r.valuationCount, static_cast<int16_t>(IntOr0(stored, "valuationCount")));
  // The expected value is the manifest's stored integer, or 0 when it is absent or not an integer.
  EXPECT_EQ(r.saleStart, static_cast<uint32_t>(IntOr0(stored, "saleStart")));
  EXPECT_EQ(r.saleEnd, static_cast<uint32_t>(IntOr0(stored, "saleEnd")));
  EXPECT_EQ(r.spareWord, static_cast<int32_t>(IntOr0(stored, "spareWord")));
  EXPECT_EQ(r.foreignTicketCount, IntOr0(stored, "foreignTicketCount"));
  EXPECT_EQ(r.ticketCount, IntOr0(stored, "ticketCount"));
}

// One test parameter per image layout. The unit is checked against the manifest's "unit" for that
// flag set.
struct Variant {
  const char* name;
  const char* memory;
  const char* flags;
  const char* layout;  // the generator's name of the payload layout
  int unit;
};

// The units in this table are 8 for the 512K_2015, 1M and id_set2 rows and 4 for every other row.
// Names must stay valid test-name suffixes because the instantiation uses them as names.
const Variant kVariants[] = {
    {"standard", "256K", R"([])", "standard", 4},
    {"standard_without_invoices", "256K", R"(["FLAG_NO_FV_MF"])", "standard", 4},
    {"standard_start_stop", "512K", R"(["FLAG_DATA_STARTSTOP"])", "standard", 4},
    {"standard_512k_2015", "512K", R"(["FLAG_FM_512K_2015"])", "standard", 8},
    {"standard_512k_2015_start_stop_no_invoices", "512K",
     R"(["FLAG_FM_512K_2015", "FLAG_DATA_STARTSTOP", "FLAG_NO_FV_MF"])", "standard", 8},
    {"standard_1mb", "1M", R"(["FLAG_FM_1MEG"])", "standard", 8},
    {"multimode", "512K", R"(["FLAG_MULTIMODE"])", "multimode", 4},
    {"multimode_without_invoices", "512K", R"(["FLAG_MULTIMODE", "FLAG_NO_FV_MF"])", "multimode", 4},
    {"multimode_ticket", "512K", R"(["FLAG_MULTIMODE", "FLAG_BILET_2015"])", "multimode-ticket", 4},
    {"multimode_ticket_without_invoices", "512K", R"(["FLAG_MULTIMODE", "FLAG_BILET_2015", "FLAG_NO_FV_MF"])",
     "multimode-ticket", 4},
    {"pharmacy", "256K", R"(["FLAG_APTEKA"])", "pharmacy", 4},
    {"pharmacy_per_letter_fees", "256K", R"(["FLAG_APTEKA", "FLAG_APTEKA_EXT"])", "pharmacy", 4},
    {"parking", "256K", R"(["FLAG_KWITY_PARKING"])", "parking", 4},
    {"parking_2015", "256K", R"(["FLAG_KWITY_PARKING", "FLAG_HOMOL_2015"])", "parking", 4},
    {"id_set2_start_at_1mb", "1M", R"(["FLAG_ID_SET2", "FLAG_FM_START_1MEG", "FLAG_FM_1MEG"])", "standard",
     8},
};

// Lets gtest print a parameter by its name in failure messages rather than as raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class DailyVariantTest : public ::testing::TestWithParam<Variant> {};

TEST_P(DailyVariantTest, EveryDecodedValueEqualsTheDescription) {
  const Variant& v = GetParam();
  Generated g;
  // On failure the generator's merged stdout and stderr end up in g.error and are printed.
  ASSERT_TRUE(Generate(VariantDescription(v.memory, v.flags), g)) << g.error;
  // The flags come from the manifest rather than from the flag names, so the model gets exactly
  // the bits the generator laid the image out for.
  const uint32_t flags = static_cast<uint32_t>(g.manifest["flags"].GetInt64());
  FM_QuorinQT model(g.blob, flags);
  ASSERT_TRUE(model.IsValid());
  // The generated image is exactly one memory long, so the detected size equals the blob size.
  EXPECT_EQ(model.GetMemorySize(), g.blob.size);
  EXPECT_EQ(static_cast<int64_t>(model.GetRecordBase()), g.manifest["recordBase"].GetInt64());
  EXPECT_EQ(g.manifest["unit"].GetInt(), v.unit);

  const auto& entries = g.manifest["entries"].GetArray();
  // One entry per record in VariantDescription; entry 7 is checked below as the erased end.
  ASSERT_EQ(entries.Size(), 7u);
  for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
    const auto& e = entries[i];
    SCOPED_TRACE(std::string("entry ") + e["type"].GetString());
    DateRecord date;
    // -2 is not a value ReadIndexEntry legitimately returns (-1 is, for a record without payload),
    // so an output left unwritten shows as a mismatch.
    int number = -2, offset = -2, type = -2;
    ASSERT_TRUE(model.ReadIndexEntry(static_cast<int>(i), &date, &number, &offset, &type));
    EXPECT_EQ(static_cast<int64_t>(date.seconds), e["date"].GetInt64());
    EXPECT_EQ(number, e["number"].GetInt());
    EXPECT_EQ(offset, e["dataOffset"].GetInt());
    EXPECT_EQ(type, e["storedType"].GetInt());
    // RecordData returns the same offset, except that -1 ("no payload") becomes 0.
    EXPECT_EQ(model.RecordData(static_cast<int>(i)), offset < 0 ? 0 : offset);
    IndexEntry entry;
    EXPECT_TRUE(model.GetIndexEntry(static_cast<int>(i), entry));
    EXPECT_TRUE(entry.valid);
    EXPECT_EQ(entry.index, static_cast<int>(i));
    EXPECT_EQ(entry.dataOffset, offset);
    EXPECT_EQ(entry.storedType, type);

    const std::string kind = e["type"].GetString();
    if (kind == "daily") {
      // StoredRecordType maps the logical type to the stored byte, which differs under
      // FLAG_ID_SET2 (the id_set2 variant).
      EXPECT_EQ(type, model.StoredRecordType(FM_QuorinQT::kDailyReport));
      EXPECT_STREQ(e["variant"].GetString(), v.layout);
      DailyTotalsRecord r;
      ASSERT_TRUE(model.DecodeDailyRecord(offset, r));
      ExpectDailyEquals(r, e["stored"]);
      DailyTotalsRecord viaLink;
      // ReadDailyRecord follows linkIndex. Both reports have link 0, so the result must equal the
      // plain decode.
      EXPECT_TRUE(model.ReadDailyRecord(offset, viaLink));  // link 0: nothing subtracted
      ExpectDailyEquals(viaLink, e["stored"]);
    } else if (kind == "vat") {
      EXPECT_EQ(type, model.StoredRecordType(FM_QuorinQT::kVatRates));
      uint16_t rates[7] = {};
      ASSERT_TRUE(model.ReadVatRates(offset, rates));
      // The erased and odd words 0xEEEE, 0xFFFF and 0x1234 must come back raw, unfiltered.
      const uint16_t expected[7] = {0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0x1234};
      for (int k = 0; k < 7; ++k) EXPECT_EQ(rates[k], expected[k]) << k;
    } else if (kind == "ramreset") {
      EXPECT_EQ(type, model.StoredRecordType(FM_QuorinQT::kRamReset));
      int code = 0, second = 0;
      wxString status;
      ASSERT_TRUE(model.DecodeRamReset(offset, &code, &second, &status));
      EXPECT_EQ(code, 0x0801);
      EXPECT_EQ(second, 2);
      // The generator stored code 0x0801, second 2 and extra 7; the status letter for this code is
      // "P".
      EXPECT_EQ(status, "P");
    } else if (kind == "currency") {
      EXPECT_EQ(type, model.StoredRecordType(FM_QuorinQT::kCurrency));
      wxString code;
      ASSERT_TRUE(model.ReadCurrencyCode(offset, code));
      EXPECT_EQ(code, "EUR");
    } else if (kind == "fiscal") {
      wxString text;
      ASSERT_TRUE(model.ReadFiscalisationText(offset, text));
      EXPECT_EQ(text, "NIP 525-000-00-00");
      // The model's fiscalisation date is the date of the fiscal index entry.
      EXPECT_EQ(model.GetFiscalisationDate().seconds, date.seconds);
    } else if (kind == "readonly") {
      EXPECT_EQ(type, model.StoredRecordType(FM_QuorinQT::kReadOnly));
      // A read-only record carries no payload, so its stored offset is -1.
      EXPECT_EQ(offset, -1);
    }
  }
  // The index ends at the first erased entry.
  EXPECT_FALSE(model.ReadIndexEntry(7, nullptr, nullptr, nullptr, nullptr));  // erased: end of the index
  // There are exactly two "daily" records in the description.
  EXPECT_EQ(model.GetReportCount(), 2);
  // The read-only record in the index makes the image read-only.
  EXPECT_TRUE(model.IsReadOnly());
  // Slot -1 means the last written slot; its first two characters are dropped.
  EXPECT_EQ(model.GetUniqueNumber(-1), "XYZ1234567");
  EXPECT_EQ(model.GetWorkMode(), 0);
}

// The lambda names each instance after Variant::name, so a failure names the layout.
INSTANTIATE_TEST_SUITE_P(AllLayouts, DailyVariantTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

}  // namespace
