#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/platform/Log.hpp"

namespace fuzz {

/// The bytes libFuzzer hands over, as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Log lines are what the code under test says about bad input: read (so formatting runs) and
/// dropped, since libFuzzer runs millions of inputs.
class QuietSink final : public eng::LogSink {
public:
    void debug(std::string_view line) override { bytes += line.size(); }
    void error(std::string_view line) override { bytes += line.size(); }
    std::size_t bytes = 0;
};

inline void quietLog() {
    eng::setLogSink(std::make_unique<QuietSink>());
}

/// A property the target checks beyond "no crash": a failure is a finding, like a crash.
inline void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace fuzz
