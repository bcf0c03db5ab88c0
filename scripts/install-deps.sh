#!/usr/bin/env bash
# Installs every Debian package the player, its tests and benchmarks need.
# Quick when everything is present already: apt is only touched for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libwayland-dev
  libmpg123-dev libsndfile1-dev libflac-dev libvorbis-dev libsdl2-dev libpulse-dev
  fonts-wqy-zenhei fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  lame sox flac vorbis-tools twolame mpg123 python3 clang libclang-rt-14-dev clang-format locales
  xvfb xauth openbox xdotool wmctrl x11-utils imagemagick xclip libxcb1-dev
  librsvg2-bin
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  dbus dbus-bin playerctl at-spi2-core python3-pyatspi
  qt6-wayland weston
  dpkg-dev debhelper lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
