#!/usr/bin/env bash
# Compiles the Android app's Java sources against the stand-ins (no Android SDK here), then checks
# that the native methods they declare are exactly what the module library exports: every one is
# found at run time, and the library exports nothing else (JNI_OnLoad aside).
# Usage: check.sh JAVAC JAVAP LIBRARY
set -euo pipefail
javac="$1" javap="$2" library="$3"
here="$(cd "$(dirname "$0")" && pwd)"
sources="$here/../../android/app/src/main/java"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

find "$here/stand-ins" -name '*.java' >"$work/stand-ins.txt"
"$javac" -d "$work/stand-ins" @"$work/stand-ins.txt"
find "$sources" -name '*.java' >"$work/app.txt"
"$javac" -Xlint:all -Werror -cp "$work/stand-ins" -d "$work/app" @"$work/app.txt"
echo "android: the Java sources compile ($(wc -l <"$work/app.txt") files)"

# The JNI name of each native method: Java_<class, '_' as _1 and '.' as '_'>_<method>.
(cd "$work/app" && find . -name '*.class' ! -name '*$*' | sed 's|^\./||; s|\.class$||; s|/|.|g') |
    while read -r class; do
        "$javap" -p -cp "$work/app" "$class" | { grep -E ' native ' || true; } |
            sed -E 's/.* ([A-Za-z0-9_$]+)\(.*/\1/' |
            while read -r method; do
                mangled_class="$(printf '%s' "$class" | sed 's/_/_1/g; s/\./_/g')"
                printf 'Java_%s_%s\n' "$mangled_class" "$(printf '%s' "$method" | sed 's/_/_1/g')"
            done
    done | sort >"$work/declared.txt"
nm -D --defined-only "$library" | awk '{print $3}' | sort >"$work/exported.txt"

status=0
if ! grep -qx 'JNI_OnLoad' "$work/exported.txt"; then
    echo "android: the library does not export JNI_OnLoad"
    status=1
fi
missing="$(comm -23 "$work/declared.txt" "$work/exported.txt")"
extra="$(comm -13 "$work/declared.txt" "$work/exported.txt" | grep -vx 'JNI_OnLoad' || true)"
if [[ -n "$missing" ]]; then
    echo "android: native methods the library does not export (UnsatisfiedLinkError on a phone):"
    echo "$missing" | sed 's/^/  /'
    status=1
fi
if [[ -n "$extra" ]]; then
    echo "android: the library exports more than the Java side declares:"
    echo "$extra" | sed 's/^/  /'
    status=1
fi
# 16 KB pages (Android 15): every loadable segment aligned to 0x4000 or more.
aligned=1
for align in $(readelf -lW "$library" | awk '$1 == "LOAD" { print $NF }'); do
    ((align >= 16384)) || aligned=0
done
if ((aligned)); then
    echo "android: every LOAD segment is aligned for 16 KB pages"
else
    echo "android: a LOAD segment is aligned below 16 KB:"
    readelf -lW "$library" | grep LOAD | sed 's/^/  /'
    status=1
fi
((status == 0)) && echo "android: $(wc -l <"$work/declared.txt") native methods, each exported, and nothing else but JNI_OnLoad"
exit $status
