#pragma once

#include <memory>

#include "Classes/character/CharacterRig.hpp"
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/story/StoryScene.hpp"
#include "engine/render/Label.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"

/// Breakfast: the character sits at the table; the player pours milk from the carton into the
/// bowl, then feeds the character spoon by spoon. After six bites its stomach hurts: a spinning
/// picture and a caption appear, and tapping the picture leads to the treatment.
class Eating_View : public StoryScene {
public:
    /// The steps of the meal.
    enum Step {
        kWaitForCarton = 0,
        kCartonDragged = 1,
        kMilkPouring = 2,
        kWaitForSpoon = 3,
        kSpoonDragged = 4,
        kPainShown = 5,
        kChewing = 100,
    };
    static constexpr int kBitesToPain = 6;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;

    /// The milk has poured for 2 s: the carton goes back and the hint points at the spoon.
    void stopMilkPouring(float);
    /// A bite is swallowed (0.8 s after it): the spoon goes back for the next.
    void foodEatingComplete(float);
    /// The pain picture's callback: on to the treatment.
    void changeView(eng::MenuItem* sender);
    void happyExpression(float);

    Step step = kWaitForCarton;
    int foodOnSpoon = 0;
    int bites = 0;
    eng::Vec2 touchPoint;  ///< the last touch, window points

    std::unique_ptr<CharacterRig> rig;
    eng::Sprite* background = nullptr;
    eng::Sprite* foreground = nullptr;
    eng::Sprite* banana = nullptr;
    eng::Sprite* bowl = nullptr;
    eng::Sprite* bowlContent = nullptr;
    eng::Sprite* bowlRim = nullptr;
    eng::Sprite* scoopZone = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* food = nullptr;
    eng::Sprite* spoonTip = nullptr;
    eng::Sprite* carton = nullptr;
    eng::ParticleSystem* milk = nullptr;
    eng::Sprite* hintHand = nullptr;
    /// The latest pain picture and caption (each pain adds new ones).
    eng::MenuItemImage* painPicture = nullptr;
    eng::Label* painCaption = nullptr;

private:
    void startCartonHint();
    void startSpoonHint();
    void putHintAway();
    void cartonHome();
    void dragCarton();
    void dragSpoon();
    void pain();

    float sx = 0, sy = 0, mean = 0;
};
