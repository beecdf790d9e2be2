/*
 * Computes how the design space lies on the frame and converts points between the two. Both
 * setters run update, which derives the scale and viewport that the rectangles and conversions
 * read, so the setters may be called in either order.
 */
#include "engine/platform/GLView.hpp"

#include <algorithm>

namespace eng {

std::string surfaceSizeProblem(long long width, long long height) {
    if (width >= kMinSurfaceSide && height >= kMinSurfaceSide && width <= kMaxSurfaceSide &&
        height <= kMaxSurfaceSide) {
        return {};
    }
    const std::string min = std::to_string(kMinSurfaceSide), max = std::to_string(kMaxSurfaceSide);
    return std::to_string(width) + "x" + std::to_string(height) + " is outside " + min + "x" + min + " to " +
           max + "x" + max + " pixels";
}

void GLView::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    update();
}

void GLView::setDesignResolution(Size points, ResolutionPolicy policy) {
    designSize_ = points;
    policy_ = policy;
    update();
}

void GLView::update() {
    // Without a usable size the scale falls back to 1, which keeps the divisions by it defined.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scale_ = 1;
        viewport_ = Rect{{0, 0}, frameSize_};
        return;
    }
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    if (policy_ == ResolutionPolicy::NoBorder) {
        // The widest crop allowed is a 16:9 frame's: across, at least 9/16 of the design's height
        // (or all of its width, when that is less) stays visible; up and down, all of it does.
        constexpr float kTallestCroppedAspect = 16.0f / 9.0f;
        // For a 320x480 design this is min(320, 270) = 270. A 1080x1920 frame then gets scale
        // min(4, 1080 / 270) = 4 and crops the sides; a 1080x2400 one gets min(5, 4) = 4, leaving
        // 240 pixels above and below.
        const float safeWidth = std::min(designSize_.width, designSize_.height / kTallestCroppedAspect);
        scale_ = std::min(sy, frameSize_.width / safeWidth);
    } else {
        scale_ = std::min(sx, sy);
    }
    const float w = designSize_.width * scale_;
    const float h = designSize_.height * scale_;
    viewport_ = Rect{(frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h};
}

Rect GLView::visibleRect() const {
    // A negative viewport origin means cropping: at -100 pixels and scale 4 the first visible
    // point is x = 25. A positive one is a band outside the design, so it clamps to 0.
    const float x0 = std::max(0.0f, -viewport_.minX() / scale_);
    const float y0 = std::max(0.0f, -viewport_.minY() / scale_);
    const float w = std::min(designSize_.width, frameSize_.width / scale_);
    const float h = std::min(designSize_.height, frameSize_.height / scale_);
    return {x0, y0, w, h};
}

Rect GLView::shownRect() const {
    return {-viewport_.minX() / scale_, -viewport_.minY() / scale_, frameSize_.width / scale_,
            frameSize_.height / scale_};
}

Vec2 GLView::viewToDesign(Vec2 pixel) const {
    // Touch pixels count down from the top while the viewport counts up from the bottom, so y is
    // flipped before the offset and scale are undone.
    const float glY = frameSize_.height - pixel.y;
    return {(pixel.x - viewport_.minX()) / scale_, (glY - viewport_.minY()) / scale_};
}

Vec2 GLView::designToView(Vec2 point) const {
    const float glY = point.y * scale_ + viewport_.minY();
    return {point.x * scale_ + viewport_.minX(), frameSize_.height - glY};
}

}  // namespace eng
