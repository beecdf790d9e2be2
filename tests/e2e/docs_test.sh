#!/usr/bin/env bash
# Runs every example of docs/headless.md through the headless host: each ```script block (its fence
# may carry host options, e.g. "```script --scene Treatment_View") must run to its end, write the files
# it names (@ stands for a fresh folder) and leave a trace of valid JSON lines.
set -euo pipefail
game="$1"
doc="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

n=0
options=""
inside=0
while IFS= read -r line; do
    if ((inside == 0)) && [[ "$line" == '```script'* ]]; then
        inside=1
        n=$((n + 1))
        options="${line#\`\`\`script}"
        : > "$work/example$n.txt"
        echo "$options" > "$work/example$n.options"
    elif ((inside == 1)) && [[ "$line" == '```' ]]; then
        inside=0
    elif ((inside == 1)); then
        echo "${line//@/$work/out$n}" >> "$work/example$n.txt"
    fi
done < "$doc"
((n > 0)) || fail "no examples in $doc"

for i in $(seq 1 "$n"); do
    mkdir -p "$work/out$i"
    read -r -a extra < "$work/example$i.options" || true
    code=0
    "$game" --headless "${extra[@]}" --data-dir "$work/data$i" --script "$work/example$i.txt" \
        --trace "$work/trace$i.jsonl" 2> "$work/err$i" || code=$?
    ((code == 0)) || { cat "$work/err$i" >&2; fail "example $i exited with $code"; }
    for file in $(grep -oE "$work/out$i/[^ ]+" "$work/example$i.txt"); do
        [[ -s "$file" ]] || fail "example $i did not write $file"
    done
    python3 -c 'import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    json.loads(line)' "$work/trace$i.jsonl" || fail "example $i left a trace that is not JSON lines"
done
echo "docs: $n examples ran"
