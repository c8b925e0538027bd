#!/usr/bin/env bash
# Installs the Debian packages Orvane needs to build, run and test, when any is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev libqt6sql6-sqlite libgl-dev libsqlite3-dev
  portaudio19-dev libasound2-dev libjack-jackd2-dev libsndfile1-dev libsoxr-dev libmp3lame-dev libsoundtouch-dev
  libzip-dev libdeflate-dev libpugixml-dev libxlsxwriter-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fontconfig xvfb xauth jackd2
  python3-docx python3-openpyxl
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo -E)
export DEBIAN_FRONTEND=noninteractive   # jackd2 would otherwise ask about realtime limits
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
