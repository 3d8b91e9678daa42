// Timing of the medium checks on a busy medium: identification, the
// presence check and the signature of every daily-report file, as an import
// runs them before decoding. A timed run, not a test; the target
// medium_benchmark_run writes a large medium with the generator and runs it.
// Usage: medium_benchmark MEDIUM_DIR [Google Benchmark flags]
#include "nkestorage.h"
#include "nkestorage_addthread.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string g_medium;

void BM_CheckMedium(benchmark::State& state) {
  wxString un;
  int volume = 0;
  if (NKEStorage::VolumeId(wxString::FromUTF8(g_medium), un, volume) != NKE_OK) {
    state.SkipWithError("the medium does not verify");
    return;
  }
  const wxString reg = NKEStorage::FindMediumFile(wxString::FromUTF8(g_medium), un);
  std::vector<wxString> days;
  for (const auto& entry : std::filesystem::directory_iterator(reg.utf8_string())) {
    if (entry.path().extension() == ".day") days.push_back(wxString::FromUTF8(entry.path().string()));
  }
  int64_t bytes = 0;
  for (const wxString& day : days)
    bytes += static_cast<int64_t>(std::filesystem::file_size(day.utf8_string()));
  for (auto _ : state) {
    int result = NKEStorage::VolumeId(wxString::FromUTF8(g_medium), un, volume);
    result |= NKEStorageAddThread::VerifyDayFiles(reg, 1, static_cast<int>(days.size()));
    for (const wxString& day : days) result |= NKEStorage::CheckFileSignature(day, un, volume);
    benchmark::DoNotOptimize(result);
    if (result != NKE_OK) state.SkipWithError("a check failed");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["day_files"] = static_cast<double>(days.size());
}
BENCHMARK(BM_CheckMedium)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: medium_benchmark MEDIUM_DIR [benchmark flags]\n");
    return 2;
  }
  g_medium = argv[1];
  argv[1] = argv[0];
  --argc;
  ++argv;
  wxInitializer init;
  wxLog::EnableLogging(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
