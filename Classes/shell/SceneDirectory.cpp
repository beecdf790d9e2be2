/*
 * Turns a layer class's name into a newly made scene by way of one static table that pairs names
 * with factory functions. The lookup and the list of names both walk that table, so a row added
 * there reaches both. Installing hands the lookup to SceneRoute as a plain function pointer, which
 * is how scenes reach one another without including each other's headers.
 */
#include "Classes/shell/SceneDirectory.hpp"

#include "Classes/drawing/Design.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/minigames/BasketFruit.hpp"
#include "Classes/minigames/FlappyFruit.hpp"
#include "Classes/minigames/FruitCollect.hpp"
#include "Classes/minigames/GameEngineLayer.hpp"
#include "Classes/shell/HelloWorld.hpp"
#include "Classes/shell/SplashActivity.hpp"
#include "Classes/story/Ambulance_View.hpp"
#include "Classes/story/Eating_View.hpp"
#include "Classes/story/Sample_View.hpp"
#include "Classes/treatment/Treatment_View.hpp"

const std::vector<SceneDirectory::Entry>& SceneDirectory::entries() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows hold function pointers: filling the table makes no scene.
    static const std::vector<Entry> kScenes = {
        {"SplashActivity", &SplashActivity::scene, false},
        {"HelloWorld", &HelloWorld::scene, false},
        {"Eating_View", &Eating_View::scene, true},
        {"Treatment_View", &Treatment_View::scene, true},
        {"Sample_View", &Sample_View::scene, true},
        {"Ambulance_View", &Ambulance_View::scene, true},
        {"Design", &Design::scene, false},
        {"FruitCollect", &FruitCollect::scene, false},
        {"GameEngineLayer", &GameEngineLayer::scene, false},
        {"BasketFruit", &BasketFruit::scene, false},
        {"FlappyFruit", &FlappyFruit::scene, false},
    };
    return kScenes;
}

eng::Ptr<eng::Scene> SceneDirectory::sceneNamed(const std::string& layerClass) {
    for (const Entry& e : entries()) {
        // Compares characters, not pointers, and case counts: "Design" is found, "design" falls
        // through to null.
        if (layerClass == e.name) {
            return e.make();
        }
    }
    return nullptr;
}

std::vector<std::string> SceneDirectory::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) {
        out.emplace_back(e.name);
    }
    return out;
}

void SceneDirectory::install() {
    SceneRoute::install(&SceneDirectory::sceneNamed);
}
