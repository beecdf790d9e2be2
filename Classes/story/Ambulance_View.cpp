/*
 * Plays a timed scene in which two layers do the moving: one with the scenery, character and
 * sample box, one with the ambulance. Init starts the drive-in and schedules the first stop; from
 * there each callback schedules the next, and the stop counter tells the first stop from the
 * second. The delays run 2, 3, 4 and 2 seconds, so the chain ends about 11 seconds after it
 * starts. Touches take no part in it: they serve just the go-paint button.
 */
#include "Classes/story/Ambulance_View.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

Ptr<Scene> Ambulance_View::scene() {
    return sceneWith<Ambulance_View>();
}

bool Ambulance_View::init() {
    beginStory("AmbulanceView");
    const float m = ArtCanvas::mean();

    backgroundLayer = ZibLayer::layerAdd(this);
    auto addTo = [](Node* layer, const char* file, float x, float y) {
        return ArtCanvas::addSprite(layer, file, ArtCanvas::point(x, y));
    };
    addTo(backgroundLayer, "ambulance_sky1.png", 798, 512);
    // The two sky centres, like the two ground centres below, lie 2334 - 798 = 1536 units apart,
    // forming a strip that scrolls with the layer.
    addTo(backgroundLayer, "ambulance_sky2.png", 2334, 512);
    cloud1 = addTo(backgroundLayer, "ambulance_cloud.png", 151, 839);
    drift(cloud1, 10);
    cloud2 = addTo(backgroundLayer, "ambulance_cloud.png", 628, 604);
    drift(cloud2, 15);
    addTo(backgroundLayer, "ambulance_bg1.png", 798, 512);
    addTo(backgroundLayer, "ambulance_bg2.png", 2334, 512);
    // While the ambulance covers 680 units, from -600 to 80, the scenery slides 300 the other way,
    // so against the scenery it gains 980 in the same 2 seconds.
    const Vec2 arrived = ArtCanvas::point(-300, 0);
    backgroundLayer->runAction(ZibMoveTo::applyMove(2, arrived.x, arrived.y));
    rig = std::make_unique<CharacterRig>(CharacterRig::Scene::Ambulance, var_select_char);
    rig->createLayers(backgroundLayer);  // scale 0.4, breathing to 0.405

    ambulanceLayer = ZibLayer::layerAdd(this);  // after the background: the ambulance passes in front
    ambulanceLayer->setPosition(ArtCanvas::point(-600, 0));
    ambulance = addTo(ambulanceLayer, "ambulance.png", 349, 277);
    lights = addTo(ambulanceLayer, "light1.png", 292, 406);
    // Collects the names light1.png and light2.png for the frame animation to alternate between.
    Ptr<ZibArray> blink = ZibArray::create();
    for (int n = 1; n <= 2; ++n) {
        ZibArray::setObject(blink.get(), ZibString::stringWithFormat("light%d.png", n));
    }
    lights->runAction(ZibRepeatForever::applyRepeatForever(ZibFrameAnimation::applyFrame(0.5f, blink.get())));
    frontTyre = addTo(ambulanceLayer, "tyre.png", 572, 143);
    frontTyre->setScale(m);
    rearTyre = addTo(ambulanceLayer, "tyre.png", 153, 143);
    rearTyre->setScale(m);
    spinTyres();
    const Vec2 stop = ArtCanvas::point(80, 0);
    ambulanceLayer->runAction(ZibMoveTo::applyMove(2, stop.x, stop.y));
    // The delay equals the duration of the move above; change them together, or the tyres stop
    // before or after the ambulance does.
    scheduleOnce(&Ambulance_View::stopAmbulance, 2);
    audio().playEffect("ambulance arrives.m4a", false);

    addSettingsPanel(100);
    rig->createCharacterMethod(this);
    rig->setCharacterMethod();  // no expressions and no gaze in this scene
    // A child of the background layer, so the box keeps its place beside the character when the
    // scenery moves.
    sampleBox = addTo(backgroundLayer, "ambulance_sample.png", 685, 420);
    Ptr<Sprite> paint = Sprite::create("gopaint_new.png");
    paint->setPosition(ArtCanvas::point(260, 900));
    paint->setScale(m);
    goPaint = paint.get();
    // Added to the scene's own layer, so the button stays put while the other two layers move.
    addChild(paint, 18);

    applySoundState();
    finishStory();
    return true;
}

// The first round starts wherever the cloud was placed and ends at x = -200. There the cloud
// shrinks to nothing, hops unseen to 868, regains its size and crosses again. Later rounds begin
// at -200 already, so their first move covers no distance and the cloud rests there for `crossing`
// seconds.
void Ambulance_View::drift(Sprite* cloud, float crossing) {
    const float y = cloud->position().y;  // read once
    const Vec2 left = {ArtCanvas::sx() * -200, y}, right = {ArtCanvas::sx() * 868, y};
    cloud->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        ZibMoveTo::applyMove(crossing, left.x, left.y),
        ZibScaleTo::applyScale(0.01f, 0),
        ZibMoveTo::applyMove(0.01f, right.x, right.y),
        ZibScaleTo::applyScale(0.01f, ArtCanvas::mean()),
        ZibMoveTo::applyMove(crossing, left.x, left.y),
        nullptr,
    })));
}

void Ambulance_View::spinTyres() {
    for (Sprite* tyre : {frontTyre, rearTyre}) {
        tyre->runAction(ZibRepeatForever::applyRepeatForever(ZibRotateBy::applyRotate(1, 360)));
    }
}

// The spin is the one action the tyres are given, so stopping all actions ends nothing else.
void Ambulance_View::stopTyres() {
    frontTyre->stopAllActions();
    rearTyre->stopAllActions();
}

void Ambulance_View::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (goPaint->boundingBox().contains(touchPoint)) {
        capturePicture(goPaint);
    }
}

// Runs twice. At 2 seconds the counter is 0: the box is hidden and the drive-off is scheduled. On
// the second run the counter is 1, and the early branch leads to the closing silence instead.
void Ambulance_View::stopAmbulance(float) {
    audio().playEffect("ambulance stop and remains idle.m4a", false);
    if (stopCount != 0) {
        stopTyres();
        scheduleOnce(&Ambulance_View::changeView, 2);
        return;
    }
    unschedule(&Ambulance_View::stopAmbulance);
    stopTyres();
    stopCount = 1;
    // Hidden rather than removed, so the pointer stays valid.
    sampleBox->setVisible(false);  // taken
    scheduleOnce(&Ambulance_View::startAmbulance, 3);
}

void Ambulance_View::startAmbulance(float) {
    audio().playEffect("again ambulance moves aways.m4a", false);
    spinTyres();
    // The ambulance layer stays: on screen the ambulance drives off as the scenery scrolls away.
    const Vec2 away = ArtCanvas::point(-2292, 0);
    // From -300 to -2292 is 1992 units in 4 seconds. The second stop is scheduled for the same 4
    // seconds, so tyres and scenery halt together.
    backgroundLayer->runAction(ZibMoveTo::applyMove(4, away.x, away.y));
    scheduleOnce(&Ambulance_View::stopAmbulance, 4);
}

void Ambulance_View::changeView(float) {
    audio().stopAllEffects();
}
