#!/usr/bin/env bash
# Builds the benchmark in Release (build-bench/) and runs it; extra arguments go to the benchmark,
# e.g. --benchmark_repetitions=5 or --benchmark_filter=realistic.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZEPHTAL_BUILD_BENCH=ON -DZEPHTAL_BUILD_APP=OFF \
  -DBUILD_TESTING=OFF > /dev/null
cmake --build build-bench -j2 --target zephtal_bench
build-bench/bench/zephtal_bench "$@"
