#pragma once

#include <string>

#include "engine/audio/AudioEngine.hpp"

namespace eng {

/// Plays for real in a browser, through Web Audio (WebAudio.js): the browser decodes the AAC and
/// MP3 files itself, once each; music and effects go through a gain each, looping effects keep
/// their ids, pausing remembers where each voice was. The page's first touch or key resumes the
/// audio context, which browsers keep suspended until the user acts. A file that is missing or
/// cannot be decoded logs one line and plays nothing.
class WebAudioEngine final : public AudioEngine {
public:
    WebAudioEngine();

    /// The audio context runs (false until the first touch).
    static bool isRunning();

    void preloadBackgroundMusic(const std::string& file) override { load(file); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override { load(file); }
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

private:
    /// The file's path in the page's file system, or empty (after a line) when it is not there.
    std::string load(const std::string& file);

    unsigned nextId_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace eng
