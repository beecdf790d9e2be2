#pragma once

#include <memory>
#include <string_view>

namespace eng {

/// Where log lines go: the debug log (Android's log, standard error on the desktop, the trace in the
/// headless host) and the error output. Lines arrive without a trailing newline.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void debug(std::string_view line) = 0;
    virtual void error(std::string_view line) = 0;
};

/// Writes both kinds of line to standard error.
class StderrLogSink final : public LogSink {
public:
    void debug(std::string_view line) override;
    void error(std::string_view line) override;
};

/// Installs a sink (null restores standard error). Returns the previous one.
std::unique_ptr<LogSink> setLogSink(std::unique_ptr<LogSink> sink);
LogSink& logSink();

/// One debug-log line, printf-formatted. Longer lines than 4 KiB are cut there.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// One line on the error output, printf-formatted. A trailing newline in the format is dropped.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
