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
    /// Begins decoding the splash's pictures (TextureCache::preload): called as soon as the
    /// assets folder is known, they are ready, or nearly, when the first GL surface is, instead of
    /// being decoded after it.
    static void preloadPictures();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;
    void keyBackClicked() override;

    eng::Sprite* playButtonSprite() const { return playButton; }

private:
    static constexpr const char* kPicture = "splash_mooncrab_portarit.png";
    static constexpr const char* kPlayButton = "play_portrait.png";

    void storeTouch(const eng::TouchList& touches);

    eng::Size winSize;
    eng::Sprite* splashImage = nullptr;
    eng::Sprite* playButton = nullptr;
    eng::Vec2 touchPoint;
    float scaleX = 0;
    float scaleY = 0;
};
