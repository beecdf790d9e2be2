#include "engine/net/HttpClient.hpp"

#include "engine/base/Current.hpp"

#include <curl/curl.h>

#include <mutex>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace eng {
namespace {

// The body as it arrives, up to the client's limit. Returning less than was handed over makes
// libcurl abort the transfer (CURLE_WRITE_ERROR), so a server that never stops talking costs at
// most the limit, not the time until the transfer times out.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    const std::size_t n = size * count;
    if (n > sink->limit - sink->body->size()) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, n);
    return n;
}

}  // namespace

HttpClient& HttpClient::instance() {
    return Current<HttpClient>::get();
}

HttpClient::HttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    shutdown();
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
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { workerLoop(); });
    }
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
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, request->url, request->method == HttpRequest::Method::Post, request->headers,
                            request->body, connectMs_, totalMs_, maxBodyBytes_});
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Result result = perform(job);
        lock.lock();
        results_.push_back(std::move(result));
        answered_.notify_all();
    }
}

int HttpClient::progress(void* self, long long, long long, long long, long long) {
    return static_cast<HttpClient*>(self)->stopping_.load() ? 1 : 0;  // non-zero aborts the transfer
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result{job.id, 0, true, {}, {}, false};
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers) {
        headers = curl_slist_append(headers, h.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    BodySink sink{&result.body, job.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpClient::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (job.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    if (sink.overflowed) {
        result.body.clear();
        result.tooLong = true;
        result.error = "the answer's body is over " + std::to_string(job.maxBodyBytes) +
                       " bytes; the transfer was stopped";
    } else if (rc != CURLE_OK) {
        // The library's words for the kind of failure: the same every time (the detailed buffer
        // carries timings, which would make traces differ from run to run).
        result.error = curl_easy_strerror(rc);
    } else if (result.code < 200 || result.code > 299) {
        result.error = "HTTP status " + std::to_string(result.code);
    } else {
        result.failed = false;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

void HttpClient::dispatchResponses() {
    if (pending_.empty()) {
        return;  // nothing is out, so nothing can arrive (and a steady frame allocates nothing here)
    }
    std::deque<Result> arrived;
    {
        std::unique_lock lock(mutex_);
        if (waitForAnswers_) {
            answered_.wait(lock,
                           [this] { return results_.size() >= pending_.size() || !worker_.joinable(); });
        }
        arrived.swap(results_);
    }
    for (Result& r : arrived) {
        const auto it = pending_.find(r.id);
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
    pending_.clear();
    stopping_ = false;
}

}  // namespace eng
