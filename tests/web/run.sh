#!/usr/bin/env bash
# The browser test: the headless host's frames of the test's steps, then the page in Chromium.
# Usage: tests/web/run.sh PAGE_DIR HEADLESS_HOST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
page="$1" host="$2"
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
sed "s#%FRAMES%#$frames#" "$here/frames.txt" >"$frames/script.txt"
"$host" --headless --frame 320x480 --script "$frames/script.txt" >/dev/null
[[ -d "$here/node_modules/puppeteer-core" ]] || npm --prefix "$here" ci --no-audit --no-fund >/dev/null
node "$here/browser_test.mjs" "$page" "$frames"
