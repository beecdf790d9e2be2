/*
 * Checks the analytics node against a local HTTP server, or with no reachable endpoint, by what
 * the server received and what the engine logged. Each test that sends hits first points
 * SNIFFLE_ANALYTICS_URL at its target, then adds a node to a scene and makes its call, and then
 * runs frames so the answer is delivered and logged. The HTTP client is one shared instance, so
 * its settings and the environment variable are put back after each test.
 */
#include "Classes/bridge/GoogleAnalytics.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/EngineTest.hpp"
#include "tests/engine/net/LocalHttpServer.hpp"

namespace {

using eng::test::LocalHttpServer;

// Waiting for answers is on by default here, so a single frame after a hit is enough for its log
// lines to be there.
class GoogleAnalyticsTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests dereference director().runningScene(), so a scene has to run before they add a
        // node.
        startScene();
        eng::HttpClient::instance().setWaitForAnswers(true);
        eng::HttpClient::instance().setTimeouts(2000, 3000);
    }
    void TearDown() override {
        // The client and the environment belong to the whole process and would carry these
        // settings into a later test in it.
        eng::HttpClient::instance().setWaitForAnswers(false);
        unsetenv("SNIFFLE_ANALYTICS_URL");
        EngineTest::TearDown();
    }
    // The returned pointer owns nothing: it is valid only while the scene, or a Ptr the caller
    // makes, holds the node.
    GoogleAnalytics* addTo(eng::Node& scene, const char* screen) {
        eng::Ptr<GoogleAnalytics> node = GoogleAnalytics::create();
        scene.addChild(node);
        node->call_google_analytics(screen);
        return node.get();
    }
    // Matches whole lines, not parts of them. The cast is there because log() is called on a
    // non-const fixture.
    bool logged(const std::string& line) const {
        for (const auto& l : const_cast<GoogleAnalyticsTest*>(this)->log().debugLines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GoogleAnalyticsTest, OneHitCarriesTheFifteenParametersInOrderAndItsAnswerIsLogged) {
    LocalHttpServer server({200, "", false});
    setenv("SNIFFLE_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    addTo(*director().runningScene(), "HelloWorld");
    frames(1);
    const std::string query =
        "/collect?v=1&ul=en-us&t=appview&sr=320x480&an=Sniffle%20Clinic&a=448166238&tid=UA-00000000-1"
        "&aid=com.mooncrab.SniffleClinic&cid=Sniffle%20ClinicUA-00000000-1&_u=.sB&av=3.3&_v=ma1b3&cd="
        "HelloWorld&qt=2500&z=185";
    // Comparing the whole list also proves that exactly one request went out, and that it is a GET
    // although the log tag says POST.
    EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"GET " + query + " HTTP/1.1"}));
    EXPECT_TRUE(logged("POST test1 completed"));
    EXPECT_TRUE(logged("response code: 200"));
    EXPECT_TRUE(logged("response code: HTTP Status Code: 200, tag = POST test1"));
    EXPECT_TRUE(logged("Success. Thank You"));
}

TEST_F(GoogleAnalyticsTest, WithoutAnEndpointTheHitIsTracedAndLoggedButNeverSent) {
    unsetenv("SNIFFLE_ANALYTICS_URL");
    // With the variable unset, an endpoint that remains comes from the build itself; skipping
    // here, before addTo, keeps the test from sending a hit to it.
    if (!GoogleAnalytics::endpoint().empty()) {
        GTEST_SKIP() << "this build sends its hits to " << GoogleAnalytics::endpoint();
    }
    addTo(*director().runningScene(), "EatingView");
    // Extra frames give a wrongly sent hit time to show an answer.
    frames(3);
    const auto hits = recorder().ofKind("http");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].field("url").asString(), GoogleAnalytics::hitUrl("EatingView"));
    EXPECT_TRUE(recorder().ofKind("http-done").empty()) << "no request, so no answer";
    EXPECT_TRUE(
        logged("analytics: the EatingView hit is not sent: this build has no collection endpoint "
               "(SNIFFLE_ANALYTICS_ENDPOINT, or SNIFFLE_ANALYTICS_URL at run time)"));
    EXPECT_FALSE(logged("POST test1 completed"));
}

TEST_F(GoogleAnalyticsTest, ARefusedHitIsMarkedFailedAndLeavesTheSceneAlone) {
    // Nothing listens on the port, so the connection fails and the logged code is 0 instead of an
    // HTTP status.
    setenv("SNIFFLE_ANALYTICS_URL",
           ("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/collect").c_str(), 1);
    addTo(*director().runningScene(), "EatingView");
    frames(1);
    EXPECT_TRUE(logged("response failed"));
    EXPECT_TRUE(logged("response code: 0"));
    EXPECT_EQ(director().runningScene()->childCount(), 1u);
}

TEST_F(GoogleAnalyticsTest, TwoQuickScenesEachGetTheirAnswerAndAReplacedOneSurvivesIt) {
    LocalHttpServer server({200, "", false});
    setenv("SNIFFLE_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    eng::Ptr<eng::Scene> first = eng::Scene::create();
    eng::Ptr<eng::Scene> second = eng::Scene::create();
    GoogleAnalytics* a = addTo(*first, "HelloWorld");
    GoogleAnalytics* b = addTo(*second, "EatingView");
    // Taken while both scenes still hold their nodes, since a and b alone would not keep them
    // alive.
    eng::Ptr<GoogleAnalytics> keepA(a), keepB(b);
    // The first scene is gone before its answer comes: its node lives on in the client.
    first->removeAllChildren();
    first.reset();
    keepA.reset();
    frames(1);
    std::size_t completed = 0;
    for (const auto& l : log().debugLines) {
        completed += l == "POST test1 completed";
    }
    EXPECT_EQ(completed, 2u);
    EXPECT_EQ(server.requestLines().size(), 2u);
}

TEST_F(GoogleAnalyticsTest, TenThousandScenesReplacedBeforeTheirAnswersCameEachGetTheirAnswer) {
    // A slow server: by the time an answer comes, its scene is many replacements gone.
    LocalHttpServer server({200, "", false, 1});
    setenv("SNIFFLE_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    // With waiting on, each frame would hold until its answer came, and no scene would be gone
    // before its answer.
    eng::HttpClient::instance().setWaitForAnswers(false);
    constexpr std::size_t kScenes = 10000;
    std::size_t completed = 0, seen = 0;
    // Resumes at the line where the last call stopped, so repeated calls read each log line once
    // instead of rescanning a log of thousands of lines.
    auto count = [&] {
        const auto& lines = log().debugLines;
        for (; seen < lines.size(); ++seen) {
            completed += lines[seen] == "POST test1 completed";
        }
        return completed;
    };
    for (std::size_t i = 0; i < kScenes; ++i) {
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        addTo(*scene, "Churn");
        director().replaceScene(scene);
        frames(1);
    }
    EXPECT_LT(count(), kScenes) << "answers were still out when their scenes had gone";
    // Waits while the answers keep coming: it gives up only after a minute without a new one, so
    // a slow machine (an emulator, a loaded one) is not taken for a lost answer.
    auto lastAnswer = std::chrono::steady_clock::now();
    // Any growth restarts the minute: if before is 9000 and count() gives 9003, before becomes
    // 9003 and the clock starts again.
    for (std::size_t before = count(); count() < kScenes;) {
        if (count() > before) {
            before = count();
            lastAnswer = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastAnswer > std::chrono::minutes(1)) {
            break;
        }
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(count(), kScenes);
    // As many requests as scenes: none was dropped or sent twice.
    EXPECT_EQ(server.requestLines().size(), kScenes);
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
    EXPECT_EQ(director().runningScene()->childCount(), 1u) << "the last scene keeps its analytics node";
}

TEST_F(GoogleAnalyticsTest, OnlyTheFirstFourKilobytesOfALongAnswerAreDumped) {
    LocalHttpServer server({200, std::string(100000, 'x'), false});
    setenv("SNIFFLE_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    addTo(*director().runningScene(), "HelloWorld");
    // Capturing starts after the hit is made, so the exact comparison below covers only what the
    // frame prints.
    testing::internal::CaptureStdout();
    frames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    // The dump is cut at 4096 characters, but the size it reports is that of the full 100000-byte
    // body.
    EXPECT_EQ(out, "Http Test, dump data: " + std::string(4096, 'x') + "... (100000 bytes in all)\n");
}

}  // namespace
