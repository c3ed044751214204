#!/usr/bin/env bash
# Builds the benchmark in Release (the bench preset, build-bench/) and runs it; extra arguments go
# to the benchmark, e.g. --benchmark_repetitions=5 or --benchmark_filter=realistic.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench > /dev/null
cmake --build --preset bench -j"$(nproc)"
build-bench/bench/zephtal_bench "$@"
