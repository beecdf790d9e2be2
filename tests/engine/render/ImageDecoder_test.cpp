#include "engine/render/ImageDecoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Layer.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

using test::colorNear;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kHalfGreen{0, 255, 0, 128};
constexpr Color4B kBlack{0, 0, 0, 255};

// Counts the touches that begin on it.
class TouchCounter : public Layer {
public:
    TouchCounter() {
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
    }
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class ImageDecoderTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = &startScene();
    }
    void TearDown() override {
        decoder().pause(false);
        RenderTest::TearDown();
    }
    static ImageDecoder& decoder() { return ImageDecoder::instance(); }
    // A sprite of `file` in the middle of the screen.
    Ptr<Sprite> show(const char* file, Node& parent) {
        Ptr<Sprite> s = Sprite::create(file);
        s->setPosition(160, 240);
        parent.addChild(s);
        return s;
    }
    // Runs frames until the director has no scene change waiting (the workers finishing), or a
    // few seconds have passed.
    bool framesUntilTheNewSceneIsOn() {
        for (int i = 0; i < 3000 && director().isWaitingForScene(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        return !director().isWaitingForScene();
    }
    Scene* scene = nullptr;
};

TEST_F(ImageDecoderTest, PicturesDecodedOnWorkersDrawWhatPicturesDecodedAtOnceDraw) {
    writeImage("halves.png", 40, 40, kRed, kHalfGreen);
    const auto draw = [&](int workers) {
        TextureCache::instance().removeAllTextures();
        decoder().setWorkers(workers);
        Ptr<Sprite> s = show("halves.png", *scene);
        EXPECT_EQ(s->contentSize(), (Size{40, 40})) << "the size is the header's, before any pixel";
        const Color4B top = screenAt(160, 250), bottom = pixelAt(160, 230);
        s->removeFromParent();
        return std::pair{top, bottom};
    };
    const auto atOnce = draw(0);
    EXPECT_TRUE(colorNear(atOnce.first, kRed));
    EXPECT_TRUE(colorNear(atOnce.second, {0, 128, 0, 255}));
    EXPECT_EQ(draw(2), atOnce);
    decoder().pause(true);  // no worker begins it: the first draw decodes it there and then
    EXPECT_EQ(draw(2), atOnce);
    EXPECT_TRUE(log().errorLines.empty());
}

TEST_F(ImageDecoderTest, APictureWaitingForAWorkerIsNotUploadedUntilItIsDrawnOrDecoded) {
    writeImage("red.png", 16, 16, kRed);
    decoder().setWorkers(1);
    decoder().pause(true);
    Ptr<Texture2D> texture = TextureCache::instance().addImage("red.png");
    EXPECT_TRUE(texture->isPending());
    EXPECT_EQ(texture->size(), (Size{16, 16}));
    EXPECT_FALSE(Texture2D::settleDecoded(1u << 20)) << "nothing is decoded while the workers are paused";
    EXPECT_TRUE(texture->isPending());
    decoder().pause(false);
    for (int i = 0; i < 3000 && !Texture2D::settleDecoded(1u << 20); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(texture->isPending());
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_NE(texture->name(), 0u);

    writeImage("blue.png", 16, 16, {0, 0, 255, 255});
    decoder().pause(true);
    Ptr<Texture2D> queued = TextureCache::instance().addImage("blue.png");
    decoder().setWorkers(0);
    EXPECT_TRUE(Texture2D::settleDecoded(1u << 20))
        << "with the workers gone, what they left is decoded at once";
    EXPECT_FALSE(queued->isPending());
}

TEST_F(ImageDecoderTest, UploadsStayWithinTheirBudgetAndAPictureLargerThanItGoesUpAlone) {
    // Decoded at once (no workers); small pictures on a page wait for the next frame to go up.
    const char* files[] = {"a.png", "b.png", "c.png", "large.png"};
    for (const char* file : files) {
        writeImage(file, file[0] == 'l' ? 30 : 10, file[0] == 'l' ? 30 : 10, kRed);
    }
    std::vector<Ptr<Texture2D>> textures;
    for (const char* file : files) {
        textures.push_back(TextureCache::instance().addImage(file));
    }
    const auto pending = [&] {
        return std::count_if(textures.begin(), textures.end(), [](const auto& t) { return t->isPending(); });
    };
    ASSERT_EQ(pending(), 4);
    EXPECT_FALSE(Texture2D::settleDecoded(1000));
    EXPECT_EQ(pending(), 2) << "two of 400 bytes in 1000; neither the third nor the 3600 of the large one";
    EXPECT_FALSE(Texture2D::settleDecoded(1000));
    EXPECT_EQ(pending(), 1);
    EXPECT_TRUE(Texture2D::settleDecoded(1000)) << "the large one alone";
    EXPECT_EQ(pending(), 0);
}

TEST_F(ImageDecoderTest, ASceneChangeWaitsForItsPicturesWhileTheOldSceneGoesOnWithoutTouches) {
    writeImage("red.png", 64, 64, kRed);
    decoder().setWorkers(2);
    Ptr<TouchCounter> old = make<TouchCounter>();
    scene->addChild(old);
    decoder().pause(true);
    Ptr<Scene> next = Scene::create();
    show("red.png", *next);
    director().replaceScene(next);
    frames(3);
    EXPECT_EQ(director().runningScene(), scene) << "the old scene goes on while the pictures decode";
    EXPECT_TRUE(director().isWaitingForScene());
    EXPECT_TRUE(colorNear(pixelAt(160, 240), kBlack));
    TouchDispatcher::instance().touchesBegan({{0, {320, 480}}});
    TouchDispatcher::instance().touchesEnded({{0, {320, 480}}});
    EXPECT_EQ(old->began, 0) << "a touch while the change waits would act on a scene that is leaving";

    decoder().pause(false);
    ASSERT_TRUE(framesUntilTheNewSceneIsOn());
    EXPECT_EQ(director().runningScene(), next.get());
    EXPECT_TRUE(colorNear(pixelAt(160, 240), kRed)) << "the first frame of the new scene has its picture";
}

TEST_F(ImageDecoderTest, ASceneChangeWaitsHalfASecondAtMost) {
    writeImage("red.png", 64, 64, kRed);
    decoder().setWorkers(2);
    decoder().pause(true);  // the picture would never be decoded by a worker
    Ptr<Scene> next = Scene::create();
    show("red.png", *next);
    director().replaceScene(next);
    frames(29);
    EXPECT_EQ(director().runningScene(), scene);
    frames(2);
    EXPECT_EQ(director().runningScene(), next.get());
    EXPECT_FALSE(director().isWaitingForScene());
    EXPECT_TRUE(colorNear(pixelAt(160, 240), kRed)) << "its first frame decoded what it needed";
}

TEST_F(ImageDecoderTest, BrokenPixelsBehindAGoodHeaderLogOneLineWhenDrawnAndShowNothing) {
    Image image{48, 48, std::vector<std::uint8_t>(48 * 48 * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    std::string png = *encodePng(image, nullptr);
    for (std::size_t i = png.size() / 2; i < png.size() / 2 + 16; ++i) {
        png[i] = static_cast<char>(~png[i]);
    }
    writeAsset("broken.png", png);
    decoder().setWorkers(2);
    Ptr<Sprite> s = show("broken.png", *scene);
    EXPECT_EQ(s->contentSize(), (Size{48, 48}));
    EXPECT_TRUE(log().errorLines.empty()) << "the header is fine: nothing is wrong yet";
    EXPECT_TRUE(colorNear(screenAt(160, 240), kBlack));
    frames(2);
    ASSERT_EQ(log().errorLines.size(), 1u);
    EXPECT_EQ(log().errorLines[0].rfind("image \"broken.png\": not a readable PNG (", 0), 0u)
        << log().errorLines[0];
    EXPECT_TRUE(s->texture()->isEmpty());
}

TEST_F(ImageDecoderTest, APictureDroppedOrOutlivingItsContextBeforeItsDecodeIsSafe) {
    writeImage("red.png", 32, 32, kRed);
    writeImage("gone.png", 32, 32, kRed);
    decoder().setWorkers(2);
    decoder().pause(true);
    TextureCache::instance().addImage("gone.png");
    TextureCache::instance().removeUnusedTextures();  // its job stays queued, with no one to take it
    show("red.png", *scene);
    ASSERT_TRUE(view().recreateContext({640, 960}));
    renderer().contextRecreated();
    decoder().pause(false);
    EXPECT_TRUE(colorNear(screenAt(160, 240), kRed)) << "uploaded into the context it is drawn in";
    decoder().setWorkers(0);  // the workers stop, with nothing left to do
}

}  // namespace
}  // namespace eng
