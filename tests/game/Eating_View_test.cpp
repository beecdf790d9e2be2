/*
 * Plays the breakfast scene through simulated touches and stepped time, then reads the scene's own
 * fields and the trace of sounds to see what came of it. The fixture sets the globals, each test
 * builds the scene itself, and pourMilk() and bite() carry it from step to step; the bites come
 * after the pour, once the scene waits for the spoon. Touches are written in design units and
 * become window points through design(), while sprite positions are read in window points. Moves
 * take time, so a check waits until they have landed or straddles the moment of a change.
 */
#include "Classes/story/Eating_View.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/MenuPanel.hpp"
#include "engine/base/Random.hpp"
#include "tests/game/DesignPoints.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::design;
using game::test::GameTest;
using game::test::kMean;
using game::test::kSx;
using game::test::kSy;

::testing::AssertionResult near(eng::Vec2 actual, eng::Vec2 expected) {
    // Each axis must differ by less than 0.01 window points, which absorbs rounding from the
    // scaling of design units. A coordinate that is not a number fails, as its comparison is
    // false.
    if (std::abs(actual.x - expected.x) < 0.01f && std::abs(actual.y - expected.y) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Fixture for the scene. SetUp() gives the globals known values but builds nothing, so a test can
// still choose another character or force random numbers before it calls build().
class EatingViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        var_select_char = 2;
        sound_On_Off = 1;
    }
    void build() { meal = runScene<Eating_View>(); }
    /// A touch at a design point.
    void finger(host::TouchPhase phase, float x, float y) {
        const eng::Vec2 p = design(x, y);
        touch(phase, p.x, p.y);
    }
    /// The carton dragged onto the bowl; the milk pours and stops.
    void pourMilk() {
        // The last move starts the pour, not the lift. The pour is over by 2.05 s, so waiting 2.1
        // s leaves the scene in kWaitForSpoon, where bite() can take the spoon.
        finger(kDown, 629, 275);
        finger(kMove, 400, 270);
        finger(kMove, 200, 260);
        finger(kUp, 200, 260);
        advance(2.1);
    }
    /// The spoon taken where it lies, dipped into the bowl (unless `empty`), brought to the nose,
    /// let go; then the chewing, and the spoon's way back to its rest.
    void bite(bool empty = false) {
        // Taken by its lower edge: after a pain the picture covers the upper part where it rests.
        const eng::Vec2 at = meal->spoon->position() - design(0, 25);
        // The position is read afresh at each call because the spoon's rest changes: (210, 155) at
        // first, (239, 298) after a bite and (188, 160) when it was let go over the bowl.
        touch(kDown, at.x, at.y);
        if (!empty) {
            finger(kMove, 246, 329);  // the spoon's tip in the bowl
        }
        // Reaching the nose with food counts as the bite, before the finger lifts. The spoon is
        // back at rest within 1.35 s, so another bite() can follow this one directly.
        finger(kMove, 475, 595);  // the food at the nose
        finger(kUp, 475, 595);
        advance(1.4);
    }
    std::size_t sounds(const char* file) { return count("audio", "file", file); }
    // A pain adds a Menu straight under the scene, which has none there before, so counting that
    // type counts pains. Earlier ones stay: twelve bites give 2.
    std::size_t painPictures() {
        std::size_t n = 0;
        for (const auto& child : meal->children()) {
            n += child->typeName() == "Menu";
        }
        return n;
    }

    Eating_View* meal = nullptr;
};

TEST_F(EatingViewTest, TheTableIsLaidAsTheArtPlacesIt) {
    build();
    struct Expected {
        eng::Sprite* sprite;
        const char* image;
        float x, y;
        int z;
        eng::Vec2 anchor;
        bool visible;
    };
    // The spoon and its tip share this off-centre anchor as well as their position, which keeps
    // the two in line.
    const eng::Vec2 middle{0.5f, 0.5f}, handle{0.7f, 0.6f};
    const Expected table[] = {
        {meal->background, "eating_bg1.png", 384, 512, 0, middle, true},
        {meal->foreground, "eating_bg2.png", 384, 512, 5, middle, true},
        {meal->bowl, "food_bowl.png", 151, 252, 5, middle, true},
        {meal->bowlContent, "food_bowl1.png", 151, 252, 5, middle, true},
        {meal->bowlRim, "food_bowl2.png", 151, 252, 5, middle, true},
        {meal->scoopZone, "hand.png", 151, 324, 5, middle, false},
        {meal->spoon, "spoon_blank.png", 210, 155, 7, handle, true},
        {meal->spoonTip, "Intersect.png", 210, 155, 5, handle, false},
        {meal->carton, "milkbutton_shadow.png", 629, 275, 49, middle, true},
        {meal->hintHand, "hand.png", 631, 481, 20, middle, true},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.image);
        EXPECT_EQ(e.sprite->imageName(), e.image);
        EXPECT_TRUE(near(e.sprite->position(), design(e.x, e.y)) ||
                    e.sprite == meal->hintHand);  // the hand moves at once
        EXPECT_EQ(e.sprite->zOrder(), e.z);
        EXPECT_EQ(e.sprite->anchorPoint(), e.anchor);
        EXPECT_EQ(e.sprite->isVisible(), e.visible);
    }
    EXPECT_FLOAT_EQ(meal->scoopZone->scaleX(), kSx * 0.6f);
    EXPECT_FLOAT_EQ(meal->scoopZone->scaleY(), kSy * 0.6f);
    EXPECT_GT(meal->food->position().x, 10000) << "the food waits off the window";
    EXPECT_EQ(meal->food->zOrder(), 8);
    EXPECT_TRUE(near(meal->milk->position(), design(147, 406)));
    EXPECT_EQ(meal->milk->zOrder(), 50);
    EXPECT_FALSE(meal->milk->isActive());
    EXPECT_EQ(meal->panel->zOrder(), 100);
    EXPECT_EQ(meal->step, Eating_View::kWaitForCarton);
    EXPECT_EQ(sounds("breakfast time.m4a"), 1u);
    EXPECT_TRUE(meal->rig->isExpressionTimerRunning());
    // The character comes right after the background, behind the table's edge.
    const auto& children = meal->children();
    // The next child in the list is checked, not just a z value, so nothing may slip in between.
    // The ASSERT stops the test if the background comes last, where background[1] would read past
    // the end.
    const auto background = std::find_if(children.begin(), children.end(),
                                         [&](const auto& c) { return c.get() == meal->background; });
    ASSERT_NE(background + 1, children.end());
    EXPECT_EQ(background[1].get(), meal->rig->bodyLayer);
}

// The milk falls from the carton's spout, where the carton is drawn turned to pour; and on a 16:9
// phone, which shows the window's middle 270 points across, the table is seen whole.
TEST_F(EatingViewTest, TheMilkFallsFromTheCartonsSpoutAndTheTableIsWhollySeenOnA16To9Phone) {
    build();
    // An empty string means that none of the sprites showing these pictures is cut. It is asked
    // before the drag, since the dragged carton shows milkbutton.png and would no longer match the
    // name in the list.
    EXPECT_EQ(game::test::cutOnA16To9Phone(*director().runningScene(),
                                           {"food_bowl.png", "food_bowl1.png", "food_bowl2.png",
                                            "spoon_blank.png", "bananan.png", "milkbutton_shadow.png"}),
              "");
    finger(kDown, 629, 275);
    finger(kMove, 400, 270);
    finger(kMove, 200, 260);
    // The turn is done by 0.15 s and the pour goes on until about 2 s, so at 0.2 s the carton is
    // measured in its pouring pose.
    advance(0.2);  // turned to pour
    ASSERT_EQ(meal->step, Eating_View::kMilkPouring);
    const eng::Vec2 source = meal->milk->position();
    const eng::Image carton = game::test::picture(meal->carton->imageName());
    float nearest = 1e9f;
    for (int row = 0; row < carton.height; ++row) {
        for (int column = 0; column < carton.width; ++column) {
            if (game::test::drawn(carton, column, row)) {
                // seenPixel() goes through the sprite's transform, so the 60 degree turn is
                // included. With no drawn pixel at all, nearest stays at 1e9 and the check below
                // fails.
                nearest =
                    std::min(nearest, (game::test::seenPixel(meal->carton, carton, static_cast<float>(column),
                                                             static_cast<float>(row)) -
                                       source)
                                          .length());
            }
        }
    }
    EXPECT_LT(nearest, 3) << "window points from where the milk starts to the carton";
}

// The second round looks one whole cycle later, 5 + 0.75 + 3 = 8.75 s, and finds the same phase
// only if both pauses are kept as first drawn.
TEST_F(EatingViewTest, TheBananaWobblesWithPausesDrawnOnce) {
    eng::seededRandom()->force({3, 1});  // pauses of 3 % 6 + 2 = 5 s before and 1 % 3 + 2 = 3 s after
    build();
    advance(4.9);
    EXPECT_FLOAT_EQ(meal->banana->scaleX(), kSx) << "still as built";
    const double cycle = 5 + 5 * 0.15 + 3;
    for (int round = 0; round < 2; ++round) {
        // The first look comes at 4.9 + 0.35 = 5.25 s. The second squash began at 5.15 s and lasts
        // 0.15 s, so it is two thirds done.
        advance(round == 0 ? 0.35 : cycle);  // 0.1 s into the second squash of each round
        SCOPED_TRACE(round);
        // During this squash the width grows from 0.8 to 1 of kMean while the height shrinks from
        // 1 to 0.8; two thirds through they are 0.933 and 0.867.
        EXPECT_NEAR(meal->banana->scaleX(), kMean * 0.8f + kMean * 0.2f * 2 / 3, 0.01);
        EXPECT_NEAR(meal->banana->scaleY(), kMean - kMean * 0.2f * 2 / 3, 0.01);
    }
}

TEST_F(EatingViewTest, SixBitesAfterTheMilkBringTheStomachPain) {
    build();
    finger(kDown, 629, 275);
    EXPECT_EQ(meal->step, Eating_View::kCartonDragged);
    EXPECT_EQ(sounds("tool selection.m4a"), 1u);
    EXPECT_FALSE(meal->rig->isExpressionTimerRunning()) << "the finger stops the expression timer";
    finger(kMove, 400, 270);
    EXPECT_EQ(meal->carton->imageName(), "milkbutton.png");
    EXPECT_GT(meal->hintHand->position().x, 10000) << "the hint goes away";
    finger(kMove, 200, 260);
    EXPECT_EQ(meal->step, Eating_View::kMilkPouring);
    EXPECT_EQ(sounds("milk pour.m4a"), 1u);
    // The finger is at (200, 260), but the carton is put at a fixed pouring place and stops
    // following the touch until the pour is over.
    EXPECT_TRUE(near(meal->carton->position(), design(276, 378)));
    EXPECT_TRUE(meal->milk->isActive());
    finger(kMove, 100, 100);  // while the milk pours the carton stays
    EXPECT_TRUE(near(meal->carton->position(), design(276, 378)));
    finger(kUp, 100, 100);
    EXPECT_TRUE(meal->rig->isExpressionTimerRunning());
    advance(0.15);
    EXPECT_FLOAT_EQ(meal->carton->rotation(), -60);
    advance(1.9);
    EXPECT_EQ(meal->step, Eating_View::kWaitForSpoon);
    EXPECT_FALSE(meal->milk->isVisible());
    EXPECT_EQ(meal->carton->imageName(), "milkbutton_shadow.png");
    EXPECT_FLOAT_EQ(meal->hintHand->position().x, kSx * 234) << "the hint points at the spoon";
    advance(0.55);
    EXPECT_TRUE(near(meal->carton->position(), design(629, 275)));
    EXPECT_FLOAT_EQ(meal->carton->rotation(), 0);

    // Taken before the first scoop as the base for the check after the loop, where six scoops have
    // taken off 0.06 kSx.
    const float contentWidth = meal->bowlContent->scaleX();
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const eng::Vec2 at = meal->spoon->position();
        touch(kDown, at.x, at.y);
        EXPECT_EQ(meal->step, Eating_View::kSpoonDragged);
        finger(kMove, 246, 329);
        EXPECT_EQ(meal->foodOnSpoon, 1);
        EXPECT_TRUE(near(meal->food->position(), meal->spoon->position() - design(95, 5)));
        finger(kMove, 475, 595);
        // The sixth bite brings the pain and sets the count back, so bites runs 1, 2, 3, 4, 5, 0.
        EXPECT_EQ(meal->step, n < 6 ? Eating_View::kChewing : Eating_View::kPainShown);
        EXPECT_EQ(meal->bites, n < 6 ? n : 0);
        EXPECT_TRUE(near(meal->spoon->position(), design(485, 560)));
        EXPECT_TRUE(near(meal->food->position(), design(390, 560)));
        finger(kUp, 475, 595);
        EXPECT_EQ(painPictures(), n < 6 ? 0u : 1u);
        // kPainShown does not last: 0.85 s later the scene waits for the spoon again, even with
        // the pain picture up, and that lets six more bites bring another pain.
        advance(0.85);
        EXPECT_EQ(meal->step, Eating_View::kWaitForSpoon) << "the last bite is still swallowed";
        EXPECT_GT(meal->spoonTip->position().x, 10000);
        advance(0.5);
        EXPECT_TRUE(near(meal->spoon->position(), design(239, 298)));
    }
    EXPECT_EQ(sounds("chewing.m4a"), 6u);
    EXPECT_EQ(sounds("oh no i have pain in my stomach.m4a"), 1u);
    EXPECT_NEAR(meal->bowlContent->scaleX(), contentWidth - 6 * 0.01f * kSx, 1e-4)
        << "six scoops narrow it a little";

    // The picture has grown and spun three times; the caption has popped up.
    EXPECT_EQ(meal->painPicture->imageName(), "c2_pain_img.png");
    EXPECT_FLOAT_EQ(meal->painPicture->scaleX(), kSx);
    EXPECT_FLOAT_EQ(meal->painPicture->scaleY(), kSy);
    // The rotation is the running sum of three turns of -360 degrees, so the picture stands
    // upright while the value proves that all three ran.
    EXPECT_FLOAT_EQ(meal->painPicture->rotation(), -1080);
    EXPECT_TRUE(near(meal->painPicture->parent()->position(), design(384, 512)));
    EXPECT_EQ(meal->painPicture->parent()->zOrder(), 100);
    eng::Label* caption = meal->painCaption;
    EXPECT_EQ(caption->string(), "Ohh !!! \nPain in my stomach....");
    EXPECT_EQ(caption->fontName(), "Handwritten Crystal v2");
    EXPECT_EQ(caption->fontSize(), 35);
    EXPECT_EQ(caption->alignment(), eng::TextAlignment::Left);
    EXPECT_EQ(caption->color(), eng::Color3B(0, 0, 0));
    EXPECT_TRUE(near(caption->position(), design(330, 835)));
    EXPECT_FLOAT_EQ(caption->scale(), kMean);
    // Its words are written clear of the gear button above their left end.
    auto seen = [](const eng::Node* node) {
        // A bounding box is in its parent's space. Taking it through the parent's transform puts
        // both boxes in window points, where nodes from different branches can be compared.
        return node->parent()->nodeToWorldTransform().apply(node->boundingBox());
    };
    const eng::Rect words = seen(caption), gear = seen(meal->gearItem);
    EXPECT_FALSE(words.intersects(gear)) << "the caption from x " << words.minX() << ", y " << words.maxY()
                                         << "; the gear to x " << gear.maxX() << ", y " << gear.minY();

    const eng::Vec2 picture = meal->painPicture->parent()->position();
    touch(kDown, picture.x, picture.y);
    touch(kUp, picture.x, picture.y);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "Treatment_View"));
}

TEST_F(EatingViewTest, AnEmptySpoonAtTheNoseIsNoBite) {
    build();
    pourMilk();
    bite(/*empty=*/true);
    EXPECT_EQ(meal->bites, 0);
    EXPECT_EQ(meal->step, Eating_View::kWaitForSpoon);
    EXPECT_EQ(sounds("chewing.m4a"), 0u);
}

TEST_F(EatingViewTest, LiftingTheFingerOrLosingTheTouchPutsTheCartonOrTheSpoonBack) {
    build();
    // The carton let go before it reached the bowl.
    finger(kDown, 629, 275);
    finger(kMove, 600, 400);
    finger(kUp, 600, 400);
    EXPECT_EQ(meal->step, Eating_View::kWaitForCarton);
    EXPECT_EQ(meal->carton->imageName(), "milkbutton_shadow.png");
    // normalState is 1 for the face at rest and 0 for the smile. The wait goes past the one second
    // after which the spoon's release below brings a smile.
    advance(1.1);
    EXPECT_TRUE(near(meal->carton->position(), design(629, 275)));
    EXPECT_EQ(meal->rig->normalState, 1) << "no smile after the carton";

    // The spoon let go with food on it: the food is gone and the character smiles a second later.
    pourMilk();
    const eng::Vec2 at = meal->spoon->position();
    touch(kDown, at.x, at.y);
    finger(kMove, 246, 329);
    ASSERT_EQ(meal->foodOnSpoon, 1);
    finger(kUp, 246, 329);
    EXPECT_EQ(meal->step, Eating_View::kWaitForSpoon);
    EXPECT_EQ(meal->foodOnSpoon, 0);
    EXPECT_GT(meal->food->position().x, 10000);
    EXPECT_TRUE(near(meal->scoopZone->position(), design(151, 324)));
    meal->rig->normalExpression();  // the face at rest, to see the smile come
    // The two waits straddle the second: still no smile at 0.95 s, and a smile by 1.05 s.
    advance(0.95);
    EXPECT_EQ(meal->rig->normalState, 1);
    advance(0.1);
    EXPECT_EQ(meal->rig->normalState, 0) << "the smile 1 s after the touch";
    EXPECT_TRUE(near(meal->spoon->position(), design(188, 160)));

    // The next scoop and bite count as usual.
    bite();
    EXPECT_EQ(meal->bites, 1);

    // A touch the system takes away counts as lifted: the spoon goes back, the timer runs again.
    const eng::Vec2 again = meal->spoon->position() - design(0, 25);
    touch(kDown, again.x, again.y);
    finger(kMove, 246, 329);
    finger(kCancel, 246, 329);
    EXPECT_EQ(meal->step, Eating_View::kWaitForSpoon);
    EXPECT_EQ(meal->foodOnSpoon, 0);
    EXPECT_TRUE(meal->rig->isExpressionTimerRunning());
}

TEST_F(EatingViewTest, TheOtherCharacterHasItsToyOnTheTableAndItsOwnPainPicture) {
    // Set before build(), because the toy and the pain picture depend on the character the scene
    // is built with.
    var_select_char = 3;
    build();
    ASSERT_NE(meal->rig->toy, nullptr);
    EXPECT_EQ(meal->rig->toy->parent(), meal);
    EXPECT_EQ(meal->rig->toy->zOrder(), 5);
    EXPECT_TRUE(near(meal->rig->toy->position(), design(371, 300)));
    const auto& children = meal->children();
    const auto toy = std::find_if(children.begin(), children.end(),
                                  [&](const auto& c) { return c.get() == meal->rig->toy; });
    ASSERT_NE(toy, children.end());
    EXPECT_TRUE(toy + 1 == children.end() || toy[1]->zOrder() > 5) << "the toy is the last of its z-order";
    pourMilk();
    for (int n = 0; n < 6; ++n) {
        bite();
    }
    ASSERT_NE(meal->painPicture, nullptr);
    EXPECT_EQ(meal->painPicture->imageName(), "c3_pain_img.png");
}

TEST_F(EatingViewTest, SixMoreBitesBringASecondPain) {
    build();
    pourMilk();
    // The count returns to 0 at the sixth bite, so the twelfth acts as a sixth again. The first
    // pain picture is not tapped here and still lies over the table during the second round.
    for (int n = 0; n < 12; ++n) {
        bite();
    }
    EXPECT_EQ(painPictures(), 2u);
    EXPECT_EQ(sounds("oh no i have pain in my stomach.m4a"), 2u);
    EXPECT_EQ(meal->bites, 0);
}

}  // namespace
