#pragma once

#include <memory>

#include "Classes/character/CharacterRig.hpp"
#include "Classes/story/StoryScene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"

/// The ambulance: it drives in from the left with its lights blinking and stops beside the small
/// character and the sample box; the box is taken, and after a pause the ambulance drives off
/// while the scenery scrolls past. A go-paint button captures the screen for the drawing scene at
/// any moment.
class Ambulance_View : public StoryScene {
public:
    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;

    /// The ambulance stops: the first time it takes the box and drives on 3 s later; the second
    /// time the scene falls silent 2 s later.
    void stopAmbulance(float);
    void startAmbulance(float);
    /// Every sound effect stops; the scene stays.
    void changeView(float);

    int stopCount = 0;
    eng::Vec2 touchPoint;

    std::unique_ptr<CharacterRig> rig;
    eng::Layer* backgroundLayer = nullptr;
    eng::Layer* ambulanceLayer = nullptr;
    eng::Sprite* cloud1 = nullptr;
    eng::Sprite* cloud2 = nullptr;
    eng::Sprite* sampleBox = nullptr;
    eng::Sprite* ambulance = nullptr;
    eng::Sprite* lights = nullptr;
    eng::Sprite* frontTyre = nullptr;
    eng::Sprite* rearTyre = nullptr;
    eng::Sprite* goPaint = nullptr;

private:
    /// The cloud crosses the sky in `crossing` seconds, for ever, at the height it starts at.
    void drift(eng::Sprite* cloud, float crossing);
    void spinTyres();
    void stopTyres();
};
