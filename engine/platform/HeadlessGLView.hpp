#pragma once

#include <memory>

#include "engine/platform/GLView.hpp"

namespace eng {

/// A GL view with no window: an OpenGL ES 2 context from EGL's surfaceless platform (Mesa) and a
/// framebuffer object of the frame size standing for the screen. Tests and the headless host draw
/// and read back pixels through it.
class HeadlessGLView final : public GLView {
public:
    /// A view with a current context and a screen of `frame` pixels, or null (and a log line)
    /// when EGL cannot give one.
    static std::unique_ptr<HeadlessGLView> create(Size frame);
    ~HeadlessGLView() override;

    bool hasContext() const override { return context_ != nullptr; }
    unsigned framebuffer() const override { return framebuffer_; }
    /// Waits until the GL driver has finished the frame. Nothing else ever waits for it here (there
    /// is no swap), and a software driver such as llvmpipe queues the work of every frame not yet
    /// drawn: a long run would grow by megabytes per simulated second.
    void present() override;

    /// Makes the view's context the thread's current one again, after another user of GL on
    /// this thread (a second renderer beside ours, in a benchmark) has made its own current.
    bool makeCurrent();

    /// Drops the context and makes a new one with a screen of `frame` pixels, as when a phone's GL
    /// surface is created again; every GL object of the old context is gone.
    bool recreateContext(Size frame);
    bool recreateSurface(Size frame) override { return recreateContext(frame); }

private:
    HeadlessGLView() = default;
    bool makeContext(Size frame);
    void destroyContext();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned depthBuffer_ = 0;
};

}  // namespace eng
