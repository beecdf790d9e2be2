/*
 * Turns play, stop and volume calls into a list of voices and sums those voices into an output
 * buffer. Three threads meet here: the game thread queues sounds and edits voices_, the worker
 * decodes queued files, and the output's thread runs mix. mutex_ guards the decoding queue and its
 * problem list, voicesMutex_ guards the voices and the mix volumes, and a sound's atomic state
 * tells mix when its samples may be read. The two mutexes are never held together.
 */
#include "engine/audio/MixingAudioEngine.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {

MixingAudioEngine::MixingAudioEngine(Decoder decoder) : decoder_(std::move(decoder)) {
    decoderThread_ = std::thread([this] { decodeLoop(); });
    Director::instance().addFrameHook(this, [this](double) { reportProblems(); });
}

MixingAudioEngine::~MixingAudioEngine() {
    Director::instance().removeFrameHooks(this);
    {
        // Set under the lock so the worker cannot test the flag, miss the change and then sleep
        // through the wake-up. A decode in progress finishes before join returns; files still
        // queued are dropped.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    decoderThread_.join();
}

std::shared_ptr<MixingAudioEngine::Sound> MixingAudioEngine::sound(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) {
        return it->second;
    }
    auto sound = std::make_shared<Sound>();
    // Cached before decoding, and even when the file is missing, so a repeated name shares one
    // Sound: no second decode and no second log line.
    cache_[file] = sound;
    const std::filesystem::path path = FileUtils::instance().fullPathForFilename(file);
    if (!FileUtils::instance().isFileExist(path)) {
        sound->state = Sound::Failed;
        logError("audio: cannot play \"%s\": no such file in the assets folder", file.c_str());
        return sound;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(path.string(), sound);
    }
    wake_.notify_one();
    return sound;
}

void MixingAudioEngine::decodeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        auto [path, sound] = std::move(queue_.front());
        queue_.pop_front();
        decoding_ = true;
        // Decoding runs unlocked so the game thread can keep queueing. decoding_ accounts for the
        // job that has already left queue_; without it waitForDecoding would return too early.
        lock.unlock();
        std::string error;
        std::optional<PcmSound> pcm = decoder_(path, &error);
        lock.lock();
        decoding_ = false;
        if (pcm) {
            sound->pcm = std::move(*pcm);
            // Release pairs with the acquire load in mix, which does not take mutex_: a mixer that
            // sees Ready also sees the finished pcm.
            sound->state.store(Sound::Ready, std::memory_order_release);
        } else {
            sound->state.store(Sound::Failed, std::memory_order_release);
            problems_.push_back("audio: cannot decode \"" + std::filesystem::path(path).filename().string() +
                                "\": " + error);
        }
        idle_.notify_all();
    }
}

void MixingAudioEngine::waitForDecoding() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !decoding_; });
}

void MixingAudioEngine::reportProblems() {
    std::vector<std::string> problems;
    {
        std::lock_guard lock(mutex_);
        problems.swap(problems_);
    }
    for (const std::string& line : problems) {
        logError("%s", line.c_str());
    }
}

std::size_t MixingAudioEngine::activeVoices() const {
    std::lock_guard lock(voicesMutex_);
    return voices_.size();
}

void MixingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    auto s = sound(file);
    std::lock_guard lock(voicesMutex_);
    // The old track goes even if the new one has failed. A new one that is still loading is added
    // and stays silent until it is Ready.
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
    if (s->state.load() != Sound::Failed) {
        voices_.push_back(Voice{0, std::move(s), 0, loop, false});
    }
}

void MixingAudioEngine::stopBackgroundMusic() {
    std::lock_guard lock(voicesMutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void MixingAudioEngine::pauseBackgroundMusic() {
    std::lock_guard lock(voicesMutex_);
    for (Voice& v : voices_) {
        v.paused = v.paused || v.id == 0;
    }
}

void MixingAudioEngine::resumeBackgroundMusic() {
    std::lock_guard lock(voicesMutex_);
    for (Voice& v : voices_) {
        v.paused = v.paused && v.id != 0;
    }
}

bool MixingAudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard lock(voicesMutex_);
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0 && !v.paused; });
}

void MixingAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    std::lock_guard lock(voicesMutex_);
    // mix reads this copy under the lock; musicVolume_ serves the getter, which takes no lock.
    mixMusicVolume_ = musicVolume_;
}

unsigned MixingAudioEngine::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    // After 4294967295 the counter wraps to 0, which marks the music, so it goes on at 1.
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    auto s = sound(file);
    if (s->state.load() == Sound::Failed) {
        return id;
    }
    std::lock_guard lock(voicesMutex_);
    voices_.push_back(Voice{id, std::move(s), 0, loop, false});
    return id;
}

void MixingAudioEngine::stopEffect(unsigned id) {
    if (id == 0) {
        return;
    }
    std::lock_guard lock(voicesMutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void MixingAudioEngine::stopAllEffects() {
    std::lock_guard lock(voicesMutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.id != 0; });
}

void MixingAudioEngine::pauseAllEffects() {
    std::lock_guard lock(voicesMutex_);
    for (Voice& v : voices_) {
        v.paused = v.paused || v.id != 0;
    }
}

void MixingAudioEngine::resumeAllEffects() {
    std::lock_guard lock(voicesMutex_);
    for (Voice& v : voices_) {
        v.paused = v.paused && v.id == 0;
    }
}

void MixingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    std::lock_guard lock(voicesMutex_);
    mixEffectsVolume_ = effectsVolume_;
}

void MixingAudioEngine::mix(float* out, std::size_t frames, bool mayWait) {
    // On the output's audio thread. The game thread holds the lock only to change a voice.
    std::unique_lock lock(voicesMutex_, std::defer_lock);
    if (mayWait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    for (Voice& v : voices_) {
        if (v.paused || v.sound->state.load(std::memory_order_acquire) != Sound::Ready) {
            continue;
        }
        const std::vector<float>& pcm = v.sound->pcm.samples;
        const std::size_t length = v.sound->pcm.frames();
        const float gain = v.id == 0 ? mixMusicVolume_ : mixEffectsVolume_;
        for (std::size_t i = 0; i < frames && v.frame < length; ++i) {
            out[2 * i] += pcm[2 * v.frame] * gain;
            out[2 * i + 1] += pcm[2 * v.frame + 1] * gain;
            // Wrapping inside the loop lets a short sound repeat within one buffer: with 3 frames
            // and 8 asked for, it plays 0 1 2 0 1 2 0 1. A voice that does not loop stops at
            // length.
            if (++v.frame == length && v.loop) {
                v.frame = 0;
            }
        }
    }
    // Clipping waits until all voices are added: 0.8 and 0.5 sum to 1.3 and go out as 1.
    for (std::size_t i = 0; i < frames * PcmSound::kChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    // Failed and finished voices leave here; a loading one stays. cache_ holds its own reference
    // to the sound, so erasing a voice frees no samples on the audio thread.
    std::erase_if(voices_, [](const Voice& v) {
        const int state = v.sound->state.load(std::memory_order_acquire);
        return state == Sound::Failed ||
               (!v.loop && state == Sound::Ready && v.frame >= v.sound->pcm.frames());
    });
}

}  // namespace eng
