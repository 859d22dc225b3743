#!/usr/bin/env bash
# Configures and builds the checking tree build/sanitize: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, every object also
# instrumented for libFuzzer, so that one build serves the tests, the
# benchmarks and the fuzz targets. Builds the targets named as arguments, or
# everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTOVU_SANITIZE=ON -DTOVU_FUZZ=ON >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
else
    cmake --build "$build" -j "$(nproc)"
fi
