#!/usr/bin/env bash
# Builds the typing timer in Release (build-tools/) and runs it offscreen; extra arguments go to
# the benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=Release -DZEPHTAL_BUILD_TOOLS=ON -DBUILD_TESTING=OFF > /dev/null
cmake --build build-tools -j2 --target zephtal_typing_time
QT_QPA_PLATFORM=offscreen build-tools/tools/zephtal_typing_time "$@"
