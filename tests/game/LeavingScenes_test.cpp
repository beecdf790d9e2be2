// A scene that is being left changes nothing any more, whatever it was doing when the child left
// it: its timers and actions cannot take the child back, and a finger put down on the way out is
// not heard by the scene it leads to.
#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "Classes/minigames/FlappyFruit.hpp"
#include "Classes/minigames/GameEngineLayer.hpp"
#include "Classes/story/Sample_View.hpp"
#include "tests/game/DesignPoints.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::design;
using game::test::GameTest;

class LeavingScenesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        var_select_char = 2;
    }
    /// A finger down and up on the middle of what the node draws.
    void tapWhereDrawn(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        const eng::Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
        touch(kDown, p.x, p.y);
        touch(kUp, p.x, p.y);
    }
    void finger(host::TouchPhase phase, float x, float y) {
        const eng::Vec2 p = design(x, y);
        touch(phase, p.x, p.y);
    }
};

TEST_F(LeavingScenesTest, AFlappyRunEndingDuringTheFadeHomeStillEndsOnTheMainMenu) {
    auto* game = runScene<FlappyFruit>();
    touch(kDown, 160, 240);  // the first tap: the flight starts with a hop
    touch(kUp, 160, 240);
    advance(0.5);
    tapWhereDrawn(game->homeButton);
    frames(1);
    // The character lands 1.5 s after the hop, well inside the 2 s fade.
    EXPECT_TRUE(transitionsTo("Fade", 2.0, "HelloWorld"));
    advance(1.5);
    EXPECT_EQ(runningLayer(), "HelloWorld");
}

TEST_F(LeavingScenesTest, HomeSoonAfterTheSamplesLidClosesStillEndsOnTheMainMenu) {
    auto* view = runScene<Sample_View>();
    finger(kDown, 368, 311);  // the lid opens
    finger(kUp, 368, 311);
    advance(1.1);
    finger(kDown, 210, 155);  // the spoon
    const float homes[6][2] = {{0, 0}, {92, 281}, {147, 298}, {215, 289}, {119, 274}, {175, 267}};
    for (int n = 1; n <= Sample_View::kPieces; ++n) {
        finger(kMove, homes[n][0] + 95, homes[n][1] + 5);
        frames(1);
        finger(kMove, 456, 430);
        advance(1.1);
    }
    finger(kUp, 456, 430);
    ASSERT_EQ(view->packed, Sample_View::kPieces);
    tapWhereDrawn(view->gearItem);  // the settings panel unfolds
    advance(0.9);
    finger(kDown, 386, 268);  // the open lid closes; the ambulance is due in 1 s
    finger(kUp, 386, 268);
    ASSERT_EQ(view->step, Sample_View::kFinished);
    advance(0.5);
    tapWhereDrawn(view->homeItem);
    frames(1);
    EXPECT_TRUE(transitionsTo("SlideInLeft", 0.5, "HelloWorld"));
    advance(1);
    EXPECT_EQ(runningLayer(), "HelloWorld");
}

TEST_F(LeavingScenesTest, AFingerPutDownDuringTheReplayFadeShootsNothingInTheNewLevel) {
    auto* game = runScene<GameEngineLayer>();
    touch(kDown, 160, 240);  // the level starts
    touch(kUp, 160, 240);
    advance(61);  // no shot: the level is lost
    ASSERT_TRUE(game->popupReplay->isVisible());
    tapWhereDrawn(game->popupReplay);
    frames(30);
    ASSERT_TRUE(director().isInTransition());
    const std::size_t throws = count("audio", "file", "throw.mp3");
    touch(kDown, 200, 200);
    advance(2);
    ASSERT_EQ(runningLayer(), "GameEngineLayer");
    touch(kMove, 210, 210);
    touch(kUp, 210, 210);
    frames(2);
    auto* replayed = static_cast<GameEngineLayer*>(director().runningScene()->children()[0].get());
    EXPECT_EQ(count("audio", "file", "throw.mp3"), throws) << "no arrow leaves";
    EXPECT_EQ(replayed->levelState, MiniGameLevel::kHelpShowing) << "the help picture still waits";
}

}  // namespace
