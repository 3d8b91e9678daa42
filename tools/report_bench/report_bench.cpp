// report_bench: the periodic report of a data file against writing as many
// lines of the same text (a benchmark, not a test).
//
// Usage: report_bench CLASS FLAGS DATA_FILE [RUNS]
//   Builds the detailed report over every daily report (numbers 1 to 9999)
//   of DATA_FILE with the device class CLASS and the catalogue flags FLAGS
//   (as merak_report_runner --class --flags), the way the runner does, and
//   times the report operation alone. The floor: the same number of lines
//   of the same texts made from their UTF-8 bytes into a reserved line
//   array. RUNS pairs (default 7) after one warm-up pair; prints the lines,
//   the medians of both times and the median of the pairs' ratios (report
//   time / floor time). Exit status 0, 1 when the report cannot be built.
#include "pairedruns.h"
#include "reportrunner.h"
#include "reportutils.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using bench::Median;

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk() || argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: report_bench CLASS FLAGS DATA_FILE [RUNS]\n");
    return 1;
  }
  const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 7;
  RunOptions options;
  options.device.className = wxString::FromUTF8(argv[1]);
  if (!ParseFlags(wxString::FromUTF8(argv[2]), options.device.flags)) {
    std::fprintf(stderr, "report_bench: unknown flag in %s\n", argv[2]);
    return 1;
  }
  options.dataPath = wxString::FromUTF8(argv[3]);
  (void)RequestByNumbers(options.request, 1, 9999, true);
  options.now = ParseNow("2026-12-14 10:30:45");

  std::vector<double> report, floor, ratio;
  std::vector<std::string> texts;
  size_t lineCount = 0;
  for (int i = 0; i <= runs; ++i) {
    RunResult result;
    wxString error;
    if (!RunReport(options, result, error) || result.code != 0) {
      std::fprintf(stderr, "report_bench: %s%s\n", error.utf8_str().data(),
                   result.errorText.utf8_str().data());
      return 1;
    }
    if (texts.empty()) {
      for (const wxString& line : result.lines) texts.emplace_back(line.utf8_str().data());
      lineCount = texts.size();
    }
    const auto start = std::chrono::steady_clock::now();
    wxArrayString written;
    written.Alloc(texts.size());
    for (const std::string& text : texts) AddLineMoved(written, wxString::FromUTF8(text.data(), text.size()));
    const double floorSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (written.GetCount() != result.lines.GetCount()) return 1;
    if (i == 0) continue;  // warm-up
    report.push_back(result.buildSeconds);
    floor.push_back(floorSeconds);
    ratio.push_back(result.buildSeconds / floorSeconds);
  }
  std::printf("%s %s %s: %zu lines, %d runs after a warm-up\n", argv[1], argv[2], argv[3], lineCount, runs);
  std::printf("report %8.4f s  floor (writing the lines) %8.4f s  ratio %.1f\n", Median(report),
              Median(floor), Median(ratio));
  return 0;
}
