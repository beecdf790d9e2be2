#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

/// A one-thread HTTP server on 127.0.0.1 for tests: it answers every request with a fixed status
/// and body (after `delayMs`, a slow server), or (silent) accepts and never answers. It keeps the
/// request lines it saw.
class LocalHttpServer {
public:
    struct Options {
        int status = 200;
        std::string body = "ok";
        bool silent = false;
        int delayMs = 0;
    };
    explicit LocalHttpServer(Options options);
    ~LocalHttpServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requestLines() const;

    /// A port on 127.0.0.1 where nobody listens.
    static int unusedPort();

private:
    void serve();

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace eng::test
