/*
 * Checks the seeded generator and the shared source behind randomU32(). That source is global
 * state, so the test that replaces it also puts the default back.
 */
#include "engine/base/Random.hpp"

#include <gtest/gtest.h>

#include <array>

namespace eng {
namespace {

TEST(SeededRandom, SameSeedSameDrawsAndForcedValuesComeFirst) {
    SeededRandom a(7), b(7), c(8);
    std::array<std::uint32_t, 4> da{}, db{}, dc{};
    for (auto i = 0u; i < da.size(); ++i) {
        da[i] = a.next();
        db[i] = b.next();
        dc[i] = c.next();
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);

    SeededRandom forced(7);
    // Forced values use up no draws of the generator: the third call gives what seed 7 gives
    // first.
    forced.force({4, 5});
    EXPECT_EQ(forced.next(), 4u);
    EXPECT_EQ(forced.next(), 5u);
    EXPECT_EQ(forced.next(), da[0]) << "after the forced values the generator resumes from its seed";
}

TEST(SeededRandom, DrawsCoverTheRangeEvenly) {
    SeededRandom r(42);
    std::array<int, 11> buckets{};
    constexpr int kDraws = 110000;
    for (int i = 0; i < kDraws; ++i) {
        ++buckets[r.next() % 11];
    }
    for (int count : buckets) {
        // Each bucket expects 10000 draws, give or take 500. The seed is fixed, so the counts are
        // the same on each run.
        EXPECT_NEAR(count, kDraws / 11, kDraws / 11 / 20);  // within 5 %
    }
}

TEST(RandomSource, InstalledSourceIsUsedAndNullRestoresTheDefault) {
    struct Constant final : RandomSource {
        std::uint32_t next() override { return 9; }
    };
    setRandomSource(std::make_unique<Constant>());
    EXPECT_EQ(randomU32(), 9u);
    // Null because the installed source is not a SeededRandom.
    EXPECT_EQ(seededRandom(), nullptr);
    setRandomSource(nullptr);
    ASSERT_NE(seededRandom(), nullptr);
    // The restored default starts afresh from seed 1.
    EXPECT_EQ(randomU32(), SeededRandom(1).next());
}

}  // namespace
}  // namespace eng
