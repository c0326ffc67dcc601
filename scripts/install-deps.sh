#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing for one purpose:
#   scripts/install-deps.sh run    building and running the window and tovelka-gen
#   scripts/install-deps.sh test   that, and building and running every test,
#                                  benchmark, fuzz target and install check
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6svg6 qt6-svg-dev libxcb1-dev
  fonts-liberation2 fonts-dejavu-core fonts-inconsolata
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xauth xdotool xclip x11-utils imagemagick procps
  lirc
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream man-db groff-base bash-completion dpkg-dev
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
