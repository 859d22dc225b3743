#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need,
# only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev clang lld libclang-rt-14-dev
    libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev
    libpugixml-dev libmicrohttpd-dev libsqlite3-dev libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
    xvfb xauth xdotool xclip x11-utils libx11-dev
    desktop-file-utils appstream dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
