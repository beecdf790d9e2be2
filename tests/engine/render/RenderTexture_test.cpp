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
    EXPECT_TRUE(colorNear(screenAt(160, 258), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(160, 242), {0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, TheEraseBlendClearsWhatItCovers) {
    writeImage("red.png", 20, 20, {255, 0, 0, 255});
    Ptr<Sprite> paint = Sprite::create("red.png");
    paint->setPosition(10, 10);
    Ptr<Sprite> eraser = Sprite::create("red.png");
    eraser->setScale(0.5f);
    eraser->setPosition(10, 10);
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
