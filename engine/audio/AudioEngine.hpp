#pragma once

#include <memory>
#include <string>

namespace eng {

/// Background music (one track) and sound effects (many at once, each with an id). Files are
/// asset names ("Button.m4a"). Volumes are 0 … 1. Game thread only.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    /// Starts an effect; a looping one plays until stopped by its id. Ids start at 1 and are never 0.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

/// The installed audio engine (of the current engine context); a silent one until the host installs another.
AudioEngine& audio();
/// Installs an engine (null restores a silent, recording one). Returns the previous one.
std::unique_ptr<AudioEngine> setAudioEngine(std::unique_ptr<AudioEngine> engine);

/// Plays nothing but keeps the state a caller can read back (volumes, playing, ids).
class SilentAudioEngine : public AudioEngine {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override { musicPlaying_ = false; }
    void pauseBackgroundMusic() override { musicPaused_ = true; }
    void resumeBackgroundMusic() override { musicPaused_ = false; }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

private:
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

/// Records every call as an `audio` event (op, and as they apply file, loop, id, volume), then
/// hands it to the engine it wraps.
class RecordingAudioEngine final : public AudioEngine {
public:
    explicit RecordingAudioEngine(std::unique_ptr<AudioEngine> inner);
    AudioEngine& inner() { return *inner_; }

    void preloadBackgroundMusic(const std::string& file) override { inner_->preloadBackgroundMusic(file); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    float backgroundMusicVolume() const override { return inner_->backgroundMusicVolume(); }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float effectsVolume() const override { return inner_->effectsVolume(); }
    void setEffectsVolume(float volume) override;

private:
    std::unique_ptr<AudioEngine> inner_;
};

/// Where the installed engine lives, one per engine context: a silent, recording one until the
/// host installs another.
struct AudioSlot {
    std::unique_ptr<AudioEngine> engine =
        std::make_unique<RecordingAudioEngine>(std::make_unique<SilentAudioEngine>());
};

/// Clamps a volume into 0 … 1 (NaN gives 0).
float clampVolume(float volume);

}  // namespace eng
