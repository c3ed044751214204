#!/usr/bin/env bash
# Builds the side preview and colours timer in Release (the tools preset, build-tools/) and runs it
# offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tools > /dev/null
cmake --build --preset tools -j"$(nproc)" --target zephtal_view_timing
QT_QPA_PLATFORM=offscreen build-tools/tools/zephtal_view_timing "$@"
