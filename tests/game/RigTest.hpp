#pragma once

#include <memory>

#include "Classes/character/CharacterRig.hpp"
#include "tests/game/GameTest.hpp"

namespace game::test {

/// A scene layer holding a character rig built the way the three scenes build theirs.
class RigTest : public GameTest {
protected:
    CharacterRig& build(CharacterRig::Scene scene, int character) {
        eng::Scene& root = startScene();
        layer = eng::Layer::create();
        root.addChild(layer);
        rig = std::make_unique<CharacterRig>(scene, character);
        rig->createLayers(layer.get());
        rig->createCharacterMethod(layer.get());
        rig->setCharacterMethod();
        return *rig;
    }
    /// Ends the scene, for building another rig in the same test.
    void rebuild() {
        director().reset();
        eng::Director::instance().setRenderer(&renderer());
    }
    eng::Ptr<eng::Layer> layer;
    std::unique_ptr<CharacterRig> rig;
};

}  // namespace game::test
