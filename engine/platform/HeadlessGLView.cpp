/*
 * Draws without a window by making an EGL context that has no surface and binding a framebuffer
 * object in place of the screen. create finds the display once, and makeContext builds the context
 * and its framebuffer on it, both for a new view and after recreateContext has dropped the old
 * one. The GL object names belong to the current context and are reset together with it.
 */
#include "engine/platform/HeadlessGLView.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/platform/GL.hpp"
#include "engine/platform/Log.hpp"

namespace eng {

std::unique_ptr<HeadlessGLView> HeadlessGLView::create(Size frame) {
    std::unique_ptr<HeadlessGLView> view(new HeadlessGLView());
    // An extension entry point, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        logError("headless view: EGL has no eglGetPlatformDisplayEXT");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        logError("headless view: no surfaceless EGL display (is Mesa's EGL installed?)");
        return nullptr;
    }
    // makeContext reads the display from the view, so it is stored first.
    view->display_ = display;
    if (!view->makeContext(frame)) {
        return nullptr;
    }
    return view;
}

HeadlessGLView::~HeadlessGLView() {
    // The display is left initialised: EGL hands the same one to the next view, and terminating
    // it unloads the driver, which then cannot be named in leak reports.
    destroyContext();
}

bool HeadlessGLView::makeContext(Size frame) {
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No config is needed because the context is never bound to an EGL surface; colour and depth
    // come from the framebuffer below.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        logError("headless view: cannot make a GLES2 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    // Stored before the framebuffer is built, so that if a later step fails in create, the view's
    // destructor still destroys the context.
    context_ = context;
    const auto width = static_cast<GLsizei>(frame.width);
    const auto height = static_cast<GLsizei>(frame.height);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only its base level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    // A 24-bit depth buffer where the driver has one: the renderer draws opaque quads depth-tested.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::strstr(extensions, "GL_OES_depth24")) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("headless view: the %dx%d screen framebuffer is incomplete", width, height);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The new size is taken only once the framebuffer is complete; a failure above keeps the old
    // size and mapping.
    setFrameSize(frame);
    return true;
}

void HeadlessGLView::destroyContext() {
    if (!context_) {
        return;
    }
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    context_ = nullptr;
    // No glDelete calls are needed: the objects go with their context, which nothing here shares.
    // Zeroing the names keeps stale ones from being used.
    framebuffer_ = 0;
    colorTexture_ = 0;
    depthBuffer_ = 0;
}

void HeadlessGLView::present() {
    if (context_) {
        glFinish();
    }
}

bool HeadlessGLView::makeCurrent() {
    // Framebuffer binding and other GL state belong to the context, so they come back as they were
    // left.
    if (!context_ ||
        !eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        logError("headless view: cannot make its context current again (EGL error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

bool HeadlessGLView::recreateContext(Size frame) {
    // The display is kept, so only the context and its objects are made anew.
    destroyContext();
    return makeContext(frame);
}

}  // namespace eng
