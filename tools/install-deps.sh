#!/usr/bin/env bash
# Installs the Debian packages the program and its tests are built with. Raises itself with
# sudo only when something is missing and it does not already run as root; where that fails,
# it lists the missing packages and the command to run as root.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n qt6-image-formats-plugins
  libsqlite3-dev libpugixml-dev libzip-dev libxlsxwriter-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils unzip
  fonts-liberation2 # the fonts the program ships in its folder
  fp-compiler fp-units-db fp-units-fcl # TDbf, reading the index files in the tests
  arj # the archiver of base archives
  clang libclang-rt-14-dev # the fuzz targets: clang with its libFuzzer
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
if ((EUID != 0)); then
  # A user sudo refuses (or a machine without it) still learns what to install and how.
  if command -v sudo >/dev/null && sudo -- "$0" "$@"; then
    exit 0
  fi
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
