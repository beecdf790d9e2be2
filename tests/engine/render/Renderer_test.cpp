#include "engine/render/Renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/Sprite.hpp"
#include "engine/storage/FileUtils.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

using test::colorNear;

class RendererTest : public test::RenderTest {};

TEST_F(RendererTest, AScreenshotIsTheLastFrameAsAnUprightOpaquePng) {
    writeImage("glass.png", 8, 8, {255, 0, 0, 128});
    Scene& scene = startScene();
    Ptr<Sprite> top = Sprite::create("glass.png");
    top->setAnchorPoint({0, 1});
    top->setPosition(0, 480);  // the top-left corner of the window
    scene.addChild(top);
    frames(1);
    const auto file = dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(renderer().saveScreenshot(file, &error)) << error;
    const auto shot = decodePng(*FileUtils::instance().readFile(file), &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 960);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
        return Color4B{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2], shot->rgba[i + 3]};
    };
    EXPECT_TRUE(colorNear(at(4, 4), {128, 0, 0, 255}))
        << "the first rows of the file are the top of the screen";
    EXPECT_TRUE(colorNear(at(4, 900), {0, 0, 0, 255}));
    EXPECT_FALSE(renderer().saveScreenshot(dataDir() / "no-such-folder" / "shot.png", &error));
}

}  // namespace
}  // namespace eng
