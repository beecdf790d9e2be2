#!/usr/bin/env bash
# Compiles the sources that only an Android build compiles (and the Android branches of shared
# ones) as the NDK would see them, against ndk-stand-ins/: syntax and types only, warnings as
# errors. Catches what breaks them before a machine with the NDK does.
# Usage: check-native.sh CXX INCLUDE_DIR...
set -uo pipefail
cxx="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Werror -D__ANDROID__ -I"$root"
       -I"$here/ndk-stand-ins")
for dir in "$@"; do
    flags+=(-I"$dir")
done
status=0
for source in engine/storage/android/ApkAssets.cpp engine/audio/android/AAudioEngine.cpp engine/net/HttpJava.cpp \
              engine/bridge/JavaCalls.cpp engine/platform/Log.cpp jni/JniEntries.cpp; do
    if ! "$cxx" "${flags[@]}" "$root/$source"; then
        echo "android: $source does not compile for Android"
        status=1
    fi
done
((status == 0)) && echo "android: the Android sources compile against the NDK's declarations"
exit $status
