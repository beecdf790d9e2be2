// The transport on the desktop: libcurl (http and https).
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <mutex>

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

void HttpClient::initTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    result.tooLong = sink.overflowed;
    // The library's words for the kind of failure: the same every time (the detailed buffer
    // carries timings, which would make traces differ from run to run).
    settle(result, job.maxBodyBytes, rc != CURLE_OK ? curl_easy_strerror(rc) : "");
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace eng
