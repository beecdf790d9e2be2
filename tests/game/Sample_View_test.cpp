#include "Classes/story/Sample_View.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/MenuPanel.hpp"
#include "Classes/story/Ambulance_View.hpp"
#include "engine/base/Random.hpp"
#include "engine/storage/FileUtils.hpp"
#include "tests/game/DesignPoints.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::at;
using game::test::design;
using game::test::GameTest;
using game::test::kMean;
using game::test::kSy;

constexpr float kHomes[6][2] = {{0, 0}, {92, 281}, {147, 298}, {215, 289}, {119, 274}, {175, 267}};

class SampleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        var_select_char = 2;
        view = runScene<Sample_View>();
    }
    void finger(host::TouchPhase phase, float x, float y) {
        const eng::Vec2 p = design(x, y);
        touch(phase, p.x, p.y);
    }
    /// The lid opened and the spoon taken, the finger staying down.
    void openAndTakeSpoon() {
        finger(kDown, 368, 311);
        finger(kUp, 368, 311);
        advance(1.1);
        finger(kDown, 210, 155);
    }
    /// The spoon's tip on piece n where it lies in the bowl, then over the box's opening.
    void spoonIn(int n) {
        finger(kMove, kHomes[n][0] + 95, kHomes[n][1] + 5);
        frames(1);
        finger(kMove, 456, 430);
    }
    Sample_View* view = nullptr;
};

TEST_F(SampleTest, TheTableIsLaidWithTheBoxThePiecesAndTheSpoon) {
    const struct {
        eng::Sprite* sprite;
        const char* image;
        float x, y;
        int z;
        bool visible;
    } table[] = {
        {view->background, "eating_bg1.png", 384, 512, 0, true},
        {view->foreground, "eating_bg2.png", 384, 512, 5, true},
        {view->spoon, "spoon_blank.png", 210, 155, 6, true},
        {view->spoonTip, "Intersect.png", 210, 155, 50, false},
        {view->box, "box2.png", 368, 311, 5, true},
        {view->boxFront, "box1.png", 368, 311, 6, true},
        {view->lid, "box3.png", 368, 311, 6, true},
        {view->boxOpening, "Intersect.png", 361, 425, 5, false},
        {view->banana, "bananan.png", 449, 173, 5, true},
        {view->hintHand, "hand.png", 387, 445, 20, true},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.image);
        EXPECT_EQ(e.sprite->imageName(), e.image);
        EXPECT_TRUE(at(e.sprite, e.x, e.y));
        EXPECT_EQ(e.sprite->zOrder(), e.z);
        EXPECT_EQ(e.sprite->isVisible(), e.visible);
    }
    for (int n = 1; n <= Sample_View::kPieces; ++n) {
        EXPECT_TRUE(at(view->food[n], kHomes[n][0], kHomes[n][1]));
        EXPECT_EQ(view->food[n]->zOrder(), 7);
    }
    EXPECT_EQ(view->spoon->anchorPoint(), eng::Vec2(0.7f, 0.6f));
    EXPECT_EQ(view->panel->zOrder(), 100);
    EXPECT_GT(view->hintHand->numberOfRunningActions(), 0u) << "the hand pulses on the lid";
    ASSERT_EQ(recorder().ofKind("http").size(), 1u);
    EXPECT_NE(recorder().ofKind("http")[0].field("url").asString().find("&cd=SampleView&"),
              std::string::npos);
}

// A 16:9 phone shows the window's middle 270 points across: the bowl, its pieces and everything on
// the table are drawn inside it.
TEST_F(SampleTest, TheTableIsWhollySeenOnA16To9Phone) {
    EXPECT_EQ(
        game::test::cutOnA16To9Phone(
            *director().runningScene(),
            {"food_bowl.png", "food_bowl1.png", "food_bowl2.png", "food1.png", "food2.png", "food3.png",
             "food4.png", "food5.png", "spoon_blank.png", "box1.png", "box2.png", "box3.png", "bananan.png"}),
        "");
}

TEST_F(SampleTest, FivePiecesSpoonedIntoTheBoxAndTheLidClosedBringTheAmbulance) {
    openAndTakeSpoon();
    EXPECT_EQ(view->step, Sample_View::kSpoonHeld);
    EXPECT_EQ(count("audio", "file", "Lid open.m4a"), 1u);
    const std::uint32_t draws[] = {0, 0x80000000u, 0xFFFFFFFFu, 0, 0};
    const float xs[] = {309, 354.5f, 400, 309, 309};
    for (int n = 1; n <= Sample_View::kPieces; ++n) {
        SCOPED_TRACE(n);
        eng::seededRandom()->force(draws[n - 1]);
        spoonIn(n);
        EXPECT_EQ(view->step, Sample_View::kDropping);
        finger(kMove, 100, 600);
        EXPECT_TRUE(at(view->spoon, 456, 430)) << "the spoon waits during the drop";
        advance(1.1);
        EXPECT_EQ(view->packed, n);
        EXPECT_EQ(view->food[n]->zOrder(), 5) << "behind the box's front";
        EXPECT_NEAR(view->food[n]->position().x, design(xs[n - 1], 0).x, 0.01);
        EXPECT_TRUE(at(view->boxOpening, 361, 425));
    }
    EXPECT_EQ(count("audio", "file", "cereal put in box.m4a"), 5u);
    EXPECT_EQ(view->step, Sample_View::kDropping) << "the lid waits";
    EXPECT_TRUE(at(view->spoon, 188, 160)) << "the spoon went home with the finger still down";
    EXPECT_TRUE(at(view->hintHand, 418, 256));
    finger(kUp, 456, 430);

    finger(kDown, 386, 268);  // the open lid
    finger(kUp, 386, 268);
    EXPECT_EQ(view->step, Sample_View::kFinished);
    EXPECT_EQ(count("audio", "file", "Lid close.m4a"), 1u);
    advance(0.9);
    EXPECT_EQ(runningLayer(), "Sample_View");
    advance(0.2);
    EXPECT_FALSE(director().isInTransition()) << "no transition";
    EXPECT_EQ(runningLayer(), "Ambulance_View");
}

TEST_F(SampleTest, APieceInTheBoxStaysAndOneLetGoGoesHomeWhileTheLidWaitsForAllFive) {
    openAndTakeSpoon();
    spoonIn(1);
    advance(1.1);
    // The tip over the packed piece finds nothing to take.
    const eng::Vec2 packed = view->food[1]->position();
    touch(kMove, packed.x + design(95, 5).x, packed.y + design(95, 5).y);
    EXPECT_EQ(view->carried, 0);

    finger(kMove, kHomes[2][0] + 95, kHomes[2][1] + 5);
    EXPECT_EQ(view->carried, 2);
    finger(kMove, 300, 330);
    finger(kUp, 300, 330);
    EXPECT_TRUE(at(view->food[2], kHomes[2][0], kHomes[2][1])) << "back in the bowl";
    EXPECT_EQ(view->carried, 0);
    EXPECT_EQ(view->step, Sample_View::kSpoonWaits);
    advance(0.6);
    EXPECT_TRUE(at(view->spoon, 188, 160));

    // The lid cannot be closed on a drop with pieces still in the bowl.
    finger(kDown, 188, 160);
    spoonIn(2);
    ASSERT_EQ(view->step, Sample_View::kDropping);
    touch(kDown, design(386, 268).x, design(386, 268).y);
    EXPECT_EQ(view->step, Sample_View::kDropping);
    EXPECT_EQ(count("audio", "file", "Lid close.m4a"), 0u);
    advance(1.1);
    EXPECT_EQ(view->packed, 2);
}

class AmbulanceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        var_select_char = 3;
        view = runScene<Ambulance_View>();
    }
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& e : recorder().ofKind("audio")) {
            if (e.field("op").asString() == "playEffect") {
                out.push_back(e.field("file").asString());
            } else if (e.field("op").asString() == "stopAllEffects") {
                out.push_back("(all stopped)");
            }
        }
        return out;
    }
    Ambulance_View* view = nullptr;
};

TEST_F(AmbulanceTest, TheAmbulanceArrivesTakesTheBoxDrivesOffAndTheSceneFallsSilent) {
    EXPECT_TRUE(at(view->ambulanceLayer, -600, 0));
    EXPECT_EQ(view->frontTyre->numberOfRunningActions(), 1u);
    advance(1.95);
    EXPECT_TRUE(view->sampleBox->isVisible());
    advance(0.1);
    EXPECT_TRUE(at(view->ambulanceLayer, 80, 0));
    EXPECT_TRUE(at(view->backgroundLayer, -300, 0));
    EXPECT_FALSE(view->sampleBox->isVisible()) << "taken at the first stop";
    EXPECT_EQ(view->frontTyre->numberOfRunningActions(), 0u);
    advance(3);
    EXPECT_EQ(view->rearTyre->numberOfRunningActions(), 1u) << "driving off";
    advance(4);
    EXPECT_TRUE(at(view->backgroundLayer, -2292, 0));
    EXPECT_TRUE(at(view->ambulanceLayer, 80, 0)) << "the ambulance stays; the scenery scrolls";
    advance(2.1);
    EXPECT_EQ(effects(),
              (std::vector<std::string>{"ambulance arrives.m4a", "ambulance stop and remains idle.m4a",
                                        "again ambulance moves aways.m4a",
                                        "ambulance stop and remains idle.m4a", "(all stopped)"}));
    EXPECT_EQ(view->rig->eyelidL->imageName(), "Char3_EyeClose2_L.png") << "no expressions here";
    EXPECT_EQ(view->rig->lips->imageName(), "Char3_Lips14.png");
    EXPECT_FALSE(view->rig->isExpressionTimerRunning());
    EXPECT_GT(view->lights->numberOfRunningActions(), 0u) << "the lights still blink";
}

TEST_F(AmbulanceTest, TheGoPaintButtonCapturesTheScreenWithoutItselfAndOpensTheDrawing) {
    advance(3);
    const eng::Vec2 paint = view->goPaint->position();
    touch(kDown, paint.x, paint.y);
    EXPECT_TRUE(eng::FileUtils::instance().isFileExist(dataDir() / "Image_Save1.png"));
    EXPECT_FALSE(view->goPaint->isVisible());
    touch(kUp, paint.x, paint.y);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "Design"));
}

}  // namespace
