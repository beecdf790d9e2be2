/*
 * Runs HTTP requests one at a time on a worker thread and hands the answers back from a director
 * frame hook. send() files the request in pending_ under a new id and queues a Job; the worker
 * turns it into a Result, and dispatchResponses() matches that to its request by id and runs the
 * callback. mutex_ guards the two queues shared with the worker, while pending_ is used without it
 * and must stay on the sending side.
 */
#include "engine/net/HttpClient.hpp"

#include "engine/base/Current.hpp"

#include <mutex>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace eng {
HttpClient& HttpClient::instance() {
    return Current<HttpClient>::get();
}

HttpClient::~HttpClient() {
    shutdown();
    // The hook captures this, so it must not outlive the client.
    if (hooked_) {
        Director::instance().removeFrameHooks(this);
    }
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

void HttpClient::start() {
    if (!hooked_) {
        Director::instance().addFrameHook(this, [this](double) { dispatchResponses(); });
        hooked_ = true;
    }
#ifndef __EMSCRIPTEN__
    // After shutdown() the thread is no longer joinable, so the next send() starts a new one.
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { workerLoop(); });
    }
#endif
}

void HttpClient::send(const Ptr<HttpRequest>& request) {
    if (!request) {
        return;
    }
    start();
    const std::uint64_t id = nextId_++;
    pending_[id] = request;
    recordEvent({"http",
                 {{"url", Value(request->url)},
                  {"method", Value(request->method == HttpRequest::Method::Post ? "POST" : "GET")}}});
    // The job carries the timeouts and body limit as they are now, so later changes affect only
    // later requests.
    queue(Job{id, request->url, request->method == HttpRequest::Method::Post, request->headers, request->body,
              connectMs_, totalMs_, maxBodyBytes_});
}

#ifndef __EMSCRIPTEN__
void HttpClient::queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping wins over queued jobs, which are left unperformed.
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The transfer runs unlocked, so send() and the frame hook need not wait for it.
        lock.unlock();
        Result result = perform(job);
        lock.lock();
        results_.push_back(std::move(result));
        answered_.notify_all();
    }
}
#endif

void HttpClient::settle(Result& result, std::size_t maxBodyBytes, const std::string& transportError) {
    // The size limit is tested first, so its message wins over any transport error. A 204 clears
    // failed, while a 304 gives "HTTP status 304".
    if (result.tooLong) {
        result.body.clear();
        result.error =
            "the answer's body is over " + std::to_string(maxBodyBytes) + " bytes; the transfer was stopped";
    } else if (!transportError.empty()) {
        result.error = transportError;
    } else if (result.code < 200 || result.code > 299) {
        result.error = "HTTP status " + std::to_string(result.code);
    } else {
        result.failed = false;
    }
}

void HttpClient::dispatchResponses() {
    if (pending_.empty()) {
        return;  // nothing is out, so nothing can arrive (and a steady frame allocates nothing here)
    }
    std::deque<Result> arrived;
    {
        std::unique_lock lock(mutex_);
        if (waitForAnswers_) {
            // With three requests pending, this waits for three results. Without a worker none
            // could come, so it does not wait.
            answered_.wait(lock,
                           [this] { return results_.size() >= pending_.size() || !worker_.joinable(); });
        }
        // Taking the whole queue lets callbacks run without the lock, so they can call send().
        arrived.swap(results_);
    }
    for (Result& r : arrived) {
        const auto it = pending_.find(r.id);
        // A callback that calls shutdown() empties pending_, and the remaining answers are then
        // skipped.
        if (it == pending_.end()) {
            continue;
        }
        Ptr<HttpResponse> response = make<HttpResponse>();
        response->request = std::move(it->second);
        pending_.erase(it);
        response->code = r.code;
        response->failed = r.failed;
        response->body = std::move(r.body);
        response->error = std::move(r.error);
        if (r.tooLong) {
            logError("http: the answer from %s was refused: %s", response->request->url.c_str(),
                     response->error.c_str());
        }
        recordEvent(
            {"http-done", {{"code", Value(static_cast<std::int64_t>(r.code))}, {"failed", Value(r.failed)}}});
        if (response->request->callback) {
            response->request->callback(this, response.get());
        }
    }
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        results_.clear();
    }
    // Requests still pending are released without their callbacks being run.
    pending_.clear();
    stopping_ = false;
}

}  // namespace eng
