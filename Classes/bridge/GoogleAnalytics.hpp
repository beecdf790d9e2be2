#pragma once

#include <string>

#include "engine/net/HttpClient.hpp"
#include "engine/scene/Layer.hpp"

/// Reports a screen view to the analytics service: one Measurement Protocol "appview" hit per
/// scene build, sent with the engine's HTTP client; the answer is only logged. The node lives with
/// its scene, and the HTTP client keeps it alive until its answer has been delivered.
///
/// The collection endpoint, tracking id and display title are build-time settings
/// (SNIFFLE_ANALYTICS_ENDPOINT, SNIFFLE_ANALYTICS_TRACKING_ID, SNIFFLE_ANALYTICS_TITLE); the
/// environment variable SNIFFLE_ANALYTICS_URL, when set, replaces the endpoint (tests point it at
/// a loopback server; the host's --analytics-url sets it). With no endpoint at all (the default)
/// nothing leaves the device: each hit is built and traced as ever, and a log line says it was
/// not sent.
class GoogleAnalytics : public eng::Layer {
public:
    static eng::Ptr<GoogleAnalytics> create();
    GoogleAnalytics();

    /// Builds and sends the hit for the screen name; returns at once.
    void call_google_analytics(const std::string& screenName);
    void onHttpRequestCompleted(eng::HttpClient* sender, eng::HttpResponse* response);

    /// The hit's URL for a screen name.
    static std::string hitUrl(const std::string& screenName);
    /// Where hits go: SNIFFLE_ANALYTICS_URL, else the build's endpoint; empty: nowhere.
    static std::string endpoint();
};
