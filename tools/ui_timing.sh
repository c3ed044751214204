#!/usr/bin/env bash
# Builds the conversion-command timer in Release (build-tools/) and runs it offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=Release -DZEPHTAL_BUILD_TOOLS=ON -DBUILD_TESTING=OFF > /dev/null
cmake --build build-tools -j2 --target zephtal_ui_timing
QT_QPA_PLATFORM=offscreen build-tools/tools/zephtal_ui_timing "$@"
