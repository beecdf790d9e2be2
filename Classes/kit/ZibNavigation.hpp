#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"

/// The numbered scene transitions of ZibNavigation::presentView.
enum ZibTransition {
    CrossFade = 0,
    Fade,
    FadeTilesBottomLeft,
    FadeTilesDown,
    FadeTilesTopRight,
    FadeTilesUp,
    FlipAngular,
    FlipX,
    FlipY,
    JumpZoom,
    MoveInBottom,
    MoveInLeft,
    MoveInRight,
    MoveInTop,
    PageTurn,
    Progress,
    ProgressHorizontal,
    ProgressInOut,
    ProgressOutIn,
    ProgressRadialCCW,
    ProgressRadialCW,
    ProgressVertical,
    RotoZoom,
    ShrinkGrow,
    SlideInBottom,
    SlideInLeft,
    SlideInRight,
    SlideInTop,
    SplitCols,
    SplitRows,
    TurnOffTiles,
    ZoomFlipAngular,
    ZoomFlipX,
    ZoomFlipY,
};

/// The numbered entry effects of ZibActionEffects::ZibEntryAction; the game uses JellyWobble.
enum ActionEffects { JellyWobble = 10 };

struct ZibNavigation {
    /// Replaces the running scene with `scene` through the numbered transition lasting `duration`
    /// seconds. A value above 33 does nothing at all.
    static void presentView(const eng::Ptr<eng::Scene>& scene, int transition, float duration);
};

struct ZibActionEffects {
    /// Runs the numbered effect on the sprite; only JellyWobble (10) exists: a squash to
    /// (k·0.9, k), (k, k·0.9) and back to k, each over `duration`, with k the mean design scale.
    /// `delay` is not used; other values do nothing.
    static void ZibEntryAction(eng::Node* sprite, float duration, float delay, int effect);
};
