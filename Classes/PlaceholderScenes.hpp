#pragma once

#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

// The scenes the main menu leads to. Until their own issues build them they are empty layers
// that only carry their class names, so that the scene flow runs end to end.

#define SNIFFLE_EMPTY_SCENE(Name)                                              \
    class Name : public eng::Layer {                                           \
    public:                                                                    \
        static eng::Ptr<eng::Scene> scene() { return eng::sceneWith<Name>(); } \
        bool init() { return true; }                                           \
    }

SNIFFLE_EMPTY_SCENE(Treatment_View);
SNIFFLE_EMPTY_SCENE(FruitCollect);
SNIFFLE_EMPTY_SCENE(GameEngineLayer);
SNIFFLE_EMPTY_SCENE(BasketFruit);
SNIFFLE_EMPTY_SCENE(FlappyFruit);
SNIFFLE_EMPTY_SCENE(Design);

#undef SNIFFLE_EMPTY_SCENE
