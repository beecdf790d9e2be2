/*
 * Feeds single-finger touches to the touch dispatcher and checks which ones press a menu item and
 * which go on to the layer below. Two counters hold the outcome: activations, raised by the item's
 * callback, and the floor's touches, raised when a touch begins there. A press that raises only
 * the first was swallowed by the menu; one that raises both was shared with the layer. The menu
 * also keeps its last move between touches, so the order of drags within a test matters.
 */
#include "Classes/kit/MenuPanel.hpp"

#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace {

/// A strip page: a scrolling menu with one 40 × 40 item at the window's centre, in a page that can
/// be hidden, over a layer that notes the touches it gets.
class MenusTest : public eng::test::RenderTest {
protected:
    struct Floor : eng::Layer {
        void touchesBegan(const eng::TouchList&) override { ++touches; }
        int touches = 0;
    };
    void SetUp() override {
        RenderTest::SetUp();
        writeImage("item.png", 40, 40, {255, 255, 255, 255});
        eng::Scene& scene = startScene();
        floor = eng::make<Floor>();
        floor->setTouchEnabled(true);
        scene.addChild(floor);
        page = eng::Node::create();
        scene.addChild(page);
        item = eng::MenuItemImage::create("item.png", "item.png");
        item->setCallback([this](eng::MenuItem*) { ++activations; });
        scrolling = ZibScrollingMenu::create({item});
        page->addChild(scrolling);
    }
    // The dispatcher is a single shared instance that outlives the scene, so its delegates are
    // cleared here to keep one test's menu from hearing the next test's touches.
    void TearDown() override {
        RenderTest::TearDown();
        eng::TouchDispatcher::instance().removeAllDelegates();
    }
    // Takes a design point and converts it for the dispatcher. The id is 0 each time, so
    // successive calls belong to one finger; a name other than "down" or "move" ends the touch.
    void phase(const char* p, float x, float y) {
        const eng::TouchDispatcher::Point point{0, director().view().designToView({x, y})};
        auto& d = eng::TouchDispatcher::instance();
        const std::string name = p;
        name == "down"   ? d.touchesBegan({point})
        : name == "move" ? d.touchesMoved({point})
                         : d.touchesEnded({point});
    }
    /// A touch from (160 + dx0, 240) moving to (160 + dx1, 240 + dy) and ending there.
    void drag(float dx0, float dx1, float dy = 0) {
        phase("down", 160 + dx0, 240);
        // A drag with no displacement sends no move at all, which leaves the menu's movedX as an
        // earlier touch set it.
        if (dx1 != dx0 || dy != 0) {
            phase("move", 160 + dx1, 240 + dy);
        }
        phase("up", 160 + dx1, 240 + dy);
    }
    eng::Ptr<Floor> floor;
    eng::Ptr<eng::Node> page;
    eng::Ptr<eng::MenuItemImage> item;
    eng::Ptr<ZibScrollingMenu> scrolling;
    int activations = 0;
};

// The limit is on sideways travel: -5 to 9 goes from 155 to 169, 14 points, and still activates,
// while ending at 170 makes 15 and does not. The vertical drag ends at 258, inside the item's 220
// to 260.
TEST_F(MenusTest, AScrollingItemActivatesOnlyWithoutASidewaysDragOf15Points) {
    const struct {
        const char* what;
        float from, to, dy;
        int activates;
    } cases[] = {
        {"a tap", 0, 0, 0, 1},
        {"14 points right", -5, 9, 0, 1},
        {"15 points right", -5, 10, 0, 0},
        {"14 points left", 5, -9, 0, 1},
        {"15 points left", 5, -10, 0, 0},
        {"a long vertical drag", 0, 0, 18, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The floor's count is not reset along with this one, so the check after the loop covers
        // all six drags.
        activations = 0;
        drag(c.from, c.to, c.dy);
        EXPECT_EQ(activations, c.activates);
    }
    EXPECT_EQ(floor->touches, 0) << "the scrolling menu swallows what it claims";
}

TEST_F(MenusTest, TheLastMoveSurvivesIntoTheNextTouchAndTheActivatingPointIsKept) {
    drag(-10, 10);  // moved right: movedX is now 170
    activations = 0;
    drag(-12, -12);  // a tap at 148 is judged against the old move: 148 - 148 < 15 still activates
    EXPECT_EQ(activations, 1);
    // The tap sent no move, so movedX is still 160 + 10, while getposX took the tap's own 160 -
    // 12.
    EXPECT_NEAR(scrolling->movedX, 170, 1e-3);
    EXPECT_NEAR(getposX, 148, 1e-3);
    EXPECT_NEAR(getposY, 240, 1e-3);
}

TEST_F(MenusTest, AnItemInAHiddenPageIsNotClaimedAndMovesWithoutATouchAreLogged) {
    page->setVisible(false);
    drag(0, 0);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(floor->touches, 1) << "the touch goes on to the layer";
    log().debugLines.clear();
    // Called directly, with a touch that never began, because the dispatcher is not involved in
    // this check.
    scrolling->touchMoved(eng::make<eng::Touch>(5, eng::Vec2{1, 1}).get());
    ASSERT_FALSE(log().debugLines.empty());
    EXPECT_EQ(log().debugLines[0], "[ZibScrollingMenu touchMoved] -- invalid state");
}

TEST_F(MenusTest, AMenuPanelLetsTheLayerSeeTheTouchesOnItsButtons) {
    // The floor hangs from the scene and not from the page, so it survives this and can count the
    // touch that also presses the button.
    page->removeAllChildren();
    eng::Ptr<eng::MenuItemImage> button = eng::MenuItemImage::create("item.png", "item.png");
    button->setCallback([this](eng::MenuItem*) { ++activations; });
    page->addChild(MenuPanel::create({button}));
    drag(0, 0);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(floor->touches, 1);
}

}  // namespace
