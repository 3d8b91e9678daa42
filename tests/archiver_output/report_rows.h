// Rows of the archive as the report tests build them by hand: dates,
// volumes of register ABC1234567 and goods-summary groups.
#pragma once

#include "nkestorage_records.h"

#include <wx/datetime.h>

namespace reportrows {

inline wxDateTime Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1),
                    year, static_cast<wxDateTime::wxDateTime_t>(hour),
                    static_cast<wxDateTime::wxDateTime_t>(minute),
                    static_cast<wxDateTime::wxDateTime_t>(second));
}

inline NKEStorageVolDesc Volume(int id, int isclosed, int iscached, const wxDateTime& from,
                                const wxDateTime& to, int numfrom, int numto) {
  NKEStorageVolDesc v;
  v.uniqnum = "ABC1234567";
  v.volumeid = id;
  v.isclosed = isclosed;
  v.iscached = iscached;
  v.datefrom = from;
  v.dateto = to;
  v.numfrom = numfrom;
  v.numto = numto;
  return v;
}

inline NKEStoragePairDesc Group(const char* utf8Name, int rate, int count) {
  NKEStoragePairDesc p;
  p.towar = wxString::FromUTF8(utf8Name);
  p.stawka = rate;
  p.ilosc = count;
  return p;
}

}  // namespace reportrows
