#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.hpp"

namespace eng {

/// One call to an outside service, as the recordings keep it: its kind ("audio", "java", "http",
/// "http-done", "store", "flush", "messagebox", "file") and its fields, in order.
struct RecordedEvent {
    std::string kind;
    std::vector<std::pair<std::string, Value>> fields;

    /// The field's value, or null.
    const Value& field(std::string_view name) const;
};

/// Where the services' recordings go (the headless host writes them to its trace; tests keep them).
class EventRecorder {
public:
    virtual ~EventRecorder() = default;
    virtual void record(const RecordedEvent& event) = 0;
};

/// Installs the recorder (not owned; null for none).
void setEventRecorder(EventRecorder* recorder);
EventRecorder* eventRecorder();
/// Hands an event to the installed recorder, if any. Game thread only.
void recordEvent(const RecordedEvent& event);

}  // namespace eng
