// The transport on the desktop: libcurl (http and https).
#include "engine/net/HttpClient.hpp"

// The library's functions are called through pointers (below), which its type-checking macros
// would not let through.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

#include "engine/platform/Log.hpp"
#include "engine/platform/SharedLibrary.hpp"

namespace eng {
namespace {

// libcurl is opened on the worker thread, with the first transfer, not linked (SharedLibrary.hpp
// says why). Its interface has kept the soname's major version since 2006.
#define SNIFFLE_CURL_FUNCTIONS(X) \
    X(curl_global_init)           \
    X(curl_easy_init)             \
    X(curl_easy_setopt)           \
    X(curl_easy_perform)          \
    X(curl_easy_getinfo)          \
    X(curl_easy_strerror)         \
    X(curl_easy_cleanup)          \
    X(curl_slist_append)          \
    X(curl_slist_free_all)

struct CurlApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name being declared
#define SNIFFLE_CURL_POINTER(function) decltype(&::function) function = nullptr;
    SNIFFLE_CURL_FUNCTIONS(SNIFFLE_CURL_POINTER)
#undef SNIFFLE_CURL_POINTER
    std::string error;  // why there is no libcurl, when there is none
};

CurlApi load() {
    CurlApi api;
    void* const library = openSharedLibrary("libcurl.so.4", api.error);
#define SNIFFLE_CURL_LOOK_UP(function) findInSharedLibrary(library, #function, api.function, api.error);
    SNIFFLE_CURL_FUNCTIONS(SNIFFLE_CURL_LOOK_UP)
#undef SNIFFLE_CURL_LOOK_UP
    if (!api.error.empty()) {
        logError("http: no requests can be sent: %s", api.error.c_str());
    } else if (const CURLcode rc = api.curl_global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        api.error = std::string("libcurl cannot start: ") + api.curl_easy_strerror(rc);
        logError("http: no requests can be sent: %s", api.error.c_str());
    }
    return api;
}

// libcurl's functions, loaded and set up once (thread-safe: every HttpClient's worker may be the
// first); every pointer is set unless `error` says why.
const CurlApi& libcurl() {
    static const CurlApi api = load();
    return api;
}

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

int HttpClient::progress(void* self, long long, long long, long long, long long) {
    return static_cast<HttpClient*>(self)->stopping_.load() ? 1 : 0;  // non-zero aborts the transfer
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result{job.id, 0, true, {}, {}, false};
    const CurlApi& api = libcurl();
    if (!api.error.empty()) {
        result.error = api.error;
        return result;
    }
    CURL* curl = api.curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers) {
        headers = api.curl_slist_append(headers, h.c_str());
    }
    api.curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    api.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    api.curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    api.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    BodySink sink{&result.body, job.maxBodyBytes};
    api.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    api.curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpClient::progress);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    api.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (headers) {
        api.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (job.post) {
        api.curl_easy_setopt(curl, CURLOPT_POST, 1L);
        api.curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        api.curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }
    const CURLcode rc = api.curl_easy_perform(curl);
    api.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    result.tooLong = sink.overflowed;
    // The library's words for the kind of failure: the same every time (the detailed buffer
    // carries timings, which would make traces differ from run to run).
    settle(result, job.maxBodyBytes, rc != CURLE_OK ? api.curl_easy_strerror(rc) : "");
    api.curl_slist_free_all(headers);
    api.curl_easy_cleanup(curl);
    return result;
}

}  // namespace eng
