// Row records of the archive and the document-kind dictionary.
#include "nkestorage_records.h"

// Default-constructs the wxTreeItemData base, then reuses operator= so that copying and assigning
// share one field list, tree item id included.
NKEStorageVolDesc::NKEStorageVolDesc(const NKEStorageVolDesc& other) : wxTreeItemData() { *this = other; }

NKEStorageVolDesc& NKEStorageVolDesc::operator=(const NKEStorageVolDesc& other) {
  if (this == &other) return *this;
  // Copying the tree item id makes the copy refer to the same media-tree node as the original.
  SetId(other.GetId());
  nodekind = other.nodekind;
  uniqnum = other.uniqnum;
  volumeid = other.volumeid;
  numfrom = other.numfrom;
  numto = other.numto;
  isclosed = other.isclosed;
  iscached = other.iscached;
  datefrom = other.datefrom;
  dateto = other.dateto;
  flags = other.flags;
  path = other.path;
  return *this;
}

// Scalars are copied and the three texts swapped, so the moved-from object is left holding this
// object's former texts rather than empty ones.
NKEStorageDocDesc& NKEStorageDocDesc::operator=(NKEStorageDocDesc&& other) noexcept {
  id = other.id;
  volumeid = other.volumeid;
  doctype = other.doctype;
  docnumber = other.docnumber;
  data = other.data;
  filename.swap(other.filename);
  offset = other.offset;
  length = other.length;
  cancelled = other.cancelled;
  subdoctype = other.subdoctype;
  recdata.swap(other.recdata);
  rectxt.swap(other.rectxt);
  return *this;
}

// Same swap scheme as the document move: towar, parline and filename trade places with the
// source's texts.
NKEStorageItemDesc& NKEStorageItemDesc::operator=(NKEStorageItemDesc&& other) noexcept {
  volumeid = other.volumeid;
  towar.swap(other.towar);
  stawka = other.stawka;
  data = other.data;
  parnumber = other.parnumber;
  parline.swap(other.parline);
  filename.swap(other.filename);
  isfv = other.isfv;
  cancelled = other.cancelled;
  return *this;
}

namespace {

// A std::map iterates in ascending key order, so for codes 0–3 the names come out in code order.
wxArrayString Names(const std::map<int, wxString>& map) {
  wxArrayString names;
  for (const auto& entry : map) names.Add(entry.second);
  return names;
}

// A linear scan returning the first code whose name matches: "Raport dobowy" yields 3 from types_
// and 0 from subtypes_.
int IdOf(const std::map<int, wxString>& map, const wxString& name) {
  for (const auto& entry : map)
    if (entry.second == name) return entry.first;
  return -1;
}

// Uses find so that an unknown code such as 7 gives an empty name without adding an entry.
wxString NameOf(const std::map<int, wxString>& map, int code) {
  const auto it = map.find(code);
  return it == map.end() ? wxString() : it->second;
}

}  // namespace

// Both maps use codes 0–3, and "Raport dobowy" appears in each, so the caller must ask the right
// map.
NKEDocTypes::NKEDocTypes() {
  types_[0] = "Dok. administracyjny";
  types_[1] = "Paragon fiskalny";
  types_[2] = "Faktura VAT";
  types_[3] = "Raport dobowy";
  subtypes_[0] = "Raport dobowy";
  subtypes_[1] = "Zmiana stawek";
  subtypes_[2] = "Zerowanie RAM";
  subtypes_[3] = "Zmiana waluty ewidencyjnej";
}

wxArrayString NKEDocTypes::GetTypeNames() const { return Names(types_); }
wxArrayString NKEDocTypes::GetSubtypeNames() const { return Names(subtypes_); }
int NKEDocTypes::GetTypeId(const wxString& name) const { return IdOf(types_, name); }
int NKEDocTypes::GetSubtypeId(const wxString& name) const { return IdOf(subtypes_, name); }
wxString NKEDocTypes::GetTypeName(int code) const { return NameOf(types_, code); }
wxString NKEDocTypes::GetSubtypeName(int code) const { return NameOf(subtypes_, code); }
