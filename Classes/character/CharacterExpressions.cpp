// The character's expressions, gaze and expression timer (the rig's second half).
#include "Classes/character/CharacterRig.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/base/Random.hpp"

using namespace eng;

/// The rig's timers live on a node of the scene (the rig itself is not a node).
class CharacterRig::Clock : public Node {
public:
    explicit Clock(CharacterRig* rig) : rig_(rig) {}
    void random(float) { rig_->RandomExpression(); }
    void normal(float) { rig_->normalExpression(); }
    void checkNormal(float) { rig_->checkNormalExpression(); }

private:
    CharacterRig* rig_;
};

namespace {
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from;; i += from <= to ? 1 : -1) {
        out.push_back(i);
        if (i == to) {
            break;
        }
    }
    return out;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace

namespace {
/// Tags the moves the expressions and the gaze give a part: moves add up, so a part given a new
/// move or a new place first lets go of the one it was making, else the two would sum past it.
constexpr int kPartMove = 3102;
}  // namespace

void CharacterRig::settle(Node* part) {
    while (part->getActionByTag(kPartMove)) {
        part->stopActionByTag(kPartMove);
    }
}

void CharacterRig::glide(Node* part, const Ptr<FiniteTimeAction>& move) {
    settle(part);
    move->setTag(kPartMove);
    part->runAction(move);
}

void CharacterRig::place(Node* part, Vec2 at) {
    settle(part);
    part->setPosition(at);
}

Vec2 CharacterRig::restPlus(Part part, float dx, float dy) const {
    return rest_[part] + Vec2{ArtCanvas::sx() * dx, ArtCanvas::sy() * dy};
}

Ptr<FiniteTimeAction> CharacterRig::frames(const char* pattern, const std::vector<int>& numbers,
                                           float delay) const {
    Ptr<ZibArray> names = ZibArray::create();
    for (int n : numbers) {
        ZibArray::setObject(names.get(), ZibString::stringWithFormat(pattern, character_, n));
    }
    return ZibFrameAnimation::applyFrame(delay, names.get());
}

void CharacterRig::squash(float time, bool backOut, Vec2 feeding, Vec2 treatment) {
    auto make = [&](Vec2 to) {
        ZibAction scale = ZibScaleTo::applyScale(time, to.x, to.y);
        return backOut ? ZibEaseBackOut::applyAction(scale) : ZibEaseBackInOut::applyAction(scale);
    };
    if (scene_ == Scene::Treatment) {
        headLayer->runAction(make(treatment));
    } else {
        headLayer->runAction(make(feeding));
        faceLayer->runAction(make(feeding));
    }
}

void CharacterRig::hairBy(float dy, float time) {
    const Vec2 to = hair->position() + Vec2{0, ArtCanvas::sy() * dy};
    glide(hair, ZibEaseBounce::applyEaseBounce(ZibMoveTo::applyMove(time, to.x, to.y)));
}

void CharacterRig::earsBy(float dy, float time) {
    for (auto [ear, part] : {std::pair{earL, EarL}, std::pair{earR, EarR}}) {
        const Vec2 to = restPlus(part, 0, dy);
        glide(ear, ZibEaseBackInOut::applyAction(ZibMoveTo::applyMove(time, to.x, to.y)));
    }
}

void CharacterRig::lipsShow(Flip flip, float scale, float dy, const std::vector<int>& numbers, float delay,
                            float jumpHeight, int jumps) {
    if (flip != Flip::Unchanged) {
        lips->setFlipX(flip == Flip::On);
    }
    lips->setScale(scale);
    place(lips, restPlus(Lips, 0, dy));
    lips->runAction(frames("Char%d_Lips%d.png", numbers, delay));
    glide(lips,
          ZibJumpTo::applyJump(0.3f, rest_[Lips].x, rest_[Lips].y, ArtCanvas::sy() * jumpHeight, jumps));
}

void CharacterRig::noseTo(float dy, bool move) {
    const Vec2 to = restPlus(Nose, 0, dy);
    if (move) {
        glide(nose, ZibMoveTo::applyMove(0.1f, to.x, to.y));
    } else {
        place(nose, to);
    }
}

void CharacterRig::eyelidsShow(std::optional<float> dy, const std::vector<int>& left,
                               const std::vector<int>& right, float delay) {
    if (dy) {
        place(eyelidL, restPlus(EyelidL, 0, *dy));
        place(eyelidR, restPlus(EyelidR, 0, *dy));
    }
    eyelidL->runAction(frames("Char%d_EyeClose%d_L.png", left, delay));
    eyelidR->runAction(frames("Char%d_EyeClose%d_R.png", right, delay));
}

void CharacterRig::whitesTo(float left, float right) {
    eyeWhiteL->runAction(ZibScaleTo::applyScale(0.1f, left));
    eyeWhiteR->runAction(ZibScaleTo::applyScale(0.1f, right));
    place(eyeWhiteL, rest_[EyeWhiteL]);
    place(eyeWhiteR, rest_[EyeWhiteR]);
}

void CharacterRig::eyeballsScale(float a, float b) {
    eyeballL->setScale(ArtCanvas::sx() * a, ArtCanvas::sy() * b);
    eyeballR->setScale(ArtCanvas::sx() * a, ArtCanvas::sy() * b);
}

void CharacterRig::eyeballsMoveToRest(float time) {
    glide(eyeballL, ZibMoveTo::applyMove(time, rest_[EyeballL].x, rest_[EyeballL].y));
    glide(eyeballR, ZibMoveTo::applyMove(time, rest_[EyeballR].x, rest_[EyeballR].y));
}

// --- the expressions ------------------------------------------------------------------------------------

void CharacterRig::normalExpression() {
    normalState = 1;
    squash(0.1f, false, {1, 1}, {0.8f, 0.8f});
    glide(hair, ZibEaseBounce::applyEaseBounce(ZibMoveTo::applyMove(0.1f, rest_[Hair].x, rest_[Hair].y)));
    earsBy(0, 0.1f);
    lipsShow(Flip::Off, ArtCanvas::mean(), 0, {14}, 0.1f, 5, 2);
    noseTo(0, true);
    whitesTo(ArtCanvas::mean(), ArtCanvas::mean());
    eyelidsShow(0.0f, range(2, 5), range(2, 5), 0.01f);
    eyeballsScale(1, 1);
    eyeballsMoveToRest(0.2f);
}

void CharacterRig::rightEyeCloseExpression() {
    eyeCloseExpression(Side::Right);
}
void CharacterRig::leftEyeCloseExpression() {
    eyeCloseExpression(Side::Left);
}

void CharacterRig::eyeCloseExpression(Side closing) {
    const bool right = closing == Side::Right;
    normalState = 0;
    squash(0.1f, false, right ? Vec2{1, 0.98f} : Vec2{1, 0.95f},
           right ? Vec2{0.8f, 0.78f} : Vec2{0.8f, 0.75f});
    hairBy(-2, 0.1f);
    earsBy(-10, 0.2f);
    lipsShow(right ? Flip::On : Flip::Off, ArtCanvas::mean() * 0.8f, -10, {12}, 0.1f, 5, 2);
    noseTo(-10, true);
    // The closing eye's white shrinks to half.
    whitesTo(right ? ArtCanvas::mean() * 0.5f : ArtCanvas::mean(),
             right ? ArtCanvas::mean() : ArtCanvas::mean() * 0.5f);
    eyelidsShow(0.0f, right ? range(13, 15) : range(5, 1), right ? range(5, 1) : range(13, 15), 0.01f);
    eyeballsScale(1, 1);
    eyeballsMoveToRest(0.2f);
}

void CharacterRig::confusedExpression() {
    normalState = 0;
    squash(0.1f, false, {1, 0.95f}, {0.8f, 0.75f});
    hairBy(-2, 0.1f);
    earsBy(0, 0.1f);
    lipsShow(Flip::Off, ArtCanvas::mean(), 0, {11}, 0.1f, 5, 2);
    noseTo(0, true);
    eyeWhiteL->setScale(ArtCanvas::mean());
    eyeWhiteR->setScale(ArtCanvas::mean());
    whitesTo(ArtCanvas::mean(), ArtCanvas::mean());
    eyelidsShow(0.0f, {16}, {16}, 0.01f);
    eyeballsScale(1, 1);
    // The roll: five steps of 0.2 s each around the rest position.
    const Vec2 left[5] = {{-13, -15}, {-17, -16}, {-13, -18}, {16, -16}, {-17, -1}};
    const Vec2 right[5] = {{-11, -18}, {-17, -16}, {-13, -18}, {16, -16}, {-17, -1}};
    for (auto [eyeball, part, path] :
         {std::tuple{eyeballL, EyeballL, left}, std::tuple{eyeballR, EyeballR, right}}) {
        std::vector<ZibAction> steps;
        for (int i = 0; i < 5; ++i) {
            const Vec2 to = restPlus(part, path[i].x, path[i].y);
            steps.push_back(ZibMoveTo::applyMove(0.2f, to.x, to.y));
        }
        glide(eyeball, Sequence::create(std::move(steps)));
    }
}

void CharacterRig::blinkingEyeExpression() {
    normalState = 0;
    squash(0.1f, false, {1, 0.95f}, {0.8f, 0.75f});
    hairBy(-2, 0.1f);
    earsBy(0, 0.1f);
    lipsShow(Flip::Off, ArtCanvas::mean(), 0, {14}, 0.1f, 5, 2);
    noseTo(0, true);
    whitesTo(ArtCanvas::mean(), ArtCanvas::mean());
    const std::vector<int> blink = join({range(6, 10), range(10, 5), range(6, 10), range(10, 5)});
    eyelidsShow(0.0f, blink, blink, 0.03f);
    eyeballsScale(1, 1);
    eyeballsMoveToRest(0.2f);
}

void CharacterRig::rightEyeExpression() {
    normalState = 0;
    squash(0.1f, false, {1, 1.05f}, {0.8f, 0.85f});
    hairBy(2, 0.1f);
    earsBy(0, 0.1f);
    eyeVariant(Side::Right);
}

void CharacterRig::leftEyeExpression() {
    normalState = 0;
    squash(0.1f, false, {1, 1.05f}, {0.8f, 0.85f});
    hairBy(0, 0.1f);
    earsBy(0, 0.1f);
    eyeVariant(Side::Left);
}

void CharacterRig::eyeVariant(Side looking) {
    const bool right = looking == Side::Right;
    noseTo(0, false);
    place(eyelidL, rest_[EyelidL]);
    place(eyelidR, rest_[EyelidR]);
    place(eyeWhiteL, rest_[EyeWhiteL]);
    place(eyeWhiteR, rest_[EyeWhiteR]);
    const int v = static_cast<int>(randomU32() % 3) + 1;
    (right ? rightEyeVariant : leftEyeVariant) = v;
    struct Variant {
        std::vector<int> lips, lidL, lidR;
        Vec2 scale, left, right;
    };
    const Variant variants[2][3] = {
        {// leftEye
         {{5}, range(10, 8), range(10, 8), {0.9f, 1.05f}, {-10, 0}, {-12, 0}},
         {range(10, 8), range(10, 5), range(10, 5), {1, 1}, {-7, 7}, {-7, 7}},
         {{5}, range(5, 1), range(5, 3), {1, 1}, {-7, -10}, {-7, -10}}},
        {// rightEye
         {{5}, range(10, 8), range(10, 8), {0.9f, 1.05f}, {12, 0}, {12, 0}},
         {range(8, 10), range(10, 5), range(10, 5), {0.9f, 1.05f}, {12, -7}, {12, -7}},
         {{11}, range(5, 1), range(5, 1), {0.9f, 1.05f}, {12, 0}, {12, 0}}},
    };
    const Variant& chosen = variants[right ? 1 : 0][v - 1];
    lipsShow(Flip::Unchanged, ArtCanvas::mean(), 0, chosen.lips, 0.1f, 5, 2);
    if (!right && v == 3) {
        place(eyeWhiteL, restPlus(EyeWhiteL, 0, -10));
    }
    eyelidsShow(std::nullopt, chosen.lidL, chosen.lidR, 0.05f);
    eyeballsScale(chosen.scale.x, chosen.scale.y);
    const Vec2 l = restPlus(EyeballL, chosen.left.x, chosen.left.y);
    const Vec2 r = restPlus(EyeballR, chosen.right.x, chosen.right.y);
    glide(eyeballL, ZibMoveTo::applyMove(0.1f, l.x, l.y));
    glide(eyeballR, ZibMoveTo::applyMove(0.1f, r.x, r.y));
}

void CharacterRig::hitExpression() {
    normalState = 0;
    squash(0.1f, true, {1, 0.95f}, {0.8f, 0.75f});
    hairBy(-20, 0.1f);
    earsBy(-10, 0.1f);
    lipsShow(Flip::Off, ArtCanvas::mean(), -10, {12, 13}, 0.1f, 5, 2);
    noseTo(-10, true);
    whitesTo(ArtCanvas::mean() * 0.5f, ArtCanvas::mean() * 0.5f);
    eyelidsShow(std::nullopt, range(13, 15), range(13, 15), 0.01f);
    eyeballsScale(1, 1);
    place(eyeballL, rest_[EyeballL]);
    place(eyeballR, rest_[EyeballR]);
}

void CharacterRig::tiredExpression() {
    normalState = 0;
    squash(0.2f, true, {1, 0.95f}, {0.8f, 0.75f});
    hairBy(-10, 0.2f);
    earsBy(-5, 0.2f);
    lipsShow(Flip::Unchanged, ArtCanvas::mean(), 0, range(7, 10), 0.05f, 2, 2);
    noseTo(0, false);
    place(eyeWhiteL, rest_[EyeWhiteL]);
    place(eyeWhiteR, rest_[EyeWhiteR]);
    const std::vector<int> droop = join({range(6, 10), range(10, 5)});
    eyelidsShow(0.0f, droop, droop, 0.03f);
    eyeballsScale(1, 1);
    place(eyeballL, restPlus(EyeballL, 0, -5));
    place(eyeballR, restPlus(EyeballR, 0, -5));
}

void CharacterRig::sadExpression() {
    normalState = 0;
    squash(0.2f, false, {1, 1.02f}, {0.8f, 0.82f});
    hairBy(0, 0.2f);
    earsBy(-5, 0.2f);
    lipsShow(Flip::Unchanged, ArtCanvas::mean(), 0, {5, 6}, 0.1f, 5, 2);
    noseTo(0, true);
    place(eyeWhiteL, rest_[EyeWhiteL]);
    place(eyeWhiteR, rest_[EyeWhiteR]);
    eyelidsShow(0.0f, range(1, 6), range(1, 6), 0.01f);
    eyeballsScale(1, 1);
    for (auto [eyeball, part] : {std::pair{eyeballL, EyeballL}, std::pair{eyeballR, EyeballR}}) {
        eyeball->stopAllActions();
        const Vec2 to = restPlus(part, 0, -10);
        glide(eyeball, ZibMoveTo::applyMove(0.1f, to.x, to.y));
    }
}

void CharacterRig::happyExpression() {
    normalState = 0;
    squash(0.1f, false, {1, 1.05f}, {0.8f, 0.85f});
    hairBy(2, 0.1f);
    earsBy(5, 0.2f);
    lipsShow(Flip::Unchanged, ArtCanvas::mean() * 0.9f, 5, range(15, 17), 0.05f, 2, 1);
    noseTo(5, false);
    place(eyeWhiteL, restPlus(EyeWhiteL, 0, 5));
    place(eyeWhiteR, restPlus(EyeWhiteR, 0, 5));
    eyelidsShow(5.0f, range(5, 1), range(5, 1), 0.01f);
    eyeballsScale(1, 1);
    place(eyeballL, restPlus(EyeballL, 0, 5));
    place(eyeballR, restPlus(EyeballR, 0, 5));
}

// --- the timer ------------------------------------------------------------------------------------------

void CharacterRig::RandomExpression() {
    const unsigned r = randomU32() % 11;
    using Method = void (CharacterRig::*)();
    static constexpr Method kTable[11] = {
        &CharacterRig::happyExpression,        &CharacterRig::normalExpression,
        &CharacterRig::sadExpression,          &CharacterRig::tiredExpression,
        &CharacterRig::hitExpression,          &CharacterRig::leftEyeExpression,
        &CharacterRig::rightEyeExpression,     &CharacterRig::blinkingEyeExpression,
        &CharacterRig::confusedExpression,     &CharacterRig::leftEyeCloseExpression,
        &CharacterRig::rightEyeCloseExpression};
    (this->*kTable[r])();
    if (r == 1 || !clock_) {
        return;
    }
    const float t1 = r == 2 ? 0.1f : r == 8 ? 1.4f : 0.8f;
    const float t2 = r == 2 ? 0.1f : 0.8f;
    clock_->unschedule(&Clock::normal);
    clock_->unschedule(&Clock::checkNormal);
    clock_->scheduleOnce(&Clock::normal, t1);
    clock_->scheduleOnce(&Clock::checkNormal, t2);
}

void CharacterRig::startExpressionTimer() {
    if (clock_) {
        clock_->schedule(&Clock::random, 7.0f);
    }
}

void CharacterRig::stopExpressionTimer() {
    if (clock_) {
        clock_->unschedule(&Clock::random);
    }
}

bool CharacterRig::isExpressionTimerRunning() const {
    return clock_ && clock_->isScheduled(Node::sel(&Clock::random));
}

// --- gaze -------------------------------------------------------------------------------------------------

void CharacterRig::gazeBegin(Vec2 t) {
    if (scene_ == Scene::Treatment) {
        for (Node* n : {static_cast<Node*>(eyeballL), static_cast<Node*>(eyeballR), static_cast<Node*>(hair),
                        static_cast<Node*>(lips)}) {
            n->stopAllActions();
        }
    }
    const Vec2 head = headLayerRest + (t - headLayerRest) * 0.005f;
    const Vec2 faceTo = faceLayerRest + (t - faceLayerRest) * 0.02f;
    glide(headLayer, ZibMoveTo::applyMove(0.5f, head.x, head.y));
    glide(faceLayer, ZibMoveTo::applyMove(0.5f, faceTo.x, faceTo.y));
    for (auto [eyeball, part] : {std::pair{eyeballL, EyeballL}, std::pair{eyeballR, EyeballR}}) {
        const Vec2 to = rest_[part] + (t - rest_[part]) * 0.02f;
        glide(eyeball, ZibMoveTo::applyMove(0.5f, to.x, to.y));
    }
    place(earL, rest_[EarL] + (t - rest_[EarL]) * -0.01f);
    place(earR, rest_[EarR] + (t - rest_[EarR]) * -0.01f);
}

void CharacterRig::gazeMove(Vec2 t) {
    // Each move re-aims at once: the glide gazeBegin started would otherwise add its own way on.
    place(headLayer, headLayerRest + (t - headLayerRest) * 0.005f);
    place(faceLayer, faceLayerRest + (t - faceLayerRest) * 0.02f);
    place(eyeballL, rest_[EyeballL] + (t - rest_[EyeballL]) * 0.02f);
    place(eyeballR, rest_[EyeballR] + (t - rest_[EyeballR]) * 0.02f);
    place(earL, rest_[EarL] + (t - rest_[EarL]) * -0.02f);
    place(earR, rest_[EarR] + (t - rest_[EarR]) * -0.02f);
}

void CharacterRig::gazeEnd() {
    for (Node* n : {static_cast<Node*>(eyeballL), static_cast<Node*>(eyeballR), static_cast<Node*>(headLayer),
                    static_cast<Node*>(faceLayer)}) {
        n->stopAllActions();
    }
    const float base = scene_ == Scene::Treatment ? 0.8f : scene_ == Scene::Ambulance ? 0.4f : 1.0f;
    auto hold = [base] {
        return ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence(
            {ZibScaleTo::applyScale(1, base), ZibScaleTo::applyScale(1, base), nullptr}));
    };
    headLayer->runAction(hold());
    if (scene_ == Scene::Treatment) {
        faceLayer->runAction(hold());
    }
    glide(headLayer, ZibMoveTo::applyMove(0.1f, headLayerRest.x, headLayerRest.y));
    glide(faceLayer, ZibMoveTo::applyMove(0.1f, faceLayerRest.x, faceLayerRest.y));
    place(eyeballL, rest_[EyeballL]);
    place(eyeballR, rest_[EyeballR]);
}

void CharacterRig::closeEyes() {
    eyelidL->stopAllActions();
    eyelidR->stopAllActions();
    ZibImage::imageChange(
        eyelidL,
        ZibString::fetchstring(ZibString::stringWithFormat("Char%d_EyeClose10_L.png", character_).get()));
    ZibImage::imageChange(
        eyelidR,
        ZibString::fetchstring(ZibString::stringWithFormat("Char%d_EyeClose10_R.png", character_).get()));
}

void CharacterRig::attachClock(Node* sceneLayer) {
    Ptr<Clock> clock = make<Clock>(this);
    sceneLayer->addChild(clock);
    clock_ = clock.get();
}
