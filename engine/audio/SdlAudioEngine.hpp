#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioEngine.hpp"

namespace eng {

/// Plays for real: files are decoded once (FFmpeg, on a worker thread, so the game thread never
/// waits) and cached; a mixer on SDL2's audio thread sums the music and every effect. A sound that
/// is still decoding starts when it is ready. A file that is missing or cannot be decoded logs one
/// line (on the game thread, at the next frame) and plays nothing.
///
/// With no audio device the engine stays silent but keeps every call's state (ids, volumes).
class SdlAudioEngine final : public AudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    /// False when no output device could be opened (then nothing is heard).
    bool hasDevice() const { return device_ != 0; }
    /// Waits until every requested file is decoded (tests and tools; the game never waits).
    void waitForDecoding();
    /// Logs what the decoder found since the last call; the frame hook calls it.
    void reportProblems();
    /// Number of voices (music and effects) currently mixed.
    std::size_t activeVoices() const;

    void preloadBackgroundMusic(const std::string& file) override { sound(file); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override { sound(file); }
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

private:
    struct Sound {
        enum State { Loading, Ready, Failed };
        std::atomic<int> state{Loading};
        PcmSound pcm;  // written by the decoder before state becomes Ready
    };
    struct Voice {
        unsigned id;  // 0 for the music
        std::shared_ptr<Sound> sound;
        std::size_t frame = 0;
        bool loop = false;
        bool paused = false;
    };

    std::shared_ptr<Sound> sound(const std::string& file);
    void decodeLoop();
    static void mixCallback(void* self, std::uint8_t* stream, int bytes);
    void mix(float* out, std::size_t frames);

    unsigned device_ = 0;
    std::map<std::string, std::shared_ptr<Sound>> cache_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;

    // Shared with the mixer thread (under the device lock).
    std::vector<Voice> voices_;
    float mixMusicVolume_ = 1;
    float mixEffectsVolume_ = 1;

    // Shared with the decoder thread (under mutex_).
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::string, std::shared_ptr<Sound>>> queue_;
    std::vector<std::string> problems_;
    bool decoding_ = false;
    bool stopping_ = false;
    std::thread decoder_;
};

}  // namespace eng
