#pragma once

#include <optional>
#include <vector>

#include "engine/actions/Action.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

/// The character as a puppet of part pictures in three breathing layers (body; head with the ears
/// and face; face with the eyes, eyelids, nose, lips and hair), for the three scenes that show it.
/// The rig keeps plain references: every node belongs to its parent in the scene.
///
/// One class in two source files: CharacterRig.cpp builds the puppet and places it for each scene,
/// CharacterExpressions.cpp plays its faces, gaze and expression timer. Both halves work on the
/// same part sprites and rest positions, so they stay one class rather than two that would hand
/// each other every part.
class CharacterRig {
public:
    enum class Scene { Feeding, Treatment, Ambulance };
    /// Where the rest positions live: one per part.
    enum Part {
        EarL,
        EarR,
        Face,
        Hair,
        EyeWhiteL,
        EyeWhiteR,
        EyeballL,
        EyeballR,
        EyelidL,
        EyelidR,
        Lips,
        Nose,
        kParts
    };

    CharacterRig(Scene scene, int character) : scene_(scene), character_(character) {}

    /// Makes the three empty window-sized layers, each at its scene's position and base scale and
    /// breathing (scale-to base, scale-to peak, 1 s each, for ever), and adds them to `parent` in
    /// the order body, head, face.
    void createLayers(eng::Node* parent);
    /// Builds every part sprite for the character into the layers (the toy, where there is one,
    /// into the scene's place for it), at a placeholder position outside the window, at the design
    /// scale. `sceneLayer` receives the feeding scene's toy.
    void createCharacterMethod(eng::Node* sceneLayer);
    /// Stores the rest positions, places the body and the toy, and moves every other part to rest.
    void setCharacterMethod();

    // --- expressions -----------------------------------------------------------------------------
    // Each starts at once, in this frame; none returns the face to normal by itself.
    void normalExpression();
    void happyExpression();
    void sadExpression();
    void tiredExpression();
    void hitExpression();
    void confusedExpression();
    void blinkingEyeExpression();
    void leftEyeExpression();
    void rightEyeExpression();
    void leftEyeCloseExpression();
    void rightEyeCloseExpression();
    /// Plays a random expression and schedules the return to normal.
    void RandomExpression();
    void checkNormalExpression() { normalState = 1; }
    /// The expression timer: RandomExpression every 7 s, the first 7 s from now.
    void startExpressionTimer();
    void stopExpressionTimer();
    bool isExpressionTimerRunning() const;
    /// The head and eyes turn toward the finger (window points).
    void gazeBegin(eng::Vec2 touch);
    void gazeMove(eng::Vec2 touch);
    void gazeEnd();
    /// Both eyelids closed and held.
    void closeEyes();
    /// Gives the rig its timers' node, a child of the scene layer (createLayers does it).
    void attachClock(eng::Node* sceneLayer);

    /// A part's rest position in window points.
    eng::Vec2 rest(Part part) const { return rest_[part]; }
    eng::Sprite* part(Part part) const { return parts_[part]; }

    eng::Layer* bodyLayer = nullptr;
    eng::Layer* headLayer = nullptr;
    eng::Layer* faceLayer = nullptr;
    eng::Sprite* body = nullptr;
    eng::Sprite* toy = nullptr;
    eng::Sprite* face = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Sprite* earL = nullptr;
    eng::Sprite* earR = nullptr;
    eng::Sprite* eyeWhiteL = nullptr;
    eng::Sprite* eyeWhiteR = nullptr;
    eng::Sprite* eyeballL = nullptr;
    eng::Sprite* eyeballR = nullptr;
    eng::Sprite* eyelidL = nullptr;
    eng::Sprite* eyelidR = nullptr;
    eng::Sprite* nose = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Vec2 headLayerRest;
    eng::Vec2 faceLayerRest;
    int normalState = 0;
    int leftEyeVariant = 0;
    int rightEyeVariant = 0;

    /// Far outside the window: where parts wait until setCharacterMethod places them.
    static constexpr float kPlaceholder = 50000;

private:
    class Clock;
    enum class Flip { Off, On, Unchanged };
    eng::Vec2 restPlus(Part part, float dx, float dy) const;
    /// Stops the part's running expression or gaze move, where it is.
    static void settle(eng::Node* part);
    /// Starts `move` on the part once its running expression or gaze move is stopped.
    static void glide(eng::Node* part, const eng::Ptr<eng::FiniteTimeAction>& move);
    /// Puts the part at `at` once its running expression or gaze move is stopped.
    static void place(eng::Node* part, eng::Vec2 at);
    void squash(float time, bool backOut, eng::Vec2 feeding, eng::Vec2 treatment);
    void hairBy(float dy, float time);
    void earsBy(float dy, float time);
    void lipsShow(Flip flip, float scale, float dy, const std::vector<int>& frames, float delay,
                  float jumpHeight, int jumps);
    void noseTo(float dy, bool move);
    void eyelidsShow(std::optional<float> dy, const std::vector<int>& left, const std::vector<int>& right,
                     float delay);
    /// Eye whites scale to these over 0.1 s and are set at rest.
    void whitesTo(float left, float right);
    enum class Side { Left, Right };
    void eyeCloseExpression(Side closing);
    void eyeballsScale(float a, float b);
    void eyeballsMoveToRest(float time);
    void eyeVariant(Side looking);
    eng::Ptr<eng::FiniteTimeAction> frames(const char* pattern, const std::vector<int>& numbers,
                                           float delay) const;

    Scene scene_;
    int character_;
    Clock* clock_ = nullptr;
    eng::Sprite* parts_[kParts] = {};
    eng::Vec2 rest_[kParts];
};
