/*
 * Draws come from a queue of forced values first and otherwise from a 64-bit PCG state, behind one
 * global source, built on first use, that can be swapped.
 */
#include "engine/base/Random.hpp"

namespace eng {

SeededRandom::SeededRandom(std::uint64_t seed) {
    reseed(seed);
}

void SeededRandom::reseed(std::uint64_t seed) {
    // Seeding as in the PCG reference: stream from the seed, then two steps to mix it in.
    state_ = 0;
    // Always odd, as the generator needs for its full period.
    increment_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next();
    forced_.clear();
}

std::uint32_t SeededRandom::next() {
    // A forced draw leaves state_ untouched, so it costs the generator no step.
    if (!forced_.empty()) {
        const std::uint32_t v = forced_.front();
        forced_.pop_front();
        return v;
    }
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right. The mask matters for rot 0: (32 - 0) & 31 is 0, where shifting by 32 would be
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void SeededRandom::force(std::initializer_list<std::uint32_t> values) {
    forced_.insert(forced_.end(), values.begin(), values.end());
}

namespace {
std::unique_ptr<RandomSource>& installed() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededRandom>(1);
    return source;
}
}  // namespace

RandomSource& randomSource() {
    return *installed();
}

void setRandomSource(std::unique_ptr<RandomSource> source) {
    // The old source is destroyed here, so references from randomSource() must not be kept across
    // this call.
    installed() = source ? std::move(source) : std::make_unique<SeededRandom>(1);
}

SeededRandom* seededRandom() {
    return dynamic_cast<SeededRandom*>(installed().get());
}

}  // namespace eng
