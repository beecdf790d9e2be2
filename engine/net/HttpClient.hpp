#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.hpp"

namespace eng {

class HttpResponse;
class HttpClient;

/// One HTTP request: what to send, and whom to tell. The client keeps the target alive until the
/// answer has been delivered.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static Ptr<HttpRequest> create() { return make<HttpRequest>(); }

    std::string url;
    Method method = Method::Get;
    std::vector<std::string> headers;  ///< "Name: value" lines
    std::string body;
    std::string tag;
    Ptr<Ref> target;
    Callback callback;
};

/// The answer to a request, delivered on the game thread.
class HttpResponse : public Ref {
public:
    Ptr<HttpRequest> request;
    /// HTTP status code; 0 when no answer came.
    long code = 0;
    /// True when the request did not complete (no connection, timeout, shut down).
    bool failed = false;
    std::string body;
    /// What went wrong, when failed.
    std::string error;
};

/// Sends requests on one worker thread (libcurl, or the platform's HTTP stack) and hands the answers back to
/// the game thread: a frame hook drains the queue once per frame and calls each request's callback there.
///
/// Each request is recorded as an `http` event (url, method) when sent and an `http-done` event
/// (code, failed) when its answer is delivered.
class HttpClient {
public:
    static HttpClient& instance();
    HttpClient() = default;
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a request; returns at once.
    void send(const Ptr<HttpRequest>& request);
    /// Delivers the answers that have arrived (game thread). In deterministic mode it first waits
    /// for every request sent before the call.
    void dispatchResponses();
    /// Deterministic delivery for the headless host and tests: each answer is delivered at the first
    /// dispatch after its request, the dispatch waiting for it (bounded by the timeouts).
    void setWaitForAnswers(bool wait) { waitForAnswers_ = wait; }
    /// Timeouts in milliseconds, for connecting and for the whole transfer (defaults 10 s / 30 s).
    void setTimeouts(long connectMs, long totalMs);
    /// The most of an answer's body the client keeps (default 1 MiB). A longer answer is cut off
    /// where it passes the limit and delivered as failed, with an empty body.
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    static constexpr std::size_t kDefaultMaxBodyBytes = 1 << 20;
    /// Requests still waiting for delivery.
    std::size_t pendingCount() const { return pending_.size(); }
    /// Stops the worker: transfers in flight are aborted, their callbacks are not called and their
    /// targets are released. The client starts again on the next send.
    void shutdown();

private:
    struct Job {
        std::uint64_t id;
        std::string url;
        bool post;
        std::vector<std::string> headers;
        std::string body;
        long connectMs;
        long totalMs;
        std::size_t maxBodyBytes;
    };
    struct Result {
        std::uint64_t id;
        long code;
        bool failed;
        std::string body;
        std::string error;
        bool tooLong;  // the body passed the limit
    };

    void start();
    /// Hands a job to the transport: to the worker thread, or in a browser (no threads) straight
    /// to the page's fetch, whose answer lands in results_ from the browser's event loop.
    void queue(Job job);
    void workerLoop();
    // The transport, one per platform (libcurl on the desktop, the Java side's HttpURLConnection
    // on Android): one blocking transfer on the worker thread that gives up soon after
    // `stopping_` is set (libcurl is loaded and set up by the first).
    Result perform(const Job& job);
    /// Every transport's last word on a transfer, filled in (code, body, tooLong) and still
    /// failed: a body past the limit, then the transport's own failure (`transportError`, empty
    /// when there was none), then a status outside 2xx fail it with their words; else it succeeded.
    static void settle(Result& result, std::size_t maxBodyBytes, const std::string& transportError);
    static int progress(void* self, long long, long long, long long, long long);

    std::map<std::uint64_t, Ptr<HttpRequest>> pending_;  // game thread only
    std::uint64_t nextId_ = 1;
    bool waitForAnswers_ = false;
    long connectMs_ = 10000;
    long totalMs_ = 30000;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    bool hooked_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace eng
