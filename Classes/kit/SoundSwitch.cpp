/*
 * Turns a kind of scene into a music level and sends it, with the effects level, to the audio
 * engine.
 */
#include "Classes/kit/SoundSwitch.hpp"

#include "Classes/kit/Globals.hpp"
#include "engine/audio/AudioEngine.hpp"

namespace {

struct Levels {
    bool setsMusic;
    float music;  ///< with the sound on
};

Levels levelsOf(SoundPlace place) {
    switch (place) {
        case SoundPlace::MainMenu:
            return {true, 0.5f};
        case SoundPlace::MainMenuSwitchedOn:
            return {true, 1.0f};
        case SoundPlace::Story:
            return {true, 0.2f};
        case SoundPlace::MiniGame:
            return {true, 0.5f};
        case SoundPlace::Foreground:
            return {false, 0};
    }
    // Reached only by a value outside the enumeration, which then leaves the music alone.
    return {false, 0};
}

}  // namespace

void applySoundVolumes(SoundPlace place) {
    const bool on = sound_On_Off == 1;
    const Levels levels = levelsOf(place);
    // Story sends 0.2 when sound_On_Off is 1 and 0 for any other value.
    if (levels.setsMusic) {
        eng::audio().setBackgroundMusicVolume(on ? levels.music : 0.0f);
    }
    eng::audio().setEffectsVolume(on ? 1.0f : 0.0f);
}
