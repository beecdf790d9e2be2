/*
 * Checks the rig's facial expressions by starting one, letting time run and comparing pictures,
 * mirroring, scales and places with the rest pose. Timing matters throughout: normalState changes
 * in the call that starts a face, while the parts move over the following frames and a random
 * expression goes back to normal later. Tests therefore settle the rig on the normal face first,
 * or interrupt a move on purpose. The random choices are forced through the seeded generator, and
 * the last test reads the rendered screen to see whether the hair still covers the head.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/character/CharacterRig.hpp"
#include "engine/base/Random.hpp"
#include "tests/game/RigTest.hpp"

namespace {

using Rig = CharacterRig;

class ExpressionsTest : public game::test::RigTest {
protected:
    /// A rig as the feeding and treatment scenes start it: the normal face shown.
    Rig& build(Rig::Scene scene, int character) {
        Rig& r = RigTest::build(scene, character);
        r.normalExpression();
        // One second lets the moves of the normal face end, so that a test starts from parts at
        // rest.
        advance(1);
        return r;
    }
    static std::string lid(const Rig& r) { return r.eyelidL->imageName(); }
    static float sx() { return 320.0f / 768; }
    static float sy() { return 480.0f / 1024; }
    // The lips are scaled by the mean of the two factors: (0.4167 + 0.4688) / 2 is about 0.4427.
    static float mean() { return (sx() + sy()) / 2; }
};

TEST_F(ExpressionsTest, EachExpressionEndsOnItsFramesFlipAndPlaces) {
    struct Case {
        const char* name;
        void (Rig::*start)();
        const char* lips;
        const char* leftLid;
        bool flipped;
        // A factor on the mean scale, so 0.8 means lips at about 0.354.
        float lipScale;
        float eyeballDy;  // eyeballs' final offset from rest (design units, vertical)
    };
    const Case cases[] = {
        {"normal", &Rig::normalExpression, "Char2_Lips14.png", "Char2_EyeClose5_L.png", false, 1, 0},
        {"rightEyeClose", &Rig::rightEyeCloseExpression, "Char2_Lips12.png", "Char2_EyeClose15_L.png", true,
         0.8f, 0},
        {"leftEyeClose", &Rig::leftEyeCloseExpression, "Char2_Lips12.png", "Char2_EyeClose1_L.png", false,
         0.8f, 0},
        {"confused", &Rig::confusedExpression, "Char2_Lips11.png", "Char2_EyeClose16_L.png", false, 1, -1},
        {"blinking", &Rig::blinkingEyeExpression, "Char2_Lips14.png", "Char2_EyeClose5_L.png", false, 1, 0},
        {"hit", &Rig::hitExpression, "Char2_Lips13.png", "Char2_EyeClose15_L.png", false, 1, 0},
        {"tired", &Rig::tiredExpression, "Char2_Lips10.png", "Char2_EyeClose5_L.png", false, 1, -5},
        {"sad", &Rig::sadExpression, "Char2_Lips6.png", "Char2_EyeClose6_L.png", false, 1, -10},
        {"happy", &Rig::happyExpression, "Char2_Lips17.png", "Char2_EyeClose1_L.png", false, 0.9f, 5},
    };
    Rig& r = build(Rig::Scene::Feeding, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to normal between cases keeps one face's places and mirroring out of the next
        // one's result.
        r.normalExpression();
        advance(1);
        (r.*c.start)();
        // Read before a frame has run: the state is set by the call itself. Blinking ends on the
        // same pictures as normal, yet it counts as not normal.
        EXPECT_EQ(r.normalState, c.start == &Rig::normalExpression ? 1 : 0);
        // Long enough for the moves to end; the checks below are about where a face comes to stay.
        advance(1.5);
        EXPECT_EQ(r.lips->imageName(), c.lips);
        EXPECT_EQ(lid(r), c.leftLid);
        EXPECT_EQ(r.lips->isFlipX(), c.flipped);
        EXPECT_NEAR(r.lips->scaleX(), mean() * c.lipScale, 1e-6);
        EXPECT_EQ(r.lips->position(), r.rest(Rig::Lips)) << "the jump ends at rest";
        // The offset is in design units, so for sad it is -10 × 480 / 1024, about 4.69 points
        // below rest.
        EXPECT_NEAR(r.eyeballL->position().y, r.rest(Rig::EyeballL).y + sy() * c.eyeballDy, 1e-3);
    }
}

// The right-eye-close face mirrors the lips, so it is played before each case to give the next
// face a mirror to keep or clear. The result is read straight after the start, with no frame
// between: the flip belongs to the call, not to the animation. The faces marked true leave the
// lips as they find them, so how they look depends on the face before.
TEST_F(ExpressionsTest, TheLipMirrorIsKeptOrClearedAsListed) {
    Rig& r = build(Rig::Scene::Feeding, 3);
    const struct {
        void (Rig::*start)();
        bool keeps;
    } cases[] = {{&Rig::normalExpression, false},   {&Rig::leftEyeCloseExpression, false},
                 {&Rig::confusedExpression, false}, {&Rig::blinkingEyeExpression, false},
                 {&Rig::hitExpression, false},      {&Rig::tiredExpression, true},
                 {&Rig::sadExpression, true},       {&Rig::happyExpression, true},
                 {&Rig::leftEyeExpression, true},   {&Rig::rightEyeExpression, true}};
    for (const auto& c : cases) {
        r.rightEyeCloseExpression();
        EXPECT_TRUE(r.lips->isFlipX());
        (r.*c.start)();
        EXPECT_EQ(r.lips->isFlipX(), c.keeps);
        advance(0.5);
    }
}

// A forced number takes the place of the next draw, which picks the expression: 1 is normal, 2
// sad, 4 hit, 6 the right eye and 8 confused. The test then steps the clock to either side of the
// moment at which the face should go back.
TEST_F(ExpressionsTest, RandomExpressionsFollowTheDrawAndReturnToNormalOnTime) {
    Rig& r = build(Rig::Scene::Feeding, 2);
    eng::SeededRandom* random = eng::seededRandom();
    ASSERT_NE(random, nullptr);

    random->force(2);  // sad: back to normal after 0.1 s
    r.RandomExpression();
    EXPECT_EQ(r.normalState, 0);
    advance(0.1);
    EXPECT_EQ(r.normalState, 1);

    random->force(8);  // confused: normal state at 0.8 s, the face stays until 1.4 s
    r.RandomExpression();
    advance(0.8);
    EXPECT_EQ(r.normalState, 1);
    // Now 1.3 s after the start, just short of the 1.4 s at which the face changes; the next 0.2 s
    // passes it.
    advance(0.5);
    EXPECT_EQ(r.lips->imageName(), "Char2_Lips11.png");
    advance(0.2);
    EXPECT_EQ(r.lips->imageName(), "Char2_Lips14.png");

    random->force({4, 1});  // hit, then at once normal: the pending return stays
    r.RandomExpression();
    r.RandomExpression();
    EXPECT_EQ(r.normalState, 1);
    // Called directly, the hit face does not go back by itself: the first test still finds its
    // lips after 1.5 s. A return to normal here can therefore come from nothing but the one left
    // pending by the random hit.
    r.hitExpression();
    advance(0.85);
    EXPECT_EQ(r.normalState, 1) << "the return scheduled for the hit still came";
    EXPECT_EQ(r.lips->imageName(), "Char2_Lips14.png");
    advance(0.5);  // the normal face's moves end (a new expression would otherwise run alongside them)

    random->force({6, 1});  // right eye, variant 2 (draw 1 → 1 % 3 + 1)
    r.RandomExpression();
    EXPECT_EQ(r.rightEyeVariant, 2);
    advance(0.5);
    // Variant 2 moves the eyeball 12 design units sideways: 12 × 320 / 768 = 5 points.
    EXPECT_NEAR(r.eyeballL->position().x, r.rest(Rig::EyeballL).x + sx() * 12, 1e-3);
}

// The first play is due at 7 s. The timer is stopped and restarted at 8 s, so a timer that kept
// its old rhythm would play at 14 s, while a fresh seven seconds end at 15 s. The checks at 14.9 s
// and 15 s tell the two apart.
TEST_F(ExpressionsTest, TheTimerPlaysEverySevenSecondsAndARestartWaitsAFullSeven) {
    Rig& r = build(Rig::Scene::Feeding, 2);
    r.startExpressionTimer();
    eng::seededRandom()->force({0, 0, 0});
    advance(6.9);
    EXPECT_EQ(r.normalState, 1);
    advance(0.1);
    EXPECT_EQ(r.normalState, 0) << "happy at 7 s";
    advance(1.0);
    r.stopExpressionTimer();
    EXPECT_FALSE(r.isExpressionTimerRunning());
    r.startExpressionTimer();
    advance(6.9);
    EXPECT_EQ(r.normalState, 1);
    advance(0.1);
    EXPECT_EQ(r.normalState, 0);
}

// Parts follow the finger by different fractions of its distance, which gives the head some depth.
// For a finger at (300, 400) the head layer shifts 300 × 0.005 = 1.5 points sideways and the face
// layer 400 × 0.02 = 8 points up, while the ear goes 1% the opposite way.
TEST_F(ExpressionsTest, GazeLeansTowardTheFingerAndHoldsTheBreathingAfter) {
    Rig& r = build(Rig::Scene::Feeding, 2);
    const eng::Vec2 t{300, 400};
    r.gazeBegin(t);
    advance(0.5);
    EXPECT_NEAR(r.headLayer->position().x, t.x * 0.005f, 1e-3);
    EXPECT_NEAR(r.faceLayer->position().y, t.y * 0.02f, 1e-3);
    const eng::Vec2 ear = r.rest(Rig::EarL) + (t - r.rest(Rig::EarL)) * -0.01f;
    EXPECT_NEAR(r.earL->position().x, ear.x, 1e-3);
    // No time passes between this move and the check: once the first glide is over, a move places
    // the eyeballs at once.
    r.gazeMove({100, 100});
    EXPECT_NEAR(r.eyeballR->position().x, r.rest(Rig::EyeballR).x + (100 - r.rest(Rig::EyeballR).x) * 0.02f,
                1e-3);
    r.gazeEnd();
    advance(0.1);
    EXPECT_EQ(r.headLayer->position(), eng::Vec2(0, 0));
    EXPECT_EQ(r.eyeballL->position(), r.rest(Rig::EyeballL));
    advance(3);
    EXPECT_EQ(r.headLayer->scale(), 1.0f) << "the head's breathing is held at its base scale";
    EXPECT_EQ(r.faceLayer->numberOfRunningActions(), 0u)
        << "the feeding scene's face layer no longer breathes";
}

TEST_F(ExpressionsTest, TheGazeReAimsAtEveryMoveEvenDuringItsFirstGlide) {
    Rig& r = build(Rig::Scene::Feeding, 2);
    r.gazeBegin({300, 400});
    const eng::Vec2 to{40, 60};
    // The finger stays on one spot for 40 calls. Because the aim is worked out from the rest place
    // and not from where the part stands, the repeated calls must not add up.
    for (int f = 0; f < 40; ++f) {  // a finger moving every frame, from the start of the glide on
        r.gazeMove(to);
        frames(1);
    }
    EXPECT_EQ(r.eyeballL->position(), r.rest(Rig::EyeballL) + (to - r.rest(Rig::EyeballL)) * 0.02f);
    EXPECT_EQ(r.faceLayer->position(), r.faceLayerRest + (to - r.faceLayerRest) * 0.02f);
    r.gazeEnd();
}

TEST_F(ExpressionsTest, AnExpressionStartedMidWayThroughAnotherStillEndsOnItsOwnPlaces) {
    // The next face before the last one has settled: each part lets go of its old move, so the
    // two do not sum past where the new face puts it.
    Rig& r = build(Rig::Scene::Feeding, 2);
    r.sadExpression();
    // Three frames leave the sad face's moves half done, so the next face starts from parts that
    // are neither at rest nor in place.
    frames(3);
    r.normalExpression();
    advance(1);
    for (auto part : {Rig::EyeballL, Rig::EyeballR, Rig::EarL, Rig::EarR, Rig::Nose, Rig::Hair, Rig::Lips}) {
        EXPECT_NEAR(r.part(part)->position().x, r.rest(part).x, 1e-3) << part;
        EXPECT_NEAR(r.part(part)->position().y, r.rest(part).y, 1e-3) << part;
    }
    r.tiredExpression();
    frames(3);
    // Tired has begun to move the face when sad takes over. The ear must end 5 design units, about
    // 2.34 points, below its rest, with nothing left over from the tired move.
    r.sadExpression();
    advance(1);
    EXPECT_NEAR(r.earL->position().y, r.rest(Rig::EarL).y - 5 * sy(), 1e-3) << "lowered once, not twice";
}

// closeEyes comes straight after the normal face, whose own lid frames are still to play. After a
// second the closed lids must still show, so those frames must not overwrite them.
TEST_F(ExpressionsTest, ClosedEyesHoldAfterNormal) {
    Rig& r = build(Rig::Scene::Treatment, 3);
    r.normalExpression();
    r.closeEyes();
    advance(1);
    EXPECT_EQ(lid(r), "Char3_EyeClose10_L.png");
    EXPECT_EQ(r.eyelidR->imageName(), "Char3_EyeClose10_R.png");
}

TEST_F(ExpressionsTest, TheTreatmentSceneSquashesOnlyTheHeadLayer) {
    Rig& r = build(Rig::Scene::Treatment, 2);
    r.happyExpression();
    advance(0.1);
    // The layer's base scale in this scene is 0.8. The squash is caught on its way at 0.1 s, and
    // the tolerance of 0.02 is too narrow for an unsquashed head to pass.
    EXPECT_NEAR(r.headLayer->scaleY(), 0.85f, 0.02f);
    EXPECT_NEAR(r.faceLayer->scaleY(), 0.8f, 0.01f);
}

// Skin-coloured pixels (the face picture's lit skin, which neither hair colour reaches) in the top
// sixth of the face's box, which the hair covers at rest.
std::size_t scalpPixels(eng::Renderer& renderer, const eng::Sprite& face) {
    const eng::Image screen = renderer.readPixels(0, 0, 640, 960);
    const eng::Size size = face.contentSize();
    const eng::AffineTransform toWorld = face.nodeToWorldTransform();
    // Start values beyond any screen point, so that the first corner replaces all four. Taking the
    // extremes of four transformed corners gives an upright box even if the face is turned or
    // squashed.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{size.width, 0}, eng::Vec2{0, size.height},
                                   eng::Vec2{size.width, size.height}}) {
        const eng::Vec2 p = toWorld.apply(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    // Window points to the screen's pixels (two a point, rows from the top).
    const int x0 = std::max(0, static_cast<int>(left * 2)), x1 = std::min(640, static_cast<int>(right * 2));
    const int y0 = std::max(0, static_cast<int>((480 - top) * 2));
    // The strip ends a sixth of the box below its top. With top 400 and bottom 280 the sixth is 20
    // points, so the rows run from (480 - 400) × 2 = 160 up to (480 - 380) × 2 = 200. A strip
    // wholly outside the screen leaves the loops empty and the count at 0.
    const int y1 = std::min(960, static_cast<int>((480 - (top - (top - bottom) / 6)) * 2));
    std::size_t skin = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &screen.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
            // The comparison adds 1 for a pixel inside the colour range and 0 otherwise.
            skin += p[0] >= 245 && p[1] >= 195 && p[1] <= 235 && p[2] >= 160 && p[2] <= 210;
        }
    }
    return skin;
}

TEST_F(ExpressionsTest, EveryExpressionKeepsTheHeadWholeAtItsExtreme) {
    // Expressions slide the hair down and squash the head: at no frame of any of them, in any
    // scene, for either child, may bare scalp show where the hair covers the head at rest.
    const struct {
        const char* name;
        void (Rig::*start)();
    } expressions[] = {
        {"rightEyeClose", &Rig::rightEyeCloseExpression},
        {"leftEyeClose", &Rig::leftEyeCloseExpression},
        {"confused", &Rig::confusedExpression},
        {"blinking", &Rig::blinkingEyeExpression},
        {"hit", &Rig::hitExpression},
        {"tired", &Rig::tiredExpression},
        {"sad", &Rig::sadExpression},
        {"happy", &Rig::happyExpression},
    };
    for (const Rig::Scene scene : {Rig::Scene::Feeding, Rig::Scene::Treatment, Rig::Scene::Ambulance}) {
        for (const int character : {2, 3}) {
            SCOPED_TRACE("scene " + std::to_string(static_cast<int>(scene)) + ", character " +
                         std::to_string(character));
            Rig& r = build(scene, character);
            frames(1);
            // Some skin-coloured pixels may show even at rest, so the expressions are measured
            // against this count, taken anew for each scene and character.
            const std::size_t atRest = scalpPixels(renderer(), *r.face);
            for (const auto& e : expressions) {
                SCOPED_TRACE(e.name);
                r.normalExpression();
                advance(1);
                (r.*e.start)();
                std::size_t most = 0;
                for (int f = 0; f < 30; ++f) {  // the half second in which every one moves the hair
                    frames(1);
                    // The worst frame is kept, not the last one, so a gap that opens for a single
                    // frame still fails the test.
                    most = std::max(most, scalpPixels(renderer(), *r.face));
                }
                // The allowance of 20 pixels takes up small differences at the edges, where a
                // moved hair line blends differently.
                EXPECT_LE(most, atRest + 20) << "bare scalp above the hair line";
            }
            // Replaces the rig before the next combination is built, so `r` must not be used after
            // this.
            rebuild();
        }
    }
}

}  // namespace
