// Row records of the archive and the document-kind dictionary.
//
// One record type per archive table: NKEStorageVolDesc (registry table
// `volumes`; also the item data of the main window's media tree),
// NKEStorageDocDesc (documents .sq1 and reports .sq3), NKEStorageItemDesc
// (sale lines .sq2) and NKEStoragePairDesc (one group of the goods summary).
// All are values: they own their texts and hold no pointer into the storage.
// NKEDocTypes names the codes of the columns `doctype` and `subdoctype`.
#pragma once

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <map>
#include <utility>

// One volume (a row of `volumes`) or, with volumeid -1, a whole cash
// register. Node kind: 0 register node of the media tree, 1 volume node (and
// every row the storage returns). Copies carry the tree item id too.
class NKEStorageVolDesc : public wxTreeItemData {
 public:
  NKEStorageVolDesc() = default;
  NKEStorageVolDesc(const NKEStorageVolDesc& other);
  NKEStorageVolDesc& operator=(const NKEStorageVolDesc& other);
  ~NKEStorageVolDesc() override = default;

  int nodekind = 1;
  wxString uniqnum;
  int volumeid = -1;
  int numfrom = 0;
  int numto = 0;
  int isclosed = 0;  // 0 open, 1 closed, 2 closed after a failure
  int iscached = 0;  // 0 not loaded, 1 complete, 2 partial
  wxDateTime datefrom;
  wxDateTime dateto;
  int flags = 0;  // device code of the cash register
  wxString path;  // medium directory the volume was added from
};

// One document (.sq1) or report (.sq3). Rows of a documents database carry
// `cancelled` and leave subdoctype at -1 (no meaning there); rows of a
// reports database carry cancelled 0 and fill subdoctype, recdata, rectxt.
class NKEStorageDocDesc {
 public:
  NKEStorageDocDesc() = default;
  NKEStorageDocDesc(const NKEStorageDocDesc&) = default;
  NKEStorageDocDesc& operator=(const NKEStorageDocDesc&) = default;
  // A move swaps the texts (wxString has no move of its own), so a growing
  // vector of rows moves them instead of copying every text.
  NKEStorageDocDesc(NKEStorageDocDesc&& other) noexcept { *this = std::move(other); }
  NKEStorageDocDesc& operator=(NKEStorageDocDesc&& other) noexcept;

  int id = -1;
  int volumeid = -1;
  int doctype = -1;
  int docnumber = 0;
  wxDateTime data;
  wxString filename;  // "<directory>\<file>.day", relative to the volume's path
  int offset = 0;
  int length = 0;
  int cancelled = 0;
  int subdoctype = -1;
  wxString recdata;  // documentSummary text; reports only
  wxString rectxt;   // printed lines, each followed by "\n"; reports only
};

// One sale line (.sq2).
class NKEStorageItemDesc {
 public:
  NKEStorageItemDesc() = default;
  NKEStorageItemDesc(const NKEStorageItemDesc&) = default;
  NKEStorageItemDesc& operator=(const NKEStorageItemDesc&) = default;
  // A move swaps the texts, as for NKEStorageDocDesc.
  NKEStorageItemDesc(NKEStorageItemDesc&& other) noexcept { *this = std::move(other); }
  NKEStorageItemDesc& operator=(NKEStorageItemDesc&& other) noexcept;

  int volumeid = -1;
  wxString towar;   // item name, upper-cased and trimmed
  int stawka = -1;  // VAT-rate index 0-6 (A-G)
  wxDateTime data;
  int parnumber = -1;
  wxString parline;
  wxString filename;
  int isfv = 0;
  int cancelled = 0;
};

// One group of the goods summary: an item name at one VAT rate and its
// number of sale lines (column `ilosc`).
struct NKEStoragePairDesc {
  wxString towar;
  int stawka = -1;
  int ilosc = 0;
};

// Document types (column `doctype`) and report subtypes (`subdoctype`) with
// their Polish names. Filled once by the constructor.
class NKEDocTypes {
 public:
  NKEDocTypes();

  // Names in ascending code order, in a new array.
  wxArrayString GetTypeNames() const;
  wxArrayString GetSubtypeNames() const;
  // The code whose name equals `name` exactly (letter case counts); -1 when
  // none does.
  int GetTypeId(const wxString& name) const;
  int GetSubtypeId(const wxString& name) const;
  // The name of `code`; empty for a code without a name.
  wxString GetTypeName(int code) const;
  wxString GetSubtypeName(int code) const;

 private:
  std::map<int, wxString> types_;
  std::map<int, wxString> subtypes_;
};
