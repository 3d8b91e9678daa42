// Paired timing runs shared by the benchmarks: a piece of work and its
// floor (the least that the same result can cost) run in turn, so that
// both meet the same state of the machine, and the median of the pairs'
// ratios is the figure that carries across machines.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The median of `values`; 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Medians of a series of pairs: the work's seconds, the floor's, and the
// ratios work / floor, with the rows both made.
struct PairFigures {
  long rows = 0;
  double work = 0;
  double floor = 0;
  double ratio = 0;
};

// One warm-up pair, then `runs` timed pairs: `work`, then `floor`. Each
// returns the rows it made, -1 on a failure; `settle` runs after each of
// the two, untimed (it drops what the run made, so the next starts with
// the memory it let go). False, with a line on stderr naming `tool`, when a
// run fails or the two make different row counts.
inline bool RunPairs(const char* tool, int runs, const std::function<long()>& work,
                     const std::function<long()>& floor, const std::function<void()>& settle,
                     PairFigures& out) {
  std::vector<double> a, b, r;
  for (int i = 0; i <= runs; ++i) {
    Clock::time_point t = Clock::now();
    const long rowsA = work();
    const double sa = Seconds(t);
    settle();
    t = Clock::now();
    const long rowsB = floor();
    const double sb = Seconds(t);
    settle();
    if (rowsA < 0 || rowsB < 0 || rowsA != rowsB) {
      std::fprintf(stderr, "%s: rows %ld and %ld (its floor)\n", tool, rowsA, rowsB);
      return false;
    }
    out.rows = rowsA;
    if (i == 0) continue;  // warm-up
    a.push_back(sa);
    b.push_back(sb);
    r.push_back(sa / sb);
  }
  out.work = Median(a);
  out.floor = Median(b);
  out.ratio = Median(r);
  return true;
}

}  // namespace bench
