#!/usr/bin/env bash
# Runs one test of the sanitizer build. LeakSanitizer checks for leaks at exit by stopping every
# thread from a tracer, and now and then that tracer itself crashes ("Tracer caught signal 11"),
# failing a test that had passed and leaked nothing. Only that exact case is run again, once, and
# said so ("lsan-retry:", which scripts/test counts); any other failure stands as it is.
set -uo pipefail
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$@" > "$out" 2>&1
code=$?
cat "$out"
if [[ $code -ne 0 ]] && grep -q '^Tracer caught signal 11' "$out" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$out" && grep -q '^\[  PASSED  \] ' "$out" &&
    ! grep -q '^\[  FAILED  \] ' "$out"; then
    echo "lsan-retry: the leak checker's tracer crashed at exit after the test passed; running it again"
    "$@"
    exit $?
fi
exit $code
