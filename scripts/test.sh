#!/usr/bin/env bash
# Installs what is missing, builds the checking tree (clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, which also serves the
# benchmarks and the fuzz targets), makes the demo data and runs every test
# (graphics under Xvfb, sound on SDL's dummy driver), then the fuzz targets
# for a bounded time. Prints the time of each stage at its end and exits
# non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

stage_names=()
stage_seconds=()
stage=""
stage_start=0
begin_stage() {
    stage="$1"
    stage_start=$SECONDS
}
end_stage() {
    stage_names+=("$stage")
    stage_seconds+=($((SECONDS - stage_start)))
    stage=""
}
print_stage_times() {
    local status=$?
    if [ -n "$stage" ]; then
        stage_names+=("$stage (failed)")
        stage_seconds+=($((SECONDS - stage_start)))
    fi
    echo "stage times on $jobs cores:"
    local i
    for i in "${!stage_names[@]}"; do
        printf '  %-16s %5d s  (%d min %02d s)\n' "${stage_names[$i]}" "${stage_seconds[$i]}" \
            $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
    done
    printf '  %-16s %5d s  (%d min %02d s)\n' total "$SECONDS" $((SECONDS / 60)) $((SECONDS % 60))
    exit "$status"
}
trap print_stage_times EXIT

begin_stage set-up
bash "$root/scripts/setup.sh"
end_stage

begin_stage build
bash "$root/scripts/sanitize-build.sh"
end_stage

begin_stage tests
build="$root/build/sanitize"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
# In some GL tests the leak checker's own scan of dynamic thread-local
# storage crashes at exit on an entry the GL driver left (the checker fails,
# not the test): it is told not to track that storage.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
# The sanitizers split their options at spaces and colons: the path of the
# suppressions is quoted, which keeps a checkout path holding them whole.
lsan_suppressions="$root/tests/lsan.supp"
case "$lsan_suppressions" in
    *"'"*) lsan_suppressions="\"$lsan_suppressions\"" ;;
    *) lsan_suppressions="'$lsan_suppressions'" ;;
esac
export LSAN_OPTIONS="suppressions=$lsan_suppressions:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1500
end_stage

begin_stage fuzz
bash "$root/scripts/fuzz.sh"
end_stage
