#include "engine/actions/ActionManager.hpp"

#include <algorithm>

#include "engine/actions/Action.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

void ActionManager::add(Node* node) {
    if (node->actionSlot_ >= 0) {
        return;
    }
    node->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(node);
}

void ActionManager::remove(Node* node) {
    if (node->actionSlot_ < 0) {
        return;
    }
    targets_[static_cast<std::size_t>(node->actionSlot_)] = nullptr;
    node->actionSlot_ = -1;
    ++dead_;
    // Compacting is O(n); do it lazily so tearing down a scene of n nodes stays O(n).
    if (!walking_ && dead_ > 64 && dead_ * 2 > targets_.size()) {
        compact();
    }
}

void ActionManager::compact() {
    std::size_t out = 0;
    for (Node* node : targets_) {
        if (node) {
            node->actionSlot_ = static_cast<int>(out);
            targets_[out++] = node;
        }
    }
    targets_.resize(out);
    dead_ = 0;
}

void ActionManager::update(double dt) {
    ++tick_;
    walking_ = true;
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = targets_[i];
        if (!node || !node->isActive()) {
            continue;
        }
        Ptr<Node> keepNode(node);  // a callback may remove the node from its parent
        for (std::size_t j = 0; j < node->actions_.size(); ++j) {
            Ptr<Action> action = node->actions_[j];
            if (!action || action->addedTick_ == tick_) {
                continue;
            }
            if (!node->isActive()) {
                break;  // a callback paused or detached the node
            }
            current_ = node;
            action->step(dt);
            current_ = nullptr;
            // The step may have stopped the action (or all of the node's) already.
            if (action->isDone() && node->actions_.size() > j && node->actions_[j] == action) {
                node->actions_[j].reset();
                --node->liveActions_;
                action->stop();
            }
        }
        if (node->liveActions_ != node->actions_.size()) {
            std::erase(node->actions_, nullptr);
        }
        if (node->liveActions_ == 0) {
            remove(node);
        }
    }
    walking_ = false;
    if (dead_ > 0) {
        compact();
    }
}

void ActionManager::clear() {
    for (Node* node : targets_) {
        if (node) {
            node->actionSlot_ = -1;
        }
    }
    targets_.clear();
    dead_ = 0;
}

}  // namespace eng
