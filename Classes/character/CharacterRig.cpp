/*
 * Builds a character out of separate sprites and lays them out for one of three scenes. Scene and
 * character number, fixed at construction, select the picture names, layer sizes and table rows.
 * The calls depend on each other: createLayers makes the layers, createCharacterMethod fills them
 * with sprites parked far off screen, and setCharacterMethod then moves the sprites to rest, using
 * pointers without checking all but the toy. Design coordinates become window points through the
 * ArtCanvas factors.
 */
#include "Classes/character/CharacterRig.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"

using namespace eng;

namespace {

struct Point {
    float x, y;
};

// Rest positions in the feeding scene (design coordinates), by part, for characters 2 and 3.
constexpr Point kFeedingRest[2][CharacterRig::kParts] = {
    {{232, 640},
     {502, 640},
     {370, 677},
     {371, 713},
     {301, 640},
     {443, 640},
     {303, 640},
     {437, 640},
     {303, 646},
     {439, 646},
     {378, 571},
     {380, 590}},
    {{232, 650},
     {502, 650},
     {370, 682},
     {365, 810},
     {301, 650},
     {443, 650},
     {303, 650},
     {437, 650},
     {303, 656},
     {439, 656},
     {378, 571},
     {380, 590}},
};

// The toy point counts only when placeToy is true; otherwise setCharacterMethod leaves the toy
// where it was created.
struct Placement {
    Point body;
    bool placeToy;
    Point toy;
};
// Body and toy by scene, for characters 2 and 3.
constexpr Placement kBodies[3][2] = {
    {{{405, 300}, false, {}}, {{360, 295}, true, {371, 300}}},         // feeding
    {{{405, 274}, true, {405, 274}}, {{360, 295}, true, {359, 292}}},  // treatment
    {{{405, 300}, false, {}}, {{360, 295}, false, {}}},                // ambulance: the toy is never placed
};

struct LayerSetup {
    float base, peak;
};
// Indexed by the numeric value of Scene, so the rows must stay in the order feeding, treatment,
// ambulance. The same holds for kBodies and the body file names.
constexpr LayerSetup kLayers[3] = {{1.0f, 1.01f}, {0.8f, 0.808f}, {0.4f, 0.405f}};

}  // namespace

void CharacterRig::createLayers(Node* parent) {
    const float sx = ArtCanvas::sx(), sy = ArtCanvas::sy();
    const LayerSetup setup = kLayers[static_cast<int>(scene_)];
    Layer** layers[3] = {&bodyLayer, &headLayer, &faceLayer};
    for (int i = 0; i < 3; ++i) {
        Layer* layer = ZibLayer::layerAdd(parent);
        if (scene_ == Scene::Ambulance) {
            // Head and face layers share one position, so parts in either layer line up with the
            // same rest table. Only the body layer is offset differently.
            layer->setPosition(i == 0 ? Vec2{sx * 308, sy * -50}
                                      : Vec2{sx * (character_ == 2 ? 325.0f : 310.0f), sy * -35});
        }
        layer->setScale(setup.base);
        // The layer already stands at its base scale, so the first second shows no change; after
        // that it swells and shrinks in a two-second cycle. The nullptr ends the action list.
        layer->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence(
            {ZibScaleTo::applyScale(1, setup.base), ZibScaleTo::applyScale(1, setup.peak), nullptr})));
        *layers[i] = layer;
    }
    attachClock(parent);
}

void CharacterRig::createCharacterMethod(Node* sceneLayer) {
    auto add = [](Node* parent, const std::string& file, int z = 0) {
        return ArtCanvas::addSprite(parent, file, {kPlaceholder, kPlaceholder}, z);
    };
    const int n = character_;
    auto name = [n](const char* format) {
        return std::string(ZibString::fetchstring(ZibString::stringWithFormat(format, n).get()));
    };
    const char* bodies[3] = {"character%d_body.png", "char%d_sleeping_body.png", "main_character%d.png"};
    body = add(bodyLayer, name(bodies[static_cast<int>(scene_)]));
    earL = add(headLayer, name("character%d_left_ear1.png"));
    // Each ear is anchored at the middle of its inner edge, so its rest position names the point
    // where it meets the head, and scaling or turning pivots there.
    earL->setAnchorPoint({1, 0.5f});
    earR = add(headLayer, name("character%d_right_ear1.png"));
    earR->setAnchorPoint({0, 0.5f});
    face = add(headLayer, name("Char%d_Face.png"));
    eyeWhiteL = add(faceLayer, name("Char%d_Eye_White_Part_L.png"));
    eyeWhiteR = add(faceLayer, name("Char%d_Eye_White_Part_R.png"));
    eyeballL = add(faceLayer, name("Char%d_Eyeball_l.png"));
    eyeballR = add(faceLayer, name("Char%d_Eyeball_r.png"));
    eyelidL = add(faceLayer, name("Char%d_EyeClose2_L.png"));
    eyelidR = add(faceLayer, name("Char%d_EyeClose2_R.png"));
    nose = add(faceLayer, name("Char%d_Nose.png"));
    // The higher z keeps the lips above the hair, which is added later to the same layer.
    lips = add(faceLayer, name("Char%d_Lips14.png"), 10);
    hair = add(faceLayer, name("Char%d_Hair.png"));
    // Character 2 has a toy only in the treatment scene; elsewhere the pointer stays null, which
    // setCharacterMethod checks for.
    if (scene_ == Scene::Feeding && n == 3) {
        toy = add(sceneLayer, name("character%d_body _toy.png"), 5);
    } else if (scene_ == Scene::Ambulance && n == 3) {
        toy = add(faceLayer, name("character%d_body _toy.png"));
    } else if (scene_ == Scene::Treatment) {
        toy = add(headLayer, name("char%d_sleeping_toy.png"));
    }
    // Must follow the order of the Part enum, because rest_, kFeedingRest and part() use the same
    // index.
    Sprite* parts[kParts] = {earL,     earR,     face,    hair,    eyeWhiteL, eyeWhiteR,
                             eyeballL, eyeballR, eyelidL, eyelidR, lips,      nose};
    std::copy(std::begin(parts), std::end(parts), parts_);
}

void CharacterRig::setCharacterMethod() {
    headLayerRest = {0, 0};
    faceLayerRest = {0, 0};
    const float sx = ArtCanvas::sx(), sy = ArtCanvas::sy();
    // Row 1 is for character 3; any other number falls back to row 0.
    const int c = character_ == 3 ? 1 : 0;
    for (int p = 0; p < kParts; ++p) {
        // The feeding position is the starting value, and the branches below change just what
        // differs. In treatment, character 2 sits 20 lower, so its face goes from y 677 to 657.
        Point d = kFeedingRest[c][p];
        if (scene_ == Scene::Ambulance && character_ == 3 && p == Lips) {
            d = {378, 577};
        } else if (scene_ == Scene::Ambulance && character_ == 3 && p == Nose) {
            d = {380, 595};
        } else if (scene_ == Scene::Treatment && character_ == 2) {
            d.y -= 20;
        }
        rest_[p] = {sx * d.x, sy * d.y};
    }
    const Placement& placement = kBodies[static_cast<int>(scene_)][c];
    body->setPosition(sx * placement.body.x, sy * placement.body.y);
    if (toy && placement.placeToy) {
        toy->setPosition(sx * placement.toy.x, sy * placement.toy.y);
    }
    for (int p = 0; p < kParts; ++p) {
        parts_[p]->setPosition(rest_[p]);
    }
}
