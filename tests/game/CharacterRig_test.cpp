/*
 * Checks how a character rig is put together in the feeding, treatment and ambulance scenes: where
 * its parts rest, which pictures they show, which layer holds the toy and how the layers breathe.
 * A test builds a rig for one scene and character, reads its nodes, and calls rebuild() before
 * building the next. Expected places are given in design units of the 768 × 1024 art and turned
 * into window points by design(). The last test also saves screenshots of the assembled
 * characters.
 */
#include "Classes/character/CharacterRig.hpp"

#include <gtest/gtest.h>

#include "tests/game/RigTest.hpp"

namespace {

using Rig = CharacterRig;

class CharacterRigTest : public game::test::RigTest {
protected:
    // Design units to window points: (370, 677) becomes about (154.2, 317.3). The results are
    // compared exactly, so the factor is worked out first and then multiplied; another order could
    // round differently.
    static eng::Vec2 design(float x, float y) { return {320.0f / 768 * x, 480.0f / 1024 * y}; }
};

// The table holds the places that depend on both scene and character. In the treatment scene
// character 2's face parts rest 20 design units lower than in feeding (face 657 against 677),
// while character 3's stay put. In the ambulance character 3's lips and nose sit 6 and 5 units
// higher instead. Character 2 has a toy in the treatment scene alone.
TEST_F(CharacterRigTest, RestPositionsBodiesAndToysForEachSceneAndCharacter) {
    const struct {
        Rig::Scene scene;
        int character;
        eng::Vec2 face, lips, nose, body;
        bool hasToy;
        const char* bodyImage;
    } cases[] = {
        {Rig::Scene::Feeding, 2, design(370, 677), design(378, 571), design(380, 590), design(405, 300),
         false, "character2_body.png"},
        {Rig::Scene::Feeding, 3, design(370, 682), design(378, 571), design(380, 590), design(360, 295), true,
         "character3_body.png"},
        {Rig::Scene::Treatment, 2, design(370, 657), design(378, 551), design(380, 570), design(405, 274),
         true, "char2_sleeping_body.png"},
        {Rig::Scene::Treatment, 3, design(370, 682), design(378, 571), design(380, 590), design(360, 295),
         true, "char3_sleeping_body.png"},
        {Rig::Scene::Ambulance, 2, design(370, 677), design(378, 571), design(380, 590), design(405, 300),
         false, "main_character2.png"},
        {Rig::Scene::Ambulance, 3, design(370, 682), design(378, 577), design(380, 595), design(360, 295),
         true, "main_character3.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << static_cast<int>(c.scene) << ", character " << c.character);
        Rig& r = build(c.scene, c.character);
        EXPECT_EQ(r.face->position(), c.face);
        EXPECT_EQ(r.lips->position(), c.lips);
        EXPECT_EQ(r.nose->position(), c.nose);
        EXPECT_EQ(r.rest(Rig::Face), c.face);
        EXPECT_EQ(r.body->position(), c.body);
        EXPECT_EQ(r.body->imageName(), c.bodyImage);
        EXPECT_EQ(r.toy != nullptr, c.hasToy);
        EXPECT_EQ(r.face->scaleX(), 320.0f / 768);
        EXPECT_EQ(r.face->scaleY(), 480.0f / 1024);
        // The anchors are the inner edges of the ears, so an ear that turns or scales stays joined
        // to the head.
        EXPECT_EQ(r.earL->anchorPoint(), eng::Vec2(1, 0.5f));
        EXPECT_EQ(r.earR->anchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_EQ(r.eyelidL->imageName(), "Char" + std::to_string(c.character) + "_EyeClose2_L.png");
        EXPECT_EQ(r.lips->imageName(), "Char" + std::to_string(c.character) + "_Lips14.png");
        EXPECT_EQ(r.lips->zOrder(), 10);
        EXPECT_EQ(r.faceLayer->children().back().get(), r.lips)
            << "the lips draw above every other face part";
        EXPECT_EQ(r.headLayerRest, eng::Vec2(0, 0));
        rebuild();
    }
}

// The parent decides which movements carry the toy along: a child of the head or face layer takes
// on that layer's scale and shift, a child of the outer layer does not.
TEST_F(CharacterRigTest, TheToysParentDependsOnTheScene) {
    Rig& feeding = build(Rig::Scene::Feeding, 3);
    EXPECT_EQ(feeding.toy->parent(), layer.get()) << "the feeding toy neither breathes nor squashes";
    EXPECT_EQ(feeding.toy->zOrder(), 5);
    EXPECT_EQ(feeding.toy->position(), design(371, 300));
    rebuild();
    Rig& treatment = build(Rig::Scene::Treatment, 2);
    EXPECT_EQ(treatment.toy->parent(), treatment.headLayer);
    EXPECT_EQ(treatment.toy->imageName(), "char2_sleeping_toy.png");
    rebuild();
    Rig& ambulance = build(Rig::Scene::Ambulance, 3);
    EXPECT_EQ(ambulance.toy->parent(), ambulance.faceLayer);
    EXPECT_EQ(ambulance.toy->position(), eng::Vec2(Rig::kPlaceholder, Rig::kPlaceholder)) << "never placed";
}

TEST_F(CharacterRigTest, TheLayersBreatheAroundTheirBaseScale) {
    Rig& r = build(Rig::Scene::Treatment, 2);
    EXPECT_EQ(r.headLayer->scale(), 0.8f);
    // The breath rises for 2 s to 1% above the base, 0.8 × 1.01 = 0.808, and sinks back within the
    // third second.
    advance(2.0);
    EXPECT_NEAR(r.headLayer->scale(), 0.808f, 1e-6);
    advance(1.0);
    EXPECT_NEAR(r.headLayer->scale(), 0.8f, 1e-6);
    rebuild();
    Rig& amb = build(Rig::Scene::Ambulance, 3);
    EXPECT_EQ(amb.bodyLayer->position(), eng::Vec2(320.0f / 768 * 308, 480.0f / 1024 * -50));
    EXPECT_EQ(amb.faceLayer->position(), eng::Vec2(320.0f / 768 * 310, 480.0f / 1024 * -35));
}

TEST_F(CharacterRigTest, TheAssembledCharactersAreDrawn) {
    // Pictures for people to look at: each character at rest, happy and sad, in the system's
    // temporary folder.
    for (int character : {2, 3}) {
        Rig& r = build(Rig::Scene::Feeding, character);
        frames(1);
        const auto dir = std::filesystem::temp_directory_path();
        renderer().saveScreenshot(dir / ("sniffle-rig-" + std::to_string(character) + ".png"));
        r.happyExpression();
        // 0.3 s in, the face is caught in the middle of its expression, not after it has settled.
        advance(0.3);
        renderer().saveScreenshot(dir / ("sniffle-rig-" + std::to_string(character) + "-happy.png"));
        // Normal is played in between so that the sad picture does not start from the happy face.
        r.normalExpression();
        advance(0.5);
        r.sadExpression();
        advance(0.3);
        renderer().saveScreenshot(dir / ("sniffle-rig-" + std::to_string(character) + "-sad.png"));
        // The face is drawn where it rests (skin, not the black of the empty screen).
        EXPECT_FALSE(eng::test::colorNear(pixelAt(r.face->position().x - 30, r.face->position().y - 40),
                                          {0, 0, 0, 255}, 10));
        rebuild();
    }
}

}  // namespace
