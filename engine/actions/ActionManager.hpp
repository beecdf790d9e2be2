#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Node;

/// Steps the actions of every node that has some, once per frame, in the order the nodes got their
/// first action. The actions themselves belong to their nodes; this list only names the nodes and
/// a node takes itself off when its last action ends or it dies. Nodes that are not active (not in
/// the running scene, or paused) hold their actions still.
class ActionManager {
public:
    void add(Node* node);
    void remove(Node* node);
    /// Advances every action by dt seconds; actions that end are dropped.
    void update(double dt);
    /// Frame counter: actions run during frame n start advancing on frame n + 1.
    std::uint64_t tick() const { return tick_; }
    std::size_t targetCount() const { return targets_.size() - dead_; }
    void clear();
    /// The node whose action is stepping now, or null between actions.
    Node* current() const { return current_; }

private:
    void compact();

    std::vector<Node*> targets_;  // null where a node left during a walk
    std::uint64_t tick_ = 0;
    std::size_t dead_ = 0;
    bool walking_ = false;
    Node* current_ = nullptr;
};

}  // namespace eng
