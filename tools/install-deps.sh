#!/usr/bin/env bash
# Installs the Debian packages Orvane needs, when any is missing:
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh test   that, and what the tests and benchmarks need (the default)
#   install-deps.sh fuzz   that, and clang with its libFuzzer and sanitizer runtimes (`make fuzz`)
set -euo pipefail

# Building the program, and the stand-in sound device (a JACK server on its dummy
# driver) for a machine that has none.
# lld links several times faster than the default linker (cmake/OrvaneLinker.cmake); the
# build falls back to the default one where it is missing.
RUN_PACKAGES=(
  cmake ninja-build g++ make pkg-config lld
  qt6-base-dev libqt6sql6-sqlite libgl-dev libsqlite3-dev
  portaudio19-dev libasound2-dev libjack-jackd2-dev libsndfile1-dev libsoxr-dev libmp3lame-dev libsoundtouch-dev
  libzip-dev libdeflate-dev libpugixml-dev libxlsxwriter-dev
  jackd2
)

# The fonts the windows are drawn with (running needs them too).
FONT_PACKAGES=(
  fonts-dejavu-core fonts-liberation2 fonts-wine fontconfig
)

# Tests, benchmarks and the window pictures only. LibreOffice (without its windows) reads the
# old binary Office files and checks that what we write opens; locales-all brings a locale
# that writes numbers with a decimal comma (de_DE.UTF-8).
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth sox
  python3-docx python3-openpyxl
  libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
  locales-all
)

# `make fuzz` only.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

case "${1:-test}" in
  run)  wanted=("${RUN_PACKAGES[@]}" "${FONT_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${FONT_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  fuzz) wanted=("${RUN_PACKAGES[@]}" "${FONT_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
  *)    echo "usage: $0 [run|test|fuzz]" >&2; exit 2 ;;
esac

# One question to dpkg for all of them: a package it does not know is simply not listed.
declare -A installed=()
while read -r package want ok state; do
  [[ "$want $ok $state" == "install ok installed" ]] && installed[${package%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for package in "${wanted[@]}"; do
  [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo -E)
export DEBIAN_FRONTEND=noninteractive   # jackd2 would otherwise ask about realtime limits
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
