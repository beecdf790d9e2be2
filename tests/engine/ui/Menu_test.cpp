/*
 * Sends touches through the dispatcher to a menu and checks which of them activate an item. The
 * fixture builds a scene, a holder node, a menu and one 40 by 20 item whose callback counts
 * activations. Points are given in design coordinates and converted to view coordinates by at(),
 * so they take the same way in as real touches. An item activates when a touch that began on it
 * also ends on it.
 */
#include "engine/ui/Menu.hpp"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

class MenuTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The images must exist before the item is created from them, and they give it its size.
        writeImage("button.png", 40, 20, {255, 255, 255, 255});
        writeImage("button_pressed.png", 40, 20, {128, 128, 128, 255});
        scene = &startScene();
        holder = Node::create();
        scene->addChild(holder);
        item = MenuItemImage::create("button.png", "button_pressed.png");
        item->setCallback([this](MenuItem*) { ++activations; });
        item->setPosition(-60, -40);  // relative to the menu, which sits at the window's centre
        menu = Menu::create({item});
        holder->addChild(menu);
    }
    // The dispatcher is shared by all tests, so a delegate left on it would receive the touches of
    // the next one.
    void TearDown() override {
        RenderTest::TearDown();
        TouchDispatcher::instance().removeAllDelegates();
    }
    // The item's centre is at (160 - 60, 240 - 40) = (100, 200) in the window.
    TouchDispatcher::Point at(float x, float y) { return {0, director().view().designToView({x, y})}; }
    static TouchDispatcher& touches() { return TouchDispatcher::instance(); }
    // A full touch without movement; at() gives both halves the id 0, so they belong to one
    // finger.
    void tap(float x, float y) {
        touches().touchesBegan({at(x, y)});
        touches().touchesEnded({at(x, y)});
    }

    Scene* scene = nullptr;
    Ptr<Node> holder;
    Ptr<MenuItemImage> item;
    Ptr<Menu> menu;
    int activations = 0;
};

TEST_F(MenuTest, ATapOnTheItemActivatesItAndShowsItPressedMeanwhile) {
    // The item covers x 80 to 120 and y 190 to 210, so this point is on it, while 130 further down
    // is 10 beyond its edge.
    touches().touchesBegan({at(110, 205)});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->imageName(), "button_pressed.png");
    touches().touchesEnded({at(110, 205)});
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->imageName(), "button.png");
    tap(130, 205);  // beside it
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, DraggingOffAndBackOnActivatesOnlyWhenItEndsOnTheItem) {
    touches().touchesBegan({at(100, 200)});
    touches().touchesMoved({at(200, 300)});
    EXPECT_FALSE(item->isSelected());
    touches().touchesEnded({at(200, 300)});
    EXPECT_EQ(activations, 0);
    touches().touchesBegan({at(100, 200)});
    touches().touchesMoved({at(200, 300)});
    // The menu keeps following a touch that has left the item, so coming back selects it again
    // without a new press.
    touches().touchesMoved({at(101, 201)});
    EXPECT_TRUE(item->isSelected());
    touches().touchesEnded({at(101, 201)});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, DisabledHiddenOrCollapsedItemsAndCancelledTouchesActivateNothing) {
    // Each entry blocks the item with true and frees it with false, so every cause is tried alone.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> blockers = {
        {"disabled item", [&](bool on) { item->setEnabled(!on); }},
        {"hidden ancestor", [&](bool on) { holder->setVisible(!on); }},
        {"disabled menu", [&](bool on) { menu->setEnabled(!on); }},
        {"item scaled to 0", [&](bool on) { item->setScale(on ? 0.0f : 1.0f); }},
    };
    for (const auto& [name, block] : blockers) {
        SCOPED_TRACE(name);
        block(true);
        tap(100, 200);
        EXPECT_EQ(activations, 0);
        block(false);
    }
    touches().touchesBegan({at(100, 200)});
    touches().touchesCancelled({at(100, 200)});
    EXPECT_EQ(activations, 0);
    // A cancelled touch must also bring the menu back to waiting, ready for the tap below.
    EXPECT_EQ(menu->state(), Menu::State::Waiting);
    tap(100, 200);
    EXPECT_EQ(activations, 1) << "all unblocked again";
}

TEST_F(MenuTest, TheMenuSwallowsWhatItClaimsAndLetsThePassThrough) {
    struct Backdrop : Layer {
        void touchesBegan(const TouchList&) override { ++seen; }
        int seen = 0;
    };
    Ptr<Backdrop> backdrop = make<Backdrop>();
    backdrop->setTouchEnabled(true);
    // Order -1 puts the backdrop beneath the menu, so it sees only the press that the menu does
    // not claim.
    scene->addChild(backdrop, -1);
    tap(100, 200);
    EXPECT_EQ(backdrop->seen, 0);
    tap(300, 50);
    EXPECT_EQ(backdrop->seen, 1);
}

TEST_F(MenuTest, ItemsLineUpInAColumnOrARowWithPadding) {
    Ptr<MenuItemImage> second = MenuItemImage::create("button.png", "button_pressed.png");
    menu->addChild(second);
    // The column is 50 high and centred on the menu: its top is at 25, so the first centre is at
    // 25 - 10 = 15 and the second 30 lower. The old x of -60 is replaced by 0.
    menu->alignItemsVertically(10);  // heights 20 + 10 + 20
    EXPECT_EQ(item->position(), Vec2(0, 15));
    EXPECT_EQ(second->position(), Vec2(0, -15));
    // The row is 80 wide and starts at -40, which puts the centres at -20 and 20.
    menu->alignItemsHorizontally(0);  // widths 40 + 40
    EXPECT_EQ(item->position(), Vec2(-20, 0));
    EXPECT_EQ(second->position(), Vec2(20, 0));
}

TEST_F(MenuTest, ALayerThatIsItsOwnItemsTargetGoesWithItsSceneAndMayLeaveDuringTheCall) {
    struct Panel : Layer {
        explicit Panel(bool* flag) : gone(flag) {}
        ~Panel() override { *gone = true; }
        // The scene holds the last reference to the panel, so the menu and item must be kept alive
        // by the caller until this call has returned.
        void pressed(MenuItem*) { removeFromParent(); }  // leaves while its own item calls it
        bool* gone;
    };
    bool gone = false;
    {
        Ptr<Panel> panel = make<Panel>(&gone);
        Ptr<MenuItemImage> own =
            MenuItemImage::create("button.png", "button_pressed.png", panel.get(), &Panel::pressed);
        own->setPosition(100, 100);
        panel->addChild(Menu::create({own}));
        scene->addChild(panel);
    }
    // The menu's centre (160, 240) plus the item's offset (100, 100).
    tap(260, 340);
    EXPECT_TRUE(gone) << "the item must not keep its layer alive";
}

}  // namespace
}  // namespace eng
