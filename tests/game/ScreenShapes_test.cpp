// Phones of today's shapes: on every screen, from a 4:3 tablet to a 20:9 phone, every button a child
// needs is wholly on the screen.
#include <gtest/gtest.h>

#include <string>

#include "Classes/kit/MenuPanel.hpp"
#include "Classes/shell/HelloWorld.hpp"
#include "Classes/story/Eating_View.hpp"
#include "engine/ui/Menu.hpp"
#include "hosts/headless/Trace.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class ScreenShapesTest : public GameTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
    }
    void showOn(eng::Size screen) { director().view().setFrameSize(screen); }
    void tap(float x, float y) {
        touch(kDown, x, y);
        frames(1);
        touch(kUp, x, y);
    }
    /// Every button showing now (menu items, and the pictures the layer hit-tests itself) that is
    /// not wholly inside the part of the window the screen shows, with where it is.
    std::string buttonsCutOff() {
        const eng::Rect seen = director().view().visibleRect();
        std::string out;
        for (const eng::Node* node : host::nodesShowing(*director().runningScene())) {
            const std::string image = host::imageShownBy(*node);
            // The popup's body (pad.png) is a menu item that only takes stray touches; its picture
            // has a transparent rim, so its box is wider than what shows.
            const bool button = (dynamic_cast<const eng::MenuItem*>(node) && image != "pad.png") ||
                                image == "setting.png" || image == "MINI-GAMES.png" ||
                                image.rfind("main_char", 0) == 0;
            const eng::Rect box = host::worldBox(*node);
            const bool movedAway =
                box.maxX() <= 0 || box.minX() >= 320 || box.maxY() <= 0 || box.minY() >= 480;
            if (!button || box.size.width <= 0 || box.size.height <= 0 || box.size.width >= 320 ||
                movedAway) {
                continue;  // folded or slid away, or a full-window backdrop that takes stray touches
            }
            constexpr float kSlack = 0.5f;
            if (box.minX() < seen.minX() - kSlack || box.maxX() > seen.maxX() + kSlack ||
                box.minY() < seen.minY() - kSlack || box.maxY() > seen.maxY() + kSlack) {
                out += image + " at x " + std::to_string(box.minX()) + "…" + std::to_string(box.maxX()) +
                       ", y " + std::to_string(box.minY()) + "…" + std::to_string(box.maxY()) + "; ";
            }
        }
        return out;
    }
};

// Window points of the menu's top buttons and the popup's close button once grown.
constexpr eng::Vec2 kSettings{55, 412}, kMiniGames{269, 412}, kClose{241, 389};

TEST_P(ScreenShapesTest, TheMainMenuAndBothPopupsKeepEveryButtonOnTheScreen) {
    runScene<HelloWorld>();
    showOn(GetParam());
    advance(4.5);  // the characters walk in
    EXPECT_EQ(buttonsCutOff(), "") << "the menu";
    tap(kSettings.x, kSettings.y);
    advance(2);
    EXPECT_EQ(buttonsCutOff(), "") << "the settings popup";
    tap(kClose.x, kClose.y);
    advance(2);
    tap(kMiniGames.x, kMiniGames.y);
    advance(2);
    EXPECT_EQ(buttonsCutOff(), "") << "the mini-games popup";
}

TEST_P(ScreenShapesTest, TheStoryFramesSettingsPanelKeepsEveryButtonOnTheScreen) {
    Eating_View* story = runScene<Eating_View>();
    showOn(GetParam());
    const eng::Vec2 gear = story->panel->convertToWorldSpace(story->gearItem->position());
    tap(gear.x, gear.y);
    advance(1.5);  // unfolded
    ASSERT_GT(story->homeItem->scale(), 0);
    EXPECT_EQ(buttonsCutOff(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesTest,
                         ::testing::Values(eng::Size{768, 1024}, eng::Size{640, 960}, eng::Size{720, 1280},
                                           eng::Size{1080, 1920}, eng::Size{1080, 2340},
                                           eng::Size{1080, 2400}, eng::Size{1440, 3200}),
                         [](const ::testing::TestParamInfo<eng::Size>& shape) {
                             return std::to_string(static_cast<int>(shape.param.width)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.height));
                         });

}  // namespace
