#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zendra need.
# Safe to rerun; uses sudo when not root.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libutfcpp-dev libicu-dev libcli11-dev libdeflate-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl1-mesa-dev libegl-mesa0 libgl1-mesa-dri libgles2-mesa-dev mesa-utils
  python3 xvfb xauth
  librsvg2-bin espeak-ng lame sox libsox-fmt-mp3 fonts-sil-andika fonts-dejavu-core
)
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
