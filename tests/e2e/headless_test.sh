#!/usr/bin/env bash
# The headless host from outside, as other tools use it: a script in, a trace out, byte for byte
# the same on a second run; a bad script line gives exit code 2 and names the line; the demo runs.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/story.txt" <<'SCRIPT'
# the splash: a tap beside the play button, then on it; Back on the main menu
wait 0.5
tap 100 900
drag 600 100 398 157 0.25 5
wait 0.5
back
dump DUMP
SCRIPT
sed -i "s|DUMP|$work/menu.json|" "$work/story.txt"

for run in 1 2; do
    "$game" --headless --data-dir "$work/data$run" --script "$work/story.txt" --trace "$work/trace$run.jsonl" \
        || fail "run $run exited with $?"
done
cmp -s "$work/trace1.jsonl" "$work/trace2.jsonl" || fail "two runs of one script gave different traces"

expect() { grep -qxF -- "$1" "$work/trace1.jsonl" || { cat "$work/trace1.jsonl" >&2; fail "no trace line: $1"; }; }
expect '{"t":0.017,"frame":1,"ev":"scene","class":"SplashActivity"}'
expect '{"t":0.517,"frame":31,"ev":"log","text":"ccp(POSX*42,POSY*422)"}'
expect '{"t":0.767,"frame":46,"ev":"audio","op":"playMusic","file":"sniffle clinic bg score.m4a","loop":true}'
expect '{"t":0.767,"frame":46,"ev":"log","text":"method called"}'
expect '{"t":0.783,"frame":47,"ev":"scene","class":"HelloWorld"}'
expect '{"t":1.267,"frame":76,"ev":"log","text":"Back Key Click"}'
grep -q '"type":"HelloWorld"' "$work/menu.json" || fail "the dump does not show the main menu"
[[ -f "$work/data1/settings.txt" ]] || fail "no stored settings in the data folder"

# The host ends the process itself once the script has run, leaving the freeing to the system: a
# setting the game stores in the script's last frame is on disk, and the trace ends with that frame.
printf 'frames 1\njava ScaleMyView 80\n' > "$work/last.txt"
"$game" --headless --data-dir "$work/last" --script "$work/last.txt" --trace "$work/last.jsonl" ||
    fail "the run storing a setting last exited with $?"
grep -qx 'float Scale_Ratio 0.810000002' "$work/last/settings.txt" ||
    fail "the setting stored in the last frame is not on disk: $(cat "$work/last/settings.txt" 2>&1)"
[[ "$(tail -n 1 "$work/last.jsonl")" == '{"t":0.017,"frame":1,"ev":"log","text":"80 View Scale"}' ]] ||
    fail "the trace does not end with the last frame's line: $(tail -n 2 "$work/last.jsonl")"

printf 'frames 2\ntap 10 ten\n' > "$work/bad.txt"
set +e
"$game" --headless --data-dir "$work/bad" --script "$work/bad.txt" 2> "$work/bad.err"
code=$?
set -e
[[ $code -eq 2 ]] || fail "a bad script line exited with $code, not 2"
grep -q "bad.txt:2: 'ten' is not a number" "$work/bad.err" || { cat "$work/bad.err" >&2; fail "the error does not name line 2"; }

"$game" --headless --data-dir "$work/demo" > "$work/demo.out"
folder="$(sed -n 's/.* are in //p' "$work/demo.out")"
[[ -f "$folder/contact_sheet.png" && -f "$folder/01-splash.png" && -f "$folder/trace.jsonl" ]] || fail "the demo left no pictures"
! grep -q 'has no glyph' "$folder/trace.jsonl" || fail "a text of the demo has characters its (packed) font lacks"
[[ -f "$folder/12-stomach-pain.png" ]] || fail "the demo did not photograph the stomach pain"
[[ $(grep -c '"file":"chewing.m4a"' "$folder/trace.jsonl") -eq 12 ]] || fail "the demo's two children did not take six bites each"
grep -q '"file":"oh no i have pain in my stomach.m4a"' "$folder/trace.jsonl" || fail "the demo's meal ended without the pain"
[[ -f "$folder/21-injection.png" ]] || fail "the demo did not photograph the injection"
[[ $(grep -c '"file":"Partical.m4a"' "$folder/trace.jsonl") -eq 22 ]] || fail "the demo's two treatments did not each celebrate the call, the third glass and every tool (11 times)"
[[ $(grep -c '"file":"mouth respiration.m4a"' "$folder/trace.jsonl") -eq 10 ]] || fail "the demo's pumps were not squeezed five times each where the bag is drawn"
[[ $(grep -c '"ev":"scene","class":"Sample_View"' "$folder/trace.jsonl") -eq 2 ]] || fail "the demo's two treatments did not both lead on to the food sample"
[[ -f "$folder/31-alena-pump.png" && -f "$folder/33-alena-food-sample.png" ]] || fail "the demo did not photograph Alena's pump and food sample"
[[ $(grep -c '"file":"cereal put in box.m4a"' "$folder/trace.jsonl") -eq 5 ]] || fail "the demo did not pack five pieces"
grep -q '"ev":"scene","class":"Ambulance_View"' "$folder/trace.jsonl" || fail "the demo's food sample did not bring the ambulance"
grep -q '"text":"Image Captured Successfully"' "$folder/trace.jsonl" || fail "the demo's go-paint button captured no picture"
grep -q '"ev":"scene","class":"Design"' "$folder/trace.jsonl" || fail "the demo did not reach the drawing"
[[ -f "$folder/26-drawing.png" ]] || fail "the demo did not photograph the drawing"
grep -q '"ev":"scene","class":"FruitCollect"' "$folder/trace.jsonl" || fail "the demo did not open fruit collect"
grep -q '"file":"you need to collect maximum fruit.mp3"' "$folder/trace.jsonl" || fail "the demo's fruit collect did not start"
grep -q '"file":"hey lets catch the fruit.mp3"' "$folder/trace.jsonl" || fail "the demo's basket fruit did not start"
# Each mini-game of the demo, from its scene to the main menu again: the three timed ones played to a
# completed first level (five successes fill its bar), the flappy run to fruit scored.
played() { sed -n "/\"ev\":\"scene\",\"class\":\"$1\"/,/\"ev\":\"scene\",\"class\":\"HelloWorld\"/p" "$folder/trace.jsonl"; }
completed() {
    local game="$1" success="$2" lines
    lines="$(played "$game")"
    [[ -n "$lines" ]] || fail "the demo did not play $game"
    grep -q '"file":"level complited.mp3"' <<<"$lines" || fail "the demo's $game level was not completed"
    [[ $(grep -c "\"file\":\"$success\"" <<<"$lines") -eq 5 ]] || fail "the demo's $game level did not take five $success"
    ! grep -qE '"file":"(level failed|ops level failed try again).mp3"' <<<"$lines" || fail "the demo's $game level failed"
}
completed FruitCollect "fruit collect.mp3"
completed GameEngineLayer "fruit hit by arrow.mp3"
completed BasketFruit "basket catch.mp3"
[[ $(played FruitCollect | grep -c '"text":"Game Complete"') -eq 1 && $(played BasketFruit | grep -c '"text":"Game Complete"') -eq 1 ]] \
    || fail "the demo's fruit collect and basket fruit did not log Game Complete"
# A run that scores: the course, and so the score, shifts with whatever comes before in the demo.
[[ $(played FlappyFruit | grep -c '"file":"point.mp3"') -ge 1 ]] || fail "the demo's flappy run scored no fruit"
for shot in 28b-fruit-collect-completed 28e-shoot-completed 29b-basket-completed 29e-flappy-scored; do
    [[ -f "$folder/$shot.png" ]] || fail "the demo did not photograph $shot"
done

# Starting at a scene, tapping a node by its picture, and a node that is not there (exit 3).
printf 'wait 1.5\ntapnode mobile_button.png\nwait 1.2\ntapnode no_9.png\ntapnode nothing.png\n' > "$work/tray.txt"
set +e
"$game" --headless --scene Treatment_View --character 3 --script "$work/tray.txt" --trace "$work/tray.jsonl" 2> "$work/tray.err"
code=$?
set -e
[[ $code -eq 3 ]] || fail "a missing node exited with $code, not 3"
grep -q "tray.txt:5: no visible node shows nothing.png" "$work/tray.err" || { cat "$work/tray.err" >&2; fail "the missing node is not named with its line"; }
grep -q '"file":"9.m4a"' "$work/tray.jsonl" || fail "tapnode did not press the dialer's 9"
# Options that cannot work stop at once with exit 2 and a line that says why.
bad_option() {
    local words="$1" line="$2" code
    set +e
    # shellcheck disable=SC2086
    "$game" --headless --data-dir "$work/flags" --script "$work/tray.txt" $words 2> "$work/flag.err" > /dev/null
    code=$?
    set -e
    [[ $code -eq 2 ]] || fail "'$words' exited with $code, not 2"
    grep -qF -- "$line" "$work/flag.err" || { cat "$work/flag.err" >&2; fail "'$words' did not say: $line"; }
}
bad_option "--assets $work/none" "the assets folder $work/none does not exist"
bad_option "--assets $work" "lacks the game's files (no splash_mooncrab_portarit.png)"
bad_option "--seed abc" "--seed takes a whole number from 0 to 18446744073709551615, not abc"
bad_option "--seed -5" "not -5"
bad_option "--seed 18446744073709551616" "not 18446744073709551616"
bad_option "--frame 10x10" "--frame takes WxH from 16x16 to 4096x4096"
bad_option "--frame 320x480px" "not 320x480px"
bad_option "--character 4" "4 not in {2,3}"
bad_option "--quit-after soon" "--quit-after"
bad_option "--no-such-option" "--no-such-option"
touch "$work/a-file"
set +e
"$game" --headless --data-dir "$work/a-file/data" --script "$work/tray.txt" 2> "$work/flag.err" > /dev/null
code=$?
set -e
[[ $code -eq 2 ]] || fail "an unwritable --data-dir exited with $code, not 2"
grep -qF "the data folder $work/a-file/data cannot be written" "$work/flag.err" || fail "the unwritable data folder was not named: $(cat "$work/flag.err")"
bad_option "--scene NoSuch" "there is no scene NoSuch"

# A picture or a dump that cannot be written stops the run at its line, exit 3.
for command in "screenshot $work/a-file/shot.png" "dump $work/a-file/tree.json"; do
    printf 'wait 0.1\n%s\n' "$command" > "$work/unwritable.txt"
    set +e
    "$game" --headless --data-dir "$work/unwritable" --script "$work/unwritable.txt" 2> "$work/unwritable.err" > /dev/null
    code=$?
    set -e
    [[ $code -eq 3 ]] || fail "'$command' to an unwritable place exited with $code, not 3"
    grep -qF "unwritable.txt:2: the " "$work/unwritable.err" || fail "'$command' did not name its line: $(cat "$work/unwritable.err")"
done
"$game" --version | grep -qE '^sniffle-clinic [0-9.]+ \(commit ([0-9a-f]{12}(-modified)?|unknown)\)$' || fail "--version: $("$game" --version)"

# The window's, the network's and the sound's libraries are opened when first used, not at exec:
# linked, they made every start-up load some eighty more libraries.
needed="$(readelf -d "$game" | grep NEEDED || true)"
for lib in libSDL2 libcurl libavcodec libavformat; do
    ! grep -q "$lib" <<<"$needed" || fail "$lib is linked: $needed"
done

rm -rf "$folder"
echo "headless host: all checks passed"
