// The typed fiscal-memory records of the record-reading device: what the
// device read (or loaded from its record file), one FMRecord per record with
// its typed values. The record view FM_Zelka gives the record types their
// meaning. Both are plain values, copied member by member.
#pragma once

#include "daterecord.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// One typed value of a record.
struct FMField {
  int type = 0;        // 'B' 8-bit, 'L' 32-bit, 'V' 16-bit, 'N' decimal text, 'S' text
  int32_t ivalue = 0;  // 'B', 'L', 'V'; 0 otherwise
  wxString svalue;     // 'N', 'S'; empty otherwise
};

// One fiscal-memory record.
struct FMRecord {
  int memIdx = 0;   // index in the fiscal memory, 0 to 1840
  int type = 0;     // record type word as answered
  DateRecord date;  // date and time, seconds 0
  std::vector<FMField> fields;
};
