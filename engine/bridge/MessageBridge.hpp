#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// The native half of the JSON message bridge: the Java side sends
/// {"calling_method_name": <selector>, "calling_method_params": <any JSON>} and the first
/// registration with that selector runs its handler, as an action on its target node (so on the
/// game thread, at the target's next action step), with the parameters as a Value.
///
/// The raw text is logged (debug log), then:
/// - a selector nobody registered is dropped without a word;
/// - while a scene transition runs the message is dropped with the debug line
///   `bridge: "<selector>" dropped: a scene transition is running` (the leaving scene is still
///   registered and would act a second time);
/// - the lines below go to the error output (Android's log at error level), one per message, and
///   the message is dropped. Java developers see exactly these:
///     `error: on line <n>: <what>`                        the text is not JSON
///     `bridge: a message of <n> bytes is over the 1048576-byte limit; dropped`
///     `bridge: message parameters nested deeper than 64 levels; dropped`
///     `bridge: a message must be a JSON object; dropped`
///     `bridge: a message without a "calling_method_name" string; dropped`
/// A registration keeps its target alive until it is removed.
class MessageBridge {
public:
    using Handler = std::function<void(Node* target, const Value& params)>;
    static constexpr std::size_t kMaxMessageBytes = 1 << 20;
    static constexpr int kMaxDepth = 64;

    static MessageBridge& instance();

    void add(std::string group, std::string selector, Node* target, Handler handler);
    /// Removes every registration of the group.
    void removeGroup(std::string_view group);
    /// Removes the group's registrations whose target is `target` (others stay).
    void removeGroup(std::string_view group, const Node* target);
    std::size_t registrationCount() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    /// A message from the Java side.
    void receive(std::string_view json);

private:
    struct Entry {
        std::string group;
        std::string selector;
        Ptr<Node> target;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

/// Why JSON text was refused.
struct JsonError {
    enum class Kind { Syntax, TooDeep } kind = Kind::Syntax;
    int line = 0;      ///< of a syntax error
    std::string text;  ///< the parser's words for a syntax error
};

/// Parses JSON text (any value at the top) into a Value; numbers without a fraction or exponent
/// become integers. Arrays and objects nested deeper than `maxDepth` are refused.
std::optional<Value> parseJson(std::string_view text, JsonError* error, int maxDepth);

}  // namespace eng
