#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

namespace eng {

/// Source of uniform 32-bit draws. Every random choice of the game goes through the one installed
/// source (randomSource()), so a fixed seed makes a run repeatable.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next() = 0;
};

/// PCG32 generator (O'Neill) with a queue of forced values: queued values are returned first, in
/// order, then the generator goes on from its seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1);

    std::uint32_t next() override;
    void reseed(std::uint64_t seed);
    /// The next draws return these values, before the generator resumes.
    void force(std::initializer_list<std::uint32_t> values);
    void force(std::uint32_t value) { forced_.push_back(value); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
    std::deque<std::uint32_t> forced_;
};

/// The installed source; a SeededRandom with seed 1 until another is installed.
RandomSource& randomSource();
/// Installs a source (null restores the default SeededRandom, seed 1).
void setRandomSource(std::unique_ptr<RandomSource> source);
/// The default source when it is installed, else null (hosts use it to seed and force draws).
SeededRandom* seededRandom();

/// One uniform 32-bit draw from the installed source.
inline std::uint32_t randomU32() {
    return randomSource().next();
}
/// A draw in [0, 1): the draw divided by 2^32.
inline double randomUnit() {
    return randomU32() / 4294967296.0;
}

}  // namespace eng
