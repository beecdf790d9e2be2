#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace host {

/// The headless host's trace: one JSON object per line for every event, in order, each with the
/// simulated time "t" (seconds, 3 decimals), the "frame" and the "ev" kind, then its fields:
/// scene changes and transitions (from the director), log and error lines (the log), and the
/// recorded calls of the outside services.
class Trace final : public eng::EventRecorder, public eng::DirectorListener {
public:
    explicit Trace(std::ostream& out) : out_(out) {}

    void record(const eng::RecordedEvent& event) override;
    void sceneChanged(eng::Scene& scene) override;
    void transitionStarted(eng::TransitionScene& transition) override;
    void logLine(std::string_view text) { write("log", {{"text", eng::Value(std::string(text))}}); }
    void errorLine(std::string_view text) { write("error", {{"text", eng::Value(std::string(text))}}); }

    /// A log sink that writes into this trace (and error lines also to standard error).
    class Sink final : public eng::LogSink {
    public:
        explicit Sink(Trace& trace) : trace_(trace) {}
        void debug(std::string_view line) override { trace_.logLine(line); }
        void error(std::string_view line) override;

    private:
        Trace& trace_;
    };

private:
    void write(const std::string& kind, const std::vector<std::pair<std::string, eng::Value>>& fields);
    std::ostream& out_;
};

/// The running scene as JSON: {"type", "tag", "z", "pos", "anchor", "scale", "rot", "size", "visible",
/// "opacity", "color", "image", "text", "flip", "actions", "bbox", "children"} for every node.
std::string dumpSceneJson(const eng::Node& root);
/// The node's box in window points after all its ancestors' transforms.
eng::Rect worldBox(const eng::Node& node);
/// The file name of the picture a sprite or image menu item shows; empty for other nodes (labels too).
std::string imageShownBy(const eng::Node& node);
/// The visible nodes (with every ancestor visible) that show a picture, in drawing order: those
/// showing `image`, or with an empty `image` every one that shows any picture.
std::vector<const eng::Node*> nodesShowing(const eng::Node& root, const std::string& image = {});

}  // namespace host
