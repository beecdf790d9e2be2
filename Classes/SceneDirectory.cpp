#include "Classes/SceneDirectory.hpp"

#include "Classes/Ambulance_View.hpp"
#include "Classes/BasketFruit.hpp"
#include "Classes/Design.hpp"
#include "Classes/Eating_View.hpp"
#include "Classes/FlappyFruit.hpp"
#include "Classes/FruitCollect.hpp"
#include "Classes/GameEngineLayer.hpp"
#include "Classes/HelloWorld.hpp"
#include "Classes/Sample_View.hpp"
#include "Classes/SplashActivity.hpp"
#include "Classes/Treatment_View.hpp"

namespace {

struct Entry {
    const char* name;
    eng::Ptr<eng::Scene> (*make)();
};

constexpr Entry kScenes[] = {
    {"SplashActivity", &SplashActivity::scene},
    {"HelloWorld", &HelloWorld::scene},
    {"Eating_View", &Eating_View::scene},
    {"Treatment_View", &Treatment_View::scene},
    {"Sample_View", &Sample_View::scene},
    {"Ambulance_View", &Ambulance_View::scene},
    {"Design", &Design::scene},
    {"FruitCollect", &FruitCollect::scene},
    {"GameEngineLayer", &GameEngineLayer::scene},
    {"BasketFruit", &BasketFruit::scene},
    {"FlappyFruit", &FlappyFruit::scene},
};

}  // namespace

eng::Ptr<eng::Scene> SceneDirectory::sceneNamed(const std::string& layerClass) {
    for (const Entry& e : kScenes) {
        if (layerClass == e.name) {
            return e.make();
        }
    }
    return nullptr;
}

std::vector<std::string> SceneDirectory::names() {
    std::vector<std::string> out;
    for (const Entry& e : kScenes) {
        out.emplace_back(e.name);
    }
    return out;
}
