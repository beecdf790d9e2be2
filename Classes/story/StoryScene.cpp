/*
 * Gives a story layer its common start and end, a folding three-button panel, two ways back to the
 * main menu, a picture capture and an endless wobble. addSettingsPanel() builds the buttons and
 * keeps raw pointers to them; Settings() and applySoundState() work through those pointers, so the
 * panel has to be built before either runs. Presses of the three buttons arrive in the one
 * callback Settings(), which tells them apart by tag and uses panelState to choose between folding
 * and unfolding. finishStory() registers the layer with the bridge, and onExit() withdraws that
 * registration.
 */
#include "Classes/story/StoryScene.hpp"

#include "Classes/bridge/GoogleAnalytics.hpp"
#include "Classes/bridge/demoClass.hpp"
#include "Classes/character/CharacterRig.hpp"
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/MenuPanel.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/SoundSwitch.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"

using namespace eng;

namespace {
// These tags are how Settings() tells the three items apart, as they share one target and
// callback.
constexpr int kGear = 1000, kHome = 1001, kSound = 1003;
}

void StoryScene::beginStory(const std::string& screenName) {
    Ptr<GoogleAnalytics> analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics(screenName);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void StoryScene::addSettingsPanel(int z) {
    const float sx = ArtCanvas::sx(), sy = ArtCanvas::sy();
    // Each item uses the same picture for normal and selected, so a press is shown by the scaling
    // in pressFeedback() and not by a change of picture.
    auto item = [this](const char* file, int tag, float x, float y, float scale) {
        Ptr<MenuItemImage> it = MenuItemImage::create(file, file);
        it->setTarget(this, &StoryScene::Settings);
        it->setTag(tag);
        it->setPosition(x, y);
        it->setScale(scale);
        return it;
    };
    // Home and sound start at scale 0, which is what folded means here; the gear alone starts at
    // full size.
    Ptr<MenuItemImage> home = item("setting_home.png", kHome, sx * -250, sy * 285, 0);
    Ptr<MenuItemImage> sound = item("setting_soundon.png", kSound, sx * -250, sy * 180, 0);
    Ptr<MenuItemImage> gear = item("setting_setting.png", kGear, sx * -250, sy * 400, ArtCanvas::mean());
    homeItem = home.get();
    soundItem = sound.get();
    gearItem = gear.get();
    Ptr<MenuPanel> menu = MenuPanel::create({home, sound, gear});
    panel = menu.get();
    addChild(menu, z);
    // 1 is folded and 2 is unfolded. A gear press in any state but 1 takes the folding branch, so
    // the header's 0 must not last once the panel can be pressed.
    panelState = 1;
}

void StoryScene::addPanelAndCharacter(int panelZ, CharacterRig& rig) {
    addSettingsPanel(panelZ);
    rig.createCharacterMethod(
        this);  // the feeding scene's toy of character 3 joins this layer last, at z-order 5
    rig.setCharacterMethod();
    rig.normalExpression();
    rig.startExpressionTimer();
}

// Brings the switch and the volumes in line with sound_On_Off, where 1 alone counts as on. Both
// pictures of the item are changed, or the old icon would show while the button is held down. It
// needs soundItem, so addSettingsPanel() comes first.
void StoryScene::applySoundState() {
    const char* picture = sound_On_Off == 1 ? "setting_soundon.png" : "setting_soundoff.png";
    ZibImage::imageChange(soundItem->normalImage(), picture);
    ZibImage::imageChange(soundItem->selectedImage(), picture);
    applySoundVolumes(SoundPlace::Story);
}

void StoryScene::finishStory() {
    demoClass::ZibPromotion_ShowHomeScreenPopup(false);
    demoClass::ZibPromotion_HideMoreButton();
    // The bridge hands the callback a plain Node. The cast back is valid because the node
    // registered here is this layer, and onExit() ends the registration.
    demoClass::RegisterChangeLabelSelector(this, [](Node* node, const Value& data) {
        static_cast<StoryScene*>(node)->ChangeLabelSelector(node, data);
    });
}

void StoryScene::pressFeedback(MenuItem* item) {
    const float m = ArtCanvas::mean();
    ZibPressFeedback::applyPress(item, 100, m * 0.8f, m);
}

void StoryScene::Settings(MenuItem* item) {
    audio().playEffect("Button.m4a", false);
    switch (item->tag()) {
        case kGear: {
            pressFeedback(item);
            const float m = ArtCanvas::mean();
            // Unfolding: home grows from 0 s, overshoots to 1.5 times its size and settles at 0.3
            // s; sound starts at 0.4 s and settles at 0.7 s.
            if (panelState == 1) {
                homeItem->runAction(ZibSequence::applySequence(
                    {ZibScaleTo::applyScale(0.2f, m * 1.5f), ZibScaleTo::applyScale(0.1f, m), nullptr}));
                soundItem->runAction(ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.4f),
                                                                 ZibScaleTo::applyScale(0.2f, m * 1.5f),
                                                                 ZibScaleTo::applyScale(0.1f, m), nullptr}));
                // The state changes at once, not when the animation ends. The disabled menu below
                // keeps a second press from starting the opposite animation in the middle of this
                // one.
                panelState = 2;
            } else {
                // Folding runs in the reverse order: sound starts at 0.4 s and home at 0.6 s, each
                // swelling once before it shrinks to nothing.
                homeItem->runAction(ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.6f),
                                                                ZibScaleTo::applyScale(0.2f, m * 1.5f),
                                                                ZibScaleTo::applyScale(0.1f, 0), nullptr}));
                soundItem->runAction(ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.4f),
                                                                 ZibScaleTo::applyScale(0.2f, m * 1.5f),
                                                                 ZibScaleTo::applyScale(0.1f, 0), nullptr}));
                panelState = 1;
            }
            panel->setEnabled(false);
            // Taps during the animation are ignored until the menu is enabled again.
            panel->runAction(
                ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.8f),
                                            CallFunc::create([this] { settingEnabled(); }), nullptr}));
            break;
        }
        case kHome:
            audio().stopAllEffects();
            pressFeedback(item);
            audio().stopAllEffects();
            audio().playEffect("Button.m4a", false);
            SpriteFrameCache::instance().removeUnusedSpriteFrames();
            ZibNavigation::presentView(SceneRoute::sceneNamed("HelloWorld"), SlideInLeft, 0.5f);
            break;
        case kSound:
            pressFeedback(item);
            // Any value other than 0 becomes 0, so the switch stays within the two values that
            // applySoundState() tells apart.
            sound_On_Off = sound_On_Off == 0 ? 1 : 0;
            applySoundState();
            break;
        default:
            break;
    }
}

// panel is null in a scene that has not built its settings panel, hence the test.
void StoryScene::settingEnabled() {
    if (panel) {
        panel->setEnabled(true);
    }
}

// Unlike the home button, this path plays no sound and changes the scene without a transition.
void StoryScene::keyBackClicked() {
    Director::instance().replaceScene(SceneRoute::sceneNamed("HelloWorld"));
}

void StoryScene::ChangeLabelSelector(Node*, const Value&) {
    Director::instance().replaceScene(SceneRoute::sceneNamed("HelloWorld"));
}

void StoryScene::onExit() {
    // Unregistered before the base class leaves the scene, so that the bridge no longer holds a
    // callback into a layer that is going away.
    demoClass::UnregisterChangeLabelSelector(this);
    Layer::onExit();
}

bool StoryScene::capturePicture(Sprite* goPaint) {
    TextureCache::instance().removeAllTextures();
    const Size win = Director::instance().winSize();
    Ptr<RenderTexture> picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    bool saved = false;
    // This text is what gets logged when no render texture could be made; otherwise saveToFile()
    // is given the string for its own reason.
    std::string error = "no picture could be made";
    if (picture) {
        picture->setPosition(win.width / 2, win.height / 2);
        // Cleared with alpha 0, so whatever the scene does not cover stays transparent in the
        // picture.
        picture->beginWithClear(0, 0, 0, 0);
        // It must be hidden before the scene is rendered to be missing from the picture. A null
        // goPaint means there is nothing to leave out.
        if (goPaint) {
            goPaint->setVisible(false);
        }
        if (Scene* scene = Director::instance().runningScene()) {
            // The whole scene as the child sees it, the settings panel too (unfolded if it is).
            picture->renderNode(*scene);
        }
        picture->end();
        saved = picture->saveToFile(FileUtils::instance().writableDir() / "Image_Save1.png", &error);
    }
    // Said only when it is true; a failure says why and leaves the old picture.
    if (saved) {
        logDebug("Image Captured Successfully");
    } else {
        logError("Image capture failed: %s", error.c_str());
    }
    // The drawing scene opens whether or not the save worked; the return value is how a caller
    // learns of a failure.
    ZibNavigation::presentView(SceneRoute::sceneNamed("Design"), Fade, 1.0f);
    return saved;
}

void StoryScene::wobbleBanana(Sprite* banana) {
    // The two pauses are drawn once; the wobble then repeats them unchanged.
    const float before = static_cast<float>(randomU32() % 6 + 2);
    // The remainder plus 2 gives whole seconds: % 3 yields 0 to 2, hence 2 to 4. With pauses of 3
    // and 2 drawn, one round lasts 3 + 5 * 0.15 + 2 = 5.75 s.
    const float after = static_cast<float>(randomU32() % 3 + 2);
    const float m = ArtCanvas::mean();
    // Width and height are squeezed in turn, and the last scaling sets both back to m, so every
    // round starts from the undistorted shape.
    banana->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        ZibDelayTime::applyDelayTime(before),
        ZibScaleTo::applyScale(0.15f, m * 0.8f, m),
        ZibScaleTo::applyScale(0.15f, m, m * 0.8f),
        ZibScaleTo::applyScale(0.15f, m * 0.8f, m),
        ZibScaleTo::applyScale(0.15f, m, m * 0.8f),
        ZibScaleTo::applyScale(0.15f, m, m),
        ZibDelayTime::applyDelayTime(after),
        nullptr,
    })));
}
