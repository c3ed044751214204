#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly, once under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzzer for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZEPHTAL_SANITIZE=ON > /dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHTAL_BUILD_FUZZ=ON \
    -DZEPHTAL_BUILD_APP=OFF -DBUILD_TESTING=OFF > /dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzz_convert
  bash fuzz/run.sh build-fuzz/fuzz/fuzz_convert 60
fi
