/*
 * Paints sprites into offscreen textures and checks the pixels, the visible box and the saved file
 * that result. Painting runs between begin or beginWithClear and end, and renderNode draws sprites
 * whether or not they are in a scene. Results are read back through newImage, through a saved file
 * or by drawing the texture on the screen. Design y points up while image rows run down from the
 * top, so expected rows are flipped.
 */
#include "engine/render/RenderTexture.hpp"

#include <gtest/gtest.h>

#include "engine/storage/FileUtils.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

using test::colorNear;

class RenderTextureTest : public test::RenderTest {};

TEST_F(RenderTextureTest, ASavedPictureLoadsBackUprightWithItsAlpha) {
    writeImage("halves.png", 20, 20, {255, 0, 0, 255}, {0, 0, 255, 255});
    Scene& scene = startScene();
    Ptr<Sprite> sprite = Sprite::create("halves.png");
    // Centred on y = 30, the 20-point square spans y 20 to 40 and so fills rows 0 to 19 of the
    // image: red in 0 to 9, blue in 10 to 19.
    sprite->setPosition(10, 30);  // in the lower half of a 20 × 40 picture
    scene.addChild(sprite);
    Ptr<RenderTexture> rt = RenderTexture::create(20, 40);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    rt->renderNode(*sprite);
    rt->end();
    const auto file = dataDir() / "Image_Save1.png";
    std::string error;
    ASSERT_TRUE(rt->saveToFile(file, &error)) << error;

    const std::optional<Image> back = decodePng(*FileUtils::instance().readFile(file), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width, 20);
    ASSERT_EQ(back->height, 40);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 20 + static_cast<std::size_t>(x)) * 4;
        return Color4B{back->rgba[i], back->rgba[i + 1], back->rgba[i + 2], back->rgba[i + 3]};
    };
    EXPECT_TRUE(colorNear(at(10, 2), {255, 0, 0, 255})) << "the red top of the picture is the top row";
    EXPECT_TRUE(colorNear(at(10, 17), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(at(10, 30), {0, 0, 0, 0})) << "the uncovered part stays transparent";

    // The render texture's own sprite shows the picture upright on the screen.
    scene.removeAllChildren();
    rt->setPosition(160, 240);
    scene.addChild(rt);
    // Centred on y = 240, the picture spans y 220 to 260, with red above 250 and blue from 240 to
    // 250. screenAt comes first because it runs the frame that pixelAt then reads.
    EXPECT_TRUE(colorNear(screenAt(160, 258), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(160, 242), {0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, ItsSpriteDrawsOnlyWhatWasPaintedSinceTheLastClear) {
    writeImage("dot.png", 10, 10, {255, 120, 0, 255}, {0, 90, 255, 200});
    Scene& scene = startScene();
    Ptr<RenderTexture> rt = RenderTexture::create(160, 240);
    rt->setDrawingSize({320, 480});  // a canvas of the window's design space, at half its pixels
    rt->setPosition(160, 240);
    rt->setScale(2);
    scene.addChild(rt);
    // Kept out of the scene, so the draw calls counted below are the canvas's own.
    Ptr<Sprite> dot = Sprite::create("dot.png");
    frames(1);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 0) << "a canvas nothing was painted on";

    // Strokes at two places, in two goes: the box holds both.
    const auto paint = [&](float x, float y, float degrees) {
        dot->setPosition(x, y);
        dot->setRotation(degrees);
        rt->begin();
        rt->renderNode(*dot);
        rt->end();
    };
    paint(60, 400, 0);
    paint(250, 90, 30);
    // Turned by 30 degrees, the dot reaches 5 × (cos 30 + sin 30) = 6.83 points from its centre.
    // The halved union, x 27.5 to 128.4 and y 41.6 to 202.5, widens to 27 to 129 and 41 to 203.
    EXPECT_EQ(rt->texture()->visibleBox(), (Rect{27, 41, 102, 162}))
        << "design (55, 83.2) - (256.8, 405) at half scale, out to whole pixels";
    frames(1);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    const Image shrunk = renderer().readPixels(0, 0, 640, 960);
    // The setting is static and outlives the test, so it is switched back once the reference
    // picture is read.
    Sprite::setTightQuads(false);
    frames(1);
    const Image whole = renderer().readPixels(0, 0, 640, 960);
    Sprite::setTightQuads(true);
    EXPECT_TRUE(test::sameButForRounding(shrunk, whole)) << "the box loses nothing that was painted";

    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(rt->texture()->visibleBox().isEmpty());
    rt->beginWithClear(0, 0.5f, 0, 0.5f);
    rt->end();
    EXPECT_EQ(rt->texture()->visibleBox(), (Rect{0, 0, 160, 240})) << "a clear to a colour paints it all";
    // Without this clear the box would still be the whole canvas, and the dot could not shrink it.
    rt->clear(0, 0, 0, 0);
    paint(60, 400, 0);
    EXPECT_EQ(rt->texture()->visibleBox(), (Rect{27, 197, 6, 6})) << "cleared, then one dot";
}

TEST_F(RenderTextureTest, TheEraseBlendClearsWhatItCovers) {
    writeImage("red.png", 20, 20, {255, 0, 0, 255});
    Ptr<Sprite> paint = Sprite::create("red.png");
    paint->setPosition(10, 10);
    Ptr<Sprite> eraser = Sprite::create("red.png");
    eraser->setScale(0.5f);
    eraser->setPosition(10, 10);
    // Gives source × 0 + destination × (1 − source alpha), so the eraser's opaque pixels take
    // colour and alpha to 0 and its own red never shows. At half scale it covers 5 to 15 each way,
    // which leaves (1, 1) red.
    eraser->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    Ptr<RenderTexture> rt = RenderTexture::create(20, 20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->renderNode(*paint);
    rt->renderNode(*eraser);
    rt->end();
    const Image image = rt->newImage();
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 20 + static_cast<std::size_t>(x)) * 4;
        return Color4B{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    };
    EXPECT_TRUE(colorNear(at(10, 10), {0, 0, 0, 0}));
    EXPECT_TRUE(colorNear(at(1, 1), {255, 0, 0, 255}));
}

TEST_F(RenderTextureTest, AFailedSaveLeavesTheOldFile) {
    Ptr<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->clear(1, 1, 1, 1);
    const auto file = dataDir() / "Image_Save1.png";
    ASSERT_TRUE(FileUtils::instance().writeFileAtomically(file, "the old picture"));
    // Set only after the old picture is written, since that write would hit the same fault. The
    // steps before the rename still succeed.
    FileUtils::instance().setFaultForTesting([](FileUtils::WriteStep step) {
        return step == FileUtils::WriteStep::Rename ? FileUtils::Fault::Fail : FileUtils::Fault::None;
    });
    std::string error;
    EXPECT_FALSE(rt->saveToFile(file, &error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos);
    FileUtils::instance().setFaultForTesting(nullptr);
    EXPECT_EQ(FileUtils::instance().readFile(file), "the old picture");
}

}  // namespace
}  // namespace eng
