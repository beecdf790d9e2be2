#include "hosts/headless/Child.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/Label.hpp"
#include "engine/scene/Director.hpp"
#include "hosts/headless/Trace.hpp"

namespace host {

std::optional<eng::Rect> onScreen(const eng::Node& node) {
    for (const eng::Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return std::nullopt;
        }
    }
    const eng::Rect box = worldBox(node);
    const eng::Size win = eng::Director::instance().winSize();
    if (!box.intersects(eng::Rect{{0, 0}, win})) {
        return std::nullopt;
    }
    return box;
}

Sight::Sight(const eng::Node& root) {
    if (root.isVisible()) {
        walk(root, eng::Rect{{0, 0}, eng::Director::instance().winSize()});
    }
}

void Sight::walk(const eng::Node& node, const eng::Rect& window) {
    for (const eng::Ptr<eng::Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;  // nor anything under it
        }
        if (const auto* label = dynamic_cast<const eng::Label*>(child.get())) {
            const std::string& text = label->string();
            if ((text == "Level completed" || text == "Level Failed") &&
                worldBox(*label).intersects(window)) {
                popup_ = text;
            }
        } else if (const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get())) {
            if (const eng::Rect box = worldBox(*sprite); box.intersects(window)) {
                pictures_.push_back({sprite, box});
            }
        }
        walk(*child, window);
    }
}

std::vector<Seen> Sight::all(std::string_view prefix) const {
    std::vector<Seen> seen;
    for (const Seen& s : pictures_) {
        if (s.node->imageName().starts_with(prefix)) {
            seen.push_back(s);
        }
    }
    return seen;
}

std::optional<Seen> Sight::first(std::string_view image) const {
    for (const Seen& s : pictures_) {
        if (s.node->imageName() == image) {
            return s;
        }
    }
    return std::nullopt;
}

namespace {

/// A tilt a child gives to steer something drawn at `x` now (and at `lastX` a frame ago) to
/// `target`: harder the farther, eased off by how fast it already goes, within ±1 g.
double steer(float x, float lastX, float target) {
    const float ahead = x + 14 * (x - lastX);  // where it is going anyway
    const double a = (target - ahead) / 60.0;
    return std::clamp(a, -1.0, 1.0);
}

/// The lowest picture above `y` (by its middle), if any.
const Seen* lowestAbove(const std::vector<Seen>& seen, float y) {
    const Seen* lowest = nullptr;
    for (const Seen& s : seen) {
        if (s.box.midY() > y && (!lowest || s.box.midY() < lowest->box.midY())) {
            lowest = &s;
        }
    }
    return lowest;
}

/// Where a child has learnt that arrows leave the bow, and how they fly: 650 points a second,
/// falling 320 points a second faster each second.
constexpr eng::Vec2 kBow{83 * 320 / 768.0f, 452 * 480 / 1024.0f};

/// The launch angle (degrees above the horizontal) whose arrow meets a fruit now at `at` falling
/// at `speed` (points a frame), as a child who has shot a few arrows judges it.
float angleFor(eng::Vec2 at, eng::Vec2 speed) {
    float best = 45, bestMiss = 1e9f;
    for (float angle = 0; angle <= 80; angle += 0.5f) {
        const double a = angle / 180.0 * 3.141592;
        eng::Vec2 v{static_cast<float>(std::cos(a) * 650), static_cast<float>(std::sin(a) * 650)};
        eng::Vec2 p = kBow;
        for (int n = 1; n <= 90; ++n) {
            v.y -= 320.0f / 60;
            p = p + v * (1.0f / 60);
            const eng::Vec2 fruit = at + speed * static_cast<float>(n);
            const float miss = std::hypot(p.x - fruit.x, p.y - fruit.y);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = angle;
            }
        }
    }
    return best;
}

}  // namespace

Child::Child(Module& module) : module_(module) {}

void Child::touch(TouchPhase phase, eng::Vec2 windowPoint) {
    module_.touches(phase, {{0, eng::Director::instance().view().designToView(windowPoint)}});
}

void Child::tilt(double x) {
    module_.tilt(x, 0, 0, eng::Director::instance().totalTime());
}

bool Child::play(const eng::Scene& scene) {
    if (eng::Director::instance().isInTransition() || scene.isLeaving()) {
        return false;
    }
    const std::string game = scene.layerClassName();
    void (Child::*strategy)(const Sight&) = game == "FruitCollect"      ? &Child::collectFruit
                                            : game == "BasketFruit"     ? &Child::catchInBaskets
                                            : game == "GameEngineLayer" ? &Child::shoot
                                            : game == "FlappyFruit"     ? &Child::fly
                                                                        : nullptr;
    if (!strategy) {
        return false;
    }
    const Sight sight(scene);
    if (!sight.popup().empty()) {
        return false;
    }
    // The help picture shows until the first touch: one finger on its middle starts the level
    // (one that fades away is already going), and the child starts remembering afresh, as it does
    // in a scene it has not played before.
    std::optional<Seen> help;
    for (const Seen& s : sight.all("HelpScreen_")) {
        if (s.node->opacity() == 255) {
            help = s;
        }
    }
    if (playing_ != &scene || help) {
        playing_ = &scene;
        frame_ = lastTap_ = 0;
        lastX_ = 160;
        lastSeen_.clear();
    }
    if (help) {
        const eng::Vec2 middle{help->box.midX(), help->box.midY()};
        touch(TouchPhase::Began, middle);
        touch(TouchPhase::Ended, middle);
    }
    (this->*strategy)(sight);
    ++frame_;
    return true;
}

void Child::collectFruit(const Sight& sight) {
    // The seat is the flower; the fruits and bombs hang below the leaves, coming down.
    const auto seat = sight.first("FlowerSeat.png");
    if (!seat) {
        return;
    }
    const float x = seat->box.midX(), y = seat->box.midY();
    const std::vector<Seen> fruit = sight.all("Fruit");
    const std::vector<Seen> bombs = sight.all("Bomb");
    float target = x;
    if (const Seen* next = lowestAbove(fruit, y - 20)) {
        target = next->box.midX();
    }
    if (const Seen* bomb = lowestAbove(bombs, y - 40); bomb && bomb->box.midY() < y + 120) {
        // a bomb coming: keep well to the other side of it
        target = bomb->box.midX() < 160 ? bomb->box.midX() + 110 : bomb->box.midX() - 110;
    }
    tilt(steer(x, lastX_, target));
    lastX_ = x;
}

void Child::catchInBaskets(const Sight& sight) {
    // The child holds a basket up in each hand: the left one a quarter of the picture in from its
    // left edge, the right one seven tenths; the help picture tells which fruit goes where.
    const auto child = sight.first("Basket_character.png");
    if (!child) {
        return;
    }
    const eng::Rect body = child->box;
    const float x = body.midX(), baskets = body.minY() + 0.64f * body.size.height;
    const float left = body.minX() + 0.25f * body.size.width - x;
    const float right = body.minX() + 0.707f * body.size.width - x;
    // The lowest fruit still above the baskets, with the basket it goes in.
    std::optional<std::pair<Seen, float>> next;
    for (auto [image, basket] :
         {std::pair{"Basket_Fruit2.png", left}, std::pair{"Basket_Fruit1.png", right}}) {
        const std::vector<Seen> fruit = sight.all(image);
        const Seen* lowest = lowestAbove(fruit, baskets - 5);
        if (lowest && (!next || lowest->box.midY() < next->first.box.midY())) {
            next = std::pair{*lowest, basket};
        }
    }
    float target = x;
    if (next) {
        target = std::clamp(next->first.box.midX() - next->second, 10.0f, 310.0f);
    }
    for (const Seen& bomb : sight.all("Basket_Bomb.png")) {
        const bool close = bomb.box.maxY() > baskets - 10 && bomb.box.minY() < baskets + 50;
        const float from = std::min(x, target) - 70, to = std::max(x, target) + 70;
        if (close && bomb.box.midX() > from && bomb.box.midX() < to) {
            // in the way: wait aside on the side it stands, unless the edge is there
            const bool leftOfIt = x < bomb.box.midX();
            const float aside = bomb.box.midX() + (leftOfIt ? -80.0f : 80.0f);
            target = aside > 10 && aside < 310 ? aside : bomb.box.midX() + (leftOfIt ? 80.0f : -80.0f);
        }
    }
    tilt(steer(x, lastX_, target));
    lastX_ = x;
}

void Child::shoot(const Sight& sight) {
    std::map<const eng::Node*, eng::Vec2> now;
    const Seen* aimAt = nullptr;
    eng::Vec2 speed;
    const std::vector<Seen> fruit = sight.all("ShootFruit_");
    for (const Seen& f : fruit) {
        now[f.node] = {f.box.midX(), f.box.midY()};
        const auto before = lastSeen_.find(f.node);
        if (before == lastSeen_.end()) {
            continue;
        }
        const eng::Vec2 v = now[f.node] - before->second;
        const bool falling = std::abs(v.x) < 0.01f && v.y < 0 && v.y > -2;  // not on an arrow
        if (falling && f.box.midY() > 120 && f.box.maxY() < 480 &&
            (!aimAt || f.box.midY() < aimAt->box.midY())) {
            aimAt = &f;
            speed = v;
        }
    }
    lastSeen_ = std::move(now);
    // The bow is drawn drawn back (the hand's other picture) until it is ready again.
    const auto arm = sight.first("Shoot_Character1_hand.png");
    if (!aimAt || !arm) {
        return;
    }
    // Aim: the finger runs up the right of the screen and along the top until the arm turns to
    // the angle wanted (the arm is drawn at 55° less the aim), then lets go.
    const float want = 90 - angleFor({aimAt->box.midX(), aimAt->box.midY()}, speed) - 35;
    const auto finger = [](float s) {
        return s < 0.5f ? eng::Vec2{300, 130 + 680 * s} : eng::Vec2{300 - 560 * (s - 0.5f), 470};
    };
    float lo = 0, hi = 1;
    touch(TouchPhase::Began, finger(0.5f));
    for (int step = 0; step < 16; ++step) {
        const float mid = (lo + hi) / 2;
        touch(TouchPhase::Moved, finger(mid));
        (arm->node->rotation() > want ? lo : hi) = mid;  // higher up: less rotation
    }
    touch(TouchPhase::Ended, finger(lo));
}

void Child::fly(const Sight& sight) {
    const auto flyer = sight.first("Character_2.png");
    if (!flyer) {
        return;
    }
    const float x = flyer->box.midX(), y = flyer->box.midY();
    // The next fruit ahead sets the height; the logs near (from just behind it to those coming
    // within 70 or 110 points) bound it: over a log standing up from below, under one hanging from
    // above, with room for the body (17 points each way) and a margin.
    const std::vector<Seen> fruits = sight.all("Fruit_");
    const Seen* fruitAhead = nullptr;
    for (const Seen& f : fruits) {
        if (f.box.maxX() > x - 10 && (!fruitAhead || f.box.midX() < fruitAhead->box.midX())) {
            fruitAhead = &f;
        }
    }
    float target = fruitAhead ? fruitAhead->box.midY() : 240;
    float low = 40, high = 440;
    for (const Seen& log : sight.all("wood.png")) {
        const bool below = log.box.midY() < 240;
        if (log.box.maxX() < x - 40 || log.box.minX() > x + (below ? 70 : 110)) {
            continue;  // behind, or still far: rising over one is quicker than sinking under
        }
        if (below) {
            low = std::max(low, log.box.maxY() + 22);
        } else {
            high = std::min(high, log.box.minY() - 22);
        }
    }
    for (const Seen& bee : sight.all("bee")) {  // a bee coming: pass it on the far side
        if (bee.box.maxX() > x - 40 && bee.box.minX() < x + 140) {
            if (bee.box.midY() > y) {
                high = std::min(high, bee.box.minY() - 22);
            } else {
                low = std::max(low, bee.box.maxY() + 22);
            }
        }
    }
    target = std::clamp(target, low, std::max(low, high));
    // A tap lifts 61 points: not into a log above, unless it must clear one below.
    if (y < target && (y + 61 < high || y < low) && frame_ - lastTap_ >= 6) {
        touch(TouchPhase::Began, {160, 240});  // anywhere on the screen
        touch(TouchPhase::Ended, {160, 240});
        lastTap_ = frame_;
    }
}

}  // namespace host
