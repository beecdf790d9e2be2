#pragma once

#include "Classes/minigames/MiniGameLevel.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"

/// Fruit collect: the character sits on a flower seat at the tip of a growing stem. The seat
/// climbs by itself; tilting steers it. Leaves along the way carry fruits (progress), bombs
/// (−10 s), clocks (+10 s) and water drops; the camera follows the seat up.
class FruitCollect : public MiniGameLevel {
public:
    static constexpr int kFruitTag = 10000, kBombTag = 50000, kClockTag = 75000, kDropTag = 90000;
    static constexpr int kDotTag = 232323, kSubLeafTag = 555666777;
    static constexpr int kLeaves = 100;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void Create_Left_Leaf();
    void Create_Right_Leaf();
    /// Once a frame while playing: the climb, the camera, the stem, the collisions.
    void updateeee(float);
    void didAccelerate(const eng::Acceleration& reading) override;

    eng::Sprite* seat = nullptr;
    eng::Sprite* character = nullptr;
    eng::Sprite* basket = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Sprite* catchZone = nullptr;
    eng::Sprite* sun = nullptr;
    eng::ParticleSystem* sparkle = nullptr;
    eng::SpriteBatchNode* dots = nullptr;
    eng::SpriteBatchNode* subLeaves = nullptr;
    float nextLeafHeight = 1024;
    int fruitCounter = kFruitTag, bombCounter = kBombTag, clockCounter = kClockTag, dropCounter = kDropTag;
    int firstDrop = 0;

protected:
    eng::Ptr<eng::Scene> sameGame() const override { return scene(); }
    void resetOnStop() override;
    void startLevel() override;

private:
    void createLeaf(bool right);
    void addStemDot();
    /// Removes the batch's oldest child of `tag` once it has fallen below the window.
    static void prune(eng::SpriteBatchNode* batch, int tag);
    bool following_ = false;
};
