#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioEngine.hpp"

namespace eng {

/// The audio engine every real backend shares: files are decoded once (on a worker thread, so the
/// game thread never waits) and cached; `mix` sums the music and every effect into the output's
/// buffer. A sound that is still decoding starts when it is ready. A file that is missing or cannot
/// be decoded logs one line (on the game thread, at the next frame) and plays nothing.
///
/// A backend gives the decoder (FFmpeg on the desktop, the platform's codecs on a phone) and an
/// output that calls `mix` from its audio thread; without an output the engine stays silent but
/// keeps every call's state (ids, volumes). A backend closes its output in its destructor, before
/// this class goes.
class MixingAudioEngine : public AudioEngine {
public:
    /// Decodes the file at `path` (a path FileUtils answers for) or says why not in `error`.
    using Decoder = std::function<std::optional<PcmSound>(const std::string& path, std::string* error)>;

    explicit MixingAudioEngine(Decoder decoder);
    ~MixingAudioEngine() override;
    MixingAudioEngine(const MixingAudioEngine&) = delete;
    MixingAudioEngine& operator=(const MixingAudioEngine&) = delete;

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

protected:
    /// Adds `frames` stereo frames of every playing voice to `out` (interleaved floats at
    /// PcmSound::kSampleRate, zeroed by the caller) and clips the sum. The output's audio thread
    /// calls it; it holds the voices' lock only while it runs. With `mayWait` false (a real-time
    /// thread) it adds nothing when the game thread holds the lock just then.
    void mix(float* out, std::size_t frames, bool mayWait = true);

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

    Decoder decoder_;
    std::map<std::string, std::shared_ptr<Sound>> cache_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;

    // Shared with the output's audio thread (under voicesMutex_).
    mutable std::mutex voicesMutex_;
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
    std::thread decoderThread_;
};

}  // namespace eng
