/*
 * Shows a picture and a play button, and leaves for the main menu when a touch ends on the button.
 * The three touch handlers share one stored point, and the button is tested against it on release
 * alone, so a finger may land elsewhere and slide onto the button. Both sprites exist just in a
 * portrait window, which is why the handler checks the button's pointer first.
 */
#include "Classes/shell/SplashActivity.hpp"

#include "Classes/bridge/demoClass.hpp"
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

Ptr<Scene> SplashActivity::scene() {
    return sceneWith<SplashActivity>();
}

// Uses the same file constants as init, so the pictures decoded ahead are the ones init asks for.
void SplashActivity::preloadPictures() {
    TextureCache::instance().preload(kPicture);
    TextureCache::instance().preload(kPlayButton);
}

bool SplashActivity::init() {
    setKeypadEnabled(true);
    setTouchEnabled(true);  // all touches at once
    winSize = Director::instance().winSize();
    demoClass::ZibPromotion_HideMoreButton();
    const float W = winSize.width, H = winSize.height;
    if (H > W) {
        scaleX = ArtCanvas::sx();
        scaleY = ArtCanvas::sy();
        Ptr<Sprite> splash = Sprite::create(kPicture);
        splash->setPosition(W * 0.5f, H * 0.5f);
        splash->setScale(scaleX, scaleY);
        addChild(splash);
        splashImage = splash.get();
        // With a window 768 wide the button's y is 768 / 1024 * 236 = 177, whatever the window's
        // height.
        Ptr<Sprite> play = Sprite::create(kPlayButton);
        // The vertical position is scaled by the width, as the layout has always done.
        play->setPosition(ArtCanvas::sx() * 398, W * (1.0f / 1024) * 236);
        play->setScale(scaleX, scaleY);
        addChild(play);  // above the picture by order of addition
        playButton = play.get();
    }
    return true;
}

// An empty list leaves the last point in place.
void SplashActivity::storeTouch(const TouchList& touches) {
    if (!touches.empty()) {
        touchPoint = convertToNodeSpace(touches.front()->location());
    }
}

void SplashActivity::touchesBegan(const TouchList& touches) {
    storeTouch(touches);
}

void SplashActivity::touchesMoved(const TouchList& touches) {
    storeTouch(touches);
}

void SplashActivity::touchesEnded(const TouchList& touches) {
    storeTouch(touches);
    // The box is in the layer's coordinates, which is why storeTouch converts the location before
    // keeping it.
    if (playButton && playButton->boundingBox().contains(touchPoint)) {
        audio().playBackgroundMusic("sniffle clinic bg score.m4a", true);
        audio().setBackgroundMusicVolume(1.0f);
        Director::instance().replaceScene(SceneRoute::sceneNamed("HelloWorld"));
        logDebug("method called");
    }
    logDebug("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
}

void SplashActivity::keyBackClicked() {
    Layer::keyBackClicked();
    logDebug("Open Web View......");
    demoClass::BackKeyHandOff();
    logDebug("Back Key Click");
}
