#include "Classes/StoryScene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/Globals.hpp"
#include "Classes/MenuPanel.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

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
        finishStory(10);
        return true;
    }
    eng::Sprite* goPaint = nullptr;
};

class StorySceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setenv("SNIFFLE_ANALYTICS_URL", "http://127.0.0.1:9/collect", 1);  // nobody listens there
        sound_On_Off = 1;
        eng::Ptr<eng::Scene> scene = StandInStory::scene();
        story = static_cast<StandInStory*>(scene->children()[0].get());
        director().runWithScene(scene);
        frames(1);
    }
    /// Taps an item of the settings panel where it stands on the screen.
    void tap(eng::MenuItem* item) {
        const eng::Vec2 p = story->panel->convertToWorldSpace(item->position());
        touch("down", p.x, p.y);
        touch("up", p.x, p.y);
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

TEST_F(StorySceneTest, HomeSlidesToTheMenuWhileBackAndTheJavaSideGoStraightThere) {
    tap(story->gearItem);
    advance(0.9);
    tap(story->homeItem);
    frames(1);
    ASSERT_TRUE(director().isInTransition());
    auto* slide = static_cast<eng::TransitionScene*>(director().runningScene());
    EXPECT_STREQ(slide->kind(), "SlideInLeft");
    EXPECT_DOUBLE_EQ(slide->duration(), 0.5);
    advance(0.6);
    EXPECT_EQ(runningLayer(), "HelloWorld");

    for (int way = 0; way < 2; ++way) {
        director().replaceScene(StandInStory::scene());
        frames(1);
        auto* again = static_cast<StandInStory*>(director().runningScene()->children()[0].get());
        if (way == 0) {
            again->keyBackClicked();
        } else {
            again->ChangeLabelSelector(again, eng::Value());
        }
        frames(1);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(runningLayer(), "HelloWorld") << "way " << way;
    }
}

TEST_F(StorySceneTest, TheCapturedPictureLeavesOutThePaintButtonAndTheDrawingFollows) {
    ASSERT_TRUE(StoryScene::capturePicture(story->goPaint));
    EXPECT_FALSE(story->goPaint->isVisible());
    EXPECT_EQ(log().debugLines.back(), "Image Captured Successfully");
    const auto bytes = eng::FileUtils::instance().readFile(eng::FileUtils::instance().writableDir() / "Image_Save1.png");
    ASSERT_TRUE(bytes);
    std::string error;
    const auto image = eng::decodePng(*bytes, &error);
    ASSERT_TRUE(image) << error;
    const eng::Size win = director().winSize();  // the window's size, a pixel a point
    EXPECT_EQ(image->width, static_cast<int>(win.width));
    EXPECT_EQ(image->height, static_cast<int>(win.height));
    // The middle of the window shows the middle of the picture beneath, not of the paint button.
    const auto middle = [](const eng::Image& im) {
        const std::size_t i = (static_cast<std::size_t>(im.height / 2) * im.width + im.width / 2) * 4;
        return std::vector<int>(im.rgba.begin() + i, im.rgba.begin() + i + 4);
    };
    const auto asset = [&](const char* name) {
        const auto png = eng::FileUtils::instance().readFile(std::filesystem::path(SNIFFLE_ASSETS_DIR) / name);
        return middle(*eng::decodePng(png.value(), &error));
    };
    const std::vector<int> shown = middle(*image), picture = asset("setting_home.png"), paint = asset("setting_setting.png");
    // Filtering blends the picture's middle texels; the paint button's colour is far from both.
    int offPicture = 0, offPaint = 0;
    for (int c = 0; c < 3; ++c) {
        offPicture += std::abs(shown[c] - picture[c]);
        offPaint += std::abs(shown[c] - paint[c]);
    }
    EXPECT_EQ(shown[3], 255);
    EXPECT_LT(offPicture, offPaint / 2) << ::testing::PrintToString(shown);
    advance(1.1);
    EXPECT_EQ(runningLayer(), "Design");
}

TEST_F(StorySceneTest, AFailedCaptureSaysSoAndStillGoesOn) {
    // A folder where the picture should go: the save cannot replace it.
    std::filesystem::create_directory(eng::FileUtils::instance().writableDir() / "Image_Save1.png");
    EXPECT_FALSE(StoryScene::capturePicture(story->goPaint));
    ASSERT_FALSE(log().errorLines.empty());
    EXPECT_EQ(log().errorLines.back().rfind("Image capture failed: ", 0), 0u) << log().errorLines.back();
    for (const auto& line : log().debugLines) {
        EXPECT_NE(line, "Image Captured Successfully");
    }
    advance(1.1);
    EXPECT_EQ(runningLayer(), "Design");
}

}  // namespace
