#!/usr/bin/env bash
# Builds the benchmarks in Release (the bench preset, build-bench/) and runs one: the engine's
# (zephtal_bench) by default, zephtal-convert on a site of 1,000 documents (zephtal_bench_site) when
# the first argument is "site". Further arguments go to the benchmark, e.g.
#   bash bench/run.sh --benchmark_repetitions=5 --benchmark_filter=realistic
#   bash bench/run.sh site --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
# The site's files go under $ZEPHTAL_BENCH_FOLDER (default /tmp); ZEPHTAL_BENCH_FOLDER=/dev/shm
# leaves out the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
benchmark=zephtal_bench
if [ "${1:-}" = site ]; then
  benchmark=zephtal_bench_site
  shift
fi
cmake --preset bench > /dev/null
cmake --build --preset bench -j"$(nproc)"
"build-bench/bench/$benchmark" "$@"
