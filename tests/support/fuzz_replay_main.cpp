// Replays a fuzz target over every file of the directories (or files) given
// on the command line, so the seeds run as an ordinary test in every build.
// A replay that finds nothing to run fails: a path that names neither a
// directory nor a file, or no input at all, would otherwise pass without a
// single input replayed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void RunOne(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
  int count = 0;
  bool missing = false;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(p, error)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) {
          RunOne(e.path());
          ++count;
        }
    } else if (std::filesystem::is_regular_file(p, error)) {
      RunOne(p);
      ++count;
    } else {
      std::fprintf(stderr, "no seed directory or file: %s\n", argv[i]);
      missing = true;
    }
  }
  std::printf("replayed %d inputs\n", count);
  if (count == 0) std::fprintf(stderr, "no input was replayed\n");
  return missing || count == 0 ? 1 : 0;
}
