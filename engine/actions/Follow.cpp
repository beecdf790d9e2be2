/*
 * Sets the target's position afresh in each step, from the followed node's position and the window
 * size, never from the elapsed time.
 */
#include "engine/actions/Follow.hpp"

#include <algorithm>

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

Ptr<Follow> Follow::create(Node* followed, std::optional<Rect> boundary) {
    if (!followed) {
        return nullptr;
    }
    return Ptr<Follow>(new Follow(followed, boundary));
}

Follow::Follow(Node* followed, std::optional<Rect> boundary) : followed_(followed), boundary_(boundary) {}

bool Follow::isDone() const {
    return !followed_ || !followed_->isRunning();
}

double Follow::step(double) {
    if (!target_ || !followed_) {
        return 0;
    }
    const Size win = Director::instance().winSize();
    const Vec2 half{win.width * 0.5f, win.height * 0.5f};
    Vec2 p = half - followed_->position();
    if (boundary_) {
        // The layer's position ranges over what keeps the boundary covering the window.
        const Rect& b = *boundary_;
        // A window 800 wide and a boundary from 0 to 2000 let x range from -1200 to 0.
        const float minX = win.width - b.maxX(), maxX = -b.minX();
        const float minY = win.height - b.maxY(), maxY = -b.minY();
        // A boundary narrower than the window turns the range round, which std::clamp does not
        // allow, so it is centred: 600 in 800 gives (200 + 0) / 2 = 100.
        p.x = minX > maxX ? (minX + maxX) * 0.5f : std::clamp(p.x, minX, maxX);
        p.y = minY > maxY ? (minY + maxY) * 0.5f : std::clamp(p.y, minY, maxY);
    }
    target_->setPosition(p);
    return 0;
}

}  // namespace eng
