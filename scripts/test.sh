#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test tier:
#   1. house rules (formatting, literal rule)
#   2. the engine under the address and undefined-behaviour sanitizers
#   3. the fuzz targets (clang, libFuzzer), each for a bounded time
#   4. the full build: quick, gui and slow tests (its ctest summary closes the run)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh
bash scripts/lint.sh

bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DMERAK_SANITIZE=ON -DMERAK_ENGINE_ONLY=ON
(cd build-asan && ctest --output-on-failure -j "$jobs" -L quick --timeout 900)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERAK_SANITIZE=ON \
  -DMERAK_ENGINE_ONLY=ON -DMERAK_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target merak_fuzzers
(cd build-fuzz && ctest --output-on-failure -j "$jobs" -L fuzz --timeout 1800 --no-tests=ignore)

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900)
