#pragma once

// Process-wide state shared by the scenes. Every value lives for the whole process, survives scene
// changes and is touched only on the game thread. Start values are those at load time.

namespace eng {
class Node;
}

extern int var_select_char;             ///< the character picked on the main menu: 0, then 2 or 3
extern int sound_On_Off;                ///< 1 sound on, 0 off
extern float ScalePixels;               ///< percent of the window height the scene may use (banner space)
extern float Level_Timer_Value;         ///< progress step of the fruit collect game
extern float Basket_Level_Timer_Value;  ///< the same for the basket fruit game
extern float Shoot_Level_Timer_Value;   ///< the same for the shoot-the-fruit game
extern float getposX;  ///< window position of the touch that last activated a scrolling-menu item
extern float getposY;

// The drawing scene's five panel menus, so that one panel can hide the others.
extern eng::Node* Brush_Button_Panel_Menu;
extern eng::Node* Paint1_Button_Panel_Menu;
extern eng::Node* Paint2_Button_Panel_Menu;
extern eng::Node* Buttons_Button_Panel_Menu;
extern eng::Node* Stickers_Button_Panel_Menu;
