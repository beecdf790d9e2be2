#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Menu.hpp"

/// The main menu: sky, drifting clouds, the title, two characters who walk in; tap a character
/// twice to start the story with it; the two top buttons open the settings and mini-games popups.
class HelloWorld : public eng::Layer {
public:
    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;
    void keyBackClicked() override;

    void changeView(float);
    void titleTouch(float);
    void openPopup();

    // Popup handlers.
    void soundAction(eng::MenuItem* sender);
    void onsound();
    void minigame1Action(eng::MenuItem* sender);
    void minigame2Action(eng::MenuItem* sender);
    void minigame3Action(eng::MenuItem* sender);
    void minigame4Action(eng::MenuItem* sender);
    void onminigame1();
    void onminigame2();
    void onminigame3();
    void onminigame4();
    void closeAction(eng::MenuItem* sender);

    // Layer state (read by tests).
    eng::Sprite* skyImage = nullptr;
    eng::Sprite* backgroundImage = nullptr;
    eng::Sprite* cloudImages[2] = {};
    eng::Sprite* titleImage = nullptr;
    eng::Sprite* characterImages[2] = {};
    eng::Sprite* shadowImages[2] = {};
    eng::Sprite* nameImages[2] = {};
    eng::Sprite* settingsButton = nullptr;
    eng::Sprite* miniGamesButton = nullptr;
    int popupKind = 0;
    int tapCounts[2] = {};
    int titleBusy = 0;
    eng::Vec2 touchPoint;

    // The popup's elements (the latest opened).
    eng::MenuItemImage* backdropItem = nullptr;
    eng::MenuItemImage* panelItem = nullptr;
    eng::MenuItemImage* soundItem = nullptr;
    eng::MenuItemImage* minigameItems[4] = {};
    eng::MenuItemImage* closeItem = nullptr;

private:
    eng::Sprite* addSprite(const std::string& file, float a, float b);
    eng::MenuItemImage* addPopupItem(const std::string& file, float a, float b,
                                     void (HelloWorld::*handler)(eng::MenuItem*));
    void topButtonTapped(eng::Sprite* button, int kind);
    void tapCharacter(int index);
    void feedback(eng::MenuItem* item, void (HelloWorld::*followUp)());
    void minigameAction(eng::MenuItem* item, const char* first, const char* second,
                        void (HelloWorld::*followUp)());
    void showSoundState();
    eng::Ptr<eng::FiniteTimeAction> growIn() const;

    float k = 0;
};
