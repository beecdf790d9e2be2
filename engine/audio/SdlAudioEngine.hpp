#pragma once

#include <cstdint>

#include "engine/audio/MixingAudioEngine.hpp"

namespace eng {

/// Plays for real on the desktop: FFmpeg decodes, SDL2's audio thread mixes and plays.
///
/// With no audio device the engine stays silent but keeps every call's state (ids, volumes).
class SdlAudioEngine final : public MixingAudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    /// False when no output device could be opened (then nothing is heard).
    bool hasDevice() const { return device_ != 0; }

private:
    static void mixCallback(void* self, std::uint8_t* stream, int bytes);

    unsigned device_ = 0;
};

}  // namespace eng
