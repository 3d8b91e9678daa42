// Archive row records and the document-kind dictionary.
#include "nkestorage_records.h"

#include <gtest/gtest.h>

// The type map and the subtype map each hold four names with codes 0 to 3. Each lookup is checked
// against its own map only.
TEST(NKEDocTypes, NamesAndCodes) {
  const NKEDocTypes kinds;
  const wxArrayString types = kinds.GetTypeNames();
  ASSERT_EQ(types.size(), 4u);
  EXPECT_EQ(types[0], "Dok. administracyjny");
  EXPECT_EQ(types[1], "Paragon fiskalny");
  EXPECT_EQ(types[2], "Faktura VAT");
  EXPECT_EQ(types[3], "Raport dobowy");
  const wxArrayString subtypes = kinds.GetSubtypeNames();
  ASSERT_EQ(subtypes.size(), 4u);
  EXPECT_EQ(subtypes[0], "Raport dobowy");
  EXPECT_EQ(subtypes[1], "Zmiana stawek");
  EXPECT_EQ(subtypes[2], "Zerowanie RAM");
  EXPECT_EQ(subtypes[3], "Zmiana waluty ewidencyjnej");

  // Each name back to its code, each from its own map.
  for (int code = 0; code < 4; ++code) {
    // Name to code and code to name must round-trip for every code.
    EXPECT_EQ(kinds.GetTypeId(types[code]), code);
    EXPECT_EQ(kinds.GetSubtypeId(subtypes[code]), code);
    EXPECT_EQ(kinds.GetTypeName(code), types[code]);
    EXPECT_EQ(kinds.GetSubtypeName(code), subtypes[code]);
  }
  // The same text, "Raport dobowy", has code 3 in the type map and code 0 in the subtype map.
  EXPECT_EQ(kinds.GetTypeId("Raport dobowy"), 3);
  EXPECT_EQ(kinds.GetSubtypeId("Raport dobowy"), 0);

  // Matching is exact. A different letter case, a trailing space, a prefix, an empty text, a
  // placeholder, or a subtype name all give -1 from the type map.
  const struct {
    const char* name;
  } notNames[] = {{"faktura vat"}, {"Faktura VAT "}, {"Faktura"}, {""}, {"<dowolny>"}, {"Zmiana stawek"}};
  for (const auto& n : notNames) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(kinds.GetTypeId(n.name), -1);
  }
  // A type name is not found in the subtype map.
  EXPECT_EQ(kinds.GetSubtypeId("Paragon fiskalny"), -1);
  // Codes below 0 or above 3 give an empty name in both maps.
  for (int code : {-1, 4, 100}) {
    EXPECT_EQ(kinds.GetTypeName(code), "");
    EXPECT_EQ(kinds.GetSubtypeName(code), "");
  }
}

TEST(NKEStorageRecords, DefaultsAndCopies) {
  const NKEStorageVolDesc v;
  EXPECT_EQ(v.nodekind, 1);
  EXPECT_EQ(v.volumeid, -1);
  EXPECT_EQ(v.numfrom, 0);
  EXPECT_EQ(v.flags, 0);
  EXPECT_FALSE(v.datefrom.IsValid());
  EXPECT_FALSE(v.GetId().IsOk());

  NKEStorageVolDesc src;
  int anchor = 0;
  // The address of anchor serves only as a non-null item id, so the copies' ids can be compared
  // with the source's.
  src.SetId(wxTreeItemId(&anchor));
  src.nodekind = 0;
  src.uniqnum = "ABC1234567";
  src.volumeid = 3;
  src.numfrom = 120;
  src.numto = 245;
  src.isclosed = 2;
  src.iscached = 1;
  src.datefrom = wxDateTime(1, wxDateTime::Feb, 2017);
  src.dateto = wxDateTime(31, wxDateTime::May, 2017);
  src.flags = 12;
  src.path = "/media/x";
  const NKEStorageVolDesc copy(src);
  NKEStorageVolDesc assigned;
  assigned = src;
  // The cast gives both pointers the same const type, so the braced list can deduce one element
  // type. The copy-constructed object and the assigned one then go through the same checks.
  for (const NKEStorageVolDesc* c : {&copy, static_cast<const NKEStorageVolDesc*>(&assigned)}) {
    EXPECT_EQ(c->GetId(), src.GetId());
    EXPECT_EQ(c->nodekind, 0);
    EXPECT_EQ(c->uniqnum, "ABC1234567");
    EXPECT_EQ(c->volumeid, 3);
    EXPECT_EQ(c->numfrom, 120);
    EXPECT_EQ(c->numto, 245);
    EXPECT_EQ(c->isclosed, 2);
    EXPECT_EQ(c->iscached, 1);
    EXPECT_EQ(c->datefrom, src.datefrom);
    EXPECT_EQ(c->dateto, src.dateto);
    EXPECT_EQ(c->flags, 12);
    EXPECT_EQ(c->path, "/media/x");
  }

  // The other records' defaults: -1 for ids and rates that are unset, and 0 for numbers, counts
  // and flags.
  const NKEStorageDocDesc d;
  EXPECT_EQ(d.id, -1);
  EXPECT_EQ(d.volumeid, -1);
  EXPECT_EQ(d.doctype, -1);
  EXPECT_EQ(d.docnumber, 0);
  EXPECT_EQ(d.cancelled, 0);
  EXPECT_FALSE(d.data.IsValid());
  const NKEStorageItemDesc i;
  EXPECT_EQ(i.stawka, -1);
  EXPECT_EQ(i.parnumber, -1);
  EXPECT_EQ(i.isfv, 0);
  const NKEStoragePairDesc p;
  EXPECT_EQ(p.stawka, -1);
  EXPECT_EQ(p.ilosc, 0);
}
