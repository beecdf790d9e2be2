#pragma once

#include <string>

#include "engine/base/Value.hpp"
#include "engine/render/Label.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Menu.hpp"

/// What a timed mini-game sets in the level frame: its names, pictures, voices and rules.
struct LevelRules {
    const char* screenName;   ///< the analytics screen name, also the class name
    const char* helpPicture;  ///< shown until the first touch
    int helpZ;
    const char* hurryUpVoice;  ///< played when exactly 10 s remain; null for none
    const char* failureVoice;
    bool adOnCompletion;      ///< a full-screen ad when a level is completed
    bool replayStopsEffects;  ///< Replay stops all sound effects first
    float* progressStep;      ///< the process-wide step this game's progress fill grows by
    /// The most successes a child can reach in one level (60 s, no clock bonus counted): Next
    /// shrinks the step only while a level at the smaller step can still be filled with them.
    int reachableSuccesses = 0;
    /// The volume rule is applied in Next (after the scene is replaced), not at build.
    bool volumesInNext = false;
    /// "Game Complete" goes to the debug log when the bar fills.
    bool logsGameComplete = true;
};

/// The frame three timed mini-games share: a help picture until the first touch, a 60-second
/// countdown, a progress bar that fills by the game's step per success, a home button, and a
/// popup that says "Level completed" (up to three stars, fireworks) or "Level Failed", with Home,
/// Replay and Next. Next makes the next level harder by shrinking the step, which outlives the scene.
///
/// A game's build calls beginLevel() first, buildHud() and Create_Level_Complete() where its Part
/// puts them, and finishLevel() last; it starts the level itself on the first touch.
class MiniGameLevel : public eng::Layer {
public:
    static constexpr int kLevelSeconds = 60;
    enum LevelState { kHelpShowing = 1, kPlaying = 2 };

    /// "01 : 00" for 60: minutes (of the hour) and seconds, two digits each.
    static std::string Format_Time(int seconds);

    void Timer_Update(float);
    /// A success: the fill grows by the step; a full bar completes the level.
    void addProgress();
    void Open_Level_Complete();
    void Open_Level_Failed();
    void home(eng::MenuItem* item);
    void Home(eng::MenuItem* item);
    void Replay(eng::MenuItem* item);
    void Next(eng::MenuItem* item);
    void StarSound();
    void ChangeLabelSelector(eng::Node* node, const eng::Value& data);
    void keyBackClicked() override;
    void onExit() override;
    /// Touches are kept (in the layer's space) and move nothing; the first one while the help
    /// picture shows starts the level; the end of each is logged.
    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;

    /// The step Next leaves after `step`: 0.01 less at 0.08 and below, else 0.02 less (in double).
    static float nextStep(float step);
    /// The successes that fill the bar at `step`, added in float as the fill adds them; more than
    /// `limit` (a step of 0 or less never fills) counts as limit + 1.
    static int successesToFill(float step, int limit);
    /// The step Next leaves after `step` in a game whose level allows `reachable` successes: the
    /// smaller step, unless a level at it could no longer be won; then `step` itself.
    static float harderStep(float step, int reachable);

    int remainingSeconds = kLevelSeconds;
    eng::Vec2 touchPoint;
    int levelState = kHelpShowing;
    float sx = 0, sy = 0;
    eng::Size winSize;
    eng::Sprite* helpPicture = nullptr;
    eng::Sprite* timerPanel = nullptr;
    eng::Label* timerLabel = nullptr;
    eng::Sprite* progressPanel = nullptr;
    eng::Sprite* progressFill = nullptr;
    eng::MenuItemImage* homeButton = nullptr;
    eng::Layer* popup = nullptr;
    eng::MenuItemImage* popupHome = nullptr;
    eng::MenuItemImage* popupReplay = nullptr;
    eng::MenuItemImage* popupNext = nullptr;
    eng::Sprite* stars[3] = {};  ///< middle, left, right
    eng::Label* popupLabel = nullptr;
    eng::ParticleSystem* fireworks = nullptr;
    eng::SpriteBatchNode* clouds = nullptr;  ///< the open sky's clouds (basket fruit, shoot the fruit)

    /// One cloud enters from the right and crosses the sky in 15 s.
    void Generate_Cloud(float = 0);

protected:
    /// The shell's start: the analytics hit, the Back key and touches, the window's factors.
    void beginLevel(const LevelRules& rules);
    /// The help picture at the window's centre (level state 1).
    void addHelpPicture();
    /// The timer and progress panels at these window points, the home button at `home` in its
    /// menu (which sits at the window's centre).
    void buildHud(eng::Vec2 timerAt, eng::Vec2 progressAt, eng::Vec2 home);
    /// The home button alone (the flappy game has no timer or progress), at `at` in its menu.
    void addHomeButton(eng::Vec2 at);
    void Create_Level_Complete();
    /// The volume rule of the timed games: music 0.5 and effects 1.0 with the sound on, else 0.
    static void applyVolumes();
    /// The shell's end: the promotion calls and the bridge registration.
    void finishLevel();
    /// A new scene of the same game (Replay, Next).
    virtual eng::Ptr<eng::Scene> sameGame() const = 0;
    /// What the game puts back when its level stops (the fruit collect's camera).
    virtual void resetOnStop() {}
    /// The game's own steps when the first touch starts the level (then the state is playing).
    virtual void startLevel() = 0;
    /// A sprite of the picture at the window point `at`, scaled (sx, sy), at z-order `z`.
    eng::Sprite* addSprite(const char* file, eng::Vec2 at, int z = 0);
    /// The open sky of basket fruit and shoot the fruit: "Bg_2.png", the turning sun, the cloud
    /// batch and the sparkles. Returns the sky.
    eng::Sprite* addOpenSky();
    /// The first item of a series (tags base … counter − 1, in order) whose box meets `box`, or null.
    eng::Sprite* firstInSeries(int base, int counter, const eng::Rect& box) const;
    /// The first item of a series that `meets(item)` accepts (the lowest tag). Found in one walk
    /// over the children, not by a look-up per tag (each look-up is a walk of its own): items are
    /// never removed (a caught one is parked far off, a missed one stays below the window), so the
    /// children only grow as the level goes, and one walk keeps a frame's cost linear in them.
    template <typename Meets>
    eng::Sprite* firstInSeries(int base, int counter, Meets meets) const {
        eng::Sprite* first = nullptr;
        for (const eng::Ptr<eng::Node>& child : children()) {
            const int tag = child->tag();
            if (tag < base || tag >= counter || (first && tag >= first->tag())) {
                continue;
            }
            auto* item = dynamic_cast<eng::Sprite*>(child.get());
            if (item && getChildByTag(tag) == item && meets(*item)) {
                first = item;
            }
        }
        return first;
    }
    /// A caught item is hidden and moved far off the screen (it is never removed).
    static void park(eng::Sprite* item);
    /// "-10" or "+10" grows at `at` for 0.3 s, then leaves.
    void showTimeChange(const char* text, eng::Color3B colour, eng::Vec2 at);

private:
    /// The common first steps of completion and failure.
    void stopLevel(bool completed);
    /// The buttons' press feedback, the click, the purge, and the fade (2 s) to `next`.
    void leaveFor(eng::MenuItem* pressed, const eng::Ptr<eng::Scene>& next);
    eng::MenuItemImage* addPopupItem(const char* file, eng::Vec2 at,
                                     void (MiniGameLevel::*callback)(eng::MenuItem*), float scaleX,
                                     float scaleY);

    LevelRules rules_{};
};
