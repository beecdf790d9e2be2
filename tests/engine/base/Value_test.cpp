/*
 * Pins down how forgiving Value is: a wrong kind, key or index gives null or a fallback instead of
 * a failure, and numbers convert between integer and double.
 */
#include "engine/base/Value.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(Value, HoldsEachKindAndConvertsLeniently) {
    Value dict;
    // The first call makes the fresh value a dictionary; the later ones add to that same
    // dictionary.
    dict.mutableDictionary()["name"] = "Emma";
    dict.mutableDictionary()["age"] = 4;
    dict.mutableDictionary()["scale"] = 0.91;
    dict.mutableDictionary()["list"] = Value::Array{Value(true), Value(nullptr)};

    EXPECT_EQ(dict.type(), Value::Type::Dictionary);
    EXPECT_EQ(dict["name"].asString(), "Emma");
    EXPECT_EQ(dict["age"].asInt(), 4);
    EXPECT_DOUBLE_EQ(dict["age"].asDouble(), 4.0);
    // 0.91 is cut towards zero, not rounded to 1.
    EXPECT_EQ(dict["scale"].asInt(), 0);
    EXPECT_TRUE(dict["list"][0].asBool());
    EXPECT_TRUE(dict["list"][1].isNull());
    EXPECT_EQ(dict.size(), 4u);
}

TEST(Value, MissingMembersAndWrongKindsGiveNullOrFallback) {
    const Value number(3.5);
    EXPECT_TRUE(number["key"].isNull());
    EXPECT_TRUE(number[7].isNull());
    EXPECT_EQ(number.asString(), "");
    EXPECT_EQ(Value("text").asInt(-1), -1);
    EXPECT_TRUE(Value(Value::Array{})[0].isNull());
}

TEST(Value, HugeAndNanDoublesConvertToIntWithoutOverflow) {
    // Doubles out of range stop at the nearest limit, where a plain cast would be undefined
    // behaviour. NaN has no nearest integer, so it takes the fallback.
    EXPECT_EQ(Value(1e300).asInt(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).asInt(), INT64_MIN);
    EXPECT_EQ(Value(std::nan("")).asInt(42), 42);
}

}  // namespace
}  // namespace eng
