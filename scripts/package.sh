#!/usr/bin/env bash
# Builds the Debian package zephtal_<version>_amd64.deb in build-package/ (installs what the build
# needs first). Install it with: apt-get install ./build-package/zephtal_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev
cmake --preset package > /dev/null
cmake --build --preset package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/zephtal_*.deb
