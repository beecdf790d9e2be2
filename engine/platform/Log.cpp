#include "engine/platform/Log.hpp"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <string>

namespace eng {
namespace {

std::unique_ptr<LogSink>& installed() {
    static std::unique_ptr<LogSink> sink = std::make_unique<StderrLogSink>();
    return sink;
}

std::string format(const char* fmt, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    std::string line(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

}  // namespace

void StderrLogSink::debug(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void StderrLogSink::error(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::unique_ptr<LogSink> setLogSink(std::unique_ptr<LogSink> sink) {
    auto old = std::move(installed());
    installed() = sink ? std::move(sink) : std::make_unique<StderrLogSink>();
    return old;
}

LogSink& logSink() { return *installed(); }

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    logSink().debug(line);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    logSink().error(line);
}

}  // namespace eng
