/*
 * Drives the drawing scene through its own handlers and through synthetic touches, then judges it
 * by the pixels on the screen and by the scene's fields. A test first puts the surface and any
 * captured picture in place, because the scene picks its background while it is built, and then
 * builds the scene and keeps a plain pointer to it. Panels and tabs are reached by their place
 * among their parent's children, so the order of those children is part of what the tests rely on.
 * Touch coordinates and pixel probes are both in window points with y upwards, while sticker
 * resting places are given in design points.
 */
#include "Classes/drawing/Design.hpp"

#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "engine/platform/GLView.hpp"
#include "engine/render/Image.hpp"
#include "engine/storage/FileUtils.hpp"
#include "hosts/headless/Trace.hpp"
#include "tests/game/DesignPoints.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::at;
using game::test::design;
using game::test::GameTest;
using game::test::kMean;
using game::test::seenOnA16To9Phone;

class DesignTest : public GameTest {
protected:
    // The base set-up comes first, as the rest of the fixture stands on it; analytics are then
    // silenced before a test builds the scene.
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
    }
    // Each call runs a new scene and repoints `view`, so pointers taken from the earlier scene
    // must not be used afterwards.
    void build() { view = runScene<Design>(); }
    /// The item of a panel, by its place (0 first).
    static eng::MenuItem* item(ZibScroll* panel, int place) {
        // Neither the place nor the type is checked: the panel needs more than `place` children,
        // and they must be menu items.
        return static_cast<eng::MenuItem*>(
            panel->stripMenu->children()[static_cast<std::size_t>(place)].get());
    }
    // The three touches are sent with no frame between them. The finger lifts where the move
    // ended, so the up adds no further distance.
    void stroke(eng::Vec2 from, eng::Vec2 to) {
        touch(kDown, from.x, from.y);
        touch(kMove, to.x, to.y);
        touch(kUp, to.x, to.y);
    }
    /// Both fingers' phase at once.
    void fingers(host::TouchPhase phase, eng::Vec2 a, eng::Vec2 b) {
        // The points are given in window points and converted to view coordinates here; the ids 0
        // and 1 keep the two fingers apart from one phase to the next.
        module.touches(phase,
                       {{0, director().view().designToView(a)}, {1, director().view().designToView(b)}});
    }
    // Leaves room for blending at a stamp's edge: pure red (255, 0, 0) passes, while white fails
    // on green and blue.
    static bool reddish(eng::Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    // Not owned: the running scene holds the layer, so this is stale once that scene is replaced,
    // until it is set again.
    Design* view = nullptr;
};

TEST_F(DesignTest, TheDrawingOpensOverTheCapturedPictureWithThePencilsOut) {
    eng::Image blue{32, 48, {}};
    blue.rgba.assign(32 * 48 * 4, 0);
    for (std::size_t i = 0; i < blue.rgba.size(); i += 4) {
        // The buffer starts as zeros, so setting only blue and alpha gives an opaque pure blue.
        blue.rgba[i + 2] = blue.rgba[i + 3] = 255;
    }
    // Must be on disk before build(), since the background is chosen while the scene is set up.
    ASSERT_TRUE(eng::FileUtils::instance().writeToolFile(dataDir() / "Image_Save1.png",
                                                         *eng::encodePng(blue, nullptr)));
    build();
    // At 32 x 48 about the centre (160, 240) the picture covers x 144 to 176 and y 216 to 264, so
    // this probe falls inside it.
    const eng::Color4B sky = screenAt(160, 250);  // the picture lies unscaled at the centre
    EXPECT_GT(sky.b, 200);
    EXPECT_LT(sky.r, 40) << "the captured picture is the background";
    EXPECT_EQ(view->brush->zOrder(), -1);
    EXPECT_EQ(view->brush->color(), (eng::Color3B{255, 0, 0}));
    std::vector<std::string> java;
    for (const auto& e : recorder().ofKind("java")) {
        java.push_back(e.field("method").asString());
    }
    // Compares the whole list, so an extra, a missing or a reordered call to the Java side fails.
    EXPECT_EQ(java, (std::vector<std::string>{"getAd", "adup", "showInterstitialAd", "mainScreenFalse",
                                              "hideMore"}));
    for (ZibScroll* shown : {view->pencilColours, view->pencilOutlines}) {
        EXPECT_TRUE(shown->stripMenu->isVisible());
        EXPECT_FALSE(shown->touchDisabled);
    }
    for (ZibScroll* hidden : {view->brushes, view->clipArt1, view->clipArt2}) {
        EXPECT_FALSE(hidden->stripMenu->isVisible());
        EXPECT_TRUE(hidden->touchDisabled);
    }
    EXPECT_EQ(Paint2_Button_Panel_Menu, view->pencilOutlines);
    EXPECT_EQ(view->pencilOutlines->stripMenu->childCount(), 24u);
    EXPECT_EQ(item(view->pencilOutlines, 23)->tag(), 2024);
    EXPECT_EQ(item(view->pencilColours, 2)->color(), (eng::Color3B{235, 0, 0}))
        << "pencil 3 is tinted with colour 3";
}

// A phone taller than 16:9 shows 60 points above and below the window, a 3:4 tablet 20 beside it. The
// captured picture covers the window only; round it the plain background's easel shows, never the
// empty (black) frame.
TEST_F(DesignTest, TallPhonesAndTabletsShowTheEaselRoundTheCapturedPicture) {
    eng::Image blue{320, 480, {}};
    blue.rgba.assign(320 * 480 * 4, 255);
    // The fill made each pixel opaque white; taking out red and green leaves opaque blue.
    for (std::size_t i = 0; i < blue.rgba.size(); i += 4) {
        blue.rgba[i] = blue.rgba[i + 1] = 0;
    }
    ASSERT_TRUE(eng::FileUtils::instance().writeToolFile(dataDir() / "Image_Save1.png",
                                                         *eng::encodePng(blue, nullptr)));
    const struct {
        eng::Size screen;
        eng::Vec2 beyond[2];  // window points outside the window that the screen shows
    } shapes[] = {{{540, 1200}, {{160, 520}, {160, -50}}}, {{768, 1024}, {{-10, 240}, {330, 240}}}};
    for (const auto& shape : shapes) {
        // The order matters: the new surface first, then the renderer's context, then a scene
        // built for that shape. On the tablet 1024 pixels over 480 points leave 768 pixels showing
        // 360 points, 20 beyond each side, so x = -10 and x = 330 are on the screen.
        ASSERT_TRUE(
            eng::test::RenderTest::view().recreateSurface(shape.screen));  // the member `view` is the scene
        renderer().contextRecreated();
        build();
        // Without this the pixel checks could pass for the wrong reason, with the plain background
        // standing in for a capture that failed to load.
        ASSERT_EQ(view->background->contentSize(), eng::Size(320, 480)) << "the capture is the background";
        for (const eng::Vec2 p : shape.beyond) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            const eng::Color4B c = screenAt(p.x, p.y);
            // Black sums to 0 and fails here, but the capture's pure blue sums to 255 and passes,
            // hence the second check.
            EXPECT_GT(c.r + c.g + c.b, 200) << "drawn, not the empty frame";
            EXPECT_FALSE(c.b > 200 && c.r < 40) << "not the captured picture";
        }
    }
}

TEST_F(DesignTest, WithoutAReadableCapturedPictureThePlainBackgroundShows) {
    build();
    EXPECT_EQ(view->background->imageName(), "Background_Drawing.png");
    EXPECT_TRUE(log().errorLines.empty()) << "no picture yet is no fault";

    ASSERT_TRUE(eng::FileUtils::instance().writeToolFile(dataDir() / "Image_Save1.png", "not a picture"));
    // The frame lets the director make the switch; only then does the running scene's first child
    // give the new layer. The old `view` belongs to the scene being replaced.
    director().replaceScene(Design::scene());
    frames(1);
    view = static_cast<Design*>(director().runningScene()->children()[0].get());
    EXPECT_EQ(view->background->imageName(), "Background_Drawing.png");
    // Stops the test when the count is wrong, because the next line reads the first entry. The
    // load without a picture logged nothing, so this one line comes from the unreadable file.
    ASSERT_EQ(log().errorLines.size(), 1u);
    EXPECT_NE(log().errorLines[0].find("Image_Save1.png cannot be read"), std::string::npos)
        << log().errorLines[0];
}

TEST_F(DesignTest, ACapturedPictureLargerThanTheLargestSurfaceIsRefusedAndThePlainBackgroundShows) {
    // Tests each side alone, at the limit and one past it. The other side is 1 pixel, which keeps
    // the pictures small: 4096 x 1 takes 16384 bytes, where a full square would take 64 MiB.
    const struct {
        int width, height;
        bool taken;
    } sizes[] = {{eng::kMaxSurfaceSide, 1, true},
                 {1, eng::kMaxSurfaceSide, true},
                 {eng::kMaxSurfaceSide + 1, 1, false},
                 {1, eng::kMaxSurfaceSide + 1, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Each size is judged by its own log lines, so those of the size before must go.
        log().errorLines.clear();
        eng::Image picture{size.width, size.height, {}};
        picture.rgba.assign(static_cast<std::size_t>(size.width * size.height * 4), 255);
        ASSERT_TRUE(eng::FileUtils::instance().writeToolFile(dataDir() / "Image_Save1.png",
                                                             *eng::encodePng(picture, nullptr)));
        director().replaceScene(Design::scene());
        frames(1);
        view = static_cast<Design*>(director().runningScene()->children()[0].get());
        if (size.taken) {
            EXPECT_EQ(view->background->contentSize(),
                      eng::Size(static_cast<float>(size.width), static_cast<float>(size.height)));
            EXPECT_TRUE(log().errorLines.empty());
            continue;
        }
        EXPECT_EQ(view->background->imageName(), "Background_Drawing.png");
        ASSERT_EQ(log().errorLines.size(), 1u);
        EXPECT_NE(log().errorLines[0].find("more than the 4096x4096 it may have"), std::string::npos)
            << log().errorLines[0];
    }
}

TEST_F(DesignTest, TheFingerPaintsTheEraserTakesItAwayAndABrushPaintsAgain) {
    build();
    // Taken before any paint and on the stroke's path, so the erased pixel can be compared for
    // exact equality.
    const eng::Color4B paper = screenAt(150, 400);
    touch(kDown, 60, 400);
    EXPECT_TRUE(reddish(screenAt(60, 400))) << "the first touch leaves a dot";
    touch(kMove, 240, 400);
    touch(kUp, 240, 400);
    EXPECT_TRUE(reddish(screenAt(150, 400))) << "stamps all along the segment";

    view->Paint1_Menu_Touch(item(view->pencilOutlines, 0));  // the eraser
    // Runs 20 points past both ends of the red stroke, which went from x = 60 to 240.
    stroke({40, 400}, {260, 400});
    EXPECT_EQ(screenAt(150, 400), paper);

    // The order is the point of this part: a colour, then the eraser, then a brush. The brush must
    // get back the colour chosen before the eraser, neither the eraser's state nor the first red.
    view->Paint1_Menu_Touch(item(view->pencilOutlines, 12));  // colour 13: (32, 0, 236)
    view->Paint1_Menu_Touch(item(view->pencilOutlines, 0));
    view->Brush_Menu_Touch(item(view->brushes, 2));
    EXPECT_EQ(view->brush->imageName(), "Main_Brush_3.png");
    // A row 20 points lower than the erased one. Colour 13 meets both limits below (blue 236, red
    // 32), while the starting red would miss both.
    stroke({40, 380}, {260, 380});
    const eng::Color4B painted = screenAt(150, 380);
    EXPECT_GT(painted.b, 200) << "a brush after the eraser paints in the last pencil's colour";
    EXPECT_LT(painted.r, 60);
}

TEST_F(DesignTest, TheRainbowPencilTakesOneHueStepPerStampAlongTheStroke) {
    build();
    view->Paint1_Menu_Touch(item(view->pencilOutlines, 1));
    EXPECT_EQ(view->multicolourOn, 1);
    touch(kDown, 100, 400);
    touch(kMove, 110, 400);  // 10 points: 11 stamps
    touch(kUp, 110, 400);
    EXPECT_EQ(view->cycleColour.b, 11);
    EXPECT_EQ(view->brush->color(), (eng::Color3B{255, 0, 11}));

    // The stroke above has already moved the cycle on, so it is put back to pure red in phase 1
    // before the steps are counted.
    view->cycleColour = {255, 0, 0};
    view->cyclePhase = 1;
    const struct {
        int steps;
        Design::Rgb colour;
        int phase;
    } marks[] = {{255, {255, 0, 255}, 2}, {510, {0, 0, 255}, 3},    {765, {0, 255, 255}, 4},
                 {1020, {0, 255, 0}, 5},  {1275, {255, 255, 0}, 6}, {1530, {255, 0, 0}, 1}};
    // Carried across the marks, whose step counts are totals: each mark runs 255 more steps, for
    // example 510 to 764 for the third. One channel moves by 1 per step, so six legs of 255 bring
    // the cycle back to red after 1530.
    int done = 0;
    for (const auto& m : marks) {
        for (; done < m.steps; ++done) {
            view->Change_Color_Scheduler();
        }
        EXPECT_EQ(view->cycleColour.r, m.colour.r) << m.steps;
        EXPECT_EQ(view->cycleColour.g, m.colour.g) << m.steps;
        EXPECT_EQ(view->cycleColour.b, m.colour.b) << m.steps;
        EXPECT_EQ(view->cyclePhase, m.phase) << m.steps;
    }
}

TEST_F(DesignTest, StickersComeFromThePanelDragAboveThePanelsPinchWithinLimitsAndTheClearTabParksThem) {
    build();
    // These globals give the point where the new sticker starts, so they are set before the
    // panel's handler runs.
    getposX = 60;
    getposY = 90;
    view->Buttons_Menu_Touch(item(view->clipArt1, 0));
    eng::Sprite* sticker = static_cast<eng::Sprite*>(view->getChildByTag(Design::kFirstStickerTag));
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->position(), eng::Vec2(60, 90));
    // Long enough for the glide to end. The resting place, design (370, 450), is about (154.2,
    // 210.9) in window points.
    advance(0.6);
    EXPECT_TRUE(at(sticker, 370, 450));
    EXPECT_EQ(view->stickerCount, 1);

    // A touch that begins on it never paints; below design height 310 it does not follow.
    const eng::Vec2 on = sticker->position(), low = design(370, 250);
    // Design height 250 is about 117 window points, under the limit of 310, which is about 145.
    // The colour kept here shows later whether the drag left paint.
    const eng::Color4B paper = screenAt(low.x, low.y);
    touch(kDown, on.x, on.y);
    EXPECT_EQ(view->selectedSticker, Design::kFirstStickerTag);
    touch(kMove, low.x, low.y);
    EXPECT_TRUE(at(sticker, 370, 450));
    EXPECT_EQ(screenAt(low.x, low.y), paper);
    // The same touch goes on: the ignored move neither ended the drag nor shifted it, so the
    // sticker lands exactly under the finger.
    touch(kMove, on.x + 40, on.y + 20);  // to the right, above 310
    EXPECT_EQ(sticker->position(), eng::Vec2(on.x + 40, on.y + 20));
    EXPECT_TRUE(sticker->isFlipX()) << "faces the way it is dragged";
    EXPECT_EQ(sticker->zOrder(), 100);
    touch(kUp, on.x + 40, on.y + 20);
    EXPECT_EQ(view->selectedSticker, 0);

    // Two fingers spread apart on it: the sticker grows, to three times the mean scale at most.
    const eng::Vec2 c = sticker->position();
    // The fingers start 10 points apart, and the next move puts them 20 apart, which is the factor
    // of 2 expected below.
    fingers(kDown, c - eng::Vec2{5, 0}, c + eng::Vec2{5, 0});
    EXPECT_EQ(view->stickerTouchMode, 2);
    const float before = sticker->scaleX();
    fingers(kMove, c - eng::Vec2{10, 0}, c + eng::Vec2{10, 0});
    EXPECT_FLOAT_EQ(sticker->scaleX(), before * 2) << "by the ratio of the fingers' distances";
    EXPECT_NEAR(sticker->position().x, c.x, 0.01) << "about the fingers' middle";
    // Now 40 points apart, a further doubling. The scale was at least twice the mean, so it would
    // reach four times the mean or more and is held at three.
    fingers(kMove, c - eng::Vec2{20, 0}, c + eng::Vec2{20, 0});
    EXPECT_FLOAT_EQ(sticker->scaleX(), 3 * kMean);
    // At 4 points apart the ratio asks for far less than the mean scale, so the lower limit
    // decides.
    fingers(kMove, c - eng::Vec2{2, 0}, c + eng::Vec2{2, 0});
    EXPECT_FLOAT_EQ(sticker->scaleX(), kMean) << "and shrinks to the mean scale at least";
    fingers(kUp, c, c);
    EXPECT_EQ(view->stickerTouchMode, 1);

    stroke({60, 420}, {200, 420});
    EXPECT_TRUE(reddish(screenAt(120, 420)));
    // The fifth tab, at index 4, is the clear tab. The sticker's pointer is still read afterwards:
    // clearing moves the sticker far off the screen instead of destroying it.
    view->Scrolling_Menu_Touch(static_cast<eng::MenuItem*>(view->tabBar->children()[4].get()));
    EXPECT_GT(sticker->position().x, 10000) << "parked";
    EXPECT_FALSE(reddish(screenAt(120, 420))) << "the canvas is empty again";
    EXPECT_TRUE(view->pencilOutlines->stripMenu->isVisible()) << "the panels stay";
}

TEST_F(DesignTest, AStickerStillGlidingInStaysUnderTheFingerAndTheClearTabParksIt) {
    build();
    getposX = 60;
    getposY = 200;
    view->Buttons_Menu_Touch(item(view->clipArt1, 0));
    auto* sticker = static_cast<eng::Sprite*>(view->getChildByTag(Design::kFirstStickerTag));
    ASSERT_NE(sticker, nullptr);
    // Stops partway through the glide, which the test above finds finished after 0.6 s.
    advance(0.2);
    const eng::Vec2 on = sticker->position(), to = on + eng::Vec2{-20, 30};
    touch(kDown, on.x, on.y);
    touch(kMove, to.x, to.y);
    // With the 0.2 s before it this passes the glide's end, so a glide still running would have
    // pulled the sticker away from the finger to its resting place.
    advance(0.5);
    EXPECT_EQ(sticker->position(), to) << "the glide let go of it";
    touch(kUp, to.x, to.y);

    view->Buttons_Menu_Touch(item(view->clipArt1, 0));
    // Stickers are tagged in the order they are added, so the second has the next tag.
    auto* second = static_cast<eng::Sprite*>(view->getChildByTag(Design::kFirstStickerTag + 1));
    ASSERT_NE(second, nullptr);
    advance(0.2);
    view->Scrolling_Menu_Touch(static_cast<eng::MenuItem*>(view->tabBar->children()[4].get()));
    // Waits past the glide's end again: parking must stop the glide, or it would bring the sticker
    // back on the screen.
    advance(0.5);
    EXPECT_GT(second->position().x, 10000) << "parked, though it was gliding in";
}

// A 16:9 phone shows the window's middle 270 of its 320 points across. The five tabs lie wholly
// inside it, and a finger near the outer edge of the first (pencils) and the last (clear) tab as
// drawn, where a child reaching from the screen's edge puts it, takes that tab.
TEST_F(DesignTest, OnA16To9PhoneTheTabsAndTheStripsAreWhollySeenAndTheOuterTabsTakeAFingerAtTheirEdges) {
    // 1280 pixels over 480 points is 2.667 pixels a point, so 720 pixels show 270 points and 25
    // are cut from each side.
    ASSERT_TRUE(eng::test::RenderTest::view().recreateSurface({720, 1280}));
    renderer().contextRecreated();
    build();
    const eng::Rect seen = director().view().visibleRect();
    ASSERT_NEAR(seen.size.width, 270, 0.5);
    for (const auto& tab : view->tabBar->children()) {
        const eng::Rect box = host::worldBox(*tab);
        EXPECT_GE(box.minX(), seen.minX()) << "tab " << tab->tag() << " is cut on the left";
        EXPECT_LE(box.maxX(), seen.maxX()) << "tab " << tab->tag() << " is cut on the right";
    }
    // The strips above start with their first item at the window's left edge (and run on to the
    // right, where the finger slides them): that item is drawn where the phone shows it.
    for (ZibScroll* strip : {view->pencilColours, view->brushes, view->clipArt1, view->clipArt2}) {
        EXPECT_TRUE(seenOnA16To9Phone(static_cast<eng::MenuItemImage*>(item(strip, 0))->normalImage()));
    }
    // Goes through real touches, unlike the direct handler calls, so where the tab accepts a
    // finger is tested too. A frame follows each phase so that the scene can act on it.
    auto tapAt = [&](eng::Vec2 p) {
        touch(kDown, p.x, p.y);
        frames(1);
        touch(kUp, p.x, p.y);
        frames(1);
    };
    const auto& tabs = view->tabBar->children();
    const eng::Rect first = host::worldBox(*tabs.front()), last = host::worldBox(*tabs.back());
    constexpr float kInside = 3;  // window points, about the width of the tab's outline
    // The pencils are shown at the start, so they are hidden first; otherwise the tap on their tab
    // would change nothing that could be seen.
    view->Scrolling_Menu_Touch(static_cast<eng::MenuItem*>(tabs[2].get()));  // the stickers shown
    ASSERT_FALSE(view->pencilOutlines->stripMenu->isVisible());
    tapAt({first.minX() + kInside, first.midY()});
    EXPECT_TRUE(view->pencilOutlines->stripMenu->isVisible()) << "the pencils tab took the finger";

    stroke({60, 420}, {200, 420});
    // Makes sure there is paint to lose, so that its absence after the tap means the canvas was
    // cleared.
    ASSERT_TRUE(reddish(screenAt(120, 420)));
    tapAt({last.maxX() - kInside, last.midY()});
    EXPECT_FALSE(reddish(screenAt(120, 420))) << "the clear tab took the finger";
}

TEST_F(DesignTest, TheTabsShowOnePanelAtATimeAndHomeLeadsToTheMenu) {
    build();
    // Tab numbers start at 1, hence the `- 1` at the lookup. The pencils come last because they
    // are open at the start, and returning to them proves a switch. The fifth tab clears and opens
    // no panel, so it is left out.
    const struct {
        int tab;
        ZibScroll* shown;
    } tabs[] = {{2, view->brushes}, {3, view->clipArt1}, {4, view->clipArt2}, {1, view->pencilOutlines}};
    for (const auto& t : tabs) {
        view->Scrolling_Menu_Touch(static_cast<eng::MenuItem*>(view->tabBar->children()[t.tab - 1].get()));
        for (ZibScroll* panel : {view->brushes, view->clipArt1, view->clipArt2, view->pencilOutlines}) {
            EXPECT_EQ(panel->stripMenu->isVisible(), panel == t.shown) << "tab " << t.tab;
        }
    }
    const eng::Vec2 home = view->homeButton->position();
    // The press alone leads to the menu, with no up sent; the frame after it lets the scene change
    // take effect.
    touch(kDown, home.x, home.y);
    frames(1);
    EXPECT_EQ(runningLayer(), "HelloWorld");
}

}  // namespace
