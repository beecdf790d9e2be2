#pragma once

#include "Classes/minigames/MiniGameLevel.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"

/// Flappy fruit: the character flies right through a course of wooden obstacles; each tap makes
/// it hop, then it sinks. Fruits score; an obstacle, a bee or the ground ends the run and it starts
/// again at once. The best score is kept in the stored settings ("HighScore"). Of the level frame it
/// uses only the scene shell, the help picture and the home button.
class FlappyFruit : public MiniGameLevel {
public:
    static constexpr int kObstacleTag = 10000, kFruitTag = 50000, kBeeTag = 75000;
    static constexpr int kObstacles = 200;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void setupScroller();
    void Create_Wall();
    void Create_Bee(float = 0);
    /// Once a frame while running.
    void update(float) override;
    void touchesBegan(const eng::TouchList& touches) override;

    eng::Sprite* scrollTarget = nullptr;
    eng::Sprite* character = nullptr;
    eng::Sprite* hitBox = nullptr;
    eng::SpriteBatchNode* backgrounds = nullptr;
    eng::SpriteBatchNode* grass = nullptr;
    eng::SpriteBatchNode* clouds = nullptr;
    eng::SpriteBatchNode* obstacles = nullptr;
    eng::ParticleSystem* sparkle = nullptr;
    eng::Sprite* scorePanel = nullptr;
    eng::Label* bestLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    int score = 0;
    int obstacleCounter = kObstacleTag, fruitCounter = kFruitTag, beeCounter = kBeeTag;

protected:
    eng::Ptr<eng::Scene> sameGame() const override { return scene(); }
    void startLevel() override;

private:
    void strip(eng::SpriteBatchNode* batch, float y);
    /// The run ends (once a run): "fall.mp3" and a new game through a fade of 1 s.
    void endRun();
    bool ended_ = false;
    bool following_ = false;
};
