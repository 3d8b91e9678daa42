// Fuzz target of a saved data file as the report program loads it and
// reports on it: a plain memory image, the encrypted dump a memory-image
// device saves or a record file, with the header file beside it, loaded
// through the program's own "Wczytaj dane z pliku" (LoadSavedData, as
// merak_report_runner runs it: RunReport) into a device of the chosen class
// and reported for the input's range.
//
// Input: [0] the device class (mod 9: DevMurvaQT, DevOraviEJ, DevQuorinO,
// DevZelka, or the catalogue classes MURVA_QT, MURVA_QT_APT, ORAVI_EJ,
// QUORIN_O, ZELKA_K10 of the demo catalogue); [1] bit 0: by dates, else by
// numbers, bit 1: detailed; [2] and [3] the first and last daily report of
// the range (by dates: 16 days each from 2016-12-31); [4..7] the device
// flags (big-endian); the rest the data file and its header file in the
// two-file form of fuzz_support.h. The seed script writes the memories of
// the periodic reports' fuzz target as the program saves them
// (make_report_fuzz_seeds.py saved).
//
// Beyond the sanitizers it checks the load's and the report's promises: a
// file the program does not take is refused with a text; a report is built
// (with lines and a title) or refused (with a text and no notice).
#include "fuzz_support.h"
#include "report_fuzz_request.h"
#include "reportrunner.h"

#include <wx/datetime.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

const char* const kClasses[] = {"DevMurvaQT",   "DevOraviEJ", "DevQuorinO", "DevZelka", "MURVA_QT",
                                "MURVA_QT_APT", "ORAVI_EJ",   "QUORIN_O",   "ZELKA_K10"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SetUpToolkit();
  wxLog::EnableLogging(false);
  if (size < 8) return 0;
  RunOptions options;
  options.device.className = kClasses[data[0] % 9];
  options.device.flags = static_cast<uint32_t>(data[4]) << 24 | static_cast<uint32_t>(data[5]) << 16 |
                         static_cast<uint32_t>(data[6]) << 8 | data[7];
  options.request = fuzzsupport::ReportRequestOf((data[1] & 1) != 0, (data[1] & 2) != 0, data[2], data[3]);
  options.now = wxDateTime(14, wxDateTime::Dec, 2026, 10, 30, 45);

  // The files as the program saved them, in a directory of their own: a
  // plain image's load saves its dump beside it.
  const std::string dir = fuzzsupport::WorkDir() + "/saved";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  fuzzsupport::WriteTwoFiles(fuzzsupport::SplitTwoFiles(data + 8, size - 8), dir + "/data.fm",
                             dir + "/data.hdr");
  options.dataPath = wxString::FromUTF8(dir + "/data.fm");

  RunResult result;
  wxString error;
  if (!RunReport(options, result, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  if (result.code == 0) {
    FUZZ_CHECK(!result.lines.empty());
    FUZZ_CHECK(!result.title.empty());
  } else {
    FUZZ_CHECK(result.code == -9);
    FUZZ_CHECK(!result.errorText.empty());
    FUZZ_CHECK(result.notice.empty());
  }
  return 0;
}
