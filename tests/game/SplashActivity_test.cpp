/*
 * Drives the splash scene with touches and frames and reads the outcome from the texture cache,
 * the recorded audio and Java events and the debug log. SplashTest starts the game in SetUp, so
 * its tests begin on the running splash. The first test stays on the bare GameTest fixture because
 * it has to look at the cache before start() builds the scene.
 */
#include "Classes/shell/SplashActivity.hpp"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class SplashTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        start();
    }
    // Returns a reference to the live log, so a second call after more touches also sees the lines
    // added in between.
    const std::vector<std::string>& logLines() { return log().debugLines; }
};

TEST_F(GameTest, TheSplashPicturesDecodeFromWhenThePathsAreGivenAndItsBuildTakesThem) {
    // The fixture gave the paths; the GL surface is not there yet.
    eng::TextureCache& cache = eng::TextureCache::instance();
    EXPECT_TRUE(cache.isPreloaded("splash_mooncrab_portarit.png"));
    EXPECT_TRUE(cache.isPreloaded("play_portrait.png"));
    start();
    ASSERT_EQ(runningLayer(), "SplashActivity");
    auto* splash = static_cast<SplashActivity*>(director().runningScene()->children()[0].get());
    EXPECT_EQ(splash->playButtonSprite()->imageName(), "play_portrait.png");
    for (const char* file : {"splash_mooncrab_portarit.png", "play_portrait.png"}) {
        // Building the scene uses up the preloaded entry: the file no longer counts as preloaded,
        // while its key now answers with a filled texture.
        EXPECT_FALSE(cache.isPreloaded(file)) << file;
        ASSERT_NE(cache.textureForKey(file), nullptr) << file;
        EXPECT_FALSE(cache.textureForKey(file)->isEmpty()) << file;
    }

    // On to the menu, whose frame lets the splash's pictures go; paths given again then (a phone
    // gives them each time its activity is made) decode nothing.
    touch(kDown, 166, 74);
    touch(kUp, 166, 74);
    frames(3);
    ASSERT_EQ(runningLayer(), "HelloWorld");
    ASSERT_EQ(cache.textureForKey("play_portrait.png"), nullptr);
    module.setPaths(SNIFFLE_ASSETS_DIR, dataDir());
    EXPECT_FALSE(cache.isPreloaded("play_portrait.png"));
}

TEST_F(SplashTest, ThePlayButtonSitsAtItsWidthScaledPoint) {
    auto* splash = static_cast<SplashActivity*>(director().runningScene()->children()[0].get());
    ASSERT_NE(splash->playButtonSprite(), nullptr);
    // The other tests tap this point rounded to (166, 74).
    EXPECT_NEAR(splash->playButtonSprite()->position().x, 165.83, 0.01);
    EXPECT_NEAR(splash->playButtonSprite()->position().y, 73.75, 0.01);
    EXPECT_EQ(count("java", "method", "hideMore"), 1u);
}

TEST_F(SplashTest, OnlyWhereTheTouchEndsCounts) {
    touch(kDown, 160, 240);  // on the splash picture
    touch(kMove, 166, 74);
    touch(kUp, 166, 74);  // ends on the play button
    EXPECT_EQ(count("audio", "op", "playMusic"), 1u);
    // The line names the end point, not the (160, 240) where the finger went down.
    EXPECT_EQ(logLines().back(), "ccp(POSX*166,POSY*74)");
    frames(1);
    EXPECT_EQ(runningLayer(), "HelloWorld");
    const auto audio = recorder().ofKind("audio");
    // Events keep the order of the calls: the start of the music is first and its volume second.
    EXPECT_EQ(audio[0].field("file").asString(), "sniffle clinic bg score.m4a");
    EXPECT_TRUE(audio[0].field("loop").asBool());
    EXPECT_EQ(audio[1].field("volume").asDouble(), 1.0);
}

TEST_F(SplashTest, ATouchThatLeavesTheButtonStaysOnTheSplash) {
    touch(kDown, 166, 74);
    touch(kMove, 160, 300);
    touch(kUp, 160, 300);
    frames(2);
    EXPECT_EQ(runningLayer(), "SplashActivity");
    EXPECT_EQ(count("audio", "op", "playMusic"), 0u);
    EXPECT_EQ(logLines().back(), "ccp(POSX*160,POSY*300)");
}

TEST_F(SplashTest, BackIsHandedToTheJavaSideAndTheSplashStays) {
    back();
    frames(2);
    EXPECT_EQ(runningLayer(), "SplashActivity");
    // Without two lines the index size() - 2 below would wrap round.
    ASSERT_GE(logLines().size(), 2u);
    EXPECT_EQ(logLines()[logLines().size() - 2], "Open Web View......");
    EXPECT_EQ(logLines().back(), "Back Key Click");
    EXPECT_EQ(count("java", "method", "getInstance"), 1u);
}

}  // namespace
