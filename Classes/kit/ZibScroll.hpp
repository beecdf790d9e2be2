#pragma once

#include <vector>

#include "Classes/kit/MenuPanel.hpp"
#include "engine/actions/Action.hpp"
#include "engine/scene/Layer.hpp"

enum SlideDirection { SlideVertical = 0, SlideHorizontal = 1 };

/// A row (or column) of buttons in a ZibScrollingMenu that the finger drags sideways (or up and
/// down), flings, and that snaps back when dragged past either end. It takes every touch first
/// (priority −150, before the menus at −128) without swallowing it, so its buttons still work.
class ZibScroll : public eng::Layer {
public:
    /// A strip of `items` (already at their scale) with `gap` between them, on the row of
    /// `point`'s y (horizontal) or the column of its x (vertical). Another direction gives a strip
    /// whose menu is never shown. Null when the layer cannot be built.
    static eng::Ptr<ZibScroll> create(const std::vector<eng::Ptr<eng::MenuItem>>& items, int gap,
                                      eng::Vec2 point, int direction);

    /// Shows or hides the strip's buttons; its touch handling stays.
    void applyHidden(bool hidden);
    /// Off: the buttons take no touches and the strip is not dragged (it still snaps at a touch's end).
    void touchOff(bool off);
    /// Back to the start position (0.001 s).
    void resetPosition();

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    /// A cancelled touch ends the drag as a lift does: the strip snaps.
    void touchCancelled(eng::Touch* touch) override { touchEnded(touch); }

    /// Where the strip's menu rests at each end (window points).
    eng::Vec2 startPosition() const;
    eng::Vec2 endPosition() const;

    ZibScrollingMenu* stripMenu = nullptr;
    eng::Vec2 basePoint;
    int direction = SlideHorizontal;
    float itemGap = 0;
    float itemCount = 0;
    float itemWidth = 0;
    float itemHeight = 0;
    float halfLength = 0;
    eng::Vec2 lastTouch;
    eng::Vec2 lastDelta;
    bool inBand = false;
    bool touchDisabled = false;

private:
    eng::Ptr<ZibScrollingMenu> menu_;  ///< also held when it is not shown (an invalid direction)
    bool init(const std::vector<eng::Ptr<eng::MenuItem>>& items, int gap, eng::Vec2 point,
              int slideDirection);
    /// The touch lies within the strip's band across its direction, `reach` item sizes wide.
    bool inside(eng::Vec2 p, float reach) const;
    void snapTo(eng::Vec2 position);
    /// Starts `move` on the strip once its running move is stopped.
    void glideTo(const eng::Ptr<eng::FiniteTimeAction>& move);
};
