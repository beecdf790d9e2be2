#include "engine/audio/SdlAudioEngine.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {

namespace {
// Holds the device lock for a scope (a no-op without a device).
class DeviceLock {
public:
    explicit DeviceLock(unsigned device) : device_(device) {
        if (device_) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    unsigned device_;
};
}  // namespace

SdlAudioEngine::SdlAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("audio: no audio output (%s); playing silently", SDL_GetError());
    } else {
        SDL_AudioSpec want{};
        want.freq = PcmSound::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = PcmSound::kChannels;
        want.samples = 1024;
        want.callback = &SdlAudioEngine::mixCallback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            logError("audio: cannot open an audio device (%s); playing silently", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            SDL_PauseAudioDevice(device_, 0);
        }
    }
    decoder_ = std::thread([this] { decodeLoop(); });
    Director::instance().addFrameHook(this, [this](double) { reportProblems(); });
}

SdlAudioEngine::~SdlAudioEngine() {
    Director::instance().removeFrameHooks(this);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    decoder_.join();
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<SdlAudioEngine::Sound> SdlAudioEngine::sound(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) {
        return it->second;
    }
    auto sound = std::make_shared<Sound>();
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

void SdlAudioEngine::decodeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        auto [path, sound] = std::move(queue_.front());
        queue_.pop_front();
        decoding_ = true;
        lock.unlock();
        std::string error;
        std::optional<PcmSound> pcm = decodeAudioFile(path, &error);
        lock.lock();
        decoding_ = false;
        if (pcm) {
            sound->pcm = std::move(*pcm);
            sound->state.store(Sound::Ready, std::memory_order_release);
        } else {
            sound->state.store(Sound::Failed, std::memory_order_release);
            problems_.push_back("audio: cannot decode \"" + std::filesystem::path(path).filename().string() +
                                "\": " + error);
        }
        idle_.notify_all();
    }
}

void SdlAudioEngine::waitForDecoding() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !decoding_; });
}

void SdlAudioEngine::reportProblems() {
    std::vector<std::string> problems;
    {
        std::lock_guard lock(mutex_);
        problems.swap(problems_);
    }
    for (const std::string& line : problems) {
        logError("%s", line.c_str());
    }
}

std::size_t SdlAudioEngine::activeVoices() const {
    DeviceLock lock(device_);
    return voices_.size();
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    auto s = sound(file);
    DeviceLock lock(device_);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
    if (s->state.load() != Sound::Failed) {
        voices_.push_back(Voice{0, std::move(s), 0, loop, false});
    }
}

void SdlAudioEngine::stopBackgroundMusic() {
    DeviceLock lock(device_);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void SdlAudioEngine::pauseBackgroundMusic() {
    DeviceLock lock(device_);
    for (Voice& v : voices_) {
        v.paused = v.paused || v.id == 0;
    }
}

void SdlAudioEngine::resumeBackgroundMusic() {
    DeviceLock lock(device_);
    for (Voice& v : voices_) {
        v.paused = v.paused && v.id != 0;
    }
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    DeviceLock lock(device_);
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0 && !v.paused; });
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    DeviceLock lock(device_);
    mixMusicVolume_ = musicVolume_;
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    auto s = sound(file);
    if (s->state.load() == Sound::Failed) {
        return id;
    }
    DeviceLock lock(device_);
    voices_.push_back(Voice{id, std::move(s), 0, loop, false});
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (id == 0) {
        return;
    }
    DeviceLock lock(device_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SdlAudioEngine::stopAllEffects() {
    DeviceLock lock(device_);
    std::erase_if(voices_, [](const Voice& v) { return v.id != 0; });
}

void SdlAudioEngine::pauseAllEffects() {
    DeviceLock lock(device_);
    for (Voice& v : voices_) {
        v.paused = v.paused || v.id != 0;
    }
}

void SdlAudioEngine::resumeAllEffects() {
    DeviceLock lock(device_);
    for (Voice& v : voices_) {
        v.paused = v.paused && v.id == 0;
    }
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    DeviceLock lock(device_);
    mixEffectsVolume_ = effectsVolume_;
}

void SdlAudioEngine::mixCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * PcmSound::kChannels);
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    static_cast<SdlAudioEngine*>(self)->mix(out, frames);
}

void SdlAudioEngine::mix(float* out, std::size_t frames) {
    // Runs on SDL's audio thread with the device lock held.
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
            if (++v.frame == length && v.loop) {
                v.frame = 0;
            }
        }
    }
    for (std::size_t i = 0; i < frames * PcmSound::kChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    std::erase_if(voices_, [](const Voice& v) {
        const int state = v.sound->state.load(std::memory_order_acquire);
        return state == Sound::Failed ||
               (!v.loop && state == Sound::Ready && v.frame >= v.sound->pcm.frames());
    });
}

}  // namespace eng
