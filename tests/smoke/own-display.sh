#!/usr/bin/env bash
# Runs a command under an X server of its own: Xvfb on the first free display
# number, 1280x1024 in 24 bits, kept up between the clients of the tests (no
# reset when the last one leaves) and gone when the command ends. The smoke tests
# send keys and clicks to the focused window, so each shard of them has a
# display no other test draws on.
set -euo pipefail
dir="$(mktemp -d /tmp/tovu-display-XXXXXX)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
# Xvfb writes the display's number once it takes connections.
for _ in $(seq 200); do
    if [ -s "$dir/display" ] || ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [ ! -s "$dir/display" ]; then
    echo "own-display.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
