#!/usr/bin/env bash
# Runs the JVM test under -Xcheck:jni and reads what the module and the JVM said: a JNI warning
# (local references left behind, a pending exception) fails it, and the stand-in's deliberate
# exception must have been logged and cleared.
# Usage: run.sh JAVA LIBRARY_DIR CLASSES ASSETS
set -uo pipefail
java="$1" libdir="$2" classes="$3" assets="$4"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
# The test's data folder on a memory file system where there is one: it calls the entries that
# store settings ten thousand times, and each store is synced to disk.
tmp=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
# The JVM names files in the locale's encoding, and the test's data folder has a name beyond ASCII.
LC_ALL=C.UTF-8 "$java" -Xcheck:jni -Djava.io.tmpdir="$tmp" -Djava.library.path="$libdir" -cp "$classes" ModuleTest "$assets" \
    >"$out" 2>&1
status=$?
grep -vE '^(POST|response|Scale|[0-9]+ View Scale)' "$out" | grep -E 'jvm:|FAIL|WARNING|FATAL|threw' | head -20
if ((status != 0)); then
    echo "jvm: the test exited with $status"
    exit 1
fi
if grep -qE 'WARNING|FATAL ERROR' "$out"; then
    echo "jvm: -Xcheck:jni reported a fault"
    exit 1
fi
if ! grep -q 'SniffleClinic.getInstance()Lcom/mooncrab/SniffleClinic/SniffleClinic; threw java.lang.IllegalStateException: the stand-in fails on purpose; cleared' "$out"; then
    echo "jvm: the Java exception was not logged as cleared"
    exit 1
fi
echo "jvm: no JNI warning; the Java exception was cleared and logged"
