#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly, once under AddressSanitizer
# and UndefinedBehaviorSanitizer, the engine's tests once more with its portable scans instead of
# SSE2, then the fuzzer for about a minute. The build trees are the presets of CMakePresets.json;
# warnings are errors in all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

for preset in default sanitize portable; do
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j"$jobs"
bash fuzz/run.sh build-fuzz/fuzz/fuzz_convert 60
