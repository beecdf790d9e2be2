#pragma once

#include <string>

#include "engine/base/Value.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/ui/Menu.hpp"

class CharacterRig;
class MenuPanel;

/// The frame the four story scenes share: the settings panel in the top-left corner (a gear that
/// unfolds a home button and a sound switch), the Back key and the Java side's
/// "ChangeLabelSelector" message leading back to the main menu, and the chores of every build.
/// A scene's init calls beginStory() first, then builds its content with addSettingsPanel() and
/// applySoundState() where its build puts them, and ends with finishStory().
class StoryScene : public eng::Layer {
public:
    /// The callback of the three panel items, by tag: 1000 gear, 1001 home, 1003 sound.
    void Settings(eng::MenuItem* item);
    /// Enables the panel menu again (0.8 s after each gear press).
    void settingEnabled();
    void keyBackClicked() override;
    /// A touch the system takes away (a call, the notification shade) counts as lifted.
    void touchesCancelled(const eng::TouchList& touches) override { touchesEnded(touches); }
    /// The bridge's callback: the same as the Back key.
    void ChangeLabelSelector(eng::Node* node, const eng::Value& data);
    void onExit() override;

    /// Captures the running scene as it is, without `goPaint`, to "Image_Save1.png" in the writable
    /// directory (upright, with alpha) and goes on to the drawing scene through a fade of 1.0 s.
    /// Returns whether the picture was saved; a failed save leaves the old file.
    static bool capturePicture(eng::Sprite* goPaint);
    /// The banana on the breakfast table wobbles now and then (the feeding and the food sample
    /// scenes' table): its two pauses are drawn once, 2 to 7 s before and 2 to 4 s after.
    static void wobbleBanana(eng::Sprite* banana);

    int panelState = 0;
    MenuPanel* panel = nullptr;
    eng::MenuItemImage* gearItem = nullptr;
    eng::MenuItemImage* homeItem = nullptr;
    eng::MenuItemImage* soundItem = nullptr;

protected:
    /// Chores 1 and 2: the analytics hit with the screen name, the Back key and touches.
    void beginStory(const std::string& screenName);
    /// The settings panel, folded, at z-order `z` of this layer.
    void addSettingsPanel(int z);
    /// The settings panel at `panelZ`, then the character: its parts built and placed, the normal
    /// face, and the 7 s expression timer (the feeding and treatment scenes' build).
    void addPanelAndCharacter(int panelZ, CharacterRig& rig);
    /// The sound switch's picture and the music and effects volumes for `sound_On_Off`.
    void applySoundState();
    /// The last chores: the promotion calls and the bridge registration.
    void finishStory();

private:
    void pressFeedback(eng::MenuItem* item);
};
