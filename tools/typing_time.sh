#!/usr/bin/env bash
# Builds the typing timer in Release (the tools preset, build-tools/) and runs it offscreen; extra
# arguments go to the benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tools > /dev/null
cmake --build --preset tools -j"$(nproc)" --target zephtal_typing_time
QT_QPA_PLATFORM=offscreen build-tools/tools/zephtal_typing_time "$@"
