# Writes BuildInfo.hpp with the version and the commit the build was made from (with "-modified"
# when the working tree differs from it); the file is rewritten only when that changes, so a build
# recompiles what includes it only then.
# Usage: cmake -DSOURCE=dir -DOUT=file -DVERSION=x.y -P BuildInfo.cmake
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
    set(commit "unknown")
else()
    execute_process(COMMAND git -C "${SOURCE}" diff --quiet HEAD -- RESULT_VARIABLE modified ERROR_QUIET)
    if(modified)
        string(APPEND commit "-modified")
    endif()
endif()
set(text "#pragma once\n// Written by cmake/BuildInfo.cmake at build time.\n#define SNIFFLE_VERSION \"${VERSION}\"\n#define SNIFFLE_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
