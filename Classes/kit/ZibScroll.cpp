/*
 * Lays buttons out in one menu and moves that menu with the finger. init() measures the items into
 * halfLength, from which startPosition() and endPosition() derive the two rest points.
 * touchBegan() opens a drag through inBand, touchMoved() shifts the menu by the step since
 * lastTouch and keeps that step in lastDelta, and touchEnded() picks a snap, a fling or nothing
 * from the menu's position and lastDelta, then clears the drag state.
 */
#include "Classes/kit/ZibScroll.hpp"

#include <cmath>

#include "Classes/kit/ZibActions.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

Ptr<ZibScroll> ZibScroll::create(const std::vector<Ptr<MenuItem>>& items, int gap, Vec2 point,
                                 int direction) {
    Ptr<ZibScroll> strip = make<ZibScroll>();
    return strip->init(items, gap, point, direction) ? strip : nullptr;
}

bool ZibScroll::init(const std::vector<Ptr<MenuItem>>& items, int gap, Vec2 point, int slideDirection) {
    itemGap = static_cast<float>(gap);
    basePoint = point;
    direction = slideDirection;
    const Size win = Director::instance().winSize();
    std::vector<Ptr<MenuItem>> row;
    for (const Ptr<MenuItem>& item : items) {
        // The last item's size stands for all of them.
        itemWidth = win.width / 768 * (item->contentSize().width + 10);
        itemHeight = win.height * (1.0f / 1024) * item->contentSize().height;
        row.push_back(item);
    }
    itemCount = static_cast<float>(row.size());
    menu_ = ZibScrollingMenu::createWithArray(row);
    ZibScrollingMenu* menu = menu_.get();
    stripMenu = menu;
    if (direction == SlideHorizontal) {
        // One gap is counted per item, not per space between items: 10 items of width 60 with a
        // gap of 5 give (600 + 50) × 0.5 = 325.
        halfLength = (itemCount * itemWidth + itemGap * itemCount) * 0.5f;
        menu->alignItemsHorizontally(itemGap);
    } else if (direction == SlideVertical) {
        halfLength = (itemCount * itemHeight + itemGap * itemCount) * 0.5f;
        menu->alignItemsVertically(itemGap);
    } else {
        return true;  // a strip of no direction keeps its menu to itself: nothing shows, nothing moves
    }
    menu->setPosition(startPosition());
    addChild(menu_);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

Vec2 ZibScroll::startPosition() const {
    const Size win = Director::instance().winSize();
    return direction == SlideHorizontal ? Vec2{halfLength, basePoint.y}
                                        : Vec2{basePoint.x, win.height - halfLength};
}

// With halfLength 325 in a window 320 points wide, a horizontal strip starts at x = 325 and ends
// at x = 320 − 325 = −5.
Vec2 ZibScroll::endPosition() const {
    const Size win = Director::instance().winSize();
    return direction == SlideHorizontal ? Vec2{win.width - halfLength, basePoint.y}
                                        : Vec2{basePoint.x, halfLength};
}

void ZibScroll::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, this, -150, false);
}

void ZibScroll::applyHidden(bool hidden) {
    stripMenu->setVisible(!hidden);
}

void ZibScroll::touchOff(bool off) {
    stripMenu->setEnabled(!off);
    touchDisabled = off;
}

void ZibScroll::glideTo(const Ptr<FiniteTimeAction>& move) {
    // Moves add up: a snap or a fling started while another still runs would sum past its end.
    stripMenu->stopAllActions();
    stripMenu->runAction(move);
}

void ZibScroll::resetPosition() {
    const Vec2 start = startPosition();
    // Goes through glideTo() so that a running snap or fling is stopped first and cannot carry the
    // strip away from the start.
    glideTo(ZibMoveTo::applyMove(0.001f, start.x, start.y));
}

// The bounds are exclusive and `reach` counts to each side: with basePoint.y 100 and itemHeight
// 40, a reach of 0.5 accepts y between 80 and 120, a reach of 1 between 60 and 140.
bool ZibScroll::inside(Vec2 p, float reach) const {
    if (direction == SlideHorizontal) {
        return basePoint.y - itemHeight * reach < p.y && p.y < basePoint.y + itemHeight * reach;
    }
    return basePoint.x - itemWidth * reach < p.x && p.x < basePoint.x + itemWidth * reach;
}

bool ZibScroll::touchBegan(Touch* touch) {
    const Vec2 p = touch->location();
    if (inside(p, 0.5f)) {
        inBand = true;
        if (!touchDisabled) {
            stripMenu->stopAllActions();  // a finger on a gliding strip holds it where it is
        }
    }
    lastTouch = p;
    return true;  // every touch, so that it can snap the strip when it ends
}

void ZibScroll::touchMoved(Touch* touch) {
    // A touch that began outside the band has not set inBand, so sliding into the band later does
    // not start a drag.
    if (touchDisabled || !inBand) {
        return;
    }
    const Vec2 p = touch->location();
    // Old minus new, so the step points against the finger: moving right from 100 to 112 gives
    // −12.
    lastDelta = lastTouch - p;
    // Outside the band the strip holds still and lastTouch is not advanced, so when the finger
    // returns the strip catches up with the whole distance at once.
    if (!inside(p, 0.5f)) {
        return;
    }
    const Vec2 at = stripMenu->position();
    stripMenu->setPosition(direction == SlideHorizontal ? Vec2{at.x + p.x - lastTouch.x, at.y}
                                                        : Vec2{at.x, at.y + p.y - lastTouch.y});
    lastTouch = p;
}

void ZibScroll::snapTo(Vec2 position) {
    glideTo(ZibEaseBounce::applyEaseBounce(ZibMoveTo::applyMove(0.1f, position.x, position.y)));
}

void ZibScroll::touchEnded(Touch* touch) {
    const Vec2 p = touch->location();
    const Size win = Director::instance().winSize();
    const Vec2 at = stripMenu->position();
    if (direction == SlideHorizontal) {
        if (at.x > halfLength) {
            snapTo(startPosition());
        } else if (at.x < win.width - halfLength) {
            snapTo(endPosition());
        } else if (inside(p, 1) && std::abs(lastDelta.x) > 10) {
            // Subtracting the reversed step carries the strip on the way the finger went: a last
            // step of −12 glides it 36 points further right. A step of exactly 10 is no fling.
            glideTo(ZibEaseBackOut::applyAction(
                ZibMoveTo::applyMove(0.2f, at.x - 3 * lastDelta.x, at.y)));  // a fling
        }
    } else if (direction == SlideVertical) {
        // The vertical ends lie the other way round: with halfLength 325 in a window 480 points
        // high the start is y = 155 and the end y = 325, so too large a y snaps to the end.
        if (at.y > halfLength) {
            snapTo(endPosition());
        } else if (at.y < win.height - halfLength) {
            snapTo(startPosition());
        } else if (inside(p, 1) && std::abs(lastDelta.y) > 10) {
            glideTo(ZibEaseBackOut::applyAction(ZibMoveTo::applyMove(0.2f, at.x, at.y - 3 * lastDelta.y)));
        }
    }
    // touchBegan() does not reset the step, so without this a tap that never moves could repeat
    // the last fling.
    lastDelta = {0, 0};
    inBand = false;
}
