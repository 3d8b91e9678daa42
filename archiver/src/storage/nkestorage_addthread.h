// The medium import worker.
//
// In this form it carries only the check that a volume's daily-report files
// are all present; the worker thread that imports a medium builds on it.
#pragma once

#include <wx/string.h>

class NKEStorageAddThread {
 public:
  // Checks that a daily-report file exists for every report number from
  // `first` to `last` (none when first > last): for each number n the name
  // "%04d.day" is looked for, ignoring case, as part of the path below
  // `registerDir` of the *.day files in it and its subdirectories (so
  // 10001.day also serves number 1), and a file found is not counted again
  // for a later number. Result: NKE_OK, or
  // NKE_MEDIUM_FILE_ERROR when a number has no file.
  [[nodiscard]] static int VerifyDayFiles(const wxString& registerDir, int first, int last);
};
