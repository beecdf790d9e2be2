#include "Classes/shell/HelloWorld.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "Classes/kit/Globals.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::drawnBox;
using game::test::GameTest;

/// The main menu running on its own, as the splash leaves it.
class MainMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must come before the scene is built, because building the menu already sends its hit.
        analyticsNowhere();
        menu = runScene<HelloWorld>();
    }
    // Both phases come at the same point with no frame between them, so a tap takes no game time.
    void tap(float x, float y) {
        touch(kDown, x, y);
        touch(kUp, x, y);
    }
    /// Audio effects played so far with this file.
    std::size_t played(const std::string& file) {
        std::size_t n = 0;
        for (const auto& e : recorder().ofKind("audio")) {
            // The operation has to match as well as the file, so other audio calls that name the
            // same file are not counted.
            n += e.field("op").asString() == "playEffect" && e.field("file").asString() == file;
        }
        return n;
    }
    HelloWorld* menu = nullptr;
};

// Window points of the things tapped (320 × 480 window): character 2 and 3 once they stand,
// the title, the two top buttons, and the popup's buttons once grown.
constexpr eng::Vec2 kCharacter2{100, 150}, kCharacter3{235, 150}, kTitle{161, 330};
constexpr eng::Vec2 kSettings{55, 412}, kMiniGames{269, 412};
constexpr eng::Vec2 kSoundToggle{160, 234}, kMiniGame1{116, 276}, kClose{241, 389};

TEST_F(MainMenuTest, TheBuildLogsItsStepsSendsOneHitAndShowsTheMoreGamesButton) {
    std::vector<std::string> steps;
    for (const std::string& line : log().debugLines) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a test for the prefix.
        if (line.rfind("step", 0) == 0 || line == "end") {
            steps.push_back(line);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"step1", "step2", "step3", "step4", "step5", "step6", "step7",
                                               "end"}));
    const auto hits = recorder().ofKind("http");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NE(hits[0].field("url").asString().find("&sr=320x480&"), std::string::npos);
    EXPECT_NE(hits[0].field("url").asString().find("&cd=HelloWorld&"), std::string::npos);
    EXPECT_EQ(count("java", "method", "showMore"), 1u);
    EXPECT_EQ(count("java", "method", "mainScreenTrue"), 1u);
    // The title sound plays once as the menu is built, which is why the tests that tap the title
    // start from 1.
    EXPECT_EQ(played("sniffle clinic.m4a"), 1u);
}

TEST_F(MainMenuTest, TheFirstTapNamesACharacterAndOnlyASecondOnTheSameOneStartsTheStory) {
    advance(4);  // both have walked in
    // Taps on two different characters only name them. The tap on character 2 is then the first of
    // its own pair, so the next one on it selects.
    tap(kCharacter3.x, kCharacter3.y);
    tap(kCharacter2.x, kCharacter2.y);
    EXPECT_EQ(played("alena.mp3"), 1u);
    EXPECT_EQ(played("emma.mp3"), 1u);
    EXPECT_TRUE(menu->nameImages[0]->isVisible());
    EXPECT_TRUE(menu->nameImages[1]->isVisible());
    EXPECT_EQ(var_select_char, 0);
    tap(kCharacter2.x, kCharacter2.y);
    EXPECT_EQ(var_select_char, 2);
    EXPECT_FALSE(menu->isTouchEnabled());
    advance(1.5);
    EXPECT_TRUE(director().isInTransition());
    // While a transition runs it is itself the running scene, which is what makes the cast valid.
    EXPECT_STREQ(static_cast<eng::TransitionScene*>(director().runningScene())->kind(), "Fade");
    // The second call is there before the fade is over, as the feeding scene is already built when
    // the transition starts.
    EXPECT_EQ(count("java", "method", "hideMore"), 2u) << "the menu's and the feeding scene's";
    advance(1.0);
    EXPECT_EQ(runningLayer(), "Eating_View");
}

TEST_F(MainMenuTest, ACharacterTappedWhileWalkingInHopsAlongAndStandsOnItsShadow) {
    // The walks take 3 and 4 seconds, so at 2 seconds neither character has arrived.
    advance(2);  // both still walking in
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* character = menu->characterImages[i];
        const eng::Size size = character->contentSize();
        // The characters are moving, so the tap goes to where the middle of the picture is at this
        // moment, not to a fixed point.
        const eng::Vec2 drawn = character->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(drawn.x, drawn.y);
    }
    advance(3);  // the hops (1.5 s and 0.5 s) outlast the walks (3 s and 4 s)
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The shadow gives the place to stand on: a hop that disturbed the walk would leave the
        // character beside it.
        EXPECT_NEAR(menu->characterImages[i]->position().x, menu->shadowImages[i]->position().x, 1e-3);
        EXPECT_NEAR(menu->characterImages[i]->position().y, menu->shadowImages[i]->position().y, 1e-3);
    }
    EXPECT_EQ(played("emma.mp3") + played("alena.mp3"), 2u) << "each tap named its character";
}

TEST_F(MainMenuTest, TheTitleIsBusyForTwoSecondsAfterATap) {
    advance(2);
    tap(kTitle.x, kTitle.y);
    EXPECT_EQ(played("sniffle clinic.m4a"), 2u);
    advance(1.9);
    tap(kTitle.x, kTitle.y);
    EXPECT_EQ(played("sniffle clinic.m4a"), 2u);
    // This is 2.1 seconds after the first tap but only 0.2 after the ignored one, so it also shows
    // that an ignored tap does not lengthen the wait.
    advance(0.2);
    tap(kTitle.x, kTitle.y);
    EXPECT_EQ(played("sniffle clinic.m4a"), 3u);
}

TEST_F(MainMenuTest, ASecondQuickTapOnSettingsRestartsItsFeedbackAndOpensOnePopup) {
    // Each tap stops the button's actions before starting its own: the first tap's feedback, and
    // the popup it would open, end with the second tap.
    advance(2);
    tap(kSettings.x, kSettings.y);
    // Three frames are far less than the 0.4 seconds of feedback, so the second tap falls into the
    // first one's.
    frames(3);
    tap(kSettings.x, kSettings.y);
    advance(0.5);
    EXPECT_EQ(played("Button.m4a"), 2u);
    EXPECT_EQ(count("java", "method", "hideMore"), 1u) << "openPopup ran once";
    std::size_t backdrops = 0;
    for (const auto& child : menu->children()) {
        // The popup is recognised by its backdrop, the first item of a menu of its own. The inner
        // cast relies on the first child of every menu in the layer being a MenuItemImage.
        if (auto* m = dynamic_cast<eng::Menu*>(child.get())) {
            backdrops +=
                dynamic_cast<eng::MenuItemImage*>(m->children()[0].get())->imageName() == "bg_dark.png";
        }
    }
    EXPECT_EQ(backdrops, 1u);
}

TEST_F(MainMenuTest, PopupButtonsCannotBeHitBeforeTheyGrowAndTheBackdropTakesEveryOtherTouch) {
    advance(4);
    tap(kSettings.x, kSettings.y);
    advance(0.4 + 0.5);  // the button's feedback, then half-way into the popup's first 0.8 s
    // The point is where the button stands when fully grown; at this time it does not yet reach
    // there.
    tap(kSoundToggle.x, kSoundToggle.y);
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 1) << "the toggle was still collapsed";
    tap(kCharacter2.x, kCharacter2.y);
    EXPECT_EQ(played("emma.mp3"), 0u) << "the backdrop swallows the tap";
    // Brings the time since the settings tap to 2.4 seconds, by when the toggle has its full size.
    advance(1);
    tap(kSoundToggle.x, kSoundToggle.y);
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(menu->soundItem->imageName(), "soundoff.png");
    tap(kSoundToggle.x, kSoundToggle.y);
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(menu->soundItem->imageName(), "soundon.png");
    const auto audio = recorder().ofKind("audio");
    // Looks from the newest record backwards. The -1 for no record cannot be mistaken for a
    // volume, so a missing call fails the checks below.
    auto last = [&](const char* op) {
        for (auto it = audio.rbegin(); it != audio.rend(); ++it) {
            if (it->field("op").asString() == op) {
                return it->field("volume").asDouble();
            }
        }
        return -1.0;
    };
    EXPECT_EQ(last("musicVolume"), 1.0) << "turned on here: full music volume";
    EXPECT_EQ(last("effectsVolume"), 1.0);

    tap(kClose.x, kClose.y);
    // One call comes from building the menu and one from closing the popup, right at the tap.
    EXPECT_EQ(count("java", "method", "showMore"), 2u);
    advance(1);
    // The layout is made for 768 by 1024 and scaled to the window: 132 becomes 55 and 879 becomes
    // about 412, which is the point kSettings taps.
    EXPECT_EQ(menu->settingsButton->position(), eng::Vec2(320.0f / 768 * 132, 480.0f / 1024 * 879));
    tap(kSoundToggle.x, kSoundToggle.y);
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 1) << "a closed popup takes no touches";
}

/// Of the screen's pixels inside `box` (window points), the share whose colour differs between
/// two frames of the 640 × 960 screen by more than a trace in any channel.
double changedShare(const eng::Image& a, const eng::Image& b, const eng::Rect& box) {
    std::size_t changed = 0, all = 0;
    for (int row = static_cast<int>((480 - box.maxY()) * 2); row < static_cast<int>((480 - box.minY()) * 2);
         ++row) {
        for (int column = static_cast<int>(box.minX() * 2); column < static_cast<int>(box.maxX() * 2);
             ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * a.width + column) * 4;
            bool differs = false;
            for (int channel = 0; channel < 3; ++channel) {
                differs = differs || std::abs(a.rgba[at + channel] - b.rgba[at + channel]) > 24;
            }
            changed += differs;
            ++all;
        }
    }
    return static_cast<double>(changed) / static_cast<double>(all);
}

TEST_F(MainMenuTest, TheSoundToggleFillsTheSettingsCardClearOfCloseAndAFingerAtItsDrawnEdgesTurnsIt) {
    // The settings card holds only the toggle: its on and off pictures must tell apart at a glance
    // over a real share of the card, and a finger on any part of what is drawn must take it.
    advance(4);
    tap(kSettings.x, kSettings.y);
    advance(0.4 + 1.5);  // the button's feedback, then the popup and its buttons have grown
    const eng::Rect card = drawnBox(menu->panelItem->normalImage());
    const eng::Rect toggle = drawnBox(menu->soundItem->normalImage());
    EXPECT_FALSE(toggle.intersects(drawnBox(menu->closeItem->normalImage())))
        << "the toggle is drawn under the close button";
    EXPECT_TRUE(card.contains({toggle.minX(), toggle.minY()}) &&
                card.contains({toggle.maxX(), toggle.maxY()}))
        << "the toggle reaches past the card";
    frames(1);
    const eng::Image on = renderer().readPixels(0, 0, 640, 960);
    tap(toggle.minX() + 3, toggle.midY());
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 0) << "a finger 3 points inside the toggle's drawn left edge";
    frames(1);
    const eng::Image off = renderer().readPixels(0, 0, 640, 960);
    EXPECT_GT(changedShare(on, off, card), 0.12) << "of the card, the share that shows the sound's state";
    tap(toggle.maxX() - 3, toggle.midY());
    advance(0.5);
    EXPECT_EQ(sound_On_Off, 1) << "a finger 3 points inside the toggle's drawn right edge";
}

TEST_F(MainMenuTest, AMiniGameButtonActsOnceAndTheGameFollowsWithAFade) {
    advance(4);
    tap(kMiniGames.x, kMiniGames.y);
    // The button's 0.4 seconds of feedback come first, then enough time for the popup's buttons to
    // grow.
    advance(0.4 + 1.5);
    tap(kMiniGame1.x, kMiniGame1.y);
    // The item is switched off by the first tap itself, so the second one, with no frame between,
    // finds nothing to press.
    EXPECT_FALSE(menu->minigameItems[0]->isEnabled());
    tap(kMiniGame1.x, kMiniGame1.y);
    EXPECT_EQ(played("collect fruit.mp3"), 1u);
    // The fade starts only after the item's own feedback; checked sooner, no transition would be
    // running yet.
    advance(0.4);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "FruitCollect"));
}

}  // namespace
