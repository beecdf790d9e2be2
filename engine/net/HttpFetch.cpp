// The transport in a browser: the page's fetch, asynchronous (the page has no threads). Answers
// are put in results_ from the browser's event loop, on the game's one thread, and delivered by
// the next frame's dispatch as everywhere else. The client lives as long as the page.
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/net/HttpClient.hpp"

namespace eng {
namespace {

struct Transfer {
    HttpClient* client;
    std::uint64_t id;
    std::size_t maxBodyBytes;
    std::vector<std::string> headerText;  // what headers points into
    std::vector<const char*> headers;     // name, value, ..., null
    std::string body;
};

}  // namespace

void HttpClient::queue(Job job) {
    if (job.url.rfind("http://", 0) != 0 && job.url.rfind("https://", 0) != 0) {
        results_.push_back(Result{job.id, 0, true, {}, "only http and https are sent", false});
        return;
    }
    auto* transfer = new Transfer{this, job.id, job.maxBodyBytes, {}, {}, std::move(job.body)};
    for (const std::string& line : job.headers) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        transfer->headerText.push_back(line.substr(0, colon));
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        transfer->headerText.push_back(value == std::string::npos ? "" : line.substr(value));
    }
    for (const std::string& text : transfer->headerText) {
        transfer->headers.push_back(text.c_str());
    }
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, job.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(job.totalMs);
    attr.requestHeaders = transfer->headers.data();
    if (job.post) {
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    attr.userData = transfer;
    const auto done = [](emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        Result result{t->id, fetch->status, true, {}, {}, fetch->numBytes > t->maxBodyBytes};
        settle(result, t->maxBodyBytes,
               fetch->status == 0
                   ? "no answer (the page could not reach the server, or the browser refused it)"
                   : "");
        if (!result.failed) {
            result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        t->client->results_.push_back(std::move(result));
        emscripten_fetch_close(fetch);
        delete t;
    };
    attr.onsuccess = done;
    attr.onerror = done;
    emscripten_fetch(&attr, job.url.c_str());
}

}  // namespace eng
