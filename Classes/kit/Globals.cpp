/*
 * Defines the shared values and the five panel pointers, which start null and stay so until a
 * scene stores its panels in them.
 */
#include "Classes/kit/Globals.hpp"

int var_select_char = 0;
int sound_On_Off = 1;
float ScalePixels = 100.0f;
float Level_Timer_Value = 0.2f;
float Basket_Level_Timer_Value = 0.2f;
float Shoot_Level_Timer_Value = 0.2f;
float getposX = 0;
float getposY = 0;

eng::Node* Brush_Button_Panel_Menu = nullptr;
eng::Node* Paint1_Button_Panel_Menu = nullptr;
eng::Node* Paint2_Button_Panel_Menu = nullptr;
eng::Node* Buttons_Button_Panel_Menu = nullptr;
eng::Node* Stickers_Button_Panel_Menu = nullptr;
