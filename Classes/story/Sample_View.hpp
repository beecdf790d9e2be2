#pragma once

#include "Classes/story/StoryScene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"

/// The food sample: the breakfast table again, with the bowl, a spoon and a box. The child opens
/// the box's lid, spoons the five pieces of food from the bowl into the box one by one and closes
/// the lid; the ambulance then comes for the box. A hint hand shows each next move.
class Sample_View : public StoryScene {
public:
    enum Step {
        kLidClosed = 0,   ///< waiting for the lid to be opened
        kSpoonWaits = 1,  ///< the lid is open
        kSpoonHeld = 2,   ///< the spoon follows the finger (or is ready to, between pieces)
        kDropping = 3,    ///< a piece drops into the box, or all are in and the lid waits
        kFinished = 4,
    };
    static constexpr int kPieces = 5;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;

    /// The end of a piece's drop: it lies in the box; after the fifth the lid waits.
    void takeingFood();
    /// On to the ambulance, without a transition.
    void changeView(float);

    Step step = kLidClosed;
    int carried = 0;  ///< 0, or the number (1 … 5) of the piece on the spoon
    int packed = 0;
    eng::Vec2 touchPoint;

    eng::Sprite* background = nullptr;
    eng::Sprite* foreground = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* spoonTip = nullptr;
    eng::Sprite* box = nullptr;
    eng::Sprite* food[kPieces + 1] = {};  ///< 1 … 5
    eng::Sprite* boxFront = nullptr;
    eng::Sprite* lid = nullptr;
    eng::Sprite* boxOpening = nullptr;
    eng::Sprite* banana = nullptr;
    eng::Sprite* hintHand = nullptr;

private:
    eng::Sprite* add(const char* file, float x, float y, int z);
    /// The hand grows and shrinks where it is, for ever.
    void hintPulse();
    /// The hand shows the way from the bowl to the box, for ever.
    void pathHint();
    void lidTo(float degrees, float x, float y);
    /// The spoon goes back beside the bowl in `time` seconds.
    void spoonHome(float time);
    static eng::Vec2 homeOf(int piece);
};
