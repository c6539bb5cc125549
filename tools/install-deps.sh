#!/usr/bin/env bash
# Installs the Debian packages the program and its tests are built with. Raises itself with
# sudo only when something is missing and it does not already run as root.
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
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
    exit 1
  fi
  exec sudo -- "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
