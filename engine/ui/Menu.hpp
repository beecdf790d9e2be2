#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

namespace eng {

/// Something a menu activates: it can be enabled or not, shows itself selected while a finger is
/// on it, and calls its callback when activated.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    /// Calls `method` of `target` on activation. The item does not hold its target: the target is
    /// the layer the item lives in, and holding it would keep the two alive through each other.
    /// During the call the target is held, so it may remove itself.
    template <class T>
    void setTarget(T* target, void (T::*method)(MenuItem*)) {
        callback_ = [target, method](MenuItem* sender) {
            Ptr<T> keep(target);
            (target->*method)(sender);
        };
    }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    /// Calls the callback when enabled.
    virtual void activate();
    /// The item's area in its parent's space (its bounding box).
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A menu item shown by pictures: the normal one, the selected one (while pressed) and the disabled
/// one (when given). Its size is the normal picture's.
class MenuItemImage : public MenuItem {
public:
    static Ptr<MenuItemImage> create(std::string_view normal, std::string_view selected,
                                     std::string_view disabled = {});
    template <class T>
    static Ptr<MenuItemImage> create(std::string_view normal, std::string_view selected, T* target,
                                     void (T::*method)(MenuItem*)) {
        Ptr<MenuItemImage> item = create(normal, selected);
        item->setTarget(target, method);
        return item;
    }

    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedImage_; }
    Sprite* disabledImage() const { return disabled_; }
    /// The file of the picture shown now (the scene dump's "image").
    const std::string& imageName() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(Color3B color) override;

private:
    MenuItemImage() = default;
    void showImages();

    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

/// Items that a single finger presses. The menu is a window-sized layer placed at the centre of
/// its parent, so items are positioned relative to that point. It registers as a targeted touch
/// delegate with priority kPriority, swallowing what it claims: a touch beginning on an enabled,
/// visible item selects it, moving re-targets, ending on the item activates it, cancelling
/// activates nothing. A menu that is hidden, disabled or has a hidden ancestor claims nothing.
///
/// registerWithTouchDispatcher and the four touch handlers are virtual for menus that behave otherwise.
class Menu : public Layer {
public:
    static constexpr int kPriority = -128;
    enum class State { Waiting, Tracking };

    static Ptr<Menu> create(std::initializer_list<Ptr<MenuItem>> items = {});
    static Ptr<Menu> createWithArray(const std::vector<Ptr<MenuItem>>& items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    State state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    /// Lays the items out in a column (top to bottom) or a row (left to right), centred, with
    /// `padding` points between them.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    Menu();
    bool initWithArray(const std::vector<Ptr<MenuItem>>& items);
    /// The enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    /// True when the menu and every ancestor are visible and the menu is enabled.
    bool canClaim() const;
    void select(MenuItem* item);

    State state_ = State::Waiting;
    Ptr<MenuItem> selectedItem_;  // held: it may leave the menu while pressed
    bool enabled_ = true;
};

}  // namespace eng
