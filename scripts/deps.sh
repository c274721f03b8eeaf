#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Kelmora need.
# Asks apt only when something is missing, so repeated runs are quick.
set -euo pipefail
packages=(
  cmake ninja-build ccache g++ clang pkg-config libclang-rt-14-dev python3
  libtinyxml-dev libpng-dev zlib1g-dev libjpeg-dev libogg-dev libtheora-dev libvorbis-dev
  libphysfs-dev libsdl2-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool vorbis-tools
  libgl-dev libgl1-mesa-dri libx11-dev
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
