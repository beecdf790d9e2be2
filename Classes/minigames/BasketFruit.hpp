#pragma once

#include "Classes/minigames/MiniGameLevel.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/render/Sprite.hpp"

/// Basket fruit: a character with a basket in each hand, steered by tilting, catches falling fruit
/// (each basket its own kind), bombs (−10 s) and clocks (+10 s); three more kinds only decorate the sky.
class BasketFruit : public MiniGameLevel {
public:
    static constexpr int kLeftFruitTag = 10000, kRightFruitTag = 20000, kBombTag = 30000, kClockTag = 40000;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void Generate_Fruit(float = 0);
    /// Once a frame while playing: the baskets follow the character and catch.
    void InterSect_Update(float);
    void didAccelerate(const eng::Acceleration& reading) override;

    eng::Sprite* character = nullptr;
    eng::Sprite* leftZone = nullptr;
    eng::Sprite* rightZone = nullptr;
    int leftCounter = kLeftFruitTag, rightCounter = kRightFruitTag, bombCounter = kBombTag,
        clockCounter = kClockTag;

protected:
    eng::Ptr<eng::Scene> sameGame() const override { return scene(); }
    void startLevel() override;

private:
    /// The first item of a series meeting either zone (the left one asked first), and which zone.
    eng::Sprite* caughtByEither(int base, int counter, const eng::Sprite** zone) const;
    void catchFruit(eng::Sprite* fruit, const char* const voices[6]);
};
