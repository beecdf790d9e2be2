/*
 * Passes events to a single global recorder and drops them while none is installed.
 */
#include "engine/platform/EventRecorder.hpp"

namespace eng {
namespace {
EventRecorder* g_recorder = nullptr;
const Value kNull;
}  // namespace

// A linear search: the first of duplicate names wins, and a missing one gives the shared null.
const Value& RecordedEvent::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return kNull;
}

void setEventRecorder(EventRecorder* recorder) {
    g_recorder = recorder;
}
EventRecorder* eventRecorder() {
    return g_recorder;
}

void recordEvent(const RecordedEvent& event) {
    if (g_recorder) {
        g_recorder->record(event);
    }
}

}  // namespace eng
