#!/usr/bin/env bash
# The desktop host in a real window (under Xvfb): it shows the first scene and stops; its title
# says in plain words, in UTF-8, what the Java side last did; the sound library's own lines stay off
# the console unless --verbose; F12 writes a dated screenshot a press; Ctrl+Q quits cleanly.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$game" --frame 270x405 --data-dir "$work/data" --quit-after 1.5 --screenshot-at-exit "$work/shot.png"
[[ -f "$work/shot.png" ]] || fail "no screenshot"
/usr/bin/python3 - "$work/shot.png" <<'PY'
import sys, cairo
s = cairo.ImageSurface.create_from_png(sys.argv[1])
data, stride = s.get_data(), s.get_stride()
colours = {bytes(data[y * stride + x * 4: y * stride + x * 4 + 3]) for y in range(0, s.get_height(), 5)
           for x in range(0, s.get_width(), 5)}
if s.get_width() != 270 or s.get_height() != 405 or len(colours) < 20:
    sys.exit(f"FAIL: the window showed {len(colours)} colours at {s.get_width()}x{s.get_height()}")
PY

# Waits up to 30 s (a sanitizer build on a busy machine takes its time) for the game's window to
# show the splash, then prints the window's id.
cat > "$work/window.sh" <<'WINDOW'
await_window() {
    local window
    for _ in $(seq 300); do
        window="$(xdotool search --classname sniffle-clinic 2>/dev/null | head -1)"
        if [[ -n "$window" ]] && xprop -id "$window" _NET_WM_NAME | grep -q 'the more-games button hides'; then
            echo "$window"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
WINDOW

# The keys, pressed as a person would (in the C locale, where a title's dash once went wrong).
cat > "$work/keys.sh" <<'KEYS'
set -uo pipefail
game="$1" work="$2"
LANG= LC_ALL= SDL_AUDIODRIVER=dummy "$game" --frame 270x405 --data-dir "$work/keys" > "$work/keys.out" 2>&1 &
pid=$!
. "$work/window.sh"
window="$(await_window)" || { echo "no window"; kill "$pid"; exit 1; }
LC_ALL=C xprop -id "$window" WM_NAME _NET_WM_NAME > "$work/title.txt"
xdotool key --window "$window" F12
sleep 0.5
xdotool key --window "$window" F12
sleep 0.5
xdotool key --window "$window" ctrl+q
for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "Ctrl+Q did not quit"; kill "$pid"; exit 1; }
wait "$pid"
KEYS
xvfb-run -a -s "-screen 0 1024x1024x24" bash "$work/keys.sh" "$game" "$work" || fail "the key run: $(cat "$work/keys.out")"
grep -q 'WM_NAME(UTF-8) = "Sniffle Clinic \\342\\200\\224 the more-games button hides"' "$work/title.txt" ||
    fail "the title does not say what the splash had the Java side do, in UTF-8: $(cat "$work/title.txt")"
shots=("$work"/keys/screenshot-*.png)
[[ ${#shots[@]} -eq 2 && -f "${shots[0]}" ]] || fail "two presses of F12 did not leave two dated screenshots: ${shots[*]}"
[[ "$(basename "${shots[0]}")" =~ ^screenshot-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}(-2)?\.png$ ]] || fail "screenshot name ${shots[0]}"
[[ -f "$work/keys/settings.txt" ]] || fail "no settings after Ctrl+Q"
# A window of any shape shows the whole game, centred: at a landscape and a tall size a click on
# the middle of the splash's play button (art-canvas point 398, 157) opens the main menu.
cat > "$work/shape.sh" <<'SHAPE'
set -uo pipefail
game="$1" work="$2" width="$3" height="$4"
SDL_AUDIODRIVER=dummy "$game" --frame "${width}x${height}" --data-dir "$work/shape-$width" > "$work/shape.out" 2>&1 &
pid=$!
. "$work/window.sh"
window="$(await_window)" || { echo "no window"; kill "$pid"; exit 1; }
# Where the design window lands: all of its 480-point height, at least 270 points across, centred.
read -r x y < <(/usr/bin/python3 -c "
w, h = $width, $height
scale = min(h / 480, w / 270)
px = (w - 320 * scale) / 2 + 398 * 320 / 768 * scale
py = h - ((h - 480 * scale) / 2 + 157 * 480 / 1024 * scale)
print(round(px), round(py))")
# Clicked again each half second until the menu opens (the button takes taps once it has grown
# in, later on a busy machine), for up to 20 s.
for _ in $(seq 40); do
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.5
    LC_ALL=C xprop -id "$window" _NET_WM_NAME > "$work/shape-title.txt"
    grep -qE 'the (more-games button|home-screen offer) shows' "$work/shape-title.txt" && break
done
kill "$pid"
wait "$pid" 2>/dev/null
grep -qE 'the (more-games button|home-screen offer) shows' "$work/shape-title.txt" || { echo "no main menu: $(cat "$work/shape-title.txt")"; exit 1; }
SHAPE
for size in "900 500" "400 900"; do
    # shellcheck disable=SC2086
    xvfb-run -a -s "-screen 0 1024x1024x24" bash "$work/shape.sh" "$game" "$work" $size ||
        fail "a click on the play button of a $size window did not open the main menu"
done
# This build has no collection endpoint: the console names the main menu's hit as not sent.
grep -q '^analytics (not sent): .*cd=HelloWorld' "$work/shape.out" && ! grep -q '^analytics: ' "$work/shape.out" ||
    fail "the console does not say the main menu's analytics hit stayed here: $(cat "$work/shape.out")"

# ALSA's own lines (made certain here by a broken configuration of it) are not a player's to read:
# only --verbose shows them.
printf 'this is { not an ALSA configuration\n' > "$work/alsa.conf"
for verbose in "" --verbose; do
    SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/alsa.conf" xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$game" --frame 270x405 --data-dir "$work/alsa" --quit-after 1 $verbose > "$work/alsa$verbose.out" 2>&1 ||
        fail "the run with a broken ALSA configuration $verbose: $(cat "$work/alsa$verbose.out")"
done
grep -q '^ALSA lib.*Unexpected char' "$work/alsa--verbose.out" ||
    fail "--verbose did not show ALSA's lines: $(cat "$work/alsa--verbose.out")"
! grep -q 'ALSA lib' "$work/alsa.out" || fail "ALSA's lines reached the console: $(cat "$work/alsa.out")"

# A scene that is not there ends the run with exit code 2, as in the headless host.
rc=0
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$game" --frame 270x405 --data-dir "$work/nosuch" --scene NoSuch --quit-after 1.5 > "$work/nosuch.out" 2>&1 || rc=$?
[[ $rc -eq 2 ]] || fail "--scene NoSuch exited $rc: $(cat "$work/nosuch.out")"
grep -q "there is no scene NoSuch" "$work/nosuch.out" || fail "--scene NoSuch did not say so: $(cat "$work/nosuch.out")"
# A display that is named but does not answer is said so at once, not played to no window.
rc=0
DISPLAY=:973 WAYLAND_DISPLAY= SDL_AUDIODRIVER=dummy timeout 20 "$game" --data-dir "$work/stale" > "$work/stale.out" 2>&1 || rc=$?
[[ $rc -eq 1 ]] || fail "a stale DISPLAY exited $rc: $(cat "$work/stale.out")"
grep -q "the display DISPLAY=:973 does not answer" "$work/stale.out" || fail "a stale DISPLAY was not named: $(cat "$work/stale.out")"
echo "desktop host: the first scene showed; title, quiet console, screenshots and Ctrl+Q work; an unknown scene exits 2; a stale display is named"
