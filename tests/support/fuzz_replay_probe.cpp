// A fuzz target that only names each input it is given (its size), for the
// check of the replay itself (fuzz_replay_check.sh).
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  std::printf("input of %zu bytes\n", size);
  return 0;
}
