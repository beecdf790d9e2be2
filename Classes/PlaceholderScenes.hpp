#pragma once

#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Menu.hpp"

/// A scene that is still being made: a plain card that says so, and every way home that the
/// scenes after the main menu have (a home button, the Back key, the Java side's
/// "ChangeLabelSelector"), so that a player who reaches it is never stuck.
class ComingSoonScene : public eng::Layer {
public:
    /// `title` names the scene on the card.
    bool initComingSoon(const char* title);
    void keyBackClicked() override;
    void onExit() override;

private:
    void goHome(eng::MenuItem*);
};

// The scenes the story and the mini-games popup lead to, until each is built.
#define SNIFFLE_COMING_SOON(Name, title)                                       \
    class Name : public ComingSoonScene {                                      \
    public:                                                                    \
        static eng::Ptr<eng::Scene> scene() { return eng::sceneWith<Name>(); } \
        bool init() { return initComingSoon(title); }                          \
    }

SNIFFLE_COMING_SOON(GameEngineLayer, "Shoot the fruit");

#undef SNIFFLE_COMING_SOON
