#pragma once

#include "engine/render/RenderTexture.hpp"
#include "engine/scene/TransitionScene.hpp"

namespace eng {

/// Transitions that work on pictures of the two scenes: each frame both scenes are drawn into
/// screen-sized pictures, which the kind then composes (fading, moving, flipping, cutting into tiles,
/// wiping). The kinds are one table; each is a small function of the progress.
class PictureTransition final : public TransitionScene {
public:
    enum class Kind {
        CrossFade,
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
        Progress,  ///< the generic progress: no effect of its own, a cut half-way
        ProgressHorizontal,
        ProgressInOut,
        ProgressOutIn,
        ProgressRadialCCW,
        ProgressRadialCW,
        ProgressVertical,
        RotoZoom,
        ShrinkGrow,
        SlideInBottom,
        SlideInRight,
        SlideInTop,
        SplitCols,
        SplitRows,
        TurnOffTiles,
        ZoomFlipAngular,
        ZoomFlipX,
        ZoomFlipY,
    };

    static Ptr<PictureTransition> create(Kind kind, double duration, Ptr<Scene> in);
    const char* kind() const override;
    Kind pictureKind() const { return kind_; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    /// The pictures (for the kinds' functions).
    struct Frame {
        Renderer& renderer;
        Texture2D* out;
        Texture2D* in;
        Size win;
        float t;
    };

private:
    PictureTransition(Kind kind, double duration, Ptr<Scene> in)
        : TransitionScene(duration, std::move(in)), kind_(kind) {}
    void makePictures(Renderer& renderer);

    Kind kind_;
    Ptr<RenderTexture> outPicture_;
    Ptr<RenderTexture> inPicture_;
};

}  // namespace eng
