/*
 * Exercises PNG decoding on worker threads together with the textures, sprites and scene changes
 * that depend on it. A picture's size is known from its header at once, while its pixels come
 * later: from a worker, from settleDecoded() or from the first draw that needs them. The tests
 * steer this through the number of workers and through pausing them, which keeps a picture pending
 * as long as a test wants. Decoder and texture cache are singletons, so the tests clear or set
 * them before they compare runs.
 */
#include "engine/render/ImageDecoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/storage/FileUtils.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

using test::colorNear;

constexpr Color4B kRed{255, 0, 0, 255};
// Drawn over black, an alpha of 128 leaves 255 * 128 / 255 = 128 of green, the {0, 128, 0, 255}
// the tests expect.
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
        // A test can end with the workers still paused, also through a failed assertion, and the
        // decoder is shared with the tests that follow.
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
        // The sleep gives the workers real time between frames. The cap of 3000 rounds turns a
        // change that never comes into a false result instead of a hang.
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
        // Without an empty cache the second and third runs would reuse the first run's texture and
        // decode nothing.
        TextureCache::instance().removeAllTextures();
        decoder().setWorkers(workers);
        Ptr<Sprite> s = show("halves.png", *scene);
        EXPECT_EQ(s->contentSize(), (Size{40, 40})) << "the size is the header's, before any pixel";
        // The 40-point sprite is centred on y 240 and spans 220 to 260, so 250 lies in its red
        // upper half and 230 in the green lower one.
        const Color4B top = screenAt(160, 250), bottom = pixelAt(160, 230);
        s->removeFromParent();
        return std::pair{top, bottom};
    };
    const auto atOnce = draw(0);
    EXPECT_TRUE(colorNear(atOnce.first, kRed));
    EXPECT_TRUE(colorNear(atOnce.second, {0, 128, 0, 255}));
    // An exact comparison, not a near one: both ways must give the very same colours.
    EXPECT_EQ(draw(2), atOnce);
    decoder().pause(true);  // no worker begins it: the first draw decodes it there and then
    EXPECT_EQ(draw(2), atOnce);
    EXPECT_TRUE(log().errorLines.empty());
}

TEST_F(ImageDecoderTest, APictureWaitingForAWorkerIsNotUploadedUntilItIsDrawnOrDecoded) {
    writeImage("red.png", 16, 16, kRed);
    decoder().setWorkers(1);
    // Pausing before the picture is asked for makes sure that no worker has begun it when the
    // checks below run.
    decoder().pause(true);
    Ptr<Texture2D> texture = TextureCache::instance().addImage("red.png");
    EXPECT_TRUE(texture->isPending());
    EXPECT_EQ(texture->size(), (Size{16, 16}));
    // The budget of 1048576 bytes is far above the 16 * 16 * 4 = 1024 this picture needs, so the
    // pause alone is what holds it back.
    EXPECT_FALSE(Texture2D::settleDecoded(1u << 20)) << "nothing is decoded while the workers are paused";
    EXPECT_TRUE(texture->isPending());
    decoder().pause(false);
    // settleDecoded() returns true once nothing is left to go up, which ends the loop; otherwise
    // it gives up after 3000 sleeps of a millisecond.
    for (int i = 0; i < 3000 && !Texture2D::settleDecoded(1u << 20); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(texture->isPending());
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_NE(texture->name(), 0u);

    writeImage("blue.png", 16, 16, {0, 0, 255, 255});
    // The pause keeps the job in the queue, so it is surely undone when the workers are taken
    // away.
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
        // A small picture takes 10 * 10 * 4 = 400 bytes, the large one 30 * 30 * 4 = 3600.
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
    // The first call uploads 400 + 400 = 800, as a third would make 1200. The second takes the
    // remaining small one, as adding 3600 would pass 1000. The third takes the large one although
    // it is over the budget, since it could never go up otherwise.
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
    // The sprite asks for its picture while its scene is not yet running, so the change finds it
    // pending.
    show("red.png", *next);
    director().replaceScene(next);
    // Three frames are far from the half second after which the director stops waiting.
    frames(3);
    EXPECT_EQ(director().runningScene(), scene) << "the old scene goes on while the pictures decode";
    EXPECT_TRUE(director().isWaitingForScene());
    // Still black in the middle: neither the new scene nor a part of it is drawn early.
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
    // Half a second is 30 frames of a sixtieth each: 29 stay short of it, and the two further ones
    // below go past.
    frames(29);
    EXPECT_EQ(director().runningScene(), scene);
    frames(2);
    EXPECT_EQ(director().runningScene(), next.get());
    EXPECT_FALSE(director().isWaitingForScene());
    EXPECT_TRUE(colorNear(pixelAt(160, 240), kRed)) << "its first frame decoded what it needed";
}

TEST_F(ImageDecoderTest, BrokenPixelsBehindAGoodHeaderLogOneLineWhenDrawnAndShowNothing) {
    // The varied bytes give the file a long stretch of compressed pixels, so its middle lies well
    // inside them.
    Image image{48, 48, std::vector<std::uint8_t>(48 * 48 * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    std::string png = *encodePng(image, nullptr);
    // Inverting 16 bytes in the middle spoils the pixel data but leaves the header, and with it
    // the size, readable.
    for (std::size_t i = png.size() / 2; i < png.size() / 2 + 16; ++i) {
        png[i] = static_cast<char>(~png[i]);
    }
    writeAsset("broken.png", png);
    decoder().setWorkers(2);
    Ptr<Sprite> s = show("broken.png", *scene);
    EXPECT_EQ(s->contentSize(), (Size{48, 48}));
    EXPECT_TRUE(log().errorLines.empty()) << "the header is fine: nothing is wrong yet";
    EXPECT_TRUE(colorNear(screenAt(160, 240), kBlack));
    // The picture has been drawn before; two more frames show that the error is logged once and
    // not with each draw.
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
    // The returned pointer is dropped, so the cache alone holds the texture and the next call can
    // remove it while its job is queued.
    TextureCache::instance().addImage("gone.png");
    TextureCache::instance().removeUnusedTextures();  // its job stays queued, with no one to take it
    show("red.png", *scene);
    // The sprite's picture is still pending here, so it has nothing in the old context and must be
    // uploaded into the new one.
    ASSERT_TRUE(view().recreateContext({640, 960}));
    renderer().contextRecreated();
    decoder().pause(false);
    EXPECT_TRUE(colorNear(screenAt(160, 240), kRed)) << "uploaded into the context it is drawn in";
    decoder().setWorkers(0);  // the workers stop, with nothing left to do
}

// What a scene of three pictures shows and logs: a small one (on a page), one too wide for a page,
// one whose pixels are broken, and one that is not there; each preloaded first or not.
struct Shown {
    Color4B top, bottom, wide;
    std::vector<std::string> errors;
    // Compares member by member, so the wording and order of the log lines count as well.
    bool operator==(const Shown&) const = default;
};

TEST_F(ImageDecoderTest, APreloadedPictureShowsAndLogsWhatALoadedOneDoesWithOrWithoutWorkers) {
    writeImage("halves.png", 40, 40, kRed, kHalfGreen);
    writeImage("wide.png", 400, 40, {0, 0, 255, 255});
    std::string broken = *encodePng(Image{48, 48, std::vector<std::uint8_t>(48 * 48 * 4, 77)}, nullptr);
    // Overwrites from the middle up to the last 12 bytes, which are the closing IEND chunk, so the
    // file keeps its header and its end and only what lies between is spoilt.
    std::fill(broken.begin() + static_cast<std::ptrdiff_t>(broken.size() / 2), broken.end() - 12, '\x5a');
    writeAsset("broken.png", broken);
    const char* files[] = {"halves.png", "wide.png", "broken.png", "nowhere.png"};
    // Plays the whole scenario from an empty cache and an empty log, so that the results of
    // different runs can be compared.
    const auto shown = [&](int workers, bool preloaded) {
        TextureCache::instance().removeAllTextures();
        log().errorLines.clear();
        decoder().setWorkers(workers);
        if (preloaded) {
            for (const char* file : files) {
                TextureCache::instance().preload(file);
            }
            EXPECT_TRUE(TextureCache::instance().isPreloaded("halves.png"));
            EXPECT_FALSE(TextureCache::instance().isPreloaded("nowhere.png")) << "nothing to decode";
            EXPECT_TRUE(log().errorLines.empty()) << "what is wrong is told when the picture is wanted";
        }
        std::vector<Ptr<Sprite>> sprites;
        for (const char* file : files) {
            sprites.push_back(show(file, *scene));
        }
        // All sprites start at (160, 240). The wide one is moved down to be read on its own at y
        // 100; the broken and the missing one stay over the halves but draw nothing.
        sprites[1]->setPosition(160, 100);
        frames(2);
        // Braces evaluate from left to right, so the log is copied after the three screen reads
        // and includes what they caused.
        Shown out{screenAt(160, 250), screenAt(160, 230), screenAt(160, 100), log().errorLines};
        for (const char* file : files) {
            EXPECT_FALSE(TextureCache::instance().isPreloaded(file)) << file << " was taken";
        }
        for (const Ptr<Sprite>& s : sprites) {
            s->removeFromParent();
        }
        return out;
    };
    const Shown plain = shown(0, false);
    EXPECT_TRUE(colorNear(plain.top, kRed));
    EXPECT_TRUE(colorNear(plain.bottom, {0, 128, 0, 255}));
    EXPECT_TRUE(colorNear(plain.wide, {0, 0, 255, 255}));
    ASSERT_EQ(plain.errors.size(), 2u);
    EXPECT_EQ(plain.errors[0].rfind("image \"broken.png\": not a readable PNG (", 0), 0u) << plain.errors[0];
    EXPECT_EQ(plain.errors[1], "image \"nowhere.png\": no such file in the assets folder");
    // With the same number of workers, preloading may change neither the colours nor the log.
    EXPECT_EQ(shown(0, true), plain);
    const Shown workers = shown(2, false);
    EXPECT_EQ(shown(2, true), workers);
    // Across worker counts only colours are compared: with workers the broken picture is reported
    // when drawn, so its line may come after that of the missing file.
    EXPECT_EQ(std::tie(workers.top, workers.bottom, workers.wide),
              std::tie(plain.top, plain.bottom, plain.wide));
    decoder().setWorkers(0);
}

TEST_F(ImageDecoderTest, PicturesDecodedAheadGetDecodedWithoutWorkersOrAnyoneWaiting) {
    writeImage("red.png", 64, 64, kRed);
    const std::string bytes =
        *FileUtils::instance().readFile(FileUtils::instance().fullPathForFilename("red.png"));
    std::vector<std::shared_ptr<ImageDecoder::Job>> jobs;
    // Two more jobs than there are threads, so the path that decodes at once is taken too.
    for (std::size_t i = 0; i < ImageDecoder::kAheadThreads + 2; ++i) {
        jobs.push_back(decoder().decodeAhead(bytes));  // threads of their own, then at once
    }
    const auto allDone = [&] {
        return std::all_of(jobs.begin(), jobs.end(),
                           [](const auto& job) { return ImageDecoder::isDone(*job); });
    };
    // Polls isDone() instead of calling finish() straight away, so the jobs must end with nobody
    // waiting on them.
    for (int i = 0; i < 5000 && !allDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(allDone());
    for (const auto& job : jobs) {
        const DecodedPicture picture = ImageDecoder::finish(*job);
        ASSERT_TRUE(picture.image);
        EXPECT_TRUE(picture.facts.opaque);
    }
}

TEST_F(ImageDecoderTest, APreloadNoOneTookIsDroppedAtTheNextSceneChange) {
    writeImage("red.png", 16, 16, kRed);
    TextureCache::instance().preload("red.png");
    // The preload belongs to no texture in use, so this clears it along with the unused textures.
    TextureCache::instance().removeUnusedTextures();
    EXPECT_FALSE(TextureCache::instance().isPreloaded("red.png"));
    // With the file gone from disk, only a leftover preload could still supply the pixels; an
    // empty texture proves there is none.
    std::filesystem::remove(FileUtils::instance().fullPathForFilename("red.png"));
    EXPECT_TRUE(TextureCache::instance().addImage("red.png")->isEmpty()) << "read again, and gone";
    EXPECT_EQ(log().errorLines.size(), 1u);
}

}  // namespace
}  // namespace eng
