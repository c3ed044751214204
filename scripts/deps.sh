#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the editor and the tests need and this machine lacks,
# and the packages named as arguments (what one script alone needs). Quick when everything is
# there: it only asks dpkg.
set -euo pipefail

packages=(
  g++ clang libclang-rt-dev cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n xvfb xauth fonts-ipafont-gothic xdg-utils
  libcmark-dev libmd4c-html0-dev libmd4c-dev libgumbo-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root (or install sudo) to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
