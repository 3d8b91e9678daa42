// The two checks that every archive query of the main window's lists runs
// first: the order of a date range, and the range against the register's
// medium volumes. The range check may move the range onto the media (when
// the user agrees) and decides whether the data count as complete. The
// questions and messages go through the Prompt handed in, with `parent` as
// their parent window.
#pragma once

#include "nkestorage_records.h"
#include "prompt.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

class wxWindow;

// False, after "Błędna kolejność daty początkowej i końcowej", when `from`
// is later than `to` (full date-times; equal passes).
[[nodiscard]] bool CheckDateOrder(const wxDateTime& from, const wxDateTime& to, Prompt& prompt,
                                  wxWindow* parent);

// A range to check and what the check may change of it.
struct RangeCheck {
  wxDateTime dateFrom;
  wxDateTime dateTo;
  int numberFrom = 0;
  int numberTo = 0;
  bool useDates = false;
  bool useNumbers = false;
};

// Checks `range` against `volumes` (the register's volumes). True when the
// caller may run its query. Sets `complete` true first, then runs, each only
// when in use, a date pass over datefrom/dateto and a number pass over
// numfrom/numto (all bounds inclusive, dates compared as full date-times):
//   no volume overlaps the range: error box, false;
//   an overlapping volume is not completely loaded (iscached != 1): question;
//     No: false; Yes: complete = false;
//   every volume starts after the range start: question; Yes moves the start
//     to the earliest volume start, No makes complete false;
//   every volume ends before the range end: likewise with the latest end.
// A volume without a readable date takes no part in the date pass.
[[nodiscard]] bool CheckRangeAgainstVolumeList(const std::vector<NKEStorageVolDesc>& volumes,
                                               RangeCheck& range, bool& complete, Prompt& prompt,
                                               wxWindow* parent);

// CheckRangeAgainstVolumeList over the register's volumes as the archive
// holds them. When they cannot be read: NKEStorage::CacheReadErrorText
// (for damage, with the registry named: WithDamagedFile), false, `complete`
// untouched.
[[nodiscard]] bool CheckRangeAgainstVolumes(const wxString& uniqnum, RangeCheck& range, bool& complete,
                                            Prompt& prompt, wxWindow* parent);
