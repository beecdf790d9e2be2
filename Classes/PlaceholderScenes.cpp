#include "Classes/PlaceholderScenes.hpp"

#include <string>

#include "Classes/ArtCanvas.hpp"
#include "Classes/HelloWorld.hpp"
#include "Classes/demoClass.hpp"
#include "engine/render/Label.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

bool ComingSoonScene::initComingSoon(const char* title) {
    setKeypadEnabled(true);
    const Size win = Director::instance().winSize();
    Ptr<Sprite> card = Sprite::create("pad.png");
    card->setPosition(win.width / 2, win.height / 2);
    card->setScale(ArtCanvas::mean());
    addChild(card);
    Ptr<Label> words =
        Label::create(std::string(title) + "\nis still being made.\n\nCome back soon!", "GROBOLD", 22);
    words->setPosition(win.width / 2, win.height / 2);
    words->setColor({60, 60, 60});
    addChild(words, 1);
    Ptr<MenuItemImage> home =
        MenuItemImage::create("setting_home.png", "setting_home.png", this, &ComingSoonScene::goHome);
    home->setScale(ArtCanvas::mean());
    home->setPosition(ArtCanvas::point(134, 912));
    Ptr<Menu> menu = Menu::create({home});
    menu->setPosition(0, 0);
    addChild(menu, 2);
    demoClass::RegisterChangeLabelSelector(
        this, [](Node* node, const Value&) { static_cast<ComingSoonScene*>(node)->keyBackClicked(); });
    return true;
}

void ComingSoonScene::keyBackClicked() {
    Director::instance().replaceScene(HelloWorld::scene());
}

void ComingSoonScene::goHome(MenuItem*) {
    keyBackClicked();
}

void ComingSoonScene::onExit() {
    demoClass::UnregisterChangeLabelSelector(this);
    Layer::onExit();
}
