/*
 * Follows a JSON message through the bridge: receive() checks the text, finds the handler
 * registered for its method name and leaves it to run on the target node in the next frame. The
 * fixture registers one handler, which notes each run in `calls`, so the tests call receive(), run
 * a frame and then look at that list. The bridge is one shared instance.
 */
#include "engine/bridge/MessageBridge.hpp"

#include <gtest/gtest.h>

#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

class MessageBridgeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene& scene = startScene();
        layer = Node::create();
        scene.addChild(layer);
        bridge().add("HelloWorldSelectors", "ChangeLabelSelector", layer.get(),
                     [this](Node* target, const Value& params) {
                         calls.push_back({target, params, director().frameCount()});
                     });
    }
    static MessageBridge& bridge() { return MessageBridge::instance(); }

    // One run of the handler. The parameters are copied, because the handler gets them by
    // reference; the target is a bare pointer, used for comparison only.
    struct Call {
        Node* target;
        Value params;
        std::uint64_t frame;
    };
    Ptr<Node> layer;
    std::vector<Call> calls;
};

TEST_F(MessageBridgeTest, AMessageRunsTheHandlerOnItsTargetAtTheNextActionStep) {
    const std::string text =
        R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"level":[1,2.5,"x",null]}})";
    bridge().receive(text);
    EXPECT_TRUE(calls.empty()) << "deferred to the target's next action step";
    ASSERT_FALSE(log().debugLines.empty());
    EXPECT_EQ(log().debugLines.back(), text) << "the raw text is logged";
    // Read after receive(), so a match with frame + 1 proves delivery in the very next frame.
    const auto frame = director().frameCount();
    frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, layer.get());
    EXPECT_EQ(calls[0].frame, frame + 1);
    const Value& level = calls[0].params["level"];
    EXPECT_EQ(level[0].asInt(), 1);
    EXPECT_EQ(level[1].asDouble(), 2.5);
    EXPECT_EQ(level[2].asString(), "x");
    EXPECT_TRUE(level[3].isNull());
}

TEST_F(MessageBridgeTest, BadMessagesAreDroppedWithAClearLine) {
    struct Case {
        std::string text;
        std::string errorLine;  // empty: dropped silently
    };
    const Case cases[] = {
        {R"({"calling_method_name":"SomethingElse","calling_method_params":null})", ""},
        {"{\"calling_method_name\": \n oops}", "error: on line 2: invalid token near 'oops'"},
        {"[1, 2, 3]", "bridge: a message must be a JSON object; dropped"},
        {"\"ChangeLabelSelector\"", "bridge: a message must be a JSON object; dropped"},
        {R"({"calling_method_params":1})",
         "bridge: a message without a \"calling_method_name\" string; dropped"},
        {R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":)" + std::string(100, '[') +
             std::string(100, ']') + "}",
         "bridge: message parameters nested deeper than 64 levels; dropped"},
        {std::string(MessageBridge::kMaxMessageBytes + 1, ' '),
         "bridge: a message of 1048577 bytes is over the 1048576-byte limit; dropped"},
    };
    for (const Case& c : cases) {
        // Cut short because the last message is over a megabyte long.
        SCOPED_TRACE(c.text.substr(0, 80));
        // Emptied for each row, so the comparison sees this message's lines alone.
        log().errorLines.clear();
        bridge().receive(c.text);
        // Delivery is deferred, so the empty list proves nothing until a frame has run.
        frames(1);
        EXPECT_TRUE(calls.empty());
        if (c.errorLine.empty()) {
            EXPECT_TRUE(log().errorLines.empty());
        } else {
            EXPECT_EQ(log().errorLines, (std::vector<std::string>{c.errorLine}));
        }
    }
}

TEST_F(MessageBridgeTest, TheFirstMatchingRegistrationWinsAndRemovingTheGroupEndsIt) {
    Ptr<Node> other = Node::create();
    director().runningScene()->addChild(other);
    int otherCalls = 0;
    bridge().add("OtherGroup", "ChangeLabelSelector", other.get(),
                 [&](Node*, const Value&) { ++otherCalls; });
    const char* message = R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":0})";
    bridge().receive(message);
    frames(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(otherCalls, 0);
    bridge().removeGroup("HelloWorldSelectors");
    // Only OtherGroup is left, so the same message now reaches the handler that was passed over
    // before.
    EXPECT_EQ(bridge().registrationCount(), 1u);
    bridge().receive(message);
    frames(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(otherCalls, 1);
}

TEST_F(MessageBridgeTest, ARegistrationKeepsItsTargetAliveUntilRemoved) {
    Node* raw = layer.get();
    // Two owners let go here, the parent scene and the test's own Ptr. `raw` owns nothing, and
    // reading through it is valid only while the registration holds the node; after removeGroup()
    // it must not be used.
    layer->removeFromParent();
    layer.reset();
    EXPECT_EQ(raw->refCount(), 1) << "held by the registration only";
    bridge().removeGroup("HelloWorldSelectors");
    EXPECT_EQ(bridge().registrationCount(), 0u);
}

}  // namespace
}  // namespace eng
