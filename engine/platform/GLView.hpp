#pragma once

#include <string>

#include "engine/base/Math.hpp"

namespace eng {

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    /// Uniform scale, centred, that fills the frame as far as the design's safe window allows:
    /// all of the design's height and, across, at least what a 16:9 frame shows of it (the safe
    /// window, where a portrait design keeps what must be tapped or read). Between 2:3 and 16:9
    /// the sides are cropped; a frame taller than 16:9 (today's 19.5:9 and 20:9 phones) shows the
    /// world above and below the design, and one wider than 2:3 (a tablet, a landscape window) the
    /// world beside it: the scene graph is drawn there as anywhere, and touches reach it.
    NoBorder,
    /// Uniform scale by the smaller ratio, centred; the rest of the frame stays empty.
    ShowAll,
};

/// The sides a GL surface may have, in pixels, however its size comes in: a phone's surface, the
/// desktop window, the headless host's `--frame` and its scripts' `surface`. 4096 covers every
/// phone and tablet screen (the largest are near 3200 × 1440 and 2960 × 1848) and a 4K television
/// (3840 × 2160) either way up; it is also the largest texture most GLES2 GPUs take, and a capture
/// of the screen is one. At that size a frame's pixels take 64 MiB, which a phone can spare; a
/// larger surface, or one smaller than any screen, is refused with one line.
constexpr int kMinSurfaceSide = 16;
constexpr int kMaxSurfaceSide = 4096;

/// Empty when a surface of `width` × `height` pixels is one the game draws on, else the words that
/// say why not ("4097x2 is outside 16x16 to 4096x4096 pixels").
std::string surfaceSizeProblem(long long width, long long height);

/// The surface the game draws on: its frame size in pixels and the design resolution laid over it.
/// The GL-backed views (headless EGL, SDL window, Android) derive from this; the base alone does the
/// arithmetic, so the engine also runs with no renderer at all.
class GLView {
public:
    virtual ~GLView() = default;

    /// Frame size in pixels.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frameSize_; }

    /// Design size in points and the policy that maps it onto the frame.
    void setDesignResolution(Size points, ResolutionPolicy policy);
    Size designSize() const { return designSize_; }
    ResolutionPolicy policy() const { return policy_; }

    /// Pixels per design point (equal on both axes for the policies we have).
    float scale() const { return scale_; }
    /// Where the design space lands on the frame, in pixels, origin bottom-left; with NoBorder it
    /// may start below zero and reach past the frame (the cropped part), and on a frame taller
    /// than 16:9 leave bands above and below.
    Rect viewport() const { return viewport_; }
    /// The part of the design space the frame shows, in points.
    Rect visibleRect() const;
    /// All that the frame shows, in points: the design space and, on a frame of another shape,
    /// the world beyond it (origin and size may reach past the design on either side).
    Rect shownRect() const;

    /// A frame pixel (origin top-left, y down, as touches arrive) to design points (origin bottom-left).
    Vec2 viewToDesign(Vec2 pixel) const;
    /// Design points to frame pixels (origin top-left).
    Vec2 designToView(Vec2 point) const;

    /// True once a GL context is current and the renderer can draw.
    virtual bool hasContext() const { return false; }
    /// The GL framebuffer that stands for the screen (0: the window's own).
    virtual unsigned framebuffer() const { return 0; }
    /// Presents the frame; nothing to do for views without a screen.
    virtual void present() {}
    /// The platform made the GL surface again, now of `frame` pixels (its GL objects are gone). A
    /// view on the platform's own surface only takes the new size; one that owns its context
    /// makes the context again. False when it cannot.
    virtual bool recreateSurface(Size frame) {
        setFrameSize(frame);
        return true;
    }

private:
    void update();

    Size frameSize_{320, 480};
    Size designSize_{320, 480};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scale_ = 1;
    Rect viewport_{0, 0, 320, 480};
};

}  // namespace eng
