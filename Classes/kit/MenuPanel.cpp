/*
 * Builds two kinds of menu from item lists and, for the strip menu, decides whether a touch was a
 * press or a sideways drag. A touch runs from touchBegan(), which records its x and leaves the
 * claim to the engine menu, through touchMoved(), which keeps the item under the finger selected,
 * to touchEnded() or touchCancelled(), which drop the selection and go back to Waiting.
 */
#include "Classes/kit/MenuPanel.hpp"

#include "Classes/kit/Globals.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

namespace {
// The items up to the first null, as the null-terminated lists of the callers end.
template <class M>
Ptr<M> fill(Ptr<M> menu, const std::vector<Ptr<MenuItem>>& items) {
    // The z-order counts up with the list: three items get 0, 1 and 2.
    int z = 0;
    for (const Ptr<MenuItem>& item : items) {
        if (!item) {
            break;
        }
        menu->addChild(item, z++);
    }
    return menu;
}
}  // namespace

Ptr<MenuPanel> MenuPanel::create(std::initializer_list<Ptr<MenuItem>> items) {
    return createWithArray(std::vector<Ptr<MenuItem>>(items));
}

Ptr<MenuPanel> MenuPanel::createWithArray(const std::vector<Ptr<MenuItem>>& items) {
    return fill(make<MenuPanel>(), items);
}

void MenuPanel::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, this, 0, false);
}

Ptr<ZibScrollingMenu> ZibScrollingMenu::create(std::initializer_list<Ptr<MenuItem>> items) {
    return createWithArray(std::vector<Ptr<MenuItem>>(items));
}

Ptr<ZibScrollingMenu> ZibScrollingMenu::createWithArray(const std::vector<Ptr<MenuItem>>& items) {
    return fill(make<ZibScrollingMenu>(), items);
}

// Only logs; the handler that calls it carries on with the touch.
void ZibScrollingMenu::invalidState(const char* phase) {
    logDebug("[ZibScrollingMenu %s] -- invalid state", phase);
    logDebug("Assert failed: %s function:%s", __FILE__, phase);
}

bool ZibScrollingMenu::touchBegan(Touch* touch) {
    touchLocation = touch->location();
    beganX = touchLocation.x;
    return Menu::touchBegan(touch);  // the claim rules are the engine menu's
}

void ZibScrollingMenu::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) {
        invalidState("touchMoved");
    }
    touchLocation = touch->location();
    movedX = touchLocation.x;
    MenuItem* item = itemForTouch(touch);
    if (item != selectedItem_.get()) {
        select(item);
    }
}

void ZibScrollingMenu::touchEnded(Touch* touch) {
    if (state_ != State::Tracking) {
        invalidState("touchEnded");
    }
    const Vec2 p = touch->location();
    endLocation = touch->location();
    endedX = endLocation.x;
    // The selection moves into a local, which holds the item through activate() whatever its
    // callback does to the menu.
    if (Ptr<MenuItem> item = std::move(selectedItem_)) {
        item->unselected();
        bool activate = false;
        // Began at x 100 and last moved to 112: lifting at 112 gives 12 and activates, lifting at
        // 115 gives 15 and does not. A tap without a move has endedX equal to beganX and activates
        // in each branch, whatever older value movedX holds.
        if (movedX > beganX) {
            activate = endedX - beganX < 15;
        } else if (movedX < beganX) {
            activate = endedX == beganX || beganX - endedX < 15;
        } else {
            activate = true;
        }
        if (activate) {
            // Stored before activate(), so that the item's callback can already read where the
            // touch was.
            getposX = p.x;
            getposY = p.y;
            item->activate();
        }
    }
    state_ = State::Waiting;
}

void ZibScrollingMenu::touchCancelled(Touch*) {
    if (state_ != State::Tracking) {
        invalidState("touchCancelled");
    }
    if (Ptr<MenuItem> item = std::move(selectedItem_)) {
        item->unselected();
    }
    state_ = State::Waiting;
}
