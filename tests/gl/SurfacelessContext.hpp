#pragma once
// The context the headless host makes, without the engine: Mesa's surfaceless EGL display and a
// GLES2 context made current on it. For the programs that must stand without the engine (the
// bare launch bench/bare_quad times, the driver checks in tests/gl).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

/// A current context, or none (context EGL_NO_CONTEXT) after a line on the error output.
struct SurfacelessGles2 {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    explicit operator bool() const { return context != EGL_NO_CONTEXT; }
    /// Makes nothing current and destroys the context, as a program does before it ends.
    void release() const {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
};

/// Makes the context current; its lines on the error output are headed by `program`.
inline SurfacelessGles2 makeSurfacelessGles2Context(const char* program) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    SurfacelessGles2 made;
    made.display = getPlatformDisplay
                       ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                       : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (made.display == EGL_NO_DISPLAY || !eglInitialize(made.display, &major, &minor)) {
        std::fprintf(stderr, "%s: no surfaceless EGL display\n", program);
        return made;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    made.context = eglCreateContext(made.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (made.context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, made.context)) {
        std::fprintf(stderr, "%s: no GLES2 context\n", program);
        made.context = EGL_NO_CONTEXT;
    }
    return made;
}
