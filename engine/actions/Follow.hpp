#pragma once

#include <optional>

#include "engine/actions/Action.hpp"
#include "engine/base/Math.hpp"

namespace eng {

/// Moves its node (a layer, as a camera) so that the followed node stays at the centre of the
/// window; with a boundary, the layer never shows beyond it. It runs until stopped or until the
/// followed node leaves the running scene. The followed node is kept alive by the action.
class Follow : public Action {
public:
    static Ptr<Follow> create(Node* followed, std::optional<Rect> boundary = std::nullopt);

    bool isDone() const override;
    double step(double dt) override;

private:
    Follow(Node* followed, std::optional<Rect> boundary);

    Ptr<Node> followed_;
    std::optional<Rect> boundary_;
};

}  // namespace eng
