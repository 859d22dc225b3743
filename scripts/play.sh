#!/usr/bin/env bash
# Installs what is missing, builds optimised, makes the demo data and starts the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVU_TESTS=OFF -DTOVU_BENCH=OFF
cmake --build "$root/build/release"
cd "$root/build/release"
exec ./tovu-kolbrin
