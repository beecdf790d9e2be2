#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

/// The maker's splash with a play button: lifting a finger on the button starts the background
/// score and goes on to the main menu.
class SplashActivity : public eng::Layer {
public:
    /// A new scene holding a new splash layer (null when the layer cannot be built).
    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;
    void keyBackClicked() override;

    eng::Sprite* playButtonSprite() const { return playButton; }

private:
    void storeTouch(const eng::TouchList& touches);

    eng::Size winSize;
    eng::Sprite* splashImage = nullptr;
    eng::Sprite* playButton = nullptr;
    eng::Vec2 touchPoint;
    float scaleX = 0;
    float scaleY = 0;
};
