/*
 * Turns one finger's touch into item presses and keeps picture items in step with their state. A
 * claimed touch takes the menu from Waiting to Tracking, moves re-target the held item through
 * select, and an end or a cancel returns it to Waiting, with only the end activating. Hit testing
 * happens on began and moved but not on ended, so the last move decides which item is activated.
 * Picture items update the base state first and then call showImages, which reads it.
 */
#include "engine/ui/Menu.hpp"

#include "engine/scene/Director.hpp"

namespace eng {

void MenuItem::activate() {
    if (enabled_ && callback_) {
        Ptr<MenuItem> keep(this);  // the callback may remove the item
        // The copy keeps the running function alive if the callback calls setCallback on this same
        // item.
        Callback callback = callback_;
        callback(this);
    }
}

// --- MenuItemImage ----------------------------------------------------------------------------------

Ptr<MenuItemImage> MenuItemImage::create(std::string_view normal, std::string_view selected,
                                         std::string_view disabled) {
    Ptr<MenuItemImage> item(new MenuItemImage());
    auto add = [&](std::string_view file) -> Sprite* {
        if (file.empty()) {
            return nullptr;
        }
        Ptr<Sprite> sprite = Sprite::create(file);
        sprite->setAnchorPoint({0, 0});
        item->addChild(sprite);
        // The item's child list holds the sprite; this raw pointer is good only while the sprite
        // stays a child.
        return sprite.get();
    };
    item->normal_ = add(normal);
    item->selectedImage_ = add(selected);
    item->disabled_ = add(disabled);
    if (item->normal_) {
        item->setContentSize(item->normal_->contentSize());
    }
    item->showImages();
    return item;
}

// A state whose picture was not given falls back to the normal one, so a disabled item without a
// disabled picture looks normal even while selected.
void MenuItemImage::showImages() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (s) {
            s->setVisible(s == shown);
        }
    }
}

const std::string& MenuItemImage::imageName() const {
    // Static, so the returned reference stays valid when no picture is visible.
    static const std::string kNone;
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (s && s->isVisible()) {
            return s->imageName();
        }
    }
    return kNone;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemImage::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden pictures get the opacity too, so a later switch by showImages needs no update.
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (s) {
            s->setOpacity(opacity);
        }
    }
}

void MenuItemImage::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (s) {
            s->setColor(color);
        }
    }
}

// --- Menu -------------------------------------------------------------------------------------------

Ptr<Menu> Menu::create(std::initializer_list<Ptr<MenuItem>> items) {
    return createWithArray(std::vector<Ptr<MenuItem>>(items));
}

Ptr<Menu> Menu::createWithArray(const std::vector<Ptr<MenuItem>>& items) {
    Ptr<Menu> menu(new Menu());
    return menu->initWithArray(items) ? menu : nullptr;
}

Menu::Menu() {
    const Size win = Director::instance().winSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriority);
    setTouchEnabled(true);
}

bool Menu::initWithArray(const std::vector<Ptr<MenuItem>>& items) {
    int z = 0;
    for (const Ptr<MenuItem>& item : items) {
        if (item) {
            // Null entries use up no z: {a, null, b} gives a 0 and b 1. Later items lie on top.
            addChild(item, z++);
        }
    }
    return true;
}

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, this, kPriority, true);
}

bool Menu::canClaim() const {
    if (!enabled_ || !isVisible()) {
        return false;
    }
    for (const Node* n = parent(); n; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 point = touch->location();
    const auto& items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {  // the topmost item first
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A disabled item does not block the touch: the search goes on to the items beneath it.
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // In the item's own space; a collapsed (scale 0) item gives NaN and contains nothing.
        const Vec2 local = item->convertToNodeSpace(point);
        if (Rect{{0, 0}, item->contentSize()}.contains(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = item;
    if (selectedItem_) {
        selectedItem_->selected();
    }
}

bool Menu::touchBegan(Touch* touch) {
    // While one finger is tracked a second is turned down here, leaving the first one's selection
    // alone.
    if (state_ != State::Waiting || !canClaim()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    state_ = State::Tracking;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) {
        return;
    }
    MenuItem* item = itemForTouch(touch);
    // Moves within the same item change nothing; sliding off selects null, and sliding onto an
    // item, even a different one, selects that.
    if (item != selectedItem_.get()) {
        select(item);
    }
}

void Menu::touchEnded(Touch*) {
    if (state_ != State::Tracking) {
        return;
    }
    // The menu is back in Waiting before the callback runs, and no member is touched after
    // activate, so the callback may act on the menu itself.
    state_ = State::Waiting;
    if (Ptr<MenuItem> item = std::move(selectedItem_)) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch*) {
    if (state_ != State::Tracking) {
        return;
    }
    state_ = State::Waiting;
    if (Ptr<MenuItem> item = std::move(selectedItem_)) {
        item->unselected();
    }
}

namespace {
float scaledHeight(const Node& n) {
    return n.contentSize().height * n.scaleY();
}
float scaledWidth(const Node& n) {
    return n.contentSize().width * n.scaleX();
}
}  // namespace

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding leaves one gap fewer than items. Heights 40 and 60 with padding 5 give
    // a total of 105: y starts at 52.5, the centres land at 32.5 and -22.5, and the column spans
    // 52.5 to -52.5. Positions are centres, matching the middle anchor MenuItem sets.
    float total = -padding;
    for (const Ptr<Node>& c : children()) {
        total += scaledHeight(*c) + padding;
    }
    float y = total / 2;
    for (const Ptr<Node>& c : children()) {
        c->setPosition(0, y - scaledHeight(*c) / 2);
        y -= scaledHeight(*c) + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float total = -padding;
    for (const Ptr<Node>& c : children()) {
        total += scaledWidth(*c) + padding;
    }
    // Starts at the left edge and grows rightwards: widths 40 and 60 with padding 5 start at -52.5
    // and put the centres at -32.5 and 22.5.
    float x = -total / 2;
    for (const Ptr<Node>& c : children()) {
        c->setPosition(x + scaledWidth(*c) / 2, 0);
        x += scaledWidth(*c) + padding;
    }
}

}  // namespace eng
