#pragma once

#include <initializer_list>
#include <vector>

#include "engine/ui/Menu.hpp"

/// A menu that lets its touches through: it claims with priority 0 and does not swallow, so the
/// scene layer's own touch handlers see the touches that land on its buttons too.
class MenuPanel : public eng::Menu {
public:
    static eng::Ptr<MenuPanel> create(std::initializer_list<eng::Ptr<eng::MenuItem>> items = {});
    static eng::Ptr<MenuPanel> createWithArray(const std::vector<eng::Ptr<eng::MenuItem>>& items);
    void registerWithTouchDispatcher() override;
};

/// A menu inside a scroll strip: an item activates only when the finger was not dragged sideways
/// (15 points or more, judged against the last move of any touch, which survives from touch to
/// touch); a vertical drag of any length still activates. The activating touch's window position
/// goes to getposX and getposY.
class ZibScrollingMenu : public eng::Menu {
public:
    static eng::Ptr<ZibScrollingMenu> create(std::initializer_list<eng::Ptr<eng::MenuItem>> items = {});
    static eng::Ptr<ZibScrollingMenu> createWithArray(const std::vector<eng::Ptr<eng::MenuItem>>& items);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    eng::Vec2 touchLocation;
    eng::Vec2 endLocation;
    float beganX = 0;
    float endedX = 0;
    float movedX = 0;

private:
    void invalidState(const char* phase);
};
