#include "engine/scene/Director.hpp"

#include "engine/base/Current.hpp"

#include "engine/platform/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"

namespace eng {

Director& Director::instance() {
    return Current<Director>::get();
}

Director::Director() : view_(std::make_unique<GLView>()) {}

Director::~Director() {
    reset();
    application_.reset();
}

void Director::setView(std::unique_ptr<GLView> view) {
    const Size design = view_->designSize();
    const ResolutionPolicy policy = view_->policy();
    view_ = view ? std::move(view) : std::make_unique<GLView>();
    if (!view) {
        view_->setDesignResolution(design, policy);
    }
}

void Director::addFrameHook(const void* owner, std::function<void(double)> hook) {
    frameHooks_.push_back({owner, std::move(hook)});
}

void Director::removeFrameHooks(const void* owner) {
    if (!walkingHooks_) {
        std::erase_if(frameHooks_, [owner](const FrameHook& h) { return h.owner == owner; });
        return;
    }
    for (FrameHook& h : frameHooks_) {
        if (h.owner == owner) {
            h.owner = nullptr;
        }
    }
}

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (running_) {
        logError("runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

Scene* Director::callingScene() const {
    Node* node = actionManager_.current() ? actionManager_.current() : scheduler_.current();
    if (!node) {
        return nullptr;
    }
    while (node->parent()) {
        node = node->parent();
    }
    return dynamic_cast<Scene*>(node);
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    if (!scene) {
        return;
    }
    // A leaving scene's timers and actions go on to the end of its transition (and a long one may
    // end a game round in the meantime): what they ask for would take the player back into it.
    if (Scene* caller = callingScene(); caller && caller->isLeaving()) {
        logDebug("replaceScene: %s is being left; its call for %s is dropped",
                 caller->layerClassName().c_str(), scene->layerClassName().c_str());
        return;
    }
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    if (Scene* leaving = transition ? transition->inScene() : running_.get(); leaving && scene != running_) {
        leaving->leaving_ = true;
    }
    next_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::mainLoop(double dt) {
    if (!animating_) {
        return;
    }
    ++frames_;
    totalTime_ += dt;
    // A hook may add hooks or remove some (itself among them): removed ones are only marked
    // during the walk, so none is skipped or called after its removal.
    walkingHooks_ = true;
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
        if (frameHooks_[i].owner) {
            const auto hook = frameHooks_[i].hook;  // a copy: the hook may add hooks
            hook(dt);
        }
    }
    walkingHooks_ = false;
    std::erase_if(frameHooks_, [](const FrameHook& h) { return h.owner == nullptr; });
    actionManager_.update(dt);
    scheduler_.update(dt);
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        transition->advance(dt);
    }
    applySceneChange();
    if (renderer_) {
        renderer_->drawFrame(running_.get());
    }
}

void Director::applySceneChange() {
    // The first scene is not held: there is nothing to show meanwhile. Nor is any scene held for
    // longer than half a second (a scene that keeps asking for new pictures could hold it for
    // ever): after that it takes over, and its first frame waits for what is left.
    constexpr int kMostFramesHeld = 30;
    changeHeld_ =
        next_ && running_ && renderer_ && framesHeld_ < kMostFramesHeld && !renderer_->readyForNewScene();
    framesHeld_ = changeHeld_ ? framesHeld_ + 1 : 0;
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        // A new scene asked for mid-transition cuts the transition short.
        if (transition->isFinished() || (next_ && !changeHeld_)) {
            finishTransition();
        }
    }
    if (!next_ || changeHeld_) {
        return;
    }
    Ptr<Scene> next = std::move(next_);
    Ptr<Scene> old = running_;
    if (next == old) {
        return;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        if (!transition->inScene() || transition->inScene() == old.get()) {
            logError("replaceScene: a transition needs a new scene to lead to");
            return;
        }
        transition->begin(old);
        running_ = next;
        transition->onEnter();
        if (old) {
            old->onExitTransitionDidStart();
        }
        transition->inScene()->onEnter();
        if (listener_) {
            listener_->transitionStarted(*transition);
        }
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (listener_) {
        listener_->sceneChanged(*next);
    }
}

void Director::finishTransition() {
    Ptr<Scene> keep = running_;
    auto& transition = static_cast<TransitionScene&>(*keep);
    Ptr<Scene> out = transition.takeOut();
    Ptr<Scene> in = transition.takeIn();
    if (out) {
        out->onExit();
        out->cleanup();
    }
    transition.onExit();
    transition.cleanup();
    running_ = in;
    in->onEnterTransitionDidFinish();
    if (listener_) {
        listener_->sceneChanged(*in);
    }
}

void Director::reset() {
    listener_ = nullptr;
    renderer_ = nullptr;
    next_.reset();
    changeHeld_ = false;
    framesHeld_ = 0;
    if (isInTransition()) {
        finishTransition();
    }
    if (Ptr<Scene> old = std::move(running_)) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    scheduler_.clear();
    actionManager_.clear();
    projection_ = Projection::TwoD;
    animationInterval_ = 1.0 / 60;
    totalTime_ = 0;
    frames_ = 0;
    animating_ = true;
    displayStats_ = false;
}

}  // namespace eng
