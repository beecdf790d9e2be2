/*
 * Checks that JavaCalls, with no Java VM set, leaves a "java" event for each method it was asked
 * to call and logs no error.
 */
#include "engine/bridge/JavaCalls.hpp"

#include <gtest/gtest.h>

#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

class JavaCallsTest : public test::EngineTest {};

TEST_F(JavaCallsTest, WithoutAVmCallsAreOnlyRecorded) {
    JavaCalls& java = JavaCalls::instance();
    // A precondition: the expectations below describe the path without a VM only.
    ASSERT_EQ(java.javaVM(), nullptr);
    const std::string activity = "com/mooncrab/SniffleClinic/SniffleClinic";
    java.callStatic(activity, "hideMore", "()Lcom/mooncrab/SniffleClinic/SniffleClinic;");
    // One request makes two events: the static getter, then the method on the object it returns.
    // Together with hideMore that makes three, and the "instance" field tells the two forms apart.
    java.callStaticThenInstance(activity, "getAd", "()Lcom/mooncrab/SniffleClinic/SniffleClinic;", "adup",
                                "()V");
    const auto calls = recorder().ofKind("java");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].field("class").asString(), activity);
    EXPECT_EQ(calls[0].field("method").asString(), "hideMore");
    EXPECT_EQ(calls[0].field("sig").asString(), "()Lcom/mooncrab/SniffleClinic/SniffleClinic;");
    EXPECT_FALSE(calls[0].field("instance").asBool());
    EXPECT_EQ(calls[1].field("method").asString(), "getAd");
    EXPECT_EQ(calls[2].field("method").asString(), "adup");
    EXPECT_TRUE(calls[2].field("instance").asBool());
    EXPECT_TRUE(log().errorLines.empty());
}

}  // namespace
}  // namespace eng
