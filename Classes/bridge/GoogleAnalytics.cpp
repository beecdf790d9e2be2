#include "Classes/bridge/GoogleAnalytics.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

// SNIFFLE_ANALYTICS_ENDPOINT, _TRACKING_ID and _TITLE are build settings (Classes/CMakeLists.txt).

using namespace eng;

namespace {
constexpr std::size_t kDumpBytes = 4096;

std::string applicationName() {
    std::string name;
    for (const char c : std::string(SNIFFLE_ANALYTICS_TITLE)) {
        name += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    return name;
}
}  // namespace

Ptr<GoogleAnalytics> GoogleAnalytics::create() {
    return make<GoogleAnalytics>();
}

GoogleAnalytics::GoogleAnalytics() {
    setVisible(false);  // an empty, invisible layer that only sends the hit
    setTouchEnabled(true);
}

std::string GoogleAnalytics::endpoint() {
    const char* override = std::getenv("SNIFFLE_ANALYTICS_URL");
    return override && *override ? override : SNIFFLE_ANALYTICS_ENDPOINT;
}

std::string GoogleAnalytics::hitUrl(const std::string& screenName) {
    const std::string endpoint = GoogleAnalytics::endpoint();
    const Size win = Director::instance().winSize();
    const std::string name = applicationName();
    const std::string tid = SNIFFLE_ANALYTICS_TRACKING_ID;
    return endpoint + "?v=1&ul=en-us&t=appview&sr=" + std::to_string(static_cast<int>(win.width)) + "x" +
           std::to_string(static_cast<int>(win.height)) + "&an=" + name + "&a=448166238&tid=" + tid +
           "&aid=com.mooncrab.SniffleClinic&cid=" + name + tid + "&_u=.sB&av=3.3&_v=ma1b3&cd=" + screenName +
           "&qt=2500&z=185";
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
    if (endpoint().empty()) {
        // The hit as it would go, in the trace as ever, and one line saying why it stays here.
        const std::string url = hitUrl(screenName);
        recordEvent({"http", {{"url", Value(url)}, {"method", Value("GET")}}});
        logDebug(
            "analytics: the %s hit is not sent: this build has no collection endpoint "
            "(SNIFFLE_ANALYTICS_ENDPOINT, or SNIFFLE_ANALYTICS_URL at run time)",
            screenName.c_str());
        return;
    }
    Ptr<HttpRequest> request = HttpRequest::create();
    request->url = hitUrl(screenName);
    request->method = HttpRequest::Method::Get;
    request->tag = "POST test1";
    request->target = this;
    request->callback = [this](HttpClient* sender, HttpResponse* response) {
        onHttpRequestCompleted(sender, response);
    };
    HttpClient::instance().send(request);
}

void GoogleAnalytics::onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    if (!response) {
        return;
    }
    const std::string& tag = response->request->tag;
    if (!tag.empty()) {
        logDebug("%s completed", tag.c_str());
    }
    char status[64];
    std::snprintf(status, sizeof status, "HTTP Status Code: %ld, tag = %s", response->code, tag.c_str());
    logDebug("response code: %ld", response->code);
    logDebug("response code: %s", status);
    if (response->code == 200) {
        logDebug("Success. Thank You");
    }
    if (response->failed) {
        logDebug("response failed");
        logDebug("error buffer: %s", response->error.c_str());
        return;
    }
    // The collection endpoint answers with a tiny picture or a few words; whatever a server sends,
    // no more than kDumpBytes of it goes to the console.
    const std::string& body = response->body;
    std::fputs("Http Test, dump data: ", stdout);
    std::fwrite(body.data(), 1, std::min(body.size(), kDumpBytes), stdout);
    if (body.size() > kDumpBytes) {
        std::printf("... (%zu bytes in all)", body.size());
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
}
