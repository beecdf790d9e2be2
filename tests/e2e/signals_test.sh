#!/usr/bin/env bash
# Ctrl+C (SIGINT) and SIGTERM stop both hosts promptly, as a quit does: within a few frames (the
# bound is the teardown's, under the sanitizers on a busy machine: 3 s, or SNIFFLE_STOP_LIMIT_MS
# where the build runs through an emulator), with exit code 128 + the signal's number, and with the
# settings on disk.
set -euo pipefail
set -m  # background jobs of their own, which take SIGINT as a terminal's Ctrl+C would reach them
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
limit_ms="${SNIFFLE_STOP_LIMIT_MS:-3000}"

# Sends SIGNAL to PID (a child of this shell) once READY (a command) succeeds, for up to 30 s;
# writes the exit code and the milliseconds from the signal to the exit to the file OUT.
stop_when() {
    local pid="$1" signal="$2" ready="$3" out="$4" seen=0
    for _ in $(seq 300); do
        eval "$ready" && { seen=1; break; }
        kill -0 "$pid" 2>/dev/null || { echo "gone before the signal" > "$out"; return 0; }
        sleep 0.1
    done
    ((seen)) || { kill -KILL "$pid"; echo "never ready" > "$out"; return 0; }
    local start rc=0
    start=$(date +%s%N)
    kill "-$signal" "$pid"
    wait "$pid" || rc=$?
    echo "$rc $((($(date +%s%N) - start) / 1000000))" > "$out"
}
check_stop() {  # what, expected exit code, the file stop_when wrote
    local rc ms
    read -r rc ms < "$3"
    [[ "$rc" == "$2" ]] || fail "$1: exit code $rc, not $2 (${ms:-?} ms)"
    ((ms < limit_ms)) || fail "$1: took $ms ms to stop, more than $limit_ms"
}

# The game writes each setting at once, so in both cases the settings file is taken away once the
# host is up: only the stop's own flush can bring it back, with what the game holds.
settle_then_remove() { sleep 0.5 && rm "$1" && sleep 0.2; }

# The headless host, in an hour-long wait after a setting (the ad answer) is set.
printf 'java isAdColonyAdAvailable\nwait 3600\n' > "$work/wait.txt"
"$game" --headless --data-dir "$work/headless" --script "$work/wait.txt" --trace "$work/trace.jsonl" \
    2> "$work/headless.err" &
stop_when $! TERM "grep -q isAdColonyAdAvailable '$work/trace.jsonl' 2>/dev/null &&
    settle_then_remove '$work/headless/settings.txt'" "$work/headless.stop"
check_stop "headless SIGTERM" 143 "$work/headless.stop"
grep -qx 'bool isAdColonyAdAvailable true' "$work/headless/settings.txt" ||
    fail "headless: the setting is not on disk after SIGTERM: $(cat "$work/headless/settings.txt" 2>&1)"
grep -q "wait.txt:2: stopped by SIGTERM" "$work/headless.err" || fail "headless: $(cat "$work/headless.err")"

# The window: Ctrl+C once the splash shows; the file comes back with the value set at launch.
cat > "$work/window.sh" <<'WINDOW'
set -uo pipefail
set -m
game="$1" work="$2"
. "$work/stop.sh"
# X11 and the GL driver keep allocations to the end of the process (as in desktop_test.sh).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" --frame 270x405 --data-dir "$work/window" > "$work/window.out" 2>&1 &
stop_when $! INT "xdotool search --classname sniffle-clinic >/dev/null 2>&1 && [[ -f '$work/window/settings.txt' ]] &&
    settle_then_remove '$work/window/settings.txt'" "$work/window.stop"
WINDOW
declare -f stop_when settle_then_remove > "$work/stop.sh"
xvfb-run -a -s "-screen 0 1024x1024x24" bash "$work/window.sh" "$game" "$work"
check_stop "window SIGINT" 130 "$work/window.stop"
grep -q '^float Scale_Ratio 1$' "$work/window/settings.txt" ||
    fail "window: the settings were not written at the stop: $(cat "$work/window/settings.txt" 2>&1)"
grep -q "stopped by SIGINT" "$work/window.out" || fail "window: $(cat "$work/window.out")"
echo "signals: SIGTERM stopped the headless host and SIGINT the window, promptly, settings on disk"
