#include "Classes/HelloWorld.hpp"

#include "Classes/demoClass.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

Ptr<Scene> HelloWorld::scene() { return sceneWith<HelloWorld>(); }

bool HelloWorld::init() {
    setKeypadEnabled(true);
    return true;
}

void HelloWorld::keyBackClicked() {
    Layer::keyBackClicked();
    logDebug("Open Web View......");
    demoClass::BackKeyHandOff();
    logDebug("Back Key Click");
}
