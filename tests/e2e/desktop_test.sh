#!/usr/bin/env bash
# The desktop host starts in a real window (under Xvfb), shows the first scene and stops.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$game" --frame 270x405 --data-dir "$work/data" --quit-after 1.5 --screenshot-at-exit "$work/shot.png"
[[ -f "$work/shot.png" ]] || { echo "FAIL: no screenshot" >&2; exit 1; }
/usr/bin/python3 - "$work/shot.png" <<'PY'
import sys, cairo
s = cairo.ImageSurface.create_from_png(sys.argv[1])
data, stride = s.get_data(), s.get_stride()
colours = {bytes(data[y * stride + x * 4: y * stride + x * 4 + 3]) for y in range(0, s.get_height(), 5)
           for x in range(0, s.get_width(), 5)}
if s.get_width() != 270 or s.get_height() != 405 or len(colours) < 20:
    sys.exit(f"FAIL: the window showed {len(colours)} colours at {s.get_width()}x{s.get_height()}")
PY
echo "desktop host: the first scene showed"
