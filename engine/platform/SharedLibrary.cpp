#include "engine/platform/SharedLibrary.hpp"

#include <dlfcn.h>

namespace eng {

void* openSharedLibrary(const char* soname, std::string& error) {
    // RTLD_LOCAL: the library's symbols stay out of the lookups of every library opened later.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library && error.empty()) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "not found");
    }
    return library;
}

void* findInSharedLibrary(void* library, const char* name, std::string& error) {
    if (!library) {
        return nullptr;  // the library's own failure is already told
    }
    dlerror();  // dlsym says what went wrong only through dlerror, which keeps the last failure
    void* address = dlsym(library, name);
    if (!address && error.empty()) {
        const char* why = dlerror();
        error = why ? why : std::string("no ") + name + " in its library";
    }
    return address;
}

}  // namespace eng
