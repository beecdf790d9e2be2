/*
 * Connects the mixer to an SDL output device, which calls mixCallback on its own thread when it
 * needs samples. A failure in the constructor leaves device_ at 0, and the inherited calls then
 * work without sound. The device must close while the base class is still whole, because the
 * callback uses its voices.
 */
#include "engine/audio/SdlAudioEngine.hpp"

#include <cstring>

#include "engine/platform/Log.hpp"
#include "engine/platform/Sdl.hpp"

namespace eng {

SdlAudioEngine::SdlAudioEngine()
    : MixingAudioEngine(
          [](const std::string& path, std::string* error) { return decodeAudioFile(path, error); }) {
    if (!sdl().error.empty()) {
        logError("audio: no audio output (%s); playing silently", sdl().error.c_str());
        return;
    }
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("audio: no audio output (%s); playing silently", sdl().SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = PcmSound::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = PcmSound::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioEngine::mixCallback;
    want.userdata = this;
    // Zero allowed changes makes SDL convert to the device's own format, so the callback can count
    // on the format asked for.
    device_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        logError("audio: cannot open an audio device (%s); playing silently", sdl().SDL_GetError());
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; 0 starts the callbacks.
    sdl().SDL_PauseAudioDevice(device_, 0);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (device_) {
        sdl().SDL_CloseAudioDevice(device_);  // no callback runs after this returns
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioEngine::mixCallback(void* self, std::uint8_t* stream, int bytes) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    // A frame is two 4-byte floats, so 8192 bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * PcmSound::kChannels);
    static_cast<SdlAudioEngine*>(self)->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
