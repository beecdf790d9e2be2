#pragma once

#include <string>

namespace eng {

// Libraries that only some runs need are opened when first needed instead of linked: libcurl
// (the first request), SDL2 (a window, a speaker) and FFmpeg (the first sound). Linked, they and
// the eighty-odd libraries they bring were loaded by every start-up, the headless host's
// included, and made Mesa's own loading slower: each symbol of the driver is looked up through
// every library loaded at exec before its own. Together that was about a fifth of the time to
// the first frame.
//
// Each user keeps a table of function pointers, typed from the library's own header, filled
// once (a function-local static) with the two calls below; the libraries stay open to the end
// of the process.

/// Opens the library `soname`. When it cannot be opened returns nullptr and, if `error` is still
/// empty, says why there.
void* openSharedLibrary(const char* soname, std::string& error);

/// The address of `name` in `library` (nullptr when either is missing; the first miss is told in
/// `error`, if it is still empty).
void* findInSharedLibrary(void* library, const char* name, std::string& error);

/// Sets `function` to `name` in `library`, typed as the pointer it is declared as.
template <class FunctionPointer>
void findInSharedLibrary(void* library, const char* name, FunctionPointer& function, std::string& error) {
    function = reinterpret_cast<FunctionPointer>(findInSharedLibrary(library, name, error));
}

}  // namespace eng
