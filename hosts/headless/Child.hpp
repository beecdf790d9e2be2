#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "hosts/GameModule.hpp"

namespace host {

/// What a child's eyes take in of a scene: a picture drawn on the screen, and where it is drawn.
/// A child knows a picture by its look (its image), never by a tag or a field of the game.
struct Seen {
    const eng::Sprite* node;
    eng::Rect box;  ///< in window points, as drawn
};

/// The node's box on the screen in window points, if the node and all its ancestors are shown
/// and it meets the window.
std::optional<eng::Rect> onScreen(const eng::Node& node);

/// One look at a scene: every sprite drawn on the screen, in drawing order, and the level popup's
/// words if it shows. Taken in one walk over the tree, which skips what is hidden.
class Sight {
public:
    explicit Sight(const eng::Node& root);
    /// The pictures whose image starts with `prefix`, in drawing order.
    std::vector<Seen> all(std::string_view prefix) const;
    /// The first picture showing exactly `image`.
    std::optional<Seen> first(std::string_view image) const;
    /// What the level popup says ("Level completed", "Level Failed"), or empty when none shows.
    const std::string& popup() const { return popup_; }

private:
    void walk(const eng::Node& node, const eng::Rect& window);
    std::vector<Seen> pictures_;
    std::string popup_;
};

/// A child playing the running mini-game by what it sees: each frame it looks at the pictures
/// drawn and answers as a child does, through the module's own touch and tilt entries. It taps the
/// help picture to start; in fruit collect and basket fruit it tilts every frame to steer under the
/// fruit and away from bombs; in shoot the fruit it drags to turn the arm to an aimed angle and
/// lets go; in flappy fruit it taps to fly through the gaps to the fruit. It never moves an item of
/// the game and never reads the game's fields.
class Child {
public:
    /// Plays through `module` (which must outlive the child), touching the director's view.
    explicit Child(Module& module);

    /// Gives one frame's input to the game `scene` shows, before the frame is run. False (and no
    /// input) when there is nothing to play: a transition runs, the scene is no mini-game, or the
    /// level's popup shows.
    bool play(const eng::Scene& scene);

private:
    void collectFruit(const Sight& sight);
    void catchInBaskets(const Sight& sight);
    void shoot(const Sight& sight);
    void fly(const Sight& sight);
    void touch(TouchPhase phase, eng::Vec2 windowPoint);
    void tilt(double x);

    Module& module_;
    const eng::Scene* playing_ = nullptr;             ///< the scene the memory below is of
    int frame_ = 0;                                   ///< frames played in it
    float lastX_ = 160;                               ///< where the steered picture was a frame ago
    std::map<const eng::Node*, eng::Vec2> lastSeen_;  ///< where each fruit was a frame ago (shoot)
    int lastTap_ = 0;                                 ///< the frame of the last tap (flappy)
};

}  // namespace host
