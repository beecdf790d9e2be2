#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "hosts/headless/Trace.hpp"

namespace game::test {

/// What a child's eyes take in of a scene: the pictures drawn on the screen, where they are drawn.
/// A child knows a picture by its look (its image), never by a tag or a field of the game.
struct Seen {
    eng::Sprite* node;
    eng::Rect box;  ///< in window points, as drawn
    eng::Vec2 centre() const {
        return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
};

/// The node's box on the screen, if the node and all its ancestors are shown and it meets the
/// window.
inline std::optional<eng::Rect> onScreen(const eng::Node& node) {
    for (const eng::Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return std::nullopt;
        }
    }
    const eng::Rect box = host::worldBox(node);
    const eng::Size win = eng::Director::instance().winSize();
    if (!box.intersects(eng::Rect{{0, 0}, win})) {
        return std::nullopt;
    }
    return box;
}

/// Every sprite under `root` drawn on the screen whose image starts with `prefix`, in child order.
inline std::vector<Seen> seenPictures(const eng::Node& root, std::string_view prefix) {
    std::vector<Seen> seen;
    for (const eng::Ptr<eng::Node>& child : root.children()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get())) {
            if (sprite->imageName().starts_with(prefix)) {
                if (const auto box = onScreen(*sprite)) {
                    seen.push_back({sprite, *box});
                }
            }
        }
        for (const Seen& s : seenPictures(*child, prefix)) {
            seen.push_back(s);
        }
    }
    return seen;
}

/// The first sprite under `root` on the screen showing exactly `image`.
inline std::optional<Seen> seenPicture(const eng::Node& root, std::string_view image) {
    for (const Seen& s : seenPictures(root, image)) {
        if (s.node->imageName() == image) {
            return s;
        }
    }
    return std::nullopt;
}

/// A tilt a child gives to steer something drawn at `x` now (and at `lastX` a frame ago) to
/// `target`: harder the farther, eased off by how fast it already goes, within ±1 g.
inline double steer(float x, float lastX, float target) {
    const float ahead = x + 14 * (x - lastX);  // where it is going anyway
    const double a = (target - ahead) / 60.0;
    return a > 1 ? 1 : a < -1 ? -1 : a;
}

}  // namespace game::test
