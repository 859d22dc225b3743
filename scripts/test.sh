#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, makes the demo data and runs every test
# (graphics under Xvfb, sound on SDL's dummy driver), then the fuzz targets
# for a bounded time. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"

build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_SANITIZE=ON
cmake --build "$build" -j "$jobs"

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
# In some GL tests the leak checker's own scan of dynamic thread-local
# storage crashes at exit on an entry the GL driver left (the checker fails,
# not the test): it is told not to track that storage.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

if [ -f "$root/scripts/fuzz.sh" ]; then
    bash "$root/scripts/fuzz.sh"
fi
