#pragma once

/// The volumes `sound_On_Off` stands for. Each kind of scene sets the background music to its own
/// level when the sound is on (the stories play it quietly under the voices); off is silence for
/// both music and effects everywhere.
enum class SoundPlace {
    MainMenu,            ///< the main menu as it is built and when its popup opens: music 0.5
    MainMenuSwitchedOn,  ///< the main menu's switch turning the sound on: music 1.0
    Story,               ///< the story scenes: music 0.2
    MiniGame,            ///< the mini-games: music 0.5
    Foreground,          ///< the game coming back from the background: effects only, music untouched
};

/// Sets the music volume (where the place has one), then the effects volume, from `sound_On_Off`.
void applySoundVolumes(SoundPlace place);
