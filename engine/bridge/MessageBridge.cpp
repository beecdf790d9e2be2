/*
 * Turns a JSON message into a handler call on a registered node. receive() checks the size, parses
 * the text with jansson into a Value, reads the selector and its parameters, and gives the node an
 * action that calls the handler. Entries are searched in the order they were added and stay until
 * removeGroup takes them out. A message that is too large, malformed or without a selector is
 * logged and dropped, and a running scene transition drops it too.
 */
#include "engine/bridge/MessageBridge.hpp"

#include "engine/base/Current.hpp"

#include <jansson.h>

#include <memory>
#include <optional>

#include "engine/actions/InstantActions.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace eng {
namespace {

struct JsonReleaser {
    void operator()(json_t* j) const { json_decref(j); }
};

// Converts a parsed document; false when it nests deeper than `depthLeft`.
bool toValue(const json_t* json, int depthLeft, Value& out) {
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            // Only containers use up depth: with one level left, {"a":1} converts, while {"a":[]}
            // fails because the inner array finds 0. The limit also bounds this function's
            // recursion.
            if (depthLeft == 0) {
                return false;
            }
            Value::Dictionary dict;
            const char* key = nullptr;
            json_t* member = nullptr;
            // The cast is there because jansson iterates through a non-const pointer; the object
            // is only read.
            json_object_foreach(const_cast<json_t*>(json), key, member) {
                // dict[key] adds a null member that the recursion fills in place. On failure the
                // local dictionary is thrown away and `out` keeps its old value.
                if (!toValue(member, depthLeft - 1, dict[key])) {
                    return false;
                }
            }
            out = Value(std::move(dict));
            return true;
        }
        case JSON_ARRAY: {
            if (depthLeft == 0) {
                return false;
            }
            // Starts as that many null values, each then overwritten in place.
            Value::Array array(json_array_size(json));
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (!toValue(json_array_get(json, i), depthLeft - 1, array[i])) {
                    return false;
                }
            }
            out = Value(std::move(array));
            return true;
        }
        case JSON_STRING:
            out = Value(std::string(json_string_value(json), json_string_length(json)));
            return true;
        case JSON_INTEGER:
            out = Value(static_cast<std::int64_t>(json_integer_value(json)));
            return true;
        case JSON_REAL:
            out = Value(json_real_value(json));
            return true;
        case JSON_TRUE:
            out = Value(true);
            return true;
        case JSON_FALSE:
            out = Value(false);
            return true;
        case JSON_NULL:
            out = Value();
            return true;
    }
    return false;
}

}  // namespace

std::optional<Value> parseJson(std::string_view text, JsonError* error, int maxDepth) {
    json_error_t jsonError;
    // The handle drops the document's reference on every return path. JSON_DECODE_ANY also admits
    // a bare value such as 5, so a caller that needs an object must test for it.
    std::unique_ptr<json_t, JsonReleaser> root(
        json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &jsonError));
    if (!root) {
        if (error) {
            *error = JsonError{JsonError::Kind::Syntax, jsonError.line, jsonError.text};
        }
        return std::nullopt;
    }
    Value value;
    // Strings and members are copied into `value`, so the result outlives the jansson document.
    if (!toValue(root.get(), maxDepth, value)) {
        if (error) {
            *error = JsonError{JsonError::Kind::TooDeep, 0, {}};
        }
        return std::nullopt;
    }
    return value;
}

MessageBridge& MessageBridge::instance() {
    return Current<MessageBridge>::get();
}

void MessageBridge::add(std::string group, std::string selector, Node* target, Handler handler) {
    // receive() uses target and handler unchecked, so an entry lacking either must not get in.
    if (!target || !handler) {
        return;
    }
    // The entry holds a reference, so the node stays alive until its entry is removed. Equal
    // selectors are not merged.
    entries_.push_back(Entry{std::move(group), std::move(selector), Ptr<Node>(target), std::move(handler)});
}

void MessageBridge::removeGroup(std::string_view group) {
    std::erase_if(entries_, [group](const Entry& e) { return e.group == group; });
}

void MessageBridge::removeGroup(std::string_view group, const Node* target) {
    // Entries of the same group that belong to other nodes stay registered, unlike with the
    // overload above.
    std::erase_if(entries_,
                  [group, target](const Entry& e) { return e.group == group && e.target.get() == target; });
}

namespace {

bool droppedInTransition(const std::string& selector) {
    if (!Director::instance().isInTransition()) {
        return false;
    }
    logDebug("bridge: \"%s\" dropped: a scene transition is running", selector.c_str());
    return true;
}

}  // namespace

void MessageBridge::receive(std::string_view json) {
    // Checked before the text is logged or parsed, so an oversized message costs neither.
    if (json.size() > kMaxMessageBytes) {
        logError("bridge: a message of %zu bytes is over the %zu-byte limit; dropped", json.size(),
                 kMaxMessageBytes);
        return;
    }
    // The view need not end in a NUL, so the length is passed as the precision.
    logDebug("%.*s", static_cast<int>(json.size()), json.data());
    JsonError error;
    // One level more than the parameters may use: the message object itself.
    std::optional<Value> message = parseJson(json, &error, kMaxDepth + 1);
    if (!message) {
        if (error.kind == JsonError::Kind::Syntax) {
            logError("error: on line %d: %s\n", error.line, error.text.c_str());
        } else {
            logError("bridge: message parameters nested deeper than %d levels; dropped", kMaxDepth);
        }
        return;
    }
    if (message->type() != Value::Type::Dictionary) {
        logError("bridge: a message must be a JSON object; dropped");
        return;
    }
    const Value& name = (*message)["calling_method_name"];
    // An absent name reads as a null value and so ends here as well.
    if (name.type() != Value::Type::String) {
        logError("bridge: a message without a \"calling_method_name\" string; dropped");
        return;
    }
    // While one scene replaces another, the leaving scene is still registered: its handler would
    // leave a second time. A message then is dropped, like the Back key (checked again when the
    // handler's turn comes, in case a transition started in between).
    const std::string selector = name.asString();
    if (droppedInTransition(selector)) {
        return;
    }
    for (const Entry& entry : entries_) {
        // The first entry with the selector takes the message; a later one is reached only once
        // the earlier is removed. Without a match the message is dropped and nothing is logged.
        if (entry.selector == selector) {
            Handler handler = entry.handler;
            // Absent parameters become a null value, and the handler is still called.
            Value params = (*message)["calling_method_params"];
            // The action owns copies of the handler, selector and parameters, so it depends
            // neither on `message`, which ends with this call, nor on the entry still being
            // registered. The node passed to the handler comes from the action.
            entry.target->runAction(
                CallFuncN::create([handler, selector, params = std::move(params)](Node* target) {
                    if (!droppedInTransition(selector)) {
                        handler(target, params);
                    }
                }));
            return;
        }
    }
}

}  // namespace eng
