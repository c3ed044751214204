#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
if [ -x build/app/zephtal ]; then
  exec build/app/zephtal "$@"
fi
build/cli/zephtal-convert -o build/sample.htm samples/sample.txt
echo "Converted samples/sample.txt; the page is in build/sample.htm"
