/*
 * Sends real requests from the shared HTTP client to small loopback servers and checks what
 * reaches the callback, the log and the event recorder. The fixture makes the client wait for
 * answers, so a test sends, steps one frame and then reads the answers its callback stored. A
 * target object that writes to a bool on construction and destruction shows when the client lets
 * go of a request. The client is a singleton, so set-up and tear-down both write its settings
 * around each test.
 */
#include "engine/net/HttpClient.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/EngineTest.hpp"
#include "tests/engine/net/LocalHttpServer.hpp"

namespace eng {
namespace {

using test::LocalHttpServer;

/// A target that notes when it dies.
struct Target : Ref {
    // The bool belongs to the test and must outlive the target, as the destructor still writes
    // through the pointer.
    explicit Target(bool* alive) : alive_(alive) { *alive_ = true; }
    ~Target() override { *alive_ = false; }
    bool* alive_;
};

class HttpClientTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startScene();
        // The tests step a single frame and then assert on the answer, which relies on this
        // setting.
        client().setWaitForAnswers(true);
        // The second value is what ends a wait on a silent server; the failure test lowers it to
        // 300.
        client().setTimeouts(2000, 3000);
    }
    void TearDown() override {
        // The client outlives the fixture, so these settings would otherwise carry over into
        // whatever uses it next.
        client().setWaitForAnswers(false);
        client().setTimeouts(10000, 30000);
        EngineTest::TearDown();
    }
    static HttpClient& client() { return HttpClient::instance(); }

    /// Sends a GET to `url` whose answer lands in `answers`; the request holds the only reference to its
    /// target.
    void get(const std::string& url, bool* targetAlive) {
        // This local pointer goes when the function returns; from then on the request and its
        // target live only as long as the client keeps them.
        Ptr<HttpRequest> request = HttpRequest::create();
        request->url = url;
        request->tag = "POST test1";
        request->target = make<Target>(targetAlive);
        // The values are copied out, so the tests don't depend on how long the response lives.
        // Entries stand in the order of delivery.
        request->callback = [this](HttpClient*, HttpResponse* response) {
            answers.push_back({response->code, response->failed, response->body, response->error,
                               response->request->tag, std::this_thread::get_id()});
        };
        client().send(request);
    }

    struct Answer {
        long code;
        bool failed;
        std::string body;
        std::string error;
        std::string tag;
        std::thread::id thread;
    };
    std::vector<Answer> answers;
};

TEST_F(HttpClientTest, AnAnswerIsDeliveredOnTheGameThreadAtTheNextFrameWithItsTargetAlive) {
    // The options are status, body and silent; the delay keeps its default of 0.
    LocalHttpServer server({200, "hello", false});
    bool alive = false;
    get(server.url("/collect?v=1&cd=HelloWorld"), &alive);
    EXPECT_TRUE(alive) << "the client holds the target while the request is out";
    EXPECT_TRUE(answers.empty()) << "nothing is delivered before the next frame";
    frames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 200);
    EXPECT_FALSE(answers[0].failed);
    EXPECT_EQ(answers[0].body, "hello");
    EXPECT_EQ(answers[0].tag, "POST test1");
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(alive) << "and lets it go once the answer is delivered";
    // Comparing the whole vector also catches a request that was sent twice.
    EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"GET /collect?v=1&cd=HelloWorld HTTP/1.1"}));

    ASSERT_EQ(recorder().ofKind("http").size(), 1u);
    EXPECT_EQ(recorder().ofKind("http")[0].field("method").asString(), "GET");
    ASSERT_EQ(recorder().ofKind("http-done").size(), 1u);
    EXPECT_EQ(recorder().ofKind("http-done")[0].field("code").asInt(), 200);
    EXPECT_FALSE(recorder().ofKind("http-done")[0].field("failed").asBool());
}

TEST_F(HttpClientTest, RefusedTimedOutAndErrorAnswersAreMarkedFailed) {
    LocalHttpServer silent({200, "", true});
    LocalHttpServer notFound({404, "missing", false});
    // With 300 the silent server costs the test a tenth of the fixture's 3000.
    client().setTimeouts(2000, 300);
    bool a = false, b = false, c = false;
    get("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/collect", &a);
    get(silent.url("/collect"), &b);
    get(notFound.url("/collect"), &c);
    frames(1);
    // The checks below index by order of sending: 0 is the refused port, 1 the silent server, 2
    // the 404.
    ASSERT_EQ(answers.size(), 3u);
    for (const Answer& answer : answers) {
        EXPECT_TRUE(answer.failed);
        EXPECT_FALSE(answer.error.empty());
    }
    // No status line ever came, so the code stays 0, while the 404 keeps its status although it
    // counts as failed.
    EXPECT_EQ(answers[0].code, 0);
    EXPECT_EQ(answers[2].code, 404);
    EXPECT_FALSE(a || b || c);
}

TEST_F(HttpClientTest, ShuttingDownWithRequestsInFlightNeitherHangsNorCalls) {
    LocalHttpServer silent({200, "", true});
    // With waiting on, a frame would be held up by the server that never answers.
    client().setWaitForAnswers(false);
    // One request waits on the silent server; the others queue behind it.
    constexpr std::size_t kRequests = 20;
    bool alive[kRequests] = {};
    for (bool& a : alive) {
        get(silent.url("/collect"), &a);
    }
    frames(2);
    // Both frames went by without blocking, and not even the request on the wire has ended yet.
    EXPECT_EQ(client().pendingCount(), kRequests);
    client().shutdown();
    EXPECT_EQ(client().pendingCount(), 0u);
    for (const bool a : alive) {
        EXPECT_FALSE(a) << "every target is let go";
    }
    // More frames after the shutdown show that no late answer was left queued for delivery.
    frames(2);
    EXPECT_TRUE(answers.empty());
}

TEST_F(HttpClientTest, ATargetWhoseSceneWasReplacedStillGetsItsAnswer) {
    LocalHttpServer server({200, "ok", false});
    Ptr<Node> sender = Node::create();
    sender->setTag(77);
    director().runningScene()->addChild(sender);
    Ptr<HttpRequest> request = HttpRequest::create();
    request->url = server.url("/collect");
    request->target = sender;
    int seenTag = 0;
    // Starts as the opposite of what is expected, so only a callback that ran can make the checks
    // pass.
    bool seenRunning = true;
    // Capturing locals by reference works because the answer is delivered by frames(1) below,
    // while they are still in scope.
    request->callback = [&](HttpClient*, HttpResponse* response) {
        auto* node = static_cast<Node*>(response->request->target.get());
        seenTag = node->tag();
        seenRunning = node->isRunning();
    };
    client().send(request);
    // Once `sender` is reset and the scene has dropped its children, the request in the client is
    // what keeps the node alive.
    request.reset();
    // The scene goes before the answer: its nodes leave and are cleaned up.
    director().runningScene()->removeAllChildren();
    sender.reset();
    frames(1);
    EXPECT_EQ(seenTag, 77);
    EXPECT_FALSE(seenRunning);
}

TEST_F(HttpClientTest, AnAnswerLongerThanTheLimitIsCutOffAndDeliveredAsFailed) {
    struct Case {
        std::size_t bodyBytes;
        bool failed;
    };
    // The two sides of the limit: exactly 1048576 bytes are delivered, one byte more is refused.
    const Case cases[] = {{HttpClient::kDefaultMaxBodyBytes, false},
                          {HttpClient::kDefaultMaxBodyBytes + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        // Both cases run in one fixture, so answers and log lines of the first must not count for
        // the second.
        answers.clear();
        log().errorLines.clear();
        LocalHttpServer server({200, std::string(c.bodyBytes, 'x'), false});
        bool alive = false;
        get(server.url("/collect"), &alive);
        frames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].failed, c.failed);
        // A refused body is dropped whole: its size is 0, not the 1048576 bytes that would have
        // fitted.
        EXPECT_EQ(answers[0].body.size(), c.failed ? 0 : c.bodyBytes);
        if (c.failed) {
            EXPECT_NE(answers[0].error.find("over 1048576 bytes"), std::string::npos) << answers[0].error;
            ASSERT_EQ(log().errorLines.size(), 1u);
            EXPECT_NE(log().errorLines[0].find(server.url("/collect")), std::string::npos)
                << log().errorLines[0];
        } else {
            EXPECT_TRUE(log().errorLines.empty());
        }
    }
}

}  // namespace
}  // namespace eng
