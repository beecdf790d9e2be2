/*
 * Loads SDL2 once and keeps the resulting table, failed or not.
 */
#include "engine/platform/Sdl.hpp"

#include "engine/platform/SharedLibrary.hpp"

namespace eng {

const SdlApi& sdl() {
    static const SdlApi api = [] {
        SdlApi loaded;
        void* const library = openSharedLibrary("libSDL2-2.0.so.0", loaded.error);
// After a failed open each lookup yields null, and the error keeps the first reason.
#define SNIFFLE_SDL_LOOK_UP(function) findInSharedLibrary(library, #function, loaded.function, loaded.error);
        SNIFFLE_SDL_FUNCTIONS(SNIFFLE_SDL_LOOK_UP)
#undef SNIFFLE_SDL_LOOK_UP
        return loaded;
    }();
    return api;
}

}  // namespace eng
