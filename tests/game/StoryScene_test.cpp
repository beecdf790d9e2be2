#include "Classes/story/StoryScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/MenuPanel.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/render/Image.hpp"
#include "engine/storage/FileUtils.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

constexpr const char* kJavaSaysBack =
    R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})";

/// The smallest story scene: a picture filling the window, and over it a paint button, blown up
/// to fill the window too, that the captured picture must leave out.
class StandInStory : public StoryScene {
public:
    static eng::Ptr<eng::Scene> scene() { return eng::sceneWith<StandInStory>(); }
    bool init() {
        beginStory("Stand-in Screen");
        const eng::Size win = eng::Director::instance().winSize();
        eng::Ptr<eng::Sprite> picture = eng::Sprite::create("setting_home.png");
        picture->setPosition(win.width / 2, win.height / 2);
        picture->setScale(20);
        addChild(picture);
        eng::Ptr<eng::Sprite> paint = eng::Sprite::create("setting_setting.png");
        paint->setPosition(win.width / 2, win.height / 2);
        paint->setScale(20);
        goPaint = paint.get();
        addChild(paint, 5);
        addSettingsPanel(10);
        applySoundState();
        finishStory();
        return true;
    }
    eng::Sprite* goPaint = nullptr;
};

class StorySceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        sound_On_Off = 1;
        story = runScene<StandInStory>();
    }
    /// Taps an item of the settings panel where it stands on the screen.
    void tap(eng::MenuItem* item) {
        const eng::Vec2 p = story->panel->convertToWorldSpace(item->position());
        touch(kDown, p.x, p.y);
        touch(kUp, p.x, p.y);
    }
    std::size_t buttonSounds() { return count("audio", "file", "Button.m4a"); }
    StandInStory* story = nullptr;
};

TEST_F(StorySceneTest, TheGearUnfoldsAndFoldsThePanelAndIgnoresTapsWhileItMoves) {
    EXPECT_EQ(story->homeItem->scale(), 0);
    EXPECT_EQ(story->soundItem->scale(), 0);
    EXPECT_EQ(eng::audio().backgroundMusicVolume(), 0.2f);

    tap(story->gearItem);
    EXPECT_EQ(story->panelState, 2);
    advance(0.4);
    tap(story->gearItem);  // still moving: nothing happens
    EXPECT_EQ(story->panelState, 2);
    EXPECT_EQ(buttonSounds(), 1u);
    advance(0.4);
    EXPECT_GT(story->homeItem->scale(), 0);
    EXPECT_FLOAT_EQ(story->soundItem->scale(), story->gearItem->scale());

    tap(story->gearItem);
    EXPECT_EQ(story->panelState, 1);
    EXPECT_EQ(buttonSounds(), 2u);
    advance(0.75);
    EXPECT_EQ(story->soundItem->scale(), 0) << "the sound switch folds first";
    EXPECT_GT(story->homeItem->scale(), 0);
    advance(0.2);
    EXPECT_EQ(story->homeItem->scale(), 0);
}

TEST_F(StorySceneTest, TheSoundSwitchTurnsMusicAndEffectsOffAndOn) {
    tap(story->gearItem);
    advance(0.9);
    tap(story->soundItem);
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(eng::audio().backgroundMusicVolume(), 0);
    EXPECT_EQ(eng::audio().effectsVolume(), 0);
    tap(story->soundItem);
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(eng::audio().backgroundMusicVolume(), 0.2f);
    EXPECT_EQ(eng::audio().effectsVolume(), 1.0f);
}

TEST_F(StorySceneTest, HomeSlidesToTheMenuWhileBackAndTheJavaSidesMessageGoStraightThere) {
    tap(story->gearItem);
    advance(0.9);
    tap(story->homeItem);
    frames(1);
    EXPECT_TRUE(transitionsTo("SlideInLeft", 0.5, "HelloWorld"));

    for (int way = 0; way < 2; ++way) {
        director().replaceScene(StandInStory::scene());
        frames(1);
        auto* again = static_cast<StandInStory*>(director().runningScene()->children()[0].get());
        const std::size_t clicks = buttonSounds();
        if (way == 0) {
            again->keyBackClicked();
        } else {
            message(kJavaSaysBack);
        }
        frames(2);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(runningLayer(), "HelloWorld") << "way " << way;
        EXPECT_EQ(buttonSounds(), clicks) << "no click on the way out";
    }
    // The story scene took its registration along: on the main menu the message does nothing.
    const eng::Scene* menu = director().runningScene();
    message(kJavaSaysBack);
    frames(2);
    EXPECT_EQ(director().runningScene(), menu);
}

TEST_F(StorySceneTest, BackAndTheJavaSidesMessageDuringTheSlideHomeChangeNothing) {
    tap(story->gearItem);
    advance(0.9);
    tap(story->homeItem);
    frames(5);  // the slide to the main menu is under way
    ASSERT_TRUE(director().isInTransition());
    back();
    message(kJavaSaysBack);
    frames(2);
    back();
    EXPECT_TRUE(transitionsTo("SlideInLeft", 0.5, "HelloWorld"));
    frames(2);
    std::size_t menuHits = 0;
    for (const auto& hit : recorder().ofKind("http")) {
        menuHits += hit.field("url").asString().find("cd=HelloWorld&") != std::string::npos;
    }
    EXPECT_EQ(menuHits, 1u) << "one main menu is built";
    EXPECT_EQ(count("java", "method", "getInstance"), 0u) << "the Java side is not handed the key";
    EXPECT_EQ(count("java", "method", "showMore"), 1u);
}

TEST_F(StorySceneTest, TheCapturedPictureIsTheScreenWithItsUnfoldedPanelButWithoutThePaintButton) {
    tap(story->gearItem);
    advance(0.9);  // unfolded: gear, home and sound show
    // The screen as the picture should show it: the scene without the paint button (the last three
    // points are the centres of the gear, the home item and the sound switch).
    std::vector<std::array<float, 2>> points{{40, 60}, {160, 240}, {280, 420}, {60, 400}, {250, 100}};
    for (eng::MenuItem* item : {story->gearItem, story->homeItem, story->soundItem}) {
        const eng::Vec2 p = story->panel->convertToWorldSpace(item->position());
        points.push_back({p.x, p.y});
    }
    const eng::Color4B withButton = screenAt(160, 240);
    story->goPaint->setVisible(false);
    frames(1);
    // A pixel of the picture is a point of the window: two by two pixels of this screen.
    auto pointOfScreen = [this](std::array<float, 2> p) {
        const float x = std::floor(p[0]), y = std::floor(p[1]);
        int sum[4] = {};
        for (float dx : {0.25f, 0.75f}) {
            for (float dy : {0.25f, 0.75f}) {
                const eng::Color4B c = pixelAt(x + dx, y + dy);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            }
        }
        return eng::Color4B{static_cast<std::uint8_t>(sum[0] / 4), static_cast<std::uint8_t>(sum[1] / 4),
                            static_cast<std::uint8_t>(sum[2] / 4), static_cast<std::uint8_t>(sum[3] / 4)};
    };
    std::vector<eng::Color4B> screen;
    for (const auto& p : points) {
        screen.push_back(pointOfScreen(p));
    }
    ASSERT_FALSE(eng::test::colorNear(withButton, screen[1], 40))
        << "the paint button must be visible to leave it out";
    story->panel->setVisible(false);
    frames(1);
    for (std::size_t n : {points.size() - 3, points.size() - 2}) {  // the gear and home stand out
        ASSERT_FALSE(eng::test::colorNear(pointOfScreen(points[n]), screen[n], 40))
            << "panel item " << n << " must stand out from the scene for the picture to tell it";
    }
    story->panel->setVisible(true);
    story->goPaint->setVisible(true);
    frames(1);

    ASSERT_TRUE(StoryScene::capturePicture(story->goPaint));
    EXPECT_FALSE(story->goPaint->isVisible());
    // Said before the drawing scene builds (and says its own lines).
    const auto& said = log().debugLines;
    const auto captured = std::find(said.begin(), said.end(), "Image Captured Successfully");
    EXPECT_NE(captured, said.end());
    EXPECT_NE(std::find(captured, said.end(), "Open Web View......"), said.end());
    const auto bytes =
        eng::FileUtils::instance().readFile(eng::FileUtils::instance().writableDir() / "Image_Save1.png");
    ASSERT_TRUE(bytes);
    std::string error;
    const auto image = eng::decodePng(*bytes, &error);
    ASSERT_TRUE(image) << error;
    const eng::Size win = director().winSize();  // the window's size, a pixel a point
    ASSERT_EQ(image->width, static_cast<int>(win.width));
    ASSERT_EQ(image->height, static_cast<int>(win.height));
    for (std::size_t n = 0; n < screen.size(); ++n) {
        // Upright: the picture's first row is the top of the window.
        const int x = static_cast<int>(points[n][0]),
                  row = image->height - 1 - static_cast<int>(points[n][1]);
        const std::size_t i = (static_cast<std::size_t>(row) * image->width + x) * 4;
        const eng::Color4B shot{image->rgba[i], image->rgba[i + 1], image->rgba[i + 2], image->rgba[i + 3]};
        EXPECT_TRUE(eng::test::colorNear(shot, screen[n], 12))
            << "at (" << points[n][0] << ", " << points[n][1] << ")";
    }
    advance(1.1);
    EXPECT_EQ(runningLayer(), "Design");
}

TEST_F(StorySceneTest, AFailedCaptureSaysSoAndStillGoesOn) {
    // The last capture is there; a folder in the way of the new picture's temporary file makes
    // the save fail.
    const std::filesystem::path saved = eng::FileUtils::instance().writableDir() / "Image_Save1.png";
    ASSERT_TRUE(eng::FileUtils::instance().writeFileAtomically(saved, "the last picture"));
    std::filesystem::create_directory(saved.string() + ".tmp");
    EXPECT_FALSE(StoryScene::capturePicture(story->goPaint));
    EXPECT_EQ(eng::FileUtils::instance().readFile(saved).value_or(""), "the last picture");
    ASSERT_FALSE(log().errorLines.empty());
    EXPECT_EQ(log().errorLines.front().rfind("Image capture failed: ", 0), 0u) << log().errorLines.front();
    for (const auto& line : log().debugLines) {
        EXPECT_NE(line, "Image Captured Successfully");
    }
    advance(1.1);
    EXPECT_EQ(runningLayer(), "Design");
}

}  // namespace
